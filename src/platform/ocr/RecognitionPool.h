#pragma once

#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zova::ocr {

// The bounded pool that text recognition runs on. Its threads are kept while
// the pool lives, each holding the engine it started, so that no reading pays
// for an engine's start twice. Made once at the application root and handed to
// whatever reads text; destroying it waits for the tasks under way.
class RecognitionPool {
public:
    explicit RecognitionPool(int threads = 2);
    RecognitionPool(const RecognitionPool&) = delete;
    RecognitionPool& operator=(const RecognitionPool&) = delete;
    ~RecognitionPool();

    int threadCount() const { return m_threads; }
    // Queues `task`.
    void start(std::function<void()> task);
    // Runs `task` on a free thread, or returns false at once when none is free.
    bool tryStart(std::function<void()> task);
    // Starts the engine of every thread in the background, once. Returns at once.
    void prepare();
    // Waits until no task is queued or running. The threads and their engines
    // are kept.
    void waitForDone();
    int activeThreadCount() const;

private:
    // `task`, telling the pool when it has ended and its captures are gone.
    std::function<void()> counted(std::function<void()> task);

    int m_threads;
    QThreadPool m_pool;
    std::once_flag m_prepared;
    // Tasks queued or running; waitForDone() waits for none.
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_tasks = 0;
};

} // namespace zova::ocr
