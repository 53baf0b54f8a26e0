#pragma once

#include "engine/vision/ScreenText.h"
#include "engine/vision/TextBox.h"
#include "platform/ocr/TextRecognizer.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <atomic>
#include <optional>

namespace zova::vision {

using Layout = ocr::TextRecognizer::Layout;

// The remains of lines that a region's top or bottom side cuts through: the
// rows from the side to the first row without text, when they are lower than
// `lowerThan` pixels of the image and do not reach row `keepRow`. What shows of
// such a line is garbled, yet costs the recogniser as much as a whole line.
struct CutRemains {
    int keepRow = 0;
    double lowerThan = 0;
    // When set, receives the box (fractions of the whole image) of every remains
    // left out.
    QList<QRectF>* leftOut = nullptr;
    // Which sides cut lines: a side where a region meets another read apart cuts none.
    bool top = true, bottom = true;
};

// The words inside `region` (pixels of `image`, clipped to it), read on the
// calling thread from the region prepared by `prepareScreenText`, with a margin
// of background around it, which the recogniser needs. With `leaveOut`, such
// remains of cut lines are not read. Words come in reading order, their boxes
// relative to the whole image; a word says when a frame stands between it and
// the word before it on its line. No value when the recogniser cannot start,
// the region is empty, or `stop` is set or `deadline` passes before the
// reading ends.
std::optional<QList<Word>> readRegionWords(const QImage& image, const QRect& region, int scale, Contrast contrast,
    Layout layout, std::optional<CutRemains> leaveOut = std::nullopt, const std::atomic_bool* stop = nullptr,
    std::optional<ocr::Deadline> deadline = std::nullopt);

} // namespace zova::vision
