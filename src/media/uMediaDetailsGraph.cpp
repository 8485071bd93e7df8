/*
 * Lists a graph's filters by file path or name, each inserted at the front of the caller's list.
 */
#include "media/GraphDescription.h"
#include "media/uMediaDetails.h"

#include <QStringList>

void ListGraphFilters(const media::GraphDescription& graph, QStringList& lines)
{
    for (const auto& filter : graph.filters()) {
        if (!filter->fileName.isEmpty())
            lines.prepend(QStringLiteral("File source : ") + filter->fileName);
        else
            lines.prepend(filter->name);
    }
}
