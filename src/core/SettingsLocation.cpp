#include "core/SettingsLocation.h"

#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

namespace {

const QString settingsFileName = QStringLiteral("Skorrel.ini");

// Permission bits say nothing when running as root, so try it.
bool canCreateFilesIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".skorrel-probe-XXXXXX")));
    return QFileInfo(folder).isDir() && probe.open();
}

// An installed program (its desktop entry in the prefix's share folder) never keeps its settings
// beside itself: /usr/bin is writable for root, and every user has settings of their own.
bool isInstalled(const QString& programDir)
{
    return QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("../share/applications/skorrel.desktop")));
}

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and is ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::home().filePath(QStringLiteral(".config"));
}

}  // namespace

QString core::settingsFilePathFor(const QString& programDir)
{
    const QString named = qEnvironmentVariable("SKORREL_INI");
    if (!named.isEmpty())
        return QFileInfo(named).absoluteFilePath();
    if (!programDir.isEmpty() && !isInstalled(programDir) && canCreateFilesIn(programDir))
        return QDir(programDir).filePath(settingsFileName);
    const QString folder = QDir(configHome()).filePath(QStringLiteral("skorrel"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(settingsFileName);
}

QString core::settingsFilePath()
{
    return core::settingsFilePathFor(QCoreApplication::applicationDirPath());
}
