/*
 * Checks SideTask, which runs work on a RecognitionPool thread when one is free and otherwise
 * defers it. isShared reports whether the work went to another thread. finish runs deferred work
 * once, however often it is called. drop discards deferred work, or raises the stop flag on
 * running work and waits for it to end.
 */
#include "engine/vision/SideTask.h"
#include "platform/ocr/RecognitionPool.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

TEST(SideTask, WithoutAFreeThreadRunsOnlyWhenFinished)
{
    // The pool's one thread is held on the semaphore, so the tasks below cannot get a free thread.
    ocr::RecognitionPool busy(1);
    QSemaphore release;
    busy.start([&release] { release.acquire(); });
    // A null pool and a pool with no free thread must behave alike.
    for (ocr::RecognitionPool* pool : { static_cast<ocr::RecognitionPool*>(nullptr), &busy }) {
        int runs = 0;
        {
            SideTask finished(pool, [&](const std::atomic_bool&) { ++runs; });
            EXPECT_FALSE(finished.isShared());
            finished.finish();
            finished.finish();
        }
        EXPECT_EQ(runs, 1);
        {
            SideTask dropped(pool, [&](const std::atomic_bool&) { ++runs; });
            dropped.drop();
        }
        EXPECT_EQ(runs, 1);
    }
    // Frees the blocked pool thread so the pool can end.
    release.release();
}

TEST(SideTask, OnAFreeThreadIsToldToStopWhenDropped)
{
    ocr::RecognitionPool pool(1);
    QSemaphore started;
    bool sawStop = false;
    QThread* ranOn = nullptr;
    {
        SideTask task(&pool, [&](const std::atomic_bool& stop) {
            ranOn = QThread::currentThread();
            started.release();
            // Spins until drop raises the flag. sawStop then shows that drop both signalled the
            // work and waited for it to finish.
            while (!stop)
                QThread::yieldCurrentThread();
            sawStop = true;
        });
        ASSERT_TRUE(task.isShared());
        // Waiting for the work to start makes sure drop meets running work rather than work still
        // queued.
        started.acquire();
        task.drop();
        // Dropping waits for the work to end.
        EXPECT_TRUE(sawStop);
    }
    EXPECT_NE(ranOn, QThread::currentThread());
}

} // namespace
} // namespace zova::vision
