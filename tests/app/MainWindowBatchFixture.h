#pragma once

#include "MainWindowFixture.h"
#include "app/BatchWindows.h"

#include <QTemporaryDir>
#include <memory>

// The main window with the batch setup dialog and the console, created and handed over as the
// program entry does.
class MainWindowWithBatchDialog : public MainWindowTest {
protected:
    void createWindows()
    {
        open();
        window->SetVideoMode(media::VideoMode::Standard);
        window->SetShowRenderMessage(false);
        batchWindows = std::make_unique<app::BatchWindows>(*window);
        autoThumbs = &batchWindows->AutoThumbs();
        console = &batchWindows->Console();
    }

    // The same on settings that keep the frame-number pattern whole (no trimming, no cropping), with
    // a folder for the thumbnails.
    void createWindowsForPatterns()
    {
        writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\n");
        ASSERT_TRUE(out.isValid());
        createWindows();
    }

    void TearDown() override
    {
        batchWindows.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<app::BatchWindows> batchWindows;
    TfrmAutoThumbs* autoThumbs = nullptr;
    TfrmConsole* console = nullptr;
    QTemporaryDir out;
};
