/*
 * Checks the text, path, time, file and edit helpers of core/uLibPivex.h with gtest, mostly as
 * value-parameterised suites: each case struct pairs an input with its expected result, and one
 * TEST_P runs every case through the helper. The suites share no state; only the FileSizeOfTest
 * fixture holds any, a fresh temporary folder per test. The cases pin down the edge behaviour
 * callers rely on: hex prefixes, 32-bit overflow, empty input, clamping and fallbacks.
 */
#include "core/uLibPivex.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One GetParamInt case: the arguments, the option name looked up, and the result expected when -5
// is passed as the default.
struct ParamCase {
    QStringList args;
    QString name;
    int expected;
};

class GetParamIntTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(GetParamIntTest, FindsTheLastIntegerValueOfTheOption)
{
    const ParamCase& c = GetParam();
    // Because the default is -5, every case expecting -5 is one where no value was taken; the
    // joined arguments are printed on failure to tell the cases apart.
    EXPECT_EQ(GetParamInt(c.args, c.name, -5), c.expected) << c.args.join(u' ').toStdString();
}

// Matching ignores case and a later occurrence wins, so "-thumbs 12 -THUMBS 20" gives 20; "$10"
// reads as hex, giving 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetParamIntTest,
    ::testing::Values(
        ParamCase{{"-thumbs", "12", "-THUMBS", "20"}, "thumbs", 20},
        ParamCase{{"-thumbs", "x", "-thumbs", "12"}, "thumbs", -5},   // the scan stops at x
        ParamCase{{"-thumbs", "3", "-thumbs", "x"}, "thumbs", 3},     // what was found before x stays
        ParamCase{{"-ms", "12", "-thumbs"}, "thumbs", -5},            // an option that is the last argument
        ParamCase{{"-thumbs"}, "thumbs", -5},
        ParamCase{{}, "thumbs", -5},
        ParamCase{{"/Thumbs", "$10"}, "THUMBS", 16},                  // any first character, hex value
        ParamCase{{"thumbs", "7"}, "thumbs", -5},                     // the first character is always dropped
        ParamCase{{"--thumbs", "7"}, "thumbs", -5},
        ParamCase{{"-thumbs", "99999999999"}, "thumbs", -5},          // out of 32-bit range
        ParamCase{{"video.avi", "-skipfront", "-1000"}, "skipfront", -1000},
        ParamCase{{"-ms", "500", "-thumbs", "4"}, "ms", 500}));

TEST(SplitAtLastTest, SplitsAtTheLastSeparatorOrKeepsTheWholeText)
{
    // Both outputs are reused across calls, so each call must overwrite both: after is empty after
    // the second call although the first set it to "c".
    QString before, after;
    EXPECT_TRUE(SplitAtLast("a.b.c", u'.', before, after));
    EXPECT_EQ(before, "a.b");
    EXPECT_EQ(after, "c");
    // No separator returns false, with the whole text in before and an empty after; a trailing
    // separator returns true with an empty after.
    EXPECT_FALSE(SplitAtLast("abc", u'.', before, after));
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "");
    EXPECT_TRUE(SplitAtLast("abc.", u'.', before, after));
    EXPECT_EQ(before, "abc");
    EXPECT_EQ(after, "");
}

// One path with its expected lower-case extension and its expected name without folder or
// extension.
struct PathCase {
    QString path;
    QString extLower;
    QString nameNoExt;
};

class FileNamePartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FileNamePartsTest, ExtensionAndNameWithoutExtension)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(GetFileExtLower(c.path), c.extLower) << c.path.toStdString();
    EXPECT_EQ(GetFileNameNoExt(c.path), c.nameNoExt) << c.path.toStdString();
}

// The extension is everything after the last dot anywhere in the path, so "/home/me.d/clip" gives
// "d/clip". Only '/' ends a folder: a backslash and the colon in "C:clip.wmv" stay part of the
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNamePartsTest,
    ::testing::Values(PathCase{"/v/Clip.AVI", "avi", "Clip"},
                      PathCase{"/v/back\\slash.mp4", "mp4", "back\\slash"},  // an ordinary character here
                      PathCase{"/v/a\\b.c.d", "d", "a\\b.c"},
                      PathCase{"/home/me/holiday.2024.MKV", "mkv", "holiday.2024"},
                      PathCase{"/home/me.d/clip", "d/clip", "clip"},  // a dot in a folder counts
                      PathCase{"C:clip.wmv", "wmv", "C:clip"},
                      PathCase{"star*?[x].mp4", "mp4", "star*?[x]"},
                      PathCase{"clip", "", "clip"},
                      PathCase{"clip.", "", "clip"},
                      PathCase{"", "", ""}));

