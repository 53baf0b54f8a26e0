#pragma once

#include "engine/vision/ScreenText.h"
#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <atomic>

namespace zova::vision {

class WordReader;

// When the line `box` is cut by the left or right side of `region` (the area it
// was read in), reads it again in a band that widens on its cut sides until the
// line ends there, or until it holds more characters than a label shows and
// only its end is still hidden, and puts the band's phrases in place of the
// lines of `lines` they overlap, so that the line's text and box are those of
// the full line. Neighbouring lines that the band cuts keep their reading in
// `lines`. The band widens no farther than `within` (the whole image when
// null). The band read, or a null rectangle when the line is not cut or the
// reading failed.
QRect readWholeLine(const WordReader& reader, const QImage& image, const QRect& region, const QRectF& box,
    QList<TextBox>& lines, Contrast contrast, const std::atomic_bool* stop = nullptr, const QRect& within = {});

} // namespace zova::vision
