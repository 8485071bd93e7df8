#pragma once

#include <QStringList>

namespace session {

// Class ids of the components a player never builds a graph with.
const QStringList& refusedFilterIds();

}  // namespace session
