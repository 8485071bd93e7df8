/*
 * Checks how core::settingsFilePathFor picks the settings file for a program folder. SKORREL_INI
 * wins outright, made absolute when relative. Otherwise Skorrel.ini goes beside the program when
 * that folder is writable and no share/applications desktop entry marks an install. Anything else
 * lands in skorrel under XDG_CONFIG_HOME, or under HOME/.config when that variable is unset, empty
 * or relative. ScopedEnv sets variables per test and restores them.
 */
#include "core/IniFile.h"
#include "core/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets (or, with a null value, removes) an environment variable for one test.
class ScopedEnv {
public:
    // had_ is kept because qgetenv returns empty both for an unset variable and an empty one, and
    // the destructor must tell them apart.
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
        old_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class SettingsLocationTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Clears any SKORREL_INI from the outer environment so the folder rules are tested.
    ScopedEnv noNamedFile{"SKORREL_INI", QString()};
    // Members are built in declaration order, so dir must come before this line, which uses its
    // path.
    ScopedEnv config{"XDG_CONFIG_HOME", dir.filePath("config")};
};

TEST_F(SettingsLocationTest, TheEnvironmentNamesTheFileOutright)
{
    ScopedEnv named("SKORREL_INI", dir.filePath("elsewhere/My.ini"));
    EXPECT_EQ(core::settingsFilePathFor(dir.path()), dir.filePath("elsewhere/My.ini"));
    EXPECT_EQ(core::settingsFilePath(), dir.filePath("elsewhere/My.ini"));
}

TEST_F(SettingsLocationTest, ARelativeNameIsMadeAbsolute)
{
    ScopedEnv named("SKORREL_INI", "relative.ini");
    const QString startDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_EQ(core::settingsFilePathFor(dir.path()), dir.filePath("relative.ini"));
    QDir::setCurrent(startDir);
}

TEST_F(SettingsLocationTest, BesideTheProgramWhenItsFolderIsWritable)
{
    const QString program = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_EQ(core::settingsFilePathFor(program), QDir(program).filePath("Skorrel.ini"));
    // The folder is empty again, so the writability probe removes whatever it creates.
    EXPECT_TRUE(QDir(program).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));  // the probe is gone
    EXPECT_EQ(core::settingsFilePath(), QDir(QCoreApplication::applicationDirPath()).filePath("Skorrel.ini"));
}

TEST_F(SettingsLocationTest, InTheUserConfigFolderWhenTheProgramFolderIsNotWritable)
{
    QFile notAFolder(dir.filePath("bin"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    const QString expected = dir.filePath("config/skorrel/Skorrel.ini");
    for (const QString& program : {notAFolder.fileName(), dir.filePath("missing/bin"), QString()}) {
        EXPECT_EQ(core::settingsFilePathFor(program), expected) << program.toStdString();
    }
    // Choosing the config location also creates its skorrel folder.
    EXPECT_TRUE(QFileInfo(dir.filePath("config/skorrel")).isDir());
}

TEST_F(SettingsLocationTest, AnInstalledProgramUsesTheUserConfigFolderEvenWhenItsFolderIsWritable)
{
    const QString program = dir.filePath("usr/bin");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("usr/share/applications")));
    QFile entry(dir.filePath("usr/share/applications/skorrel.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    EXPECT_EQ(core::settingsFilePathFor(program), dir.filePath("config/skorrel/Skorrel.ini"));
    EXPECT_TRUE(QDir(program).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(SettingsLocationTest, DefaultConfigFolderIsDotConfigInHome)
{
    ScopedEnv home("HOME", dir.filePath("home"));
    for (const QString& xdg : {QString(), QString(""), QString("relative/config")}) {
        // This inner ScopedEnv overrides the fixture's XDG_CONFIG_HOME for one pass, and its
        // destructor puts the fixture's value back.
        ScopedEnv config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(core::settingsFilePathFor(dir.filePath("missing")), dir.filePath("home/.config/skorrel/Skorrel.ini"))
            << xdg.toStdString();
    }
}

TEST_F(SettingsLocationTest, TheChosenLocationCanBeWrittenAtOnce)
{
    // The folder is missing, so the path falls to the config folder, which must already accept a
    // write.
    core::IniFile ini(core::settingsFilePathFor(dir.filePath("missing")));
    ini.writeInteger("Setup", "VideoMode", 2);
    EXPECT_EQ(core::IniFile(dir.filePath("config/skorrel/Skorrel.ini")).readInteger("Setup", "VideoMode", 3), 2);
}

}  // namespace
