#include "engine/ClickedWindowArea.h"

#include <QTransform>

namespace zova {

namespace {

// The pixels a window's rectangle covers: a fractional edge covers its pixel.
QRect coveredPixels(const QRectF& rect) { return rect.toAlignedRect(); }

} // namespace

QRegion clickedWindowArea(const QList<DesktopWindow>& topmostFirst, const QRectF& screen, QPointF point)
{
    QRegion area(coveredPixels(screen));
    for (const DesktopWindow& w : topmostFirst) {
        if (!w.isOnScreen)
            continue;
        if (frameContains(w.frame, point))
            return area & coveredPixels(w.frame);
        // A click on the title bar or border names something of that window.
        if (frameContains(w.outerFrame(), point))
            return area & coveredPixels(w.outerFrame());
        area -= coveredPixels(w.outerFrame());
    }
    return area;
}

QRegion areaInImage(const QRegion& area, const QRectF& content, QSize imageSize)
{
    if (content.isEmpty())
        return {};
    QTransform toImage;
    toImage.scale(imageSize.width() / content.width(), imageSize.height() / content.height());
    toImage.translate(-content.x(), -content.y());
    return toImage.map(area) & QRect(QPoint(0, 0), imageSize);
}

} // namespace zova
