#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

namespace zova::ocr {
class RecognitionPool;
}

namespace zova::vision {

// Reads the label of a click on a screenshot, in the order that settles it
// soonest: the caption inside the frame of the button or key that holds the
// click; else the small area around the click, read by level and, at once on
// a free recogniser, by local contrast; else every line within the proximity
// threshold, the nearest read whole where the area cuts it. Readings share the
// pool's free recognisers; without a pool everything is read on the calling
// thread. Blocks while the recogniser runs.
class LabelReader {
public:
    explicit LabelReader(ocr::RecognitionPool* pool)
        : m_pool(pool)
    {
    }

    // "Click ‘<text>’" for the text that names a click at `clickPixel` (image
    // pixels, origin top left), or no value.
    std::optional<QString> read(QPointF clickPixel, const QImage& image) const;

private:
    ocr::RecognitionPool* m_pool;
};

} // namespace zova::vision
