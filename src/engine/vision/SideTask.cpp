/*
 * Runs work on a pool thread when tryStart reports it took it, and otherwise on the caller's
 * thread in finish. m_ended lets finish or drop act once, and the semaphore lets either wait for a
 * pool run.
 */
#include "engine/vision/SideTask.h"

#include "platform/ocr/RecognitionPool.h"

namespace zova::vision {

SideTask::SideTask(ocr::RecognitionPool* pool, std::function<void(const std::atomic_bool& stop)> work)
    : m_work(std::move(work))
{
    if (pool)
        m_shared = pool->tryStart([this] {
            m_work(m_stop);
            m_done.release();
        });
}

void SideTask::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_shared)
        m_done.acquire();
    else
        m_work(m_stop);
}

void SideTask::drop()
{
    if (m_ended)
        return;
    m_ended = true;
    // Set before waiting so that shared work can end early; unshared work never runs.
    m_stop = true;
    if (m_shared)
        m_done.acquire();
}

} // namespace zova::vision
