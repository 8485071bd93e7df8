/*
 * Keeps the thumbnail session's settings in step with the shaping controls. Each change of the
 * resample filter, box width or height, trim, crop or JPEG quality copies the session's settings,
 * changes them and sets them back. Leaving the width or height box rewrites it with the value the
 * window uses, but only while a video is open.
 */
#include "app/ufrmMain.h"

#include "platform/FocusExit.h"
#include "thumbs/Resampler.h"

#include "core/uLibPivex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

void TfrmMain::ConnectThumbnailShaping()
{
    // The resample filter is handled apart from the other controls because a name the resampler
    // does not know must leave the stored filter as it was.
    connect(cmbResampleFilter, &QComboBox::currentIndexChanged, this, &TfrmMain::cmbResampleFilterClick);
    connect(txtThumbWidth, &QLineEdit::textChanged, this, &TfrmMain::storeThumbnailSettings);
    connect(txtThumbHeight, &QLineEdit::textChanged, this, &TfrmMain::storeThumbnailSettings);
    connect(ckbTrimthumb, &QCheckBox::toggled, this, &TfrmMain::storeThumbnailSettings);
    connect(ckbCropThumb, &QCheckBox::toggled, this, &TfrmMain::storeThumbnailSettings);
    connect(tbJPEGQuality, &QSlider::valueChanged, this, &TfrmMain::storeThumbnailSettings);
    platform::connectExitHandler(txtThumbWidth, &exitHandlers_, [this] { txtThumbWidthExit(); });
    platform::connectExitHandler(txtThumbHeight, &exitHandlers_, [this] { txtThumbHeightExit(); });
}

void TfrmMain::cmbResampleFilterClick()
{
    TResampleFilter filter;
    if (!thumbs::resampleFilterFromName(cmbResampleFilter->currentText(), filter))
        return;
    session::ThumbnailSettings settings = session_->settings();
    settings.filter = filter;
    session_->setSettings(settings);
}

// All five controls are read on every change, so one edit stores the whole set as the controls
// show it.
void TfrmMain::storeThumbnailSettings()
{
    session::ThumbnailSettings settings = session_->settings();
    settings.boxWidth = core::integerIn(txtThumbWidth->text());
    settings.boxHeight = core::integerIn(txtThumbHeight->text());
    settings.trim = ckbTrimthumb->isChecked();
    settings.crop = ckbCropThumb->isChecked();
    settings.jpegQuality = tbJPEGQuality->value();
    session_->setSettings(settings);
}

void TfrmMain::txtThumbWidthExit()
{
    // Without a video the box keeps what was typed. With one, GetThumbWidth's value replaces the
    // text, and the textChanged connection then stores it.
    if (state_.VideoOpen)
        txtThumbWidth->setText(QString::number(GetThumbWidth()));
}

void TfrmMain::txtThumbHeightExit()
{
    if (state_.VideoOpen)
        txtThumbHeight->setText(QString::number(GetThumbHeight()));
}
