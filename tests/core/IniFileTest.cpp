/*
 * Exercises core::IniFile against a real file in a temporary folder supplied by TempSettingsFile.
 * Reads parse integers in decimal or hex, drop one pair of matching quotes, cap text at 2047
 * characters and fall back to Latin-1 for bytes that are not UTF-8. Each write goes to disk at
 * once, changes only its own line, replaces a symlink instead of writing through it, and raises
 * platform::AppError naming the absolute path when it cannot write. beginUpdate and endUpdate
 * batch several writes into one save. Damaged files load with defaults, and the next write keeps
 * every byte already there.
 */
#include "core/IniFile.h"
#include "core/uLibPivex.h"
#include "platform/AppError.h"
#include "support/TempSettingsFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {

// TempSettingsFile supplies dir, settingsPath, writeSettings and settingsText, so each test starts
// from its own empty folder.
class IniFileTest : public ::testing::Test, protected TempSettingsFile {};

struct IntegerCase {
    QByteArray stored;
    int expected;
};

class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsTheIntegerEncodingsOrTheDefault)
{
    writeSettings("[Setup]\nJPEGQuality=" + GetParam().stored + "\n");
    EXPECT_EQ(core::IniFile(settingsPath()).readInteger("Setup", "JPEGQuality", 90), GetParam().expected)
        << GetParam().stored.toStdString();
}

// Hex takes 0x, 0X or $, and surrounding blanks are trimmed. Values are 32-bit, so $FFFFFFFF wraps
// to -1. A decimal past INT_MAX, hex wider than 32 bits, a bare prefix, inner blanks, fractions
// and empty text all give the default, 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"0x50", 80}, IntegerCase{"0X1f", 31}, IntegerCase{"$50", 80},
                      IntegerCase{"-12", -12}, IntegerCase{"75", 75}, IntegerCase{"  42  ", 42},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"abc", 90}, IntegerCase{"", 90}, IntegerCase{"0x", 90},
                      IntegerCase{"4 2", 90}, IntegerCase{"1.5", 90}, IntegerCase{"2147483648", 90},
                      IntegerCase{"0x1FFFFFFFF", 90}));

struct QuoteCase {
    QByteArray stored;
    QString read;
};

// One pair of matching quotes around a value is dropped, as the profile functions do; anything else stays.
TEST_F(IniFileTest, OnePairOfMatchingQuotesAroundAValueIsDropped)
{
    // Only the outer pair goes, so ""twice"" keeps its inner quotes; a mismatched pair or a lone
    // quote stays as it is.
    const QList<QuoteCase> cases = {
        {"\"C:\\My Videos\"", "C:\\My Videos"}, {"'Arial'", "Arial"},     {"  \"padded\"  ", "padded"},
        {"\"\"", ""},                           {"\"\"twice\"\"", "\"twice\""}, {"\"mixed'", "\"mixed'"},
        {"\"", "\""},                           {"in \"the\" middle", "in \"the\" middle"},
    };
    for (const QuoteCase& c : cases) {
        // The quoted "75" shows quotes are dropped before integer parsing too.
        writeSettings("[Setup]\nInitialDir=" + c.stored + "\nJPEGQuality=\"75\"\n");
        core::IniFile ini(settingsPath());
        EXPECT_EQ(ini.readString("Setup", "InitialDir", "none"), c.read) << c.stored.toStdString();
        EXPECT_EQ(ini.readInteger("Setup", "JPEGQuality", 90), 75);
    }
}

// Whatever is written reads back whole, quotes of its own included.
TEST_F(IniFileTest, QuotedValuesReadBackAsWritten)
{
    // Values that begin and end with their own matching quotes must come back whole, so the
    // read-side stripping cannot eat them.
    for (const QString value : {"\"Draft\"", "'x'", "\"", "\"\"", "a \"b\" c", "'mixed\""}) {
        core::IniFile(settingsPath()).writeString("Watermark", "WatermarkText", value);
        EXPECT_EQ(core::IniFile(settingsPath()).readString("Watermark", "WatermarkText", "none"), value) << value.toStdString();
    }
}

