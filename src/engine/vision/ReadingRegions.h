#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

namespace zova::vision {

// The area first read around a click: the control under it and a word or two
// on each side, at least 160 by 28 pixels on each side of the click (5 % and 2 %
// of a large image's sides), so that small interface text is covered alike in a
// window and on a whole screen. Clipped to the image.
QRect clickArea(QSize imageSize, QPointF clickPixel);

// The part of the image that holds every line whose centre lies within the
// proximity threshold of the click, with room for the half of such a line that
// reaches beyond it. Clipped to the image.
QRect proximityArea(QSize imageSize, QPointF clickPixel);

} // namespace zova::vision
