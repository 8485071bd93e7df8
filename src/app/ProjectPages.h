#pragma once

#include <QString>

// The project's own web pages and mail address, which the windows link to.
namespace pages {
inline const QString Home = QStringLiteral("https://skorrel.sourceforge.net/");
inline const QString SupportMail = QStringLiteral("skorrel-support@lists.sourceforge.net");
// What the program needs of the system's graphics and media libraries, and how to install them.
inline const QString GraphicsRequirements = QStringLiteral("https://skorrel.sourceforge.net/requirements.html");
// Which stream-switcher filter versions disturb graph building, and where newer ones are.
inline const QString StreamSwitcherUpdate = QStringLiteral("https://skorrel.sourceforge.net/stream-switcher.html");
}  // namespace pages
