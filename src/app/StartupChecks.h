#pragma once

#include "app/getdxver.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace app {

// What the start-up checks use of the system beyond the component registry and the dialogs.
struct StartupServices {
    std::function<app::DxVersion()> dxVersion;
    std::function<void(const QUrl&)> openUrl;
    // Asks the application to end; the message loop ends when it sees the request.
    std::function<void()> terminate;

    static StartupServices System();
};

}  // namespace app

// Class id of the stream-switcher filter whose old versions disturb graph building.
inline const QString CLSID_StreamSwitcher = QStringLiteral("{D3CD7858-971A-4838-ACEC-40CA5D529DC8}");

// The checks the main window runs first when it is created: the sample grabber can be created,
// the graphics release is recent enough, and an outdated stream-switcher filter is offered for
// removal. False only when the sample grabber is missing: the program is ending then.
bool RunStartupChecks(const app::StartupServices& services = app::StartupServices::System());
