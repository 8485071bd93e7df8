/*
 * Checks how ParseThumbnailerArguments turns an argument list into a request of size, input and
 * output, or else into a reason string. Each parse case runs as one parameter of the suite. The
 * remaining test checks how LocalPathOf turns a file URI into a local path, byte for byte.
 */
#include "platform/PathBytes.h"
#include "thumbnailer/ThumbnailerArguments.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    QStringList args;
    int size;         // 0: refused
    QString input;
    QString output;
};

class ThumbnailerArgumentsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ThumbnailerArgumentsParse, GivesTheRequestOrTheReason)
{
    const ParseCase& c = GetParam();
    const auto parsed = ParseThumbnailerArguments(c.args);
    if (c.size == 0) {
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << qPrintable(c.args.join(' '));
        EXPECT_FALSE(std::get<QString>(parsed).isEmpty());
        return;
    }
    // When the wrong alternative comes back, the failure shows the reason it holds.
    ASSERT_TRUE(std::holds_alternative<ThumbnailerArguments>(parsed)) << qPrintable(std::get<QString>(parsed));
    const auto& request = std::get<ThumbnailerArguments>(parsed);
    EXPECT_EQ(request.Size, c.size);
    EXPECT_EQ(request.Input, c.input);
    EXPECT_EQ(request.Output, c.output);
}

// Size is accepted as "-s N", "-sN" or "--size=N", even after the input; 4096 passes while 0,
// 4097, -5 and text are refused. A missing or extra operand, an unknown option, a non-file URI or
// a file URI on another host is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailerArgumentsParse,
    ::testing::Values(
        // What the desktop entry's Exec line gives: -s %s %u %o
        ParseCase{{"-s", "256", "file:///home/me/My%20Videos/a%20b.mp4", "/tmp/t.png"}, 256, "/home/me/My Videos/a b.mp4", "/tmp/t.png"},
        ParseCase{{"-s128", "clip.mkv", "out.png"}, 128, "clip.mkv", "out.png"},
        ParseCase{{"--size=1024", "/v/clip.mkv", "out.png"}, 1024, "/v/clip.mkv", "out.png"},
        ParseCase{{"clip.mkv", "-s", "64", "out.png"}, 64, "clip.mkv", "out.png"},
        ParseCase{{"-s", "4096", "a", "b"}, 4096, "a", "b"},
        ParseCase{{"-s", "0", "a", "b"}, 0, {}, {}},
        ParseCase{{"-s", "4097", "a", "b"}, 0, {}, {}},
        ParseCase{{"-s", "-5", "a", "b"}, 0, {}, {}},
        ParseCase{{"-s", "big", "a", "b"}, 0, {}, {}},
        ParseCase{{"-s"}, 0, {}, {}},
        ParseCase{{"a", "b"}, 0, {}, {}},
        ParseCase{{"-s", "256", "a"}, 0, {}, {}},
        ParseCase{{"-s", "256", "a", "b", "c"}, 0, {}, {}},
        ParseCase{{"-s", "256", "-x", "a", "b"}, 0, {}, {}},
        ParseCase{{"-s", "256", "http://example.org/a.mp4", "b"}, 0, {}, {}},
        ParseCase{{"-s", "256", "file://otherhost/a.mp4", "b"}, 0, {}, {}}));

// An escaped byte that is not UTF-8 (%E9) survives as that byte, %C3%A9 decodes as UTF-8, the
// localhost host is accepted with %23 becoming '#', and a plain path keeps its %20.
TEST(ThumbnailerLocalPath, KeepsTheBytesOfAnEscapedNameThatIsNotUtf8)
{
    EXPECT_EQ(platform::pathBytes(LocalPathOf("file:///old/lat%E9.avi")), QByteArray("/old/lat\xe9.avi"));
    EXPECT_EQ(LocalPathOf("file:///new/vid%C3%A9o.mp4"), QString::fromUtf8("/new/vid\xc3\xa9o.mp4"));
    EXPECT_EQ(LocalPathOf("file://localhost/a%23b.mp4"), "/a#b.mp4");
    EXPECT_EQ(LocalPathOf("/plain path/with%20escape.mp4"), "/plain path/with%20escape.mp4");
}

}  // namespace
