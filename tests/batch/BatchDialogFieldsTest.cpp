// What the batch setup dialog's fields show for one or several selected videos, the interval edits
// that mirror each other, and what leaving a field applies to the selection.
#include "BatchDialogFixture.h"
#include "support/TabChain.h"

#include <QCheckBox>
#include <QTest>

namespace {

class BatchDialogFields : public BatchDialog {
protected:
    void SetUp() override
    {
        BatchDialog::SetUp();
        show();
    }
};

struct CouplingCase {
    const char* typedInto;  // "ms" or "count"
    const char* typed;
    const char* other;  // what the other edit shows
};

// A video of 60,000 ms: the other edit is the estimate for it, ignoring the skips.
TEST_F(BatchDialogFields, TheIntervalEditsMirrorEachOtherForTheShownVideo)
{
    load({testenv::fixture(QStringLiteral("minute.avi"))});
    ASSERT_EQ(dlg.CurrentItem, dlg.QueueItem(0));
    ASSERT_EQ(dlg.CurrentItem->Duration, 60000);
    const CouplingCase cases[] = {
        {"ms", "1000", "61"}, {"count", "4", "20000"}, {"count", "1", "60000"}, {"ms", "7", "8572"},
        {"count", "0", "7"},      // 0 leaves the milliseconds as they were
        {"ms", "x", "0"},         // no integer: the count stays
    };
    for (const CouplingCase& c : cases) {
        const bool ms = QByteArray(c.typedInto) == "ms";
        QLineEdit* typedBox = ms ? dlg.txtMilliseconds : dlg.txtThumbCount;
        QLineEdit* otherBox = ms ? dlg.txtThumbCount : dlg.txtMilliseconds;
        typedBox->selectAll();
        QTest::keyClicks(typedBox, QString::fromLatin1(c.typed));
        EXPECT_EQ(otherBox->text(), QString::fromLatin1(c.other)) << c.typedInto << " " << c.typed;
        EXPECT_EQ(typedBox->text(), QString::fromLatin1(c.typed));
    }
    EXPECT_EQ(dlg.MsValue, 7);
    EXPECT_EQ(dlg.CountValue, 0);
    EXPECT_TRUE(dlg.rbThumbCount->isChecked()) << "the last integer typed was a count";
    EXPECT_EQ(dlg.QueueItem(0)->Milliseconds, 500) << "typing alone applies nothing";
}

struct FolderCase {
    const char* name;
    const char* first;  // folders of the two videos, under the test's folder
    const char* second;
    bool shared;
};

// Letter case matters in Linux folder names: /A and /a are two folders, and the dialog must not put
// both videos into one of them.
TEST_F(BatchDialogFields, TheFolderShowsForSeveralVideosOnlyWhenTheyShareIt)
{
    const FolderCase cases[] = {
        {"same folder", "same", "same", true},
        {"letter case differs", "A", "a", false},
        {"different folders", "A", "B", false},
    };
    int row = 0;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = clip(QStringLiteral("%1/%2-1.avi").arg(QString::fromLatin1(c.first), QString::number(row)));
        const QString second = clip(QStringLiteral("%1/%2-2.avi").arg(QString::fromLatin1(c.second), QString::number(row)));
        load({first, second});
        EXPECT_EQ(dlg.txtInputFileName->text(), QStringLiteral("[Multiple Files Selected]"));
        EXPECT_EQ(dlg.CurrentItem, nullptr);
        const QString firstFolder = dir.filePath(QString::fromLatin1(c.first)) + u'/';
        const QString secondFolder = dir.filePath(QString::fromLatin1(c.second)) + u'/';
        EXPECT_EQ(dlg.txtOutputFolder->text(), c.shared ? firstFolder : QString());

        type(dlg.txtSkipFront, QStringLiteral("250"));
        EXPECT_EQ(dlg.QueueItem(row)->Destination, firstFolder);
        EXPECT_EQ(dlg.QueueItem(row + 1)->Destination, secondFolder);
        EXPECT_EQ(dlg.QueueItem(row)->SkipFront, 250);
        EXPECT_EQ(dlg.QueueItem(row + 1)->SkipFront, 250);
        EXPECT_EQ(rowTexts(row + 1)[1], secondFolder);
        row += 2;
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("a")).isDir() && QFileInfo(dir.filePath("A")).isDir());
}

