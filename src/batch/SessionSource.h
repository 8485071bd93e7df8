#pragma once

#include "session/TfrmMainParent.h"

#include <limits>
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
    // How many sessions it can have alive at once, so how many videos a run may take at once.
    virtual int sessionsAtOnce() const { return std::numeric_limits<int>::max(); }
};

// A session its owner lends to a run; the run drives it from the run's own thread.
class BorrowedSession : public SessionSource {
public:
    explicit BorrowedSession(TfrmMainParent& session) : session_(session) {}
    std::unique_ptr<TfrmMainParent> createSession(int decoderThreads) override;
    // The one session it lends drives one video at a time.
    int sessionsAtOnce() const override { return 1; }

private:
    TfrmMainParent& session_;
};

}  // namespace batch
