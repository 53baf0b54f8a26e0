/*
 * Builds the rectangles read around a click. Each centres a box on the click pixel, with a reach
 * to each side, and clips it to the image.
 */
#include "engine/vision/ReadingRegions.h"

#include "engine/vision/NearestTextBox.h"

#include <QRectF>

#include <algorithm>

namespace zova::vision {

namespace {

QRect around(QSize imageSize, QPointF clickPixel, double reachX, double reachY)
{
    // The box is twice each reach: a click at (500, 300) with reaches 160 and 28 spans x 340 to
    // 660 and y 272 to 328 before clipping.
    const QRectF area(clickPixel.x() - reachX, clickPixel.y() - reachY, 2 * reachX, 2 * reachY);
    // toAlignedRect rounds fractional edges outward to whole pixels before clipping.
    return area.toAlignedRect().intersected(QRect(QPoint(0, 0), imageSize));
}

} // namespace

QRect clickArea(QSize imageSize, QPointF clickPixel)
{
    return around(
        imageSize, clickPixel, std::max(160.0, 0.05 * imageSize.width()), std::max(28.0, 0.02 * imageSize.height()));
}

QRect proximityArea(QSize imageSize, QPointF clickPixel)
{
    return around(imageSize, clickPixel, (proximityThreshold + 0.03) * imageSize.width(),
        (proximityThreshold + 0.02) * imageSize.height());
}

} // namespace zova::vision
