// How a sheet looks, from the settings file's [Sheet] section: what is given is used, what cannot be
// used keeps its default.
#include "core/IniFile.h"
#include "session/SheetSettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes `text` as the settings file in a fresh temporary folder and reads the style from it
// before the folder is removed on return; EXPECT_TRUE stands here because gtest's fatal assertions
// need a void function.
thumbs::SheetStyle styleFrom(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Skorrel.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    return session::readSheetStyle(core::IniFile(path));
}

TEST(SheetSettingsFile, GivenValuesAreUsedAndUnusableOnesKeepTheirDefaults)
{
    EXPECT_EQ(styleFrom(""), thumbs::SheetStyle()) << "no section: the defaults";
    // Colours are given both by name and as #rrggbb.
    const thumbs::SheetStyle given = styleFrom("[Sheet]\nFontName=DejaVu Serif\nHeaderFontSize=20\nTimeFontSize=11\n"
                                              "Background=white\nHeaderColor=#102030\nTimeColor=#ffff00\n"
                                              "OutlineColor=navy\nMargin=0\nGap=2\n");
    EXPECT_EQ(given.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(given.headerPixels, 20);
    EXPECT_EQ(given.timePixels, 11);
    EXPECT_EQ(given.background, QColor(Qt::white));
    EXPECT_EQ(given.headerColour, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(given.timeColour, QColor(Qt::yellow));
    EXPECT_EQ(given.outlineColour, QColor(0, 0, 128));
    EXPECT_EQ(given.margin, 0);
    EXPECT_EQ(given.gap, 2);

    // Numbers outside the range are expected at the nearest bound (0 gives 6, 5000 gives 96, -4
    // gives 0), while a colour or number that does not parse keeps its default.
    const thumbs::SheetStyle odd = styleFrom("[Sheet]\nBackground=not a colour\nHeaderFontSize=0\nTimeFontSize=5000\nMargin=-4\nGap=x\n");
    const thumbs::SheetStyle defaults;
    EXPECT_EQ(odd.background, defaults.background);
    EXPECT_EQ(odd.headerPixels, 6) << "the smallest readable size";
    EXPECT_EQ(odd.timePixels, 96);
    EXPECT_EQ(odd.margin, 0);
    EXPECT_EQ(odd.gap, defaults.gap);
}

}  // namespace
