#include "platform/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>

namespace platform {

std::unique_ptr<QFontDialog> newFontDialog(const QFont& initial, QWidget* parent)
{
    auto dialog = std::make_unique<QFontDialog>(initial, parent);
    // No option of the dialog leaves them out: the effects are the check boxes of their group (the
    // sample beside it keeps the height the two shared), the writing systems the only drop-down
    // list, with its label.
    if (const auto* effect = dialog->findChild<QCheckBox*>()) {
        QWidget* effects = effect->parentWidget();
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
            group->setMinimumHeight(effects->sizeHint().height());
        effects->hide();
    }
    for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
        list->hide();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == list)
                label->hide();
    }
    return dialog;
}

}  // namespace platform