struct BoolCase {
    QByteArray stored;
    bool defaultValue;
    bool expected;
};

class IniBoolTest : public IniFileTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(IniBoolTest, AnyIntegerOtherThanZeroIsTrue)
{
    writeSettings("[Setup]\nTrimthumb=" + GetParam().stored + "\n");
    EXPECT_EQ(core::IniFile(settingsPath()).readBool("Setup", "Trimthumb", GetParam().defaultValue), GetParam().expected)
        << GetParam().stored.toStdString();
}

// Text that is not an integer, such as yes or empty, returns whichever default is passed, so yes
// reads true or false depending on it.
INSTANTIATE_TEST_SUITE_P(Cases, IniBoolTest,
                         ::testing::Values(BoolCase{"5", false, true}, BoolCase{"0x0", true, false},
                                           BoolCase{"0", true, false}, BoolCase{"1", false, true},
                                           BoolCase{"-1", false, true}, BoolCase{"$0", true, false},
                                           BoolCase{"yes", true, true}, BoolCase{"yes", false, false},
                                           BoolCase{"", true, true}));

// The first reads run before any file exists; the later ones find a file but not the section or
// key asked for.
TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault)
{
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString("Setup", "ResampleFilter", "Lanczos3"), "Lanczos3");
    EXPECT_EQ(ini.readInteger("Setup", "tbVolume", 10000), 10000);
    EXPECT_TRUE(ini.readBool("Setup", "Cropthumb", true));
    writeSettings("[Setup]\nThumbWidth=300\n");
    EXPECT_EQ(ini.readString("Watermark", "ThumbWidth", "none"), "none");
    EXPECT_EQ(ini.readString("Setup", "ThumbHeight", "200"), "200");
}

TEST_F(IniFileTest, AnEmptyValueIsReadAsEmptyText)
{
    writeSettings("[Setup]\nInitialDir=\n");
    EXPECT_EQ(core::IniFile(settingsPath()).readString("Setup", "InitialDir", "/default"), "");
}

// The existing line keeps its own key spelling, thumbwidth, and loses its blanks, while the
// section header stays untouched.
TEST_F(IniFileTest, SectionAndKeyNamesIgnoreCaseAndSurroundingBlanks)
{
    writeSettings("[ SETUP ]\n  thumbwidth  =  300  \n");
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString("Setup", "ThumbWidth", "250"), "300");
    ini.writeString("Setup", "THUMBWIDTH", "320");
    EXPECT_EQ(settingsText(), "[ SETUP ]\nthumbwidth=320\n");
}

// Writes are not truncated; only reads cap at 2047, so a second write of 2047 characters
// round-trips exactly.
TEST_F(IniFileTest, AValueOf3000CharactersIsReadBackAs2047)
{
    core::IniFile ini(settingsPath());
    const QString longText(3000, u'w');
    ini.writeString("Watermark", "WatermarkText", longText);
    EXPECT_TRUE(settingsText().contains(longText.toUtf8()));  // written whole
    EXPECT_EQ(ini.readString("Watermark", "WatermarkText", ""), QString(2047, u'w'));
    ini.writeString("Watermark", "WatermarkText", QString(2047, u'v'));
    EXPECT_EQ(ini.readString("Watermark", "WatermarkText", ""), QString(2047, u'v'));
}

// Each é takes two UTF-8 bytes, so a byte limit would return only 1023 of them.
TEST_F(IniFileTest, TheReadLimitCountsCharactersNotBytes)
{
    core::IniFile ini(settingsPath());
    const QString accented(3000, QChar(0x00E9));
    ini.writeString("Watermark", "WatermarkText", accented);
    EXPECT_EQ(ini.readString("Watermark", "WatermarkText", ""), QString(2047, QChar(0x00E9)));
}

