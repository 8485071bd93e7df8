/*
 * Checks that paths convert between raw file-name bytes and QString and back, and that kindOfPath
 * reaches a file whose name is not valid UTF-8. The round trip must hold for any byte sequence,
 * not only valid text, so no file name is lost or changed.
 */
#include "platform/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Any bytes come back as they went in; valid UTF-8 reads as the text it spells.
TEST(PathBytes, EveryByteSequenceSurvivesTheRoundTrip)
{
    const QList<QByteArray> names = {
        "plain/clip.avi",
        "caf\xC3\xA9/\xE6\x98\xA0\xE7\x94\xBB.mp4",  // valid UTF-8
        "\xF0\x9F\x8E\xAC.mkv",                       // outside the BMP
        "lat\xE9.mp4",                                // Latin-1
        "\xC3",                                        // cut short
        "\xC0\xAF \xE0\x80\xAF",                       // overlong forms
        "\xED\xA0\x80",                                // an encoded surrogate
        "\xF4\x90\x80\x80 \xFF\xFE",                   // beyond U+10FFFF, never-valid bytes
    };
    for (const QByteArray& bytes : names)
        EXPECT_EQ(platform::pathBytes(platform::pathFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
    // Valid UTF-8 decodes to the same string QString::fromUtf8 gives.
    EXPECT_EQ(platform::pathFromBytes("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(platform::pathBytes(QString::fromUtf8("\xE6\x98\xA0 \xF0\x9F\x8E\xAC")), QByteArray("\xE6\x98\xA0 \xF0\x9F\x8E\xAC"));
}

TEST(PathBytes, KindOfPathSeesNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A hard link gives the plain file a second name that is not valid UTF-8; only pathFromBytes
    // can name it.
    ASSERT_EQ(::link(QFile::encodeName(file.fileName()).constData(), (folder + "/lat\xE9").constData()), 0);
    EXPECT_EQ(platform::kindOfPath(platform::pathFromBytes(folder + "/lat\xE9")), platform::PathKind::File);
    EXPECT_EQ(platform::kindOfPath(dir.path()), platform::PathKind::Folder);
    EXPECT_EQ(platform::kindOfPath(dir.filePath("missing")), platform::PathKind::Missing);
    // An empty path counts as Missing.
    EXPECT_EQ(platform::kindOfPath(QString()), platform::PathKind::Missing);
}

}  // namespace
