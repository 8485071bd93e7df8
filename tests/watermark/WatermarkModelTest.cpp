// The watermark's fields: construction, copying, picture loading and the [Watermark] keys.
#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempSettingsFile.h"
#include "thumbs/LayeredPicture.h"
#include "watermark/Watermark.h"
#include "watermark/WatermarkSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves a solid RGB32 picture of `size` and `colour` as `name` in `dir`, and QImage picks the
// format from the name's suffix. A failed save is reported but the path is still returned, so the
// caller's later load fails too.
QString savePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Adds the temporary settings file (settingsPath, writeSettings, settingsText, dir) to each test.
// The scripted dialogs record shown messages in texts(), so a test can count the messages that
// reading the keys produces.
struct SettingsFile : ::testing::Test, TempSettingsFile {
    platform::ScopedScriptedDialogs dialogs;
};

}  // namespace

TEST(WatermarkModel, ConstructionGivesATextWatermarkAtTransparency200)
{
    // These construction defaults differ from those read from absent keys: the type is Text here
    // but TypeNone there, and the shadow offsets are 0 here but 3 there.
    const TWatermark mark;
    EXPECT_EQ(mark.WatermarkType, TWatermark::TypeText);
    EXPECT_EQ(mark.Transparency, 200);
    // 55 here is 255 - 200.
    EXPECT_EQ(mark.OpacityCap(), 55);
    for (int32_t n : {mark.OffsetX, mark.OffsetY, mark.TextWidth, mark.TextHeight, mark.ShadowRadius,
                      mark.ShadowOffsetX, mark.ShadowOffsetY})
        EXPECT_EQ(n, 0);
    EXPECT_EQ(mark.OffsetTypeX, 0);
    EXPECT_EQ(mark.OffsetTypeY, 0);
    EXPECT_TRUE(mark.Lines.isEmpty());
    EXPECT_EQ(mark.View, nullptr);
    // A picture object exists from construction, even for a text watermark. It is empty, so Size
    // is 0 x 0.
    ASSERT_NE(mark.Image, nullptr);
    EXPECT_EQ(mark.Size(), QSize(0, 0));
}

TEST(WatermarkModel, CopyFromTakesEveryFieldAndItsOwnCopyOfThePicture)
{
    QTemporaryDir dir;
    thumbs::LayeredPicture picture;
    TWatermark source;
    ASSERT_TRUE(source.LoadImage(savePicture(dir, QStringLiteral("a.png"), QSize(12, 8), Qt::red)));
    // View is a plain pointer, and the copy must point at this same picture.
    source.View = &picture;
    source.WatermarkType = TWatermark::TypeImage;
    source.OffsetX = -7;
    source.OffsetY = 9;
    // Every field is set away from its default, so any field CopyFrom skipped would show up as a
    // mismatch.
    source.OffsetTypeX = 2;
    source.OffsetTypeY = 1;
    source.Font = QFont(QStringLiteral("DejaVu Serif"), 31, QFont::Bold, true);
    source.Font.setUnderline(true);
    source.Font.setStrikeOut(true);
    source.FontColor = QColor(1, 2, 3);
    source.Lines = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    source.TextWidth = 44;
    source.TextHeight = 55;
    source.ImageFileName = QStringLiteral("/pictures/a.png");
    source.Transparency = 12;
    source.ShadowRadius = 4;
    source.ShadowOffsetX = -2;
    source.ShadowOffsetY = 6;

    TWatermark copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.View, &picture);
    EXPECT_EQ(copy.WatermarkType, source.WatermarkType);
    EXPECT_EQ(QList<int>({copy.OffsetX, copy.OffsetY, copy.OffsetTypeX, copy.OffsetTypeY, copy.TextWidth,
                          copy.TextHeight, copy.Transparency, copy.ShadowRadius, copy.ShadowOffsetX,
                          copy.ShadowOffsetY}),
              QList<int>({-7, 9, 2, 1, 44, 55, 12, 4, -2, 6}));
    EXPECT_EQ(copy.Font, source.Font);
    EXPECT_EQ(copy.FontColor, source.FontColor);
    EXPECT_EQ(copy.Lines, source.Lines);
    EXPECT_EQ(copy.ImageFileName, source.ImageFileName);
    EXPECT_EQ(copy.Image->bitmap(), source.Image->bitmap());

    // Reloading the source with a 3 x 3 picture after the copy must not change the copy.
    ASSERT_TRUE(source.LoadImage(savePicture(dir, QStringLiteral("b.png"), QSize(3, 3), Qt::green)));
    EXPECT_EQ(copy.Size(), QSize(12, 8));  // the copy holds its own picture
}

