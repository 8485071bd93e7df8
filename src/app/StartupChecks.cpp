/*
 * Runs the start-up checks in order: the sample grabber must be creatable, the services must
 * report Dx8, and the stream-switcher filter's server file is judged outdated by its modification
 * time. Messages go out through core::routeMessage and questions through platform::dialogs.
 * Opening pages and ending the program go through StartupServices, whose System() uses the desktop
 * services and a queued quit.
 */
#include "app/StartupChecks.h"

#include "app/ProjectPages.h"
#include "core/uLibPivex.h"
#include "media/GraphDescription.h"
#include "platform/ComponentRegistry.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNeedsDirectX = QStringLiteral("DirectX 8.0 or better needs to be installed for Skorrel! to work properly.");
const QString kInstallFrom = QStringLiteral("Please install the latest version of DirectX from ");

bool CheckSampleGrabber(const app::StartupServices& services)
{
    // Only whether creation succeeds is checked.
    if (platform::ComponentRegistry::instance().createInstance(media::clsid::SampleGrabber))
        return true;  // created and released at once
    core::routeMessage(QStringLiteral("You do not have the required components on your system") + kCrLf + kNeedsDirectX +
                 kCrLf + kInstallFrom + pages::GraphicsRequirements + kCrLf + QStringLiteral("Skorrel! will not work properly"));
    services.openUrl(QUrl(pages::GraphicsRequirements));
    // terminate only queues a quit, so RunStartupChecks returns false and the caller carries on
    // until the message loop runs.
    services.terminate();
    return false;
}

void CheckDirectXVersion(const app::StartupServices& services)
{
    // Any other value, DxNone included, only warns; the program carries on.
    if (services.dxVersion() == app::Dx8)
        return;
    core::routeMessage(kNeedsDirectX + kCrLf + kInstallFrom + pages::GraphicsRequirements +
                 QStringLiteral("Skorrel! may not work properly"));
}

// Versions dated up to the start of 9 November 2002 are the outdated ones.
bool IsOutdatedStreamSwitcher(const QString& serverPath)
{
    const QFileInfo server(serverPath);
    // An empty path, or one that is not an existing file, counts as not outdated, so nothing is
    // asked.
    if (serverPath.isEmpty() || !server.isFile())
        return false;
    // Local midnight at the start of that day; a file modified exactly then is still outdated,
    // since the test is <=.
    const QDateTime lastGood(QDate(2002, 11, 9), QTime(0, 0));
    return server.lastModified() <= lastGood;
}

void CheckStreamSwitcher(const app::StartupServices& services)
{
    const QString serverPath = GetInprocServerPath(CLSID_StreamSwitcher);
    if (!IsOutdatedStreamSwitcher(serverPath))
        return;
    const QString question = QStringLiteral("An older version of Morgan Stream Switcher was detected.") + kCrLf +
        QStringLiteral("This will cause issues with Skorrel!") + kCrLf +
        QStringLiteral("Do you wish to uninstall this filter?") + kCrLf + kCrLf +
        QStringLiteral("Selecting cancel will quit Skorrel! and send you to update Morgan Stream Switcher");
    // Yes unregisters the filter and carries on; Cancel opens the update page and ends the
    // program; No or any other answer leaves the filter in place.
    switch (platform::dialogs().askYesNoCancel(question)) {
    case platform::Answer::Yes:
        UnregisterInprocServer(serverPath);
        break;
    case platform::Answer::Cancel:
        services.openUrl(QUrl(pages::StreamSwitcherUpdate));
        services.terminate();
        break;
    default:
        break;
    }
}

}  // namespace

app::StartupServices app::StartupServices::System()
{
    return {
        [] { return GetDXVersion(); },
        [](const QUrl& url) { QDesktopServices::openUrl(url); },
        // Queued, so that it takes effect once the message loop runs, as a terminate request does.
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); },
    };
}

bool RunStartupChecks(const app::StartupServices& services)
{
    // The later checks are skipped once the program is ending.
    if (!CheckSampleGrabber(services))
        return false;
    CheckDirectXVersion(services);
    CheckStreamSwitcher(services);
    return true;
}
