// Every text of every window the program creates reads whole at the program's font: no label,
// button, radio button, check box or read-only memo cuts its text, also once an open video and a
// saved thumbnail have put their values into the labels.
#include "MainWindowFixture.h"

#include "app/BatchWindows.h"
#include "platform/DesignFont.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QFontInfo>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// Every window the program has created, each shown for the check, as a user would see it.
void expectEveryTextWhole(const char* state)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;  // menus and hints: their texts are laid out by Qt itself
        const bool shown = window->isVisible();
        window->show();
        const QStringList cut = testsupport::CutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << state << ", " << window->windowTitle().toStdString() << " cuts: "
                                   << cut.join(QStringLiteral("; ")).toStdString();
        window->setVisible(shown);
    }
}

class WindowTexts : public MainWindowTest {
protected:
    // The windows the program creates at start, as its entry creates them.
    void createWindows()
    {
        open();
        batchWindows = std::make_unique<app::BatchWindows>(*window);
    }

    void TearDown() override
    {
        batchWindows.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<app::BatchWindows> batchWindows;
};

TEST_F(WindowTexts, TheProgramsFontIsTheNarrowSansAtTheDesignSize)
{
    const QFontInfo font(QApplication::font());
    EXPECT_EQ(font.family(), platform::DesignFont().family());
    EXPECT_EQ(font.pixelSize(), 11);
    createWindows();
    EXPECT_EQ(QFontInfo(Find<QLabel>(*window, "lblPosition")->font()).family(), font.family());
}

TEST_F(WindowTexts, EveryWindowShowsItsTextsWholeAtStartAndAfterAVideoAndASave)
{
    createWindows();
    expectEveryTextWhole("at start");

    window->SetVideoMode(media::VideoMode::Standard);
    window->SetShowRenderMessage(false);
    ASSERT_TRUE(openThroughDialog("size_1280x720.avi"));
    // A large thumbnail at the best quality: a file size of five digits and more.
    Find<QLineEdit>(*window, "txtThumbWidth")->setText(QStringLiteral("1000"));
    Find<QLineEdit>(*window, "txtThumbHeight")->setText(QStringLiteral("1000"));
    Find<QSlider>(*window, "tbJPEGQuality")->setValue(100);
    Find<QPushButton>(*window, "btnSnapshot")->click();
    dialogs.queueSaveFile(dir.filePath(QStringLiteral("thumb.jpg")));
    Find<QPushButton>(*window, "btnSaveThumb")->click();
    ASSERT_GE(QFileInfo(dir.filePath(QStringLiteral("thumb.jpg"))).size(), 10000);
    EXPECT_EQ(Find<QLabel>(*window, "lblWidth")->text(), "1280");
    expectEveryTextWhole("after a 1280 x 720 video and a save");
}

}  // namespace
