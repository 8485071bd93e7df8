#include "platform/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>

namespace platform {

std::unique_ptr<QFontDialog> NewFontDialog(const QFont& initial, QWidget* parent)
{
    auto dialog = std::make_unique<QFontDialog>(initial, parent);
    // No option of the dialog leaves them out: the effects are the check boxes of their group, the
    // writing systems the only drop-down list, with its label.
    for (QCheckBox* effect : dialog->findChildren<QCheckBox*>())
        effect->parentWidget()->hide();
    for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
        list->hide();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == list)
                label->hide();
    }
    return dialog;
}

}  // namespace platform
