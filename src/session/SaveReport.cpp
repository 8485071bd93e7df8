/*
 * Wraps a save so that its exceptions become a routed message and a false result instead of
 * escaping to the caller.
 */
#include "session/SaveReport.h"

#include "core/uLibPivex.h"
#include "thumbs/JpegIO.h"

namespace session {

bool saveReportingErrors(const std::function<void()>& save)
{
    try {
        save();
        return true;
    } catch (const thumbs::FileCreateError& error) {
        core::routeMessage(error.message() + QStringLiteral("\r\nMake sure the folder or disk is not read only."));
    } catch (const std::exception& error) {
        core::routeMessage(QStringLiteral("Error saving file: ") + QString::fromUtf8(error.what()));
    }
    return false;
}

}  // namespace session
