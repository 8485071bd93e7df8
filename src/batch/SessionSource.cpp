#include "batch/SessionSource.h"

namespace batch {

namespace {

// Passes every operation on to the lent session, which it does not own.
class LentSession : public TfrmMainParent {
public:
    explicit LentSession(TfrmMainParent& session) : session_(session) {}

    bool TakeSnapshot() override { return session_.TakeSnapshot(); }
    bool SaveThumb(const QString& fileName) override { return session_.SaveThumb(fileName); }
    media::SkipResult SkipMilliseconds(int64_t distanceMs, int64_t endMarginMs) override
    {
        return session_.SkipMilliseconds(distanceMs, endMarginMs);
    }
    void SkipFrames(int32_t frames) override { session_.SkipFrames(frames); }
    int64_t GetDuration() override { return session_.GetDuration(); }
    bool OpenVideoFile(const QString& fileName) override { return session_.OpenVideoFile(fileName); }
    void PreviousChapter() override { session_.PreviousChapter(); }
    SnapshotChoice takeChosenSnapshot(int64_t windowMs, int64_t reachMs) override
    {
        return session_.takeChosenSnapshot(windowMs, reachMs);
    }

private:
    TfrmMainParent& session_;
};

}  // namespace

// The lent session keeps the decoder it has.
std::unique_ptr<TfrmMainParent> BorrowedSession::createSession(int)
{
    return std::make_unique<LentSession>(session_);
}

}  // namespace batch