TEST(WatermarkModel, UnreadablePictureIsReportedAndKeepsThePreviousOne)
{
    QTemporaryDir dir;
    platform::ScopedScriptedDialogs dialogs;
    TWatermark mark;
    mark.WatermarkType = TWatermark::TypeImage;
    ASSERT_TRUE(mark.LoadImage(savePicture(dir, QStringLiteral("a.png"), QSize(12, 8), Qt::red)));
    // The file has a picture suffix but text contents, so it opens but cannot be decoded.
    QFile notAPicture(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("plain text, not a picture");
    notAPicture.close();

    // Two ways to fail are tried: a missing file and an undecodable one.
    for (const QString& path : {dir.filePath(QStringLiteral("gone.png")), notAPicture.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        // Clearing before each path means the count of 1 belongs to this load alone.
        dialogs.clearShown();
        EXPECT_FALSE(mark.LoadImage(path));
        ASSERT_EQ(dialogs.texts().size(), 1);
        // The message is a fixed heading ending in CRLF, followed by some detail of the failure,
        // as the size check below requires.
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Unable to load watermark image\r\n")));
        EXPECT_GT(dialogs.texts()[0].size(), QStringLiteral("Unable to load watermark image\r\n").size());
        // The earlier 12 x 8 picture survives a failed load.
        EXPECT_EQ(mark.Size(), QSize(12, 8));
    }
}

TEST(WatermarkModel, TextSplitsIntoLinesAtAnyLineBreak)
{
    using L = QStringList;
    // Empty text gives no lines at all, not one empty line.
    EXPECT_EQ(watermark::linesFromText(QString()), L());
    EXPECT_EQ(watermark::linesFromText(QStringLiteral("Sample Text")), L{"Sample Text"});
    // CRLF counts as one break, and a lone LF or a lone CR each counts as a break too.
    EXPECT_EQ(watermark::linesFromText(QStringLiteral("a\r\nb\nc\rd")), (L{"a", "b", "c", "d"}));
    // An empty line between two breaks is kept, but a trailing break adds no empty last line.
    EXPECT_EQ(watermark::linesFromText(QStringLiteral("a\r\n\r\nb\r\n")), (L{"a", "", "b"}));
}

TEST_F(SettingsFile, AbsentKeysGiveTheDefaults)
{
    TWatermark mark;
    // The settings file is empty here, so every key falls back to its default.
    watermark::readWatermarkKeys(core::IniFile(settingsPath()), mark);
    EXPECT_EQ(mark.WatermarkType, TWatermark::TypeNone);
    EXPECT_EQ(QList<int>({mark.OffsetX, mark.OffsetY, mark.Transparency, mark.ShadowRadius, mark.ShadowOffsetX,
                          mark.ShadowOffsetY, mark.OffsetTypeX, mark.OffsetTypeY}),
              QList<int>({0, 0, 200, 0, 3, 3, 0, 0}));
    EXPECT_EQ(mark.ImageFileName, QString());
    EXPECT_EQ(mark.Lines, QStringList{QStringLiteral("Sample Text")});
    EXPECT_EQ(mark.Font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(mark.FontColor, QColor(255, 0, 0));
    EXPECT_EQ(mark.Font.pointSize(), 24);
    EXPECT_FALSE(mark.Font.bold() || mark.Font.italic() || mark.Font.underline() || mark.Font.strikeOut());
    // Falling back to defaults shows no message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(SettingsFile, EncodingsOfTheStoredValues)
{
    // The values probe the parser. The type and OffsetTypeY are above 255, the text has #$D#$A
    // escapes, the colour is $-prefixed hex and the size is 0x hex. The booleans are 1, 0, 5 and
    // x, and the transparency is not a number.
    writeSettings("[Watermark]\r\nWatermarkType=257\r\nWatermarkText=Line 1#$D#$ALine 2\r\nWatermarkFontColor=$00563412\r\n"
          "WatermarkFontSize=0x10\r\nWatermarkFontBold=1\r\nWatermarkFontItalic=0\r\nWatermarkFontUnderline=5\r\n"
          "WatermarkFontStrikeout=x\r\nWatermarkOffsetTypeX=2\r\nWatermarkOffsetTypeY=513\r\n"
          "WatermarkFontName=DejaVu Serif\r\nWatermarkOffsetX=-12\r\nWatermarkTransparency=abc\r\n");
    TWatermark mark;
    watermark::readWatermarkKeys(core::IniFile(settingsPath()), mark);
    // 257 & 0xFF = 1, which is TypeText.
    EXPECT_EQ(mark.WatermarkType, TWatermark::TypeText);  // the low 8 bits
    // #$D#$A stands for CR LF here, so the text splits into two lines.
    EXPECT_EQ(mark.Lines, (QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2")}));
    EXPECT_EQ(mark.FontColor, QColor(0x12, 0x34, 0x56));  // 0x00BBGGRR
    EXPECT_EQ(mark.Font.pointSize(), 16);
    EXPECT_TRUE(mark.Font.bold());
    EXPECT_FALSE(mark.Font.italic());
    // Any non-zero value, 5 here, reads as true; the unreadable x reads as false.
    EXPECT_TRUE(mark.Font.underline());
    EXPECT_FALSE(mark.Font.strikeOut());
    EXPECT_EQ(mark.OffsetTypeX, 2);
    // 513 & 0xFF = 1, the same low-byte rule as for the type.
    EXPECT_EQ(mark.OffsetTypeY, 1);
    EXPECT_EQ(mark.Font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(mark.OffsetX, -12);
    // abc cannot be read as a number, so the default of 200 stays.
    EXPECT_EQ(mark.Transparency, 200);
}

TEST_F(SettingsFile, FontSizesOutsideTheDialogsRangeAreKeptWithinIt)
{
    // Each pair is the stored text and the expected points. Sizes at or below 0 become 1, and
    // 99999 becomes 1638.
    for (const auto& [stored, points] : {std::pair{"-20", 1}, std::pair{"0", 1}, std::pair{"99999", 1638}}) {
        SCOPED_TRACE(stored);
        writeSettings(QByteArray("[Watermark]\r\nWatermarkFontSize=") + stored + "\r\n");
        TWatermark mark;
        watermark::readWatermarkKeys(core::IniFile(settingsPath()), mark);
        EXPECT_EQ(mark.Font.pointSize(), points);
    }
}

TEST_F(SettingsFile, PictureTypeLoadsItsFileAndFallsBackToNoneWhenItIsGone)
{
    const QString picture = savePicture(dir, QStringLiteral("logo.png"), QSize(16, 9), Qt::blue);
    struct Case {
        QString file;
        uint8_t type;
        int messages;
        QSize size;
    };
    // A present picture keeps type 2 with its size and no message. A missing one drops to type 0
    // with one message but keeps the file name. An empty name keeps type 2 silently, with an empty
    // 0 x 0 picture.
    for (const Case& c : {Case{picture, 2, 0, QSize(16, 9)}, Case{dir.filePath(QStringLiteral("gone.png")), 0, 1, QSize()},
                          Case{QString(), 2, 0, QSize(0, 0)}}) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.clearShown();
        // Each case starts from a fresh file, so keys written for the previous case cannot leak
        // in.
        QFile::remove(settingsPath());
        core::IniFile ini(settingsPath());
        ini.writeInteger(QStringLiteral("Watermark"), QStringLiteral("WatermarkType"), 2);
        ini.writeString(QStringLiteral("Watermark"), QStringLiteral("WatermarkImageFileName"), c.file);
        TWatermark mark;
        watermark::readWatermarkKeys(ini, mark);
        EXPECT_EQ(mark.WatermarkType, c.type);
        EXPECT_EQ(mark.ImageFileName, c.file);
        EXPECT_EQ(dialogs.texts().size(), c.messages);
        // Size is checked only while the type stays 2, so the QSize() of the missing-file case is
        // never compared.
        if (c.type == 2) {
            EXPECT_EQ(mark.Size(), c.size);
        }
    }
}

TEST_F(SettingsFile, WritesTheEighteenKeysInOrderAndReadsThemBack)
{
    TWatermark mark;
    // 1 is TypeText, matching the low-byte read tested above.
    mark.WatermarkType = 1;
    mark.OffsetX = -55;
    mark.OffsetY = 20;
    mark.Transparency = 90;
    mark.ShadowRadius = 4;
    mark.ShadowOffsetX = -3;
    mark.ShadowOffsetY = 5;
    mark.ImageFileName = QStringLiteral("/p/x.jpg");
    mark.Lines = QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2")};
    mark.OffsetTypeX = 1;
    mark.OffsetTypeY = 2;
    mark.Font = QFont(QStringLiteral("DejaVu Sans"), 18);
    mark.Font.setItalic(true);
    mark.Font.setStrikeOut(true);
    // This is stored as the decimal 5649426, which is 0x563412 in 0x00BBGGRR order.
    mark.FontColor = QColor(0x12, 0x34, 0x56);
    core::IniFile ini(settingsPath());
    // The same IniFile object is read back below.
    watermark::writeWatermarkKeys(ini, mark);

    // The keys are written in order: type, offsets, transparency, shadow, file name, text,
    // anchors, then the font. The colour is written in decimal, although the reader also accepts $
    // hex, and booleans are written as 0 or 1.
    EXPECT_EQ(settingsText(),
              "[Watermark]\nWatermarkType=1\nWatermarkOffsetX=-55\nWatermarkOffsetY=20\nWatermarkTransparency=90\n"
              "WatermarkShadowRadius=4\nWatermarkShadowOffsetX=-3\nWatermarkShadowOffsetY=5\n"
              "WatermarkImageFileName=/p/x.jpg\nWatermarkText=Line 1#$D#$ALine 2\nWatermarkOffsetTypeX=1\n"
              "WatermarkOffsetTypeY=2\nWatermarkFontName=DejaVu Sans\nWatermarkFontColor=5649426\n"
              "WatermarkFontSize=18\nWatermarkFontBold=0\nWatermarkFontItalic=1\nWatermarkFontUnderline=0\n"
              "WatermarkFontStrikeout=1\n");

    TWatermark back;
    // Reading back must restore every value, including the two text lines joined by the escape.
    watermark::readWatermarkKeys(ini, back);
    EXPECT_EQ(back.Lines, mark.Lines);
    EXPECT_EQ(back.Font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(back.Font.pointSize(), 18);
    EXPECT_EQ(QList<bool>({back.Font.bold(), back.Font.italic(), back.Font.underline(), back.Font.strikeOut()}),
              QList<bool>({false, true, false, true}));
    EXPECT_EQ(back.FontColor, mark.FontColor);
    EXPECT_EQ(QList<int>({back.WatermarkType, back.OffsetX, back.OffsetY, back.Transparency, back.ShadowRadius,
                          back.ShadowOffsetX, back.ShadowOffsetY, back.OffsetTypeX, back.OffsetTypeY}),
              QList<int>({1, -55, 20, 90, 4, -3, 5, 1, 2}));
}