TEST_F(IniFileTest, TextIsStoredAsUtf8AndOldEightBitTextIsReadAsLatin1)
{
    core::IniFile ini(settingsPath());
    const QString text = QString::fromUtf8("Gr\u00FC\u00DFe \u2713 \U0001F600");
    ini.writeString("Watermark", "WatermarkText", text);
    EXPECT_EQ(ini.readString("Watermark", "WatermarkText", ""), text);
    // 0xE9 on its own is invalid UTF-8, so that value is decoded as Latin-1 instead.
    writeSettings("[Watermark]\nWatermarkFontName=Caf\xE9\n");
    EXPECT_EQ(ini.readString("Watermark", "WatermarkFontName", ""), QString::fromUtf8("Caf\u00E9"));
}

// EscapeLineBreaks turns CR into #$D and LF into #$A, keeping the value on one line.
TEST_F(IniFileTest, ATwoLineTextIsStoredOnOneLineAndReadBackAsTwo)
{
    core::IniFile ini(settingsPath());
    ini.writeString("Watermark", "WatermarkText", EscapeLineBreaks("Line one\r\nLine two"));
    EXPECT_EQ(settingsText(), "[Watermark]\nWatermarkText=Line one#$D#$ALine two\n");
    EXPECT_EQ(UnescapeLineBreaks(ini.readString("Watermark", "WatermarkText", "")), "Line one\r\nLine two");
}

// The stored value stops at the first line break, so the following text can neither open a section
// nor set VideoMode.
TEST_F(IniFileTest, ALineBreakInAValueCannotStartALineOfItsOwn)
{
    core::IniFile ini(settingsPath());
    ini.writeString("Setup", "InitialDir", "/videos\n[Setup]\nVideoMode=7");
    EXPECT_EQ(settingsText(), "[Setup]\nInitialDir=/videos\n");
    EXPECT_EQ(ini.readInteger("Setup", "VideoMode", 3), 3);
}

// Booleans are written as 1 or 0, and a new section is separated from the one above it by a blank
// line.
TEST_F(IniFileTest, IntegersAndBooleansAreWrittenAsDecimalAndOneOrZero)
{
    core::IniFile ini(settingsPath());
    ini.writeInteger("Setup", "tbVolume", 50);
    ini.writeInteger("Watermark", "WatermarkOffsetX", -12);
    ini.writeBool("Setup", "Trimthumb", true);
    ini.writeBool("Setup", "Cropthumb", false);
    EXPECT_EQ(settingsText(), "[Setup]\ntbVolume=50\nTrimthumb=1\nCropthumb=0\n\n[Watermark]\nWatermarkOffsetX=-12\n");
}

// The reader was opened before either write, yet sees both values, so reads cannot come from a
// copy taken when the file was opened.
TEST_F(IniFileTest, EveryWriteIsOnDiskAtOnceForAnyReader)
{
    core::IniFile writer(settingsPath());
    core::IniFile reader(settingsPath());
    writer.writeInteger("Setup", "JPEGQuality", 77);
    EXPECT_EQ(reader.readInteger("Setup", "JPEGQuality", 90), 77);
    writer.writeInteger("Setup", "JPEGQuality", 78);
    EXPECT_EQ(reader.readInteger("Setup", "JPEGQuality", 90), 78);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Skorrel.ini"});  // no temporaries left
}

// A link at the settings file's name is read through, then replaced by the new file: the file it
// points at is never written.
TEST_F(IniFileTest, AWriteReplacesALinkAtTheNameAndLeavesItsTargetAlone)
{
    // Builds the symlink target outside the name the settings file uses.
    const QString target = dir.filePath("dotfiles.ini");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Setup]\nA=1\n");
    file.close();
    ASSERT_TRUE(QFile::link(target, settingsPath()));

    core::IniFile(settingsPath()).writeInteger("Setup", "B", 2);

    EXPECT_FALSE(QFileInfo(settingsPath()).isSymLink());
    EXPECT_EQ(settingsText(), QByteArray("[Setup]\nA=1\nB=2\n"));
    // The target still lacks B, so the write went to a new file at the link's name.
    EXPECT_EQ(core::IniFile(target).readInteger("Setup", "B", 0), 0);
}

struct PlacementCase {
    const char* name;
    QByteArray before;
    QString section, key;
    QByteArray after;
};

