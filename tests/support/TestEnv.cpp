/*
 * Gives tests fixture and program paths from the build-time macros SKORREL_FIXTURES and
 * SKORREL_BINARY. It polls a condition while handling events until a deadline. It runs work on the
 * application's thread through a CallQueue that is created once and moved there.
 */
#include "TestEnv.h"

#include "platform/CallQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <latch>

namespace testenv {

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(SKORREL_FIXTURES)).filePath(name);
}

QString skorrelBinary()
{
    return QStringLiteral(SKORREL_BINARY);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

}  // namespace testenv

namespace testenv {

void onMainThread(const std::function<void()>& work)
{
    static platform::CallQueue* const mainThreadCalls = [] {
        auto* calls = new platform::CallQueue;  // lives as long as the test program
        calls->moveToThread(QCoreApplication::instance()->thread());
        return calls;
    }();
    // The posted lambda holds `done` and `work` by reference, and waiting here keeps both alive
    // until the work has counted down.
    std::latch done(1);
    mainThreadCalls->post([&] {
        work();
        done.count_down();
    });
    done.wait();
}

}  // namespace testenv
