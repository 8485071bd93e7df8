#pragma once

#include "session/TfrmMainParent.h"

#include <memory>

namespace batch {

// Whoever starts a run: it makes the session the run drives and hears when the run is over.
class SessionSource {
public:
    virtual ~SessionSource() = default;

    // On the thread that starts the run, before anything shows: the last moment to ask the user.
    virtual void prepareRun() {}
    // On the thread that drives the run (or one of its videos at a time), which owns the session
    // until the run ends; its decoder uses `decoderThreads` threads, one per core when 0.
    virtual std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) = 0;
    // On the thread that started the run, once the session is gone.
    virtual void runEnded() {}
};

// A session its owner lends to a run; the run drives it from the run's own thread.
class BorrowedSession : public SessionSource {
public:
    explicit BorrowedSession(TfrmMainParent& session) : session_(session) {}
    std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) override;

private:
    TfrmMainParent& session_;
};

}  // namespace batch
