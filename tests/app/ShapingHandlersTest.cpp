// The thumbnail box fields and the resample filter list of the main window.
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QLineEdit>
#include <QTest>

namespace {

struct BoxCase {
    const char* typed;
    bool videoOpen;
    const char* shownWidth;
    const char* shownHeight;
};

}  // namespace

TEST_F(MainWindowTest, ThumbBoxIsClampedWhenLeftWithAVideoOpen)
{
    const BoxCase cases[] = {
        {"5", true, "10", "10"},
        {"5000", true, "1280", "720"},
        {"abc", true, "320", "180"},
        {"5000", false, "5000", "5000"},
    };
    for (const BoxCase& c : cases) {
        TfrmMain& w = c.videoOpen ? openWithVideo(640, 360) : open();
        for (QLineEdit* box : {Find<QLineEdit>(w, "txtThumbWidth"), Find<QLineEdit>(w, "txtThumbHeight")}) {
            box->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Return);  // finishing the edit runs the exit handler
        }
        EXPECT_EQ(Find<QLineEdit>(w, "txtThumbWidth")->text(), QString::fromLatin1(c.shownWidth)) << c.typed;
        EXPECT_EQ(Find<QLineEdit>(w, "txtThumbHeight")->text(), QString::fromLatin1(c.shownHeight)) << c.typed;
    }
}

TEST_F(MainWindowTest, FilterListSetsTheCurrentFilterByExactName)
{
    TfrmMain& w = open();
    EXPECT_EQ(w.CurrentResampleFilter(), 5) << "Lanczos3 by default";
    Find<QComboBox>(w, "cmbResampleFilter")->setCurrentIndex(Find<QComboBox>(w, "cmbResampleFilter")->findText(QStringLiteral("Bicubic")));
    EXPECT_EQ(w.CurrentResampleFilter(), 11);
    Find<QComboBox>(w, "cmbResampleFilter")->setCurrentIndex(-1);
    EXPECT_EQ(w.CurrentResampleFilter(), 11) << "no selection keeps the filter";
    Find<QComboBox>(w, "cmbResampleFilter")->setCurrentIndex(0);
    EXPECT_EQ(w.CurrentResampleFilter(), 0);
}

namespace {

void leave(QWidget* box, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent focusOut(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(box, &focusOut);
}

}  // namespace

// Leaving a box runs its exit handler every time, also when its text did not change since the last time.
TEST_F(MainWindowTest, ExitHandlersRunOnEveryFocusOutChangedOrNot)
{
    TfrmMain& w = open();
    QLineEdit* width = Find<QLineEdit>(w, "txtThumbWidth");
    QLineEdit* height = Find<QLineEdit>(w, "txtThumbHeight");
    QLineEdit* quality = Find<QLineEdit>(w, "txtJPEGQuality");
    QSlider* slider = Find<QSlider>(w, "tbJPEGQuality");
    for (QLineEdit* box : {width, height, quality})
        leave(box);  // with no video: the box keeps what it holds
    EXPECT_EQ(width->text(), QStringLiteral("250"));
    EXPECT_EQ(height->text(), QStringLiteral("200"));

    w.SetVideoSize(100, 80);
    w.SetVideoOpen(true);
    {
        const QSignalBlocker quiet(slider);
        slider->setValue(40);  // the box still reads 90
    }
    for (QLineEdit* box : {width, height, quality})
        leave(box);
    EXPECT_EQ(width->text(), QStringLiteral("200"));
    EXPECT_EQ(height->text(), QStringLiteral("160"));
    EXPECT_EQ(slider->value(), 90);
}

// A pop-up menu or another window taking the focus leaves the box the focused control: no exit.
TEST_F(MainWindowTest, ExitHandlersWaitForTheFocusToMoveToAnotherControl)
{
    TfrmMain& w = openWithVideo(100, 80);
    QLineEdit* width = Find<QLineEdit>(w, "txtThumbWidth");
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        width->setText(QStringLiteral("5000"));
        leave(width, reason);
        EXPECT_EQ(width->text(), QStringLiteral("5000")) << reason;
    }
    leave(width, Qt::MouseFocusReason);
    EXPECT_EQ(width->text(), QStringLiteral("200"));
}
