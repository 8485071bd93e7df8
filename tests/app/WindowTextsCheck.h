#pragma once

// Whether the texts of a window's labels, buttons, radio buttons, check boxes and read-only memos
// show whole at the window's font: measured, not guessed from the design sizes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>

namespace windowtexts {

inline QString describe(const QWidget* control, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(control->metaObject()->className(), control->objectName(), text);
}

// A control drawn over the label (a later sibling, so higher in the stack) hides part of its text.
inline bool labelCovered(const QLabel* label)
{
    const QObjectList& siblings = label->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(label->geometry()))
            return true;
    }
    return false;
}

inline bool labelCuts(const QLabel* label)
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
inline QRect buttonTextRect(const QAbstractButton* button)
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

inline bool buttonCuts(const QAbstractButton* button)
{
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const QRect room = buttonTextRect(button);
    return needed.width() > room.width() || needed.height() > room.height();
}

// A memo line cuts when it wraps or ends outside the memo's view.
inline bool memoLineCuts(const QPlainTextEdit* memo, const QTextBlock& block)
{
    QTextCursor start(block);
    QTextCursor end(block);
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect last = memo->cursorRect(end);
    return memo->cursorRect(start).top() != last.top() || !memo->viewport()->rect().contains(last);
}

// The texts of `window`'s visible labels, buttons and memos that would not show whole.
inline QStringList cutTexts(const QWidget* window)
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

}  // namespace windowtexts
