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
// Without a pool, or with no thread free, both parts are read here.
class WordReader {
public:
    explicit WordReader(ocr::RecognitionPool* pool)
        : m_pool(pool)
    {
    }

    ocr::RecognitionPool* pool() const { return m_pool; }

    // The words of `region`, each line whole and once, in reading order.
    std::optional<QList<Word>> read(const QImage& image, const QRect& region, int scale, Contrast contrast,
        Layout layout, std::optional<CutRemains> leaveOut = std::nullopt, const std::atomic_bool* stop = nullptr) const;

private:
    ocr::RecognitionPool* m_pool;
};

} // namespace zova::vision
