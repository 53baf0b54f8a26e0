#pragma once

#include <atomic>
#include <functional>
#include <semaphore>

namespace zova::ocr {
class RecognitionPool;
}

namespace zova::vision {

// Work started on a free thread of the recognition pool, and else done on the
// thread that waits for it, so that no reading ever waits for a thread of the
// pool. The work is told to stop when it is no longer wanted (it looks at the
// flag it is given), and always ends before the object goes.
class SideTask {
public:
    // Starts `work` on a free thread of `pool` at once, when there is one (a null
    // pool has none).
    SideTask(ocr::RecognitionPool* pool, std::function<void(const std::atomic_bool& stop)> work);
    SideTask(const SideTask&) = delete;
    SideTask& operator=(const SideTask&) = delete;
    ~SideTask() { drop(); }

    // Waits for the work to end, doing it here when no thread took it.
    void finish();
    // Stops the work and waits for it to end, without doing it here.
    void drop();
    // Whether a thread of the pool took the work.
    bool isShared() const { return m_shared; }

private:
    std::function<void(const std::atomic_bool&)> m_work;
    std::atomic_bool m_stop = false;
    std::binary_semaphore m_done { 0 };
    bool m_shared = false;
    bool m_ended = false;
};

} // namespace zova::vision
