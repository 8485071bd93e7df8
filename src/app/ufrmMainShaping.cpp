#include "app/ufrmMain.h"

#include "platform/FocusExit.h"
#include "thumbs/Resampler.h"

#include <QComboBox>
#include <QLineEdit>

void TfrmMain::ConnectThumbnailShaping()
{
    connect(cmbResampleFilter, &QComboBox::currentIndexChanged, this, &TfrmMain::cmbResampleFilterClick);
    ConnectExitHandler(txtThumbWidth, &exitHandlers, [this] { txtThumbWidthExit(); });
    ConnectExitHandler(txtThumbHeight, &exitHandlers, [this] { txtThumbHeightExit(); });
}

void TfrmMain::cmbResampleFilterClick()
{
    TResampleFilter filter;
    if (ResampleFilterFromName(cmbResampleFilter->currentText(), filter))
        currentResampleFilter = filter;
}

void TfrmMain::txtThumbWidthExit()
{
    if (state.VideoOpen)
        txtThumbWidth->setText(QString::number(GetThumbWidth()));
}

void TfrmMain::txtThumbHeightExit()
{
    if (state.VideoOpen)
        txtThumbHeight->setText(QString::number(GetThumbHeight()));
}
