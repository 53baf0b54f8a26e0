#pragma once

#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace zova::vision {

// A mark is no larger than this many pixels on a side: a check box, a radio
// button, an expander.
constexpr int largestMark = 24;

// The box (fractions of `image`) of the mark drawn under a click at
// `clickPixel`: the shape of ink (pixels unlike the commonest colour around the
// click) that holds the click, or around whose inside the click lies, when it
// is no larger than `largestMark` and no smaller than a third of that. The
// recogniser often reads a check box as nothing at all.
std::optional<QRectF> markAtClick(const QImage& image, QPointF clickPixel);

// Lends `mark` to its caption among `phrases` (`phraseAfterMark`), whose box
// then holds it: a click on a check box names the caption beside it. Whether
// a caption took it.
bool lendMark(QList<TextBox>& phrases, const QRectF& mark, QSize imageSize);

} // namespace zova::vision
