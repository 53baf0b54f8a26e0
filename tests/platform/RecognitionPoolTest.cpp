#include "platform/ocr/RecognitionPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

namespace zova::ocr {
namespace {

// Tasks run on the pool's thread so far, counted by the thread itself: a
// thread that ended and was started again counts from zero.
thread_local int tasksOnThisThread = 0;

TEST(RecognitionPool, WaitingForItsTasksKeepsItsThreadsAndTheirEngines)
{
    RecognitionPool pool(1);
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        pool.start([&seen] { seen = ++tasksOnThisThread; });
        pool.waitForDone();
        EXPECT_EQ(seen, i + 1) << "task " << i;
    }
}

TEST(RecognitionPool, WaitsForQueuedAndSharedTasks)
{
    RecognitionPool pool(2);
    std::binary_semaphore release(0);
    std::atomic_int ended = 0;
    pool.start([&] {
        release.acquire();
        ++ended;
    });
    ASSERT_TRUE(pool.tryStart([&] { ++ended; }));
    // Both threads are taken while the first task waits: the third one is queued.
    pool.start([&] { ++ended; });
    release.release();
    pool.waitForDone();
    EXPECT_EQ(ended, 3);
}

} // namespace
} // namespace zova::ocr