class IniPlacementTest : public IniFileTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(IniPlacementTest, OneWriteChangesOnlyItsOwnLine)
{
    const PlacementCase& c = GetParam();
    // A null before means no file at all, which differs from an empty one.
    if (!c.before.isNull())
        writeSettings(c.before);
    core::IniFile(settingsPath()).writeString(c.section, c.key, "V");
    EXPECT_EQ(settingsText(), c.after);
}

// A new key goes right after the last key of its section, ahead of blank lines and comments that
// lead into the next section. Keys above any header belong to no section, only the first of
// duplicate keys or sections is touched, and CRLF line breaks and a UTF-8 byte order mark are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniPlacementTest,
    ::testing::Values(
        PlacementCase{"NoFile", QByteArray(), "Setup", "ThumbWidth", "[Setup]\nThumbWidth=V\n"},
        PlacementCase{"NewKeyAfterTheLastKeyOfItsSection", "[Setup]\nA=1\n\n[Watermark]\nB=2\n", "Setup", "C",
                      "[Setup]\nA=1\nC=V\n\n[Watermark]\nB=2\n"},
        PlacementCase{"NewKeyInTheLastSection", "[Setup]\nA=1\n\n[Watermark]\nB=2\n", "Watermark", "C",
                      "[Setup]\nA=1\n\n[Watermark]\nB=2\nC=V\n"},
        PlacementCase{"NewKeyInAnEmptySection", "[Setup]\n[Watermark]\nB=2\n", "Setup", "A",
                      "[Setup]\nA=V\n[Watermark]\nB=2\n"},
        PlacementCase{"ACommentStaysWithTheSectionBelowIt", "[Setup]\nA=1\n; watermark\n[Watermark]\n", "Setup",
                      "C", "[Setup]\nA=1\nC=V\n; watermark\n[Watermark]\n"},
        PlacementCase{"NewSectionAtTheEndAfterABlankLine", "[Setup]\nA=1\n", "Watermark", "B",
                      "[Setup]\nA=1\n\n[Watermark]\nB=V\n"},
        PlacementCase{"NoSecondBlankLineBeforeANewSection", "[Setup]\nA=1\n\n", "Watermark", "B",
                      "[Setup]\nA=1\n\n[Watermark]\nB=V\n"},
        PlacementCase{"LastLineWithoutLineBreak", "[Setup]\nA=1", "Setup", "C", "[Setup]\nA=1\nC=V\n"},
        PlacementCase{"NewSectionAfterLastLineWithoutLineBreak", "[Setup]\nA=1", "Watermark", "B",
                      "[Setup]\nA=1\n\n[Watermark]\nB=V\n"},
        PlacementCase{"WindowsLineBreaksAreKept", "[Setup]\r\nA=1\r\n", "Setup", "C", "[Setup]\r\nA=1\r\nC=V\r\n"},
        PlacementCase{"ExistingKeyRewrittenInPlace", "[Setup]\nA=1\nB=2\n", "Setup", "A", "[Setup]\nA=V\nB=2\n"},
        PlacementCase{"FirstOfDuplicateKeys", "[Setup]\nA=1\nA=2\n", "Setup", "A", "[Setup]\nA=V\nA=2\n"},
        PlacementCase{"FirstOfDuplicateSections", "[Setup]\nA=1\n[Setup]\nB=2\n", "Setup", "B",
                      "[Setup]\nA=1\nB=V\n[Setup]\nB=2\n"},
        PlacementCase{"KeysAboveEverySectionBelongToNone", "A=1\n", "Setup", "A", "A=1\n\n[Setup]\nA=V\n"},
        PlacementCase{"SameKeyInAnotherSectionUntouched", "[Watermark]\nA=1\n[Setup]\nB=2\n", "Setup", "A",
                      "[Watermark]\nA=1\n[Setup]\nB=2\nA=V\n"},
        PlacementCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[Setup]\nA=1\n", "Setup", "A", "\xEF\xBB\xBF[Setup]\nA=V\n"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(IniFileTest, DuplicatesReadTheirFirstOccurrence)
{
    // [setup] matches [Setup] regardless of case, so it counts as a duplicate, and its B is never
    // seen.
    writeSettings("[Setup]\nA=1\nA=2\n[setup]\nA=3\nB=4\n");
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readInteger("Setup", "A", 0), 1);
    EXPECT_EQ(ini.readInteger("Setup", "B", 0), 0);  // only the first section of a name counts
}

