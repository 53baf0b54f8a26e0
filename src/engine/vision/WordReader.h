#pragma once

#include "engine/vision/RegionWords.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <atomic>
#include <optional>

namespace zova::ocr {
class RecognitionPool;
}

namespace zova::vision {

// Reads the words of a region as `readRegionWords` does, sharing a large region
// with a free recogniser of the pool: the region is parted as `splitRegion`
// says, the second part read on the pool while this thread reads the first.
// Without a pool, or with no thread free, both parts are read here. Once
// `deadline` passes, every reading gives up and gives no words.
class WordReader {
public:
    explicit WordReader(ocr::RecognitionPool* pool, std::optional<ocr::Deadline> deadline = std::nullopt)
        : m_pool(pool)
        , m_deadline(deadline)
    {
    }

    ocr::RecognitionPool* pool() const { return m_pool; }

    // The words of `region`, each line whole and once, in reading order.
    std::optional<QList<Word>> read(const QImage& image, const QRect& region, int scale, Contrast contrast,
        Layout layout, std::optional<CutRemains> leaveOut = std::nullopt, const std::atomic_bool* stop = nullptr) const;

    // Whether a reading gave up at the deadline, so that what was read tells
    // less than the image shows.
    bool gaveUp() const { return m_gaveUp; }

private:
    std::optional<QList<Word>> readParts(const QImage& image, const QRect& region, int scale, Contrast contrast,
        Layout layout, std::optional<CutRemains> leaveOut, const std::atomic_bool* stop) const;

    ocr::RecognitionPool* m_pool;
    std::optional<ocr::Deadline> m_deadline;
    mutable std::atomic_bool m_gaveUp = false;
};

} // namespace zova::vision