// One video at every 500 ms and one at 10 thumbnails: neither radio is checked, both interval edits
// are empty, and changing the folder leaves both intervals as they were.
TEST_F(BatchDialogFields, MixedIntervalModesLeaveBothRadiosUncheckedAndBothIntervalsAlone)
{
    load({clip(QStringLiteral("a.avi")), clip(QStringLiteral("b.avi"))});
    clickRow(1);
    type(dlg.txtThumbCount, QStringLiteral("10"));
    ASSERT_EQ(rowTexts(1)[2], QStringLiteral("10 thumbs"));
    ASSERT_EQ(rowTexts(0)[2], QStringLiteral("500ms"));

    selectRows({0, 1});
    EXPECT_FALSE(dlg.rbMilliseconds->isChecked());
    EXPECT_FALSE(dlg.rbThumbCount->isChecked());
    EXPECT_TRUE(dlg.txtMilliseconds->text().isEmpty());
    EXPECT_TRUE(dlg.txtThumbCount->text().isEmpty());

    type(dlg.txtOutputFolder, dir.path());
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(dlg.QueueItem(row)->Destination, dir.path());
    EXPECT_EQ(dlg.QueueItem(0)->Milliseconds, 500);
    EXPECT_EQ(dlg.QueueItem(0)->ThumbCount, 0);
    EXPECT_EQ(dlg.QueueItem(1)->Milliseconds, 0);
    EXPECT_EQ(dlg.QueueItem(1)->ThumbCount, 10);
    EXPECT_EQ(rowTexts(0)[2], QStringLiteral("500ms"));
    EXPECT_EQ(rowTexts(1)[2], QStringLiteral("10 thumbs"));
}

TEST_F(BatchDialogFields, SeveralVideosShareTheValuesTheyHaveInCommon)
{
    load({clip(QStringLiteral("a.avi")), clip(QStringLiteral("b.avi")), clip(QStringLiteral("c.avi"))});
    selectRows({0, 1});
    type(dlg.txtThumbCount, QStringLiteral("6"));
    type(dlg.txtSkipBack, QStringLiteral("40"));
    selectRows({0, 1, 2});
    EXPECT_TRUE(dlg.txtThumbCount->text().isEmpty()) << "c is at 500 ms";
    EXPECT_TRUE(dlg.txtSkipBack->text().isEmpty()) << "c skips nothing at the back";
    EXPECT_EQ(dlg.txtSkipFront->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.txtOutputFileName->text().isEmpty()) << "three names";
    selectRows({0, 1});
    EXPECT_EQ(dlg.txtThumbCount->text(), QStringLiteral("6"));
    EXPECT_TRUE(dlg.rbThumbCount->isChecked());
    EXPECT_TRUE(dlg.txtMilliseconds->text().isEmpty());
    EXPECT_EQ(dlg.txtSkipBack->text(), QStringLiteral("40"));
}

// The frame choice goes to the selected videos at the click, shows checked only for a selection that
// all has it, and is what the next videos loaded get.
TEST_F(BatchDialogFields, TheFrameChoiceIsTheSelectedVideosOwn)
{
    load({clip(QStringLiteral("a.avi")), clip(QStringLiteral("b.avi")), clip(QStringLiteral("c.avi"))});
    selectRows({0, 1});
    QTest::mouseClick(dlg.chkSmartFrames, Qt::LeftButton, {}, QPoint(6, dlg.chkSmartFrames->height() / 2));
    EXPECT_TRUE(dlg.QueueItem(0)->SmartFrames);
    EXPECT_TRUE(dlg.QueueItem(1)->SmartFrames);
    EXPECT_FALSE(dlg.QueueItem(2)->SmartFrames) << "not selected";
    selectRows({2});
    EXPECT_FALSE(dlg.chkSmartFrames->isChecked());
    selectRows({1, 2});
    EXPECT_FALSE(dlg.chkSmartFrames->isChecked()) << "mixed";
    selectRows({0, 1});
    EXPECT_TRUE(dlg.chkSmartFrames->isChecked());
    load({clip(QStringLiteral("d.avi"))});
    EXPECT_TRUE(dlg.QueueItem(3)->SmartFrames) << "the last choice";
}

