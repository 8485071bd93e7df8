#pragma once

#include "MainWindowFixture.h"
#include "batch/ufrmAutoThumbs.h"
#include "batch/ufrmConsole.h"

#include <memory>

// The main window with the batch setup dialog and the console, created and handed over as the
// program entry does.
class MainWindowWithBatchDialog : public MainWindowTest {
protected:
    void createWindows()
    {
        open();
        window->SetVideoMode(TVideoMode::Standard);
        window->SetShowRenderMessage(false);
        autoThumbs = std::make_unique<TfrmAutoThumbs>(window.get());
        console = std::make_unique<TfrmConsole>(window.get());
        window->SetConsole(console.get());
        window->SetAutoThumbs(autoThumbs.get());
        autoThumbs->SetConsole(console.get());
    }

    // The console goes first: it waits for a live run, whose items the dialog owns.
    void TearDown() override
    {
        console.reset();
        autoThumbs.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<TfrmAutoThumbs> autoThumbs;
    std::unique_ptr<TfrmConsole> console;
};
