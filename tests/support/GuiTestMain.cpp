// Test entry for what must work without any widget: a QGuiApplication on the offscreen platform, and
// a settings file of the test's own.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir settingsDir;
    qputenv("SKORREL_INI", settingsDir.filePath(QStringLiteral("Skorrel.ini")).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
