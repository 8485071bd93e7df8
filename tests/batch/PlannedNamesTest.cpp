// The names a run plans for one video, kept as a rule (prefix, width, count): which files they
// share with another video's, and which paths are theirs.
#include "batch/PlannedNames.h"

#include <gtest/gtest.h>

namespace {

using batch::PlannedNames;

struct SharedCase {
    PlannedNames a;
    PlannedNames b;
    std::optional<QString> shared;
};

class PlannedNamesShared : public ::testing::TestWithParam<SharedCase> {};

TEST_P(PlannedNamesShared, FindsTheFirstFileBothWouldWrite)
{
    const SharedCase& c = GetParam();
    EXPECT_EQ(c.a.sharedWith(c.b), c.shared);
    EXPECT_EQ(c.b.sharedWith(c.a), c.shared) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlannedNamesShared,
    ::testing::Values(
        // a.mp4, 11 thumbnails (a01..a11), and a0.mp4, 3 (a01..a03)
        SharedCase{{"/o/a", 2, 11}, {"/o/a0", 1, 3}, QStringLiteral("/o/a01.jpg")},
        // a.mp4, 9 (a1..a9), and a1.mp4's single a1.jpg
        SharedCase{{"/o/a", 1, 9}, {"/o/a1", 0, 1}, QStringLiteral("/o/a1.jpg")},
        // the same name and width share the first file; other widths never meet
        SharedCase{{"/o/clip", 1, 5}, {"/o/clip", 1, 2}, QStringLiteral("/o/clip1.jpg")},
        SharedCase{{"/o/clip", 1, 5}, {"/o/clip", 2, 12}, std::nullopt},
        SharedCase{{"/o/clip", 0, 1}, {"/o/clip", 0, 1}, QStringLiteral("/o/clip.jpg")},
        // a0.mp4 with 3 (a01..a03) beside a.mp4 with 11 names from a01: but a.mp4 with 5 (a1..a5) does not
        SharedCase{{"/o/a", 1, 5}, {"/o/a0", 1, 3}, std::nullopt},
        // a12.mp4's single a12.jpg is a.mp4's twelfth of 20, not of 11
        SharedCase{{"/o/a", 2, 20}, {"/o/a12", 0, 1}, QStringLiteral("/o/a12.jpg")},
        SharedCase{{"/o/a", 2, 11}, {"/o/a12", 0, 1}, std::nullopt},
        // a leading zero names no thumbnail of a single-digit set; letters never do
        SharedCase{{"/o/a", 1, 9}, {"/o/a0", 0, 1}, std::nullopt},
        SharedCase{{"/o/a", 1, 9}, {"/o/ab", 1, 9}, std::nullopt},
        // other folders
        SharedCase{{"/o/a", 1, 9}, {"/p/a", 1, 9}, std::nullopt}));

TEST(PlannedNames, ContainsOnlyItsOwnNumbersAtItsOwnWidth)
{
    const PlannedNames names{"/o/clip", 2, 12};
    for (const char* path : {"/o/clip01.jpg", "/o/clip12.jpg"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(path))) << path;
    for (const char* path : {"/o/clip00.jpg", "/o/clip13.jpg", "/o/clip1.jpg", "/o/clip001.jpg", "/o/clip01.png", "/o/clipab.jpg", "/p/clip01.jpg"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(path))) << path;
    EXPECT_TRUE((PlannedNames{"/o/one", 0, 1}.contains(QStringLiteral("/o/one.jpg"))));
    EXPECT_FALSE((PlannedNames{"/o/one", 0, 1}.contains(QStringLiteral("/o/one1.jpg"))));
}

}  // namespace
