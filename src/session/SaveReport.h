#pragma once

#include <functional>

namespace session {

// Runs `save`; a failure is reported through the message route as a failed thumbnail save is (a
// file that cannot be created with the read-only hint, any other error with "Error saving file: ").
// True when it succeeded.
bool saveReportingErrors(const std::function<void()>& save);

}  // namespace session
