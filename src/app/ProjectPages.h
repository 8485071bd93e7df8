#pragma once

#include <QString>

// The project's own web pages and mail address, which the windows link to.
namespace pages {
inline const QString Home = QStringLiteral("https://skorrel.example.org/");
inline const QString SupportMail = QStringLiteral("skorrel-support@example.org");
// What the program needs of the system's graphics and media libraries, and how to install them.
inline const QString GraphicsRequirements = QStringLiteral("https://skorrel.example.org/requirements.html");
// Which stream-switcher filter versions disturb graph building, and where newer ones are.
inline const QString StreamSwitcherUpdate = QStringLiteral("https://skorrel.example.org/stream-switcher.html");
}  // namespace pages
