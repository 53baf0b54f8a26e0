#include "platform/ocr/RecognitionPool.h"

#include "platform/ocr/TextRecognizer.h"

#include <latch>
#include <memory>

namespace zova::ocr {

RecognitionPool::RecognitionPool(int threads)
    : m_threads(std::max(1, threads))
{
    m_pool.setMaxThreadCount(m_threads);
    // Keep idle threads: each holds a started engine.
    m_pool.setExpiryTimeout(-1);
    m_pool.setObjectName(QStringLiteral("zova.recognition"));
}

RecognitionPool::~RecognitionPool() { m_pool.waitForDone(); }

std::function<void()> RecognitionPool::counted(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_tasks;
    }
    return [this, task = std::move(task)]() mutable {
        task();
        task = nullptr;
        const std::lock_guard lock(m_mutex);
        if (--m_tasks == 0)
            m_idle.notify_all();
    };
}

void RecognitionPool::start(std::function<void()> task) { m_pool.start(counted(std::move(task))); }

bool RecognitionPool::tryStart(std::function<void()> task)
{
    if (m_pool.tryStart(counted(std::move(task))))
        return true;
    const std::lock_guard lock(m_mutex);
    if (--m_tasks == 0)
        m_idle.notify_all();
    return false;
}

void RecognitionPool::prepare()
{
    std::call_once(m_prepared, [this] {
        // Each task holds its thread until every one has started, so each starts
        // the engine of a thread of its own.
        auto started = std::make_shared<std::latch>(m_threads);
        for (int i = 0; i < m_threads; ++i)
            m_pool.start([started] {
                (void)TextRecognizer::isAvailable();
                started->arrive_and_wait();
            });
    });
}

void RecognitionPool::waitForDone()
{
    // QThreadPool::waitForDone() would also end the threads, and with them the
    // engines they started.
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks == 0; });
}

int RecognitionPool::activeThreadCount() const { return m_pool.activeThreadCount(); }

} // namespace zova::ocr
