#pragma once

#include <QString>

// Where Skorrel.ini lives for a program in `programDir`: $SKORREL_INI if set; beside the program
// when that folder is writable and the program is not installed (no share/applications/
// skorrel.desktop beside its folder); otherwise $XDG_CONFIG_HOME/skorrel/Skorrel.ini (default
// ~/.config/skorrel/), creating that folder. settingsFilePath() is this for the running program.
namespace core {

QString settingsFilePathFor(const QString& programDir);

}  // namespace core
