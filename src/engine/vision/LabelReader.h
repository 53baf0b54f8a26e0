#pragma once

#include "platform/ocr/TextRecognizer.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

namespace zova::ocr {
class RecognitionPool;
}

namespace zova::vision {

class WordReader;

// Reads the label of a click on a screenshot, in the order that settles it
// soonest: the caption inside the frame of the button or key that holds the
// click; else the small area around the click, read by level and, at once on
// a free recogniser, by local contrast; else every line within the proximity
// threshold, the nearest read whole where the area cuts it. Readings share the
// pool's free recognisers; without a pool everything is read on the calling
// thread. Blocks while the recogniser runs.
class LabelReader {
public:
    // A reading still under way at `deadline` is given up, and the click then
    // has no label; without a deadline a reading takes its time.
    explicit LabelReader(ocr::RecognitionPool* pool, std::optional<ocr::Deadline> deadline = std::nullopt)
        : m_pool(pool)
        , m_deadline(deadline)
    {
    }

    // "Click ‘<text>’" for the text that names a click at `clickPixel` (image
    // pixels, origin top left), or no value.
    std::optional<QString> read(QPointF clickPixel, const QImage& image) const;

private:
    std::optional<QString> read(const WordReader& reader, QPointF clickPixel, const QImage& image) const;

    ocr::RecognitionPool* m_pool;
    std::optional<ocr::Deadline> m_deadline;
};

} // namespace zova::vision