// A keyboard user meets the frame choice after the skips, with the other fields of the videos, and
// then Start.
TEST_F(BatchDialogFields, TabReachesTheFrameChoiceAfterTheSkipsAndBeforeStart)
{
    load({clip(QStringLiteral("a.avi"))});
    const QList<QWidget*> chain = testsupport::TabChain(dlg.txtSkipBack);
    ASSERT_GE(chain.size(), 3);
    EXPECT_EQ(chain[1], dlg.chkSmartFrames);
    EXPECT_EQ(chain[2], dlg.btnStart);
}

TEST_F(BatchDialogFields, ANameTemplateGivesEachSelectedVideoItsOwnName)
{
    load({clip(QStringLiteral("clip.avi")), clip(QStringLiteral("talk.mpg"), QStringLiteral("mpeg1.mpg"))});
    type(dlg.txtOutputFileName, QStringLiteral("*_small"));
    EXPECT_EQ(dlg.QueueItem(0)->OutputName, QStringLiteral("clip_small"));
    EXPECT_EQ(dlg.QueueItem(1)->OutputName, QStringLiteral("talk_small"));
    EXPECT_EQ(rowTexts(0)[3], QStringLiteral("clip_smallXX.jpg"));
    EXPECT_EQ(rowTexts(1)[3], QStringLiteral("talk_smallXX.jpg"));
}

TEST_F(BatchDialogFields, OneSelectedVideoShowsEveryValueOfItsOwn)
{
    load({clip(QStringLiteral("v/first.avi")), clip(QStringLiteral("v/second.avi"))});
    clickRow(1);
    type(dlg.txtSkipFront, QStringLiteral("1200"));
    clickRow(0);
    clickRow(1);
    EXPECT_EQ(dlg.CurrentItem, dlg.QueueItem(1));
    EXPECT_EQ(dlg.txtInputFileName->text(), dir.filePath(QStringLiteral("v/second.avi")));
    EXPECT_EQ(dlg.txtOutputFolder->text(), dir.filePath(QStringLiteral("v/")));
    EXPECT_EQ(dlg.txtOutputFileName->text(), QStringLiteral("second"));
    EXPECT_EQ(dlg.txtMilliseconds->text(), QStringLiteral("500"));
    EXPECT_EQ(dlg.txtThumbCount->text(), QString::number(dlg.QueueItem(1)->Duration / 500 + 1));
    EXPECT_EQ(dlg.txtSkipFront->text(), QStringLiteral("1200"));
    EXPECT_EQ(dlg.txtSkipBack->text(), QStringLiteral("0"));
    EXPECT_TRUE(dlg.txtOutputFolder->isEnabled());
}

// Moving the selection with the keyboard shows the new row at once, so leaving a field never applies
// one video's values to another.
TEST_F(BatchDialogFields, TheFieldsFollowASelectionMovedWithTheKeyboard)
{
    load({clip(QStringLiteral("first.avi")), clip(QStringLiteral("second.avi"))});
    clickRow(0);
    type(dlg.txtOutputFileName, QStringLiteral("renamed"));
    QTest::keyClick(dlg.BatchList, Qt::Key_Down);
    EXPECT_EQ(dlg.CurrentItem, dlg.QueueItem(1));
    EXPECT_EQ(dlg.txtOutputFileName->text(), QStringLiteral("second"));
    type(dlg.txtSkipBack, QStringLiteral("10"));
    EXPECT_EQ(dlg.QueueItem(1)->OutputName, QStringLiteral("second"));
    EXPECT_EQ(dlg.QueueItem(0)->OutputName, QStringLiteral("renamed"));
    EXPECT_EQ(dlg.QueueItem(0)->SkipBack, 0);
}

}  // namespace