// An empty value means the text must be refused.
struct IntegerCase {
    QString text;
    std::optional<int> value;
};

class IntegerTextTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTextTest, ConvertsWholeTextsToSigned32BitIntegers)
{
    const IntegerCase& c = GetParam();
    // The 12345 sentinel shows that a refused text leaves the output untouched.
    int value = 12345;
    // tryStrToInt and IsInteger must agree on every text.
    EXPECT_EQ(core::tryStrToInt(c.text, value), c.value.has_value()) << c.text.toStdString();
    EXPECT_EQ(IsInteger(c.text), c.value.has_value()) << c.text.toStdString();
    EXPECT_EQ(value, c.value.value_or(12345)) << c.text.toStdString();  // untouched when not an integer
}

// Leading spaces are accepted but trailing spaces and a tab are not. $, x, X, 0x and 0X mark hex,
// which reads as a 32-bit pattern, so "$FFFFFFFF" is -1 while decimal 2147483648 overflows.
// Full-width digits are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerTextTest,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{"  -7", -7}, IntegerCase{"+5", 5},
                      IntegerCase{"007", 7}, IntegerCase{"$1F", 31}, IntegerCase{"x10", 16},
                      IntegerCase{"X10", 16}, IntegerCase{"0x50", 80}, IntegerCase{"0X1f", 31},
                      IntegerCase{"-$10", -16}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", std::numeric_limits<int>::min()},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$7FFFFFFF", 2147483647},
                      IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
                      IntegerCase{"$100000000", std::nullopt}, IntegerCase{"", std::nullopt},
                      IntegerCase{" ", std::nullopt}, IntegerCase{"12 ", std::nullopt},
                      IntegerCase{"1e3", std::nullopt}, IntegerCase{"1.5", std::nullopt},
                      IntegerCase{"0x", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"--1", std::nullopt},
                      IntegerCase{"$G", std::nullopt}, IntegerCase{"\t5", std::nullopt},
                      IntegerCase{QString::fromUtf8("\uFF11\uFF12"), std::nullopt},  // full-width digits
                      IntegerCase{"abc", std::nullopt}));

TEST(IsValidFileNameTest, AcceptsPrintableAsciiWithoutReservedCharacters)
{
    // The empty name counts as valid.
    for (const QString& ok : {QString("my thumbs (1)"), QString(), QString("a-b_c.d~!#$%&'()+,@[]^`{}")})
        EXPECT_TRUE(IsValidFileName(ok)) << ok.toStdString();
    // The literal "a\x7F" "b" is split so that b is not read as another hex digit of the escape.
    // Reserved punctuation, tab, DEL, NUL and any non-ASCII character such as é are all refused.
    const QStringList rejected = {"a;b", "a=b", "a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b",
                                  "a\\b", "a|b", "a\tb", "a\x7F" "b", QString::fromUtf8("caf\u00E9"),
                                  QString(QChar(0))};
    for (const QString& bad : rejected)
        EXPECT_FALSE(IsValidFileName(bad)) << bad.toStdString();
}

TEST(LineBreakEscapeTest, OnlyCrLfPairsAreEscapedAndRestored)
{
    // Only the "\r\n" pair becomes "#$D#$A"; a lone "\n" or "\r" passes unchanged, and the round
    // trip restores consecutive blank lines.
    EXPECT_EQ(EscapeLineBreaks("Line one\r\nLine two"), "Line one#$D#$ALine two");
    EXPECT_EQ(UnescapeLineBreaks("Line one#$D#$ALine two"), "Line one\r\nLine two");
    EXPECT_EQ(EscapeLineBreaks("a\nb\rc"), "a\nb\rc");
    EXPECT_EQ(EscapeLineBreaks("\r\n\r\n"), "#$D#$A#$D#$A");
    const QString text = "1\r\n2\r\n\r\n3";
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks(text)), text);
}

// The test takes 10000 mediaTime units per millisecond: 36610040000 / 10000 = 3661004 ms = 3600000
// + 60000 + 1000 + 4, giving {1, 1, 1, 4}.
struct TimeCase {
    int64_t mediaTime;
    core::SplitTime split;
    QString shown;
};

class SplitTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SplitTimeTest, SplitsAndFormats)
{
    const TimeCase& c = GetParam();
    EXPECT_EQ(SplitRefTime(c.mediaTime), c.split);
    EXPECT_EQ(SplitMilliseconds(c.mediaTime / 10000), c.split);
    EXPECT_EQ(core::formatSplitTime(c.split), c.shown);
}

// Partial milliseconds are dropped, so 9999 shows as zero. Hours do not wrap and widen past two
// digits: 100 hours shows as "100:00:00.000".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTimeTest,
    ::testing::Values(TimeCase{36610040000, {1, 1, 1, 4}, "01:01:01.004"},
                      TimeCase{37230040000, {1, 2, 3, 4}, "01:02:03.004"},
                      TimeCase{0, {0, 0, 0, 0}, "00:00:00.000"},
                      TimeCase{9999, {0, 0, 0, 0}, "00:00:00.000"},  // below one millisecond
                      TimeCase{35 * 10000, {0, 0, 0, 35}, "00:00:00.035"},
                      TimeCase{int64_t(100) * 3600000 * 10000, {100, 0, 0, 0}, "100:00:00.000"},
                      TimeCase{(int64_t(59) * 60000 + 59999) * 10000, {0, 59, 59, 999}, "00:59:59.999"}));

class FileSizeOfTest : public ::testing::Test {
protected:
    // Writes content to name in the test's temporary folder and returns the full path. QFile
    // closes the file when it goes out of scope at the return, so the data is on disk before
    // FileSizeOf reads it.
    QString write(const QString& name, const QByteArray& content)
    {
        QFile file(dir.filePath(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros compile only in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(FileSizeOfTest, SizeOfARegularVisibleFile)
{
    EXPECT_EQ(FileSizeOf(write("thumb.jpg", QByteArray(1234, 'x'))), 1234);
    EXPECT_EQ(FileSizeOf(write("empty.jpg", QByteArray())), 0);
}

TEST_F(FileSizeOfTest, MinusOneForWhatIsNotANormalFile)
{
    // A name starting with a dot counts as hidden and gives -1, as do a missing file, a folder and
    // an empty path.
    EXPECT_EQ(FileSizeOf(write(".hidden.jpg", "abc")), -1);
    EXPECT_EQ(FileSizeOf(dir.filePath("missing.jpg")), -1);
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
    EXPECT_EQ(FileSizeOf(QString()), -1);
}

TEST_F(FileSizeOfTest, SizesBeyondTheSigned32BitRangeAreClamped)
{
    QFile file(dir.filePath("big.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 3 << 30 is 3221225472 bytes, above the int32 maximum of 2147483647, so the result is clamped
    // to that maximum.
    ASSERT_TRUE(file.resize(qint64(3) << 30));  // sparse: takes no room
    file.close();
    EXPECT_EQ(FileSizeOf(file.fileName()), std::numeric_limits<int32_t>::max());
}

// The bounds and fallback passed to ClampEditInt, the edit's starting text, and the value expected
// both as the result and as the edit's new text.
struct ClampCase {
    int minimum, maximum, fallback;
    QString text;
    int expected;
};

class ClampEditIntTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampEditIntTest, ClampsAndWritesTheValueBack)
{
    const ClampCase& c = GetParam();
    QLineEdit edit(c.text);
    EXPECT_EQ(ClampEditInt(&edit, c.minimum, c.maximum, c.fallback), c.expected) << c.text.toStdString();
    // The value is written back as decimal, so "$20" ends as "32".
    EXPECT_EQ(edit.text(), QString::number(c.expected));
}

// Text below the minimum is raised to it and text above the maximum is lowered to it. Empty or
// non-integer text yields the fallback unchanged, even 3, which lies below the minimum of 10.
INSTANTIATE_TEST_SUITE_P(Cases, ClampEditIntTest,
                         ::testing::Values(ClampCase{10, 0, 77, "20000", 10000},  // a maximum of 0 is 10000
                                           ClampCase{10, 0, 77, "5", 10},
                                           ClampCase{10, 0, 77, "", 77},
                                           ClampCase{10, 500, 77, "abc", 77},
                                           ClampCase{10, 500, 3, "abc", 3},  // the fallback is not clamped
                                           ClampCase{10, 500, 77, "$20", 32},
                                           ClampCase{1, 100, 90, " 50", 50},
                                           ClampCase{1, 100, 90, "100", 100},
                                           ClampCase{1, 100, 90, "101", 100},
                                           ClampCase{1, 100, 90, "-3", 1}));

}  // namespace
