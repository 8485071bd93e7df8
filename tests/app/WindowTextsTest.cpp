// Every text of every window the program creates reads whole at the program's font: no label,
// button, radio button, check box or read-only memo cuts its text, also once an open video and a
// saved thumbnail have put their values into the labels.
#include "MainWindowFixture.h"

#include "batch/ufrmConsole.h"
#include "platform/DesignFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>

namespace {

QString describe(const QWidget* control, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(control->metaObject()->className(), control->objectName(), text);
}

// A control drawn over the label (a later sibling, so higher in the stack) hides part of its text.
bool labelCovered(const QLabel* label)
{
    const QObjectList& siblings = label->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(label->geometry()))
            return true;
    }
    return false;
}

bool labelCuts(const QLabel* label)
{
    // A label that grew past its parent's edge is clipped there, whatever its own size.
    if (!label->parentWidget()->rect().contains(label->geometry()))
        return true;
    if (label->wordWrap())
        return label->heightForWidth(label->width()) > label->height();
    const QSize needed = label->sizeHint();
    return needed.width() > label->width() || needed.height() > label->height();
}

// The rectangle the style draws a button's text in.
QRect buttonTextRect(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(contents, &option, button);
}

bool buttonCuts(const QAbstractButton* button)
{
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const QRect room = buttonTextRect(button);
    return needed.width() > room.width() || needed.height() > room.height();
}

// A memo line cuts when it wraps or ends outside the memo's view.
bool memoLineCuts(const QPlainTextEdit* memo, const QTextBlock& block)
{
    QTextCursor start(block);
    QTextCursor end(block);
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect last = memo->cursorRect(end);
    return memo->cursorRect(start).top() != last.top() || !memo->viewport()->rect().contains(last);
}

// The texts of `window`'s visible labels, buttons and memos that would not show whole.
QStringList cutTexts(const QWidget* window)
{
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window) && (labelCuts(label) || labelCovered(label)))
            cut << describe(label, label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window) && !button->text().isEmpty() && buttonCuts(button))
            cut << describe(button, button->text());
    for (const QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>()) {
        if (!memo->isVisibleTo(window) || !memo->isReadOnly())
            continue;
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
            if (!block.text().isEmpty() && memoLineCuts(memo, block))
                cut << describe(memo, block.text());
    }
    return cut;
}

// Every window the program has created, each shown for the check, as a user would see it.
void expectEveryTextWhole(const char* state)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;  // menus and hints: their texts are laid out by Qt itself
        const bool shown = window->isVisible();
        window->show();
        const QStringList cut = cutTexts(window);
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
        console = std::make_unique<TfrmConsole>(window.get());
        window->SetConsole(console.get());
    }

    void TearDown() override
    {
        console.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TfrmConsole> console;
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

    window->SetVideoMode(TVideoMode::Standard);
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
