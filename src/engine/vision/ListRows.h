#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <optional>

namespace zova::vision {

// The area (image pixels) of the caption that names a control clicked at
// `clickPixel` on a row of a boxed list, as preference pages lay out a
// switch, a check box, a spin field or an expander: a band of one colour set
// apart from what lies beside it, its caption at the band's start, then a
// blank stretch, then the control under the click. No value when the click
// lies on no drawn thing, or on no such row: in a plain window, or where
// anything but blank lies between the control and the caption, or between
// the caption and the band's start, as on a toolbar.
std::optional<QRect> rowCaptionArea(const QImage& image, QPointF clickPixel);

} // namespace zova::vision
