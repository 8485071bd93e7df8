// The font dialog offers face, style and size, and nothing a watermark would not use.
#include "platform/FontDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <gtest/gtest.h>

namespace {

// Lists "objectName className" for each visible child of type Control; the list is used both for
// counting and for printing what was found when a check fails.
template <class Control>
QStringList visible(const QWidget& dialog)
{
    QStringList shown;
    for (const Control* control : dialog.findChildren<Control*>())
        if (control->isVisible())
            shown << control->objectName() + " " + control->metaObject()->className();
    return shown;
}

TEST(FontDialog, OffersFaceStyleAndSizeOnly)
{
    // The dialog is handed back owned by the caller; the unique_ptr destroys it at the end of the
    // test.
    const std::unique_ptr<QFontDialog> dialog = platform::newFontDialog(QFont(QStringLiteral("Liberation Sans"), 18), nullptr);
    dialog->show();
    // Exactly three visible lists: face, style and size.
    EXPECT_EQ(visible<QListView>(*dialog).size(), 3) << "face, style and size";
    // No combo box may be visible, so the writing-system choice is hidden.
    EXPECT_TRUE(visible<QComboBox>(*dialog).isEmpty()) << visible<QComboBox>(*dialog).join(", ").toStdString();
    // Only OK and Cancel may be visible, with or without the ampersand that marks a shortcut key.
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible())
            EXPECT_TRUE(button->text() == "OK" || button->text() == "&OK" || button->text() == "Cancel" || button->text() == "&Cancel")
                << button->text().toStdString();
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible())
            EXPECT_FALSE(label->text().contains(QStringLiteral("Writing"))) << label->text().toStdString();
    // The font passed in is preselected.
    EXPECT_EQ(dialog->selectedFont().family(), "Liberation Sans");
}

}  // namespace
