#pragma once

#include "platform/ocr/TextRecognizer.h"

#include <atomic>
#include <chrono>

namespace zova::test {

// A clock for reading deadlines that passes once it has been looked at a given
// number of times: it tells when a reading asks for the time, and nothing
// depends on how fast the machine reads.
struct CountingClock {
    static inline std::atomic_int looks = 0;
    static inline std::atomic_int lookAt = 0;

    static ocr::Deadline::Clock::time_point now()
    {
        const int look = ++looks;
        return ocr::Deadline::Clock::time_point() + std::chrono::seconds(look > lookAt ? 2 : 0);
    }
    // A deadline that passes at the look after `lookAt` looks, the count starting again.
    static ocr::Deadline passingAfter(int lookAt)
    {
        looks = 0;
        CountingClock::lookAt = lookAt;
        return { ocr::Deadline::Clock::time_point() + std::chrono::seconds(1), &CountingClock::now };
    }
};

} // namespace zova::test