// Reading through a folder gives the default; only the write raises.
TEST_F(IniFileTest, AFolderWhereTheFileShouldBeRaisesUnableToWrite)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Skorrel.ini"));
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readInteger("Setup", "VideoMode", 3), 3);
    try {
        ini.writeInteger("Setup", "VideoMode", 1);
        FAIL() << "no error raised";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + QFileInfo(settingsPath()).absoluteFilePath());
    }
}

TEST_F(IniFileTest, AFileWhereTheFolderShouldBeRaisesUnableToWriteWithTheFullPath)
{
    writeSettings("not a folder");
    const QString inside = QDir(settingsPath()).filePath("Skorrel.ini");
    const QString startDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // A file named Skorrel.ini stands where a folder is needed, so the write cannot create
    // Skorrel.ini/Skorrel.ini.
    core::IniFile ini("Skorrel.ini/Skorrel.ini");  // relative: the message still names the full path
    EXPECT_THROW(
        {
            try {
                ini.writeString("Setup", "InitialDir", "/videos");
            } catch (const platform::AppError& e) {
                EXPECT_EQ(e.message(), "Unable to write to " + inside);
                throw;
            }
        },
        platform::AppError);
    // Restores the working directory so later tests resolve relative paths as before.
    QDir::setCurrent(startDir);
    EXPECT_EQ(settingsText(), "not a folder");
}

TEST_F(IniFileTest, AFileFarTooBigForSettingsIsNeitherLoadedNorRewritten)
{
    writeSettings("[Setup]\nJPEGQuality=70\n");
    QFile file(settingsPath());
    // Since ten-megabyte files do load in the bad-file cases, the size limit lies between 10 and
    // 65 MiB.
    ASSERT_TRUE(file.resize(qint64(65) << 20));  // sparse: takes no room
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readInteger("Setup", "JPEGQuality", 90), 90);
    EXPECT_THROW(ini.writeInteger("Setup", "JPEGQuality", 80), platform::AppError);
    EXPECT_EQ(QFileInfo(settingsPath()).size(), qint64(65) << 20);
    // The refused write leaves both size and content as they were.
    EXPECT_TRUE(settingsText().startsWith("[Setup]\nJPEGQuality=70\n"));
}

// Bad files: each loads with defaults where a value can't be read, and the next write of one
// key keeps every byte that was there.
struct BadFileCase {
    const char* name;
    QByteArray content;
    int jpegQuality;  // as read, default 90
};

QByteArray binaryGarbage()
{
    // A fixed seed gives the same 64 KiB of garbage on every run, so failures can be reproduced.
    std::mt19937 random(20261211);
    QByteArray bytes(64 * 1024, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// True when before is a subsequence of after, matched greedily: before "ab" with after "aXb"
// passes, but after "ba" fails.
bool keepsEveryByte(const QByteArray& before, const QByteArray& after)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < after.size() && j < before.size(); ++i) {
        if (after[i] == before[j])
            ++j;
    }
    return j == before.size();
}

class IniBadFileTest : public IniFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(IniBadFileTest, LoadsWithDefaultsAndSurvivesTheNextWrite)
{
    const BadFileCase& c = GetParam();
    writeSettings(c.content);
    core::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readInteger("Setup", "JPEGQuality", 90), c.jpegQuality);
    EXPECT_EQ(ini.readString("Setup", "ThumbWidth", "250"), "250");

    ini.writeInteger("Setup", "ThumbWidth", 300);

    const QByteArray after = settingsText();
    EXPECT_TRUE(keepsEveryByte(c.content, after));
    // The write may add only a small amount, enough for the new key line and perhaps a section
    // header.
    EXPECT_LE(after.size() - c.content.size(), 32);
    EXPECT_EQ(ini.readInteger("Setup", "ThumbWidth", 250), 300);
    EXPECT_EQ(ini.readInteger("Setup", "JPEGQuality", 90), c.jpegQuality);
}

// A NUL inside the value or ten megabytes of digits keeps JPEGQuality from parsing. A header
// missing its bracket is no header, so the key that follows belongs to no section. Lone CRs do not
// end lines, so the whole file is one line. An unreadable key line does not hide the 0x50 after
// it, read as 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniBadFileTest,
    ::testing::Values(
        BadFileCase{"BinaryGarbage", binaryGarbage(), 90},
        BadFileCase{"NulBytesInsideLines", QByteArray("[Setup]\nJPEGQuality=7\0" "0\nA\0=1\n", 27), 90},
        BadFileCase{"TenMegabyteLine", QByteArray(10 * 1024 * 1024, 'x'), 90},
        BadFileCase{"TenMegabyteLineBeforeTheSection", QByteArray(10 * 1024 * 1024, '=') + "\n[Setup]\nJPEGQuality=70\n", 70},
        BadFileCase{"TenMegabyteValue", "[Setup]\nJPEGQuality=" + QByteArray(10 * 1024 * 1024, '7') + "\n", 90},
        BadFileCase{"MissingBracket", "[Setup\nJPEGQuality=70\n", 90},
        BadFileCase{"MissingBracketAfterTheSection", "[Setup]\nJPEGQuality=70\n[Watermark\nWatermarkType=2\n", 70},
        BadFileCase{"DuplicateSections", "[Setup]\nJPEGQuality=70\n[Setup]\nJPEGQuality=60\nThumbWidth=1\n", 70},
        BadFileCase{"InvalidUtf8", "[Setup]\n\xFF\xFE\xC3=\xC3\x28\nJPEGQuality=0x50\n", 80},
        BadFileCase{"OnlyLineBreaks", QByteArray(1000, '\n'), 90},
        BadFileCase{"LoneCarriageReturns", "[Setup]\rJPEGQuality=70\r", 90}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// An update gives the bytes the writes one by one give, reads see its writes, and nothing reaches
// the file before its end.
TEST_F(IniFileTest, AnUpdateWritesWhatTheWritesOneByOneWouldInOneGo)
{
    const QByteArray start = "; top\n[Setup]\nA=1\n\n[Watermark]\nB=2\n";
    const auto writeAll = [](core::IniFile& ini) {
        ini.writeInteger("Setup", "A", 5);
        ini.writeString("Watermark", "C", "x");
        ini.writeBool("Setup", "D", true);
        ini.writeString("New", "E", "line one\nline two");
    };
    writeSettings(start);
    core::IniFile oneByOne(settingsPath());
    writeAll(oneByOne);
    const QByteArray expected = settingsText();

    writeSettings(start);
    core::IniFile updated(settingsPath());
    updated.beginUpdate();
    writeAll(updated);
    EXPECT_EQ(updated.readInteger("Setup", "A", 0), 5);
    EXPECT_EQ(settingsText(), start);
    updated.endUpdate();
    EXPECT_EQ(settingsText(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Skorrel.ini"});
}

TEST_F(IniFileTest, AnUpdateThatCannotBeWrittenRaisesAndLeavesNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Skorrel.ini")));
    core::IniFile ini(settingsPath());
    // beginUpdate raises at once when a folder stands at the file's name.
    EXPECT_THROW(ini.beginUpdate(), platform::AppError);
    const QString blocked = dir.filePath(QStringLiteral("file/Skorrel.ini"));
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    core::IniFile unwritable(blocked);
    // With a plain file as the parent folder, beginUpdate succeeds and the failure surfaces only
    // at endUpdate.
    unwritable.beginUpdate();
    unwritable.writeInteger("Setup", "A", 1);
    EXPECT_THROW(unwritable.endUpdate(), platform::AppError);
    // entryList lists files only, so the Skorrel.ini folder made first is not counted; only the
    // blocking file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
}

}  // namespace
