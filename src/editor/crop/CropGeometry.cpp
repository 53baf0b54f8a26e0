/*
 * Implements the crop overlay's geometry as pure functions over the crop rectangle, which is kept
 * as fractions of the image. The image is fitted inside the view less a half-handle margin, and
 * the crop is mapped onto that area. Handle circles and an inset move area are then placed on the
 * mapped rectangle for hit testing. A drag's translation in view units becomes fractions through
 * normalisedTranslation. moved or resized then apply those fractions to the rectangle captured at
 * the drag's start, so calls during one drag never compound.
 */
#include "editor/crop/CropGeometry.h"

#include <QLineF>

#include <algorithm>

namespace zova::crop_geometry {

// Compares the image's aspect with the area's: a relatively narrower image fills the height, any
// other fills the width. The max guards keep a zero height or aspect from dividing by zero.
QRectF fit(QSizeF imageSize, QSizeF area)
{
    const double W = area.width(), H = area.height();
    const double aspect = imageSize.width() / std::max(imageSize.height(), 1.0);
    double fitW = W, fitH = W / std::max(aspect, 0.0001);
    // Example: a 200×100 image (aspect 2) in a 300×300 area has aspect 2 > 1, so it keeps the full
    // width, giving 300×150 placed at y 75.
    if (aspect < W / std::max(H, 1.0)) {
        fitW = aspect * H;
        fitH = H;
    }
    return { (W - fitW) / 2, (H - fitH) / 2, fitW, fitH };
}

QRectF imageArea(QSizeF imageSize, QSizeF view)
{
    // With a 14-unit handle the image is inset 7 units on each side, and a view smaller than 14 is
    // clamped to an empty inner size.
    const double margin = handleDiameter / 2;
    const QSizeF inner(std::max(view.width() - 2 * margin, 0.0), std::max(view.height() - 2 * margin, 0.0));
    return fit(imageSize, inner).translated(margin, margin);
}

QRectF viewRect(const QRectF& crop, const QRectF& image)
{
    // Scales each fraction by the image's size and offsets by its corner; crop x 0.25 over an
    // image 400 wide at left 10 starts at 110.
    return { image.left() + crop.x() * image.width(), image.top() + crop.y() * image.height(),
        crop.width() * image.width(), crop.height() * image.height() };
}

QRectF moveArea(const QRectF& r)
{
    // Shrinks by the inset on both sides, clamped at zero, then recentres on the same point; a
    // rectangle 20 wide gives a width of 0.
    const double w = std::max(r.width() - 2 * moveAreaInset, 0.0), h = std::max(r.height() - 2 * moveAreaInset, 0.0);
    QRectF area(0, 0, w, h);
    area.moveCenter(r.center());
    return area;
}

QPointF handlePosition(Handle handle, const QRectF& r)
{
    switch (handle) {
    case Handle::TopLeft: return { r.left(), r.top() };
    case Handle::Top: return { r.center().x(), r.top() };
    case Handle::TopRight: return { r.right(), r.top() };
    case Handle::Right: return { r.right(), r.center().y() };
    case Handle::BottomRight: return { r.right(), r.bottom() };
    case Handle::Bottom: return { r.center().x(), r.bottom() };
    case Handle::BottomLeft: return { r.left(), r.bottom() };
    case Handle::Left: return { r.left(), r.center().y() };
    }
    return r.topLeft();
}

std::optional<Handle> handleAt(QPointF point, const QRectF& r)
{
    std::optional<Handle> found;
    // Every handle is tested and the last one within reach is kept, so the order of `handles`
    // decides overlaps.
    for (Handle h : handles)
        if (QLineF(point, handlePosition(h, r)).length() <= handleDiameter / 2)
            found = h;
    return found;
}

QPointF normalisedTranslation(QPointF translation, QSizeF fitted)
{
    // Dividing by at least 1 keeps an empty fitted image from yielding infinite fractions; 50
    // units over an image 500 wide gives 0.1.
    return { translation.x() / std::max(fitted.width(), 1.0), translation.y() / std::max(fitted.height(), 1.0) };
}

QRectF moved(const QRectF& b, QPointF d)
{
    // The left edge is kept in [0, 1 - width]; for example left 0.7 and width 0.25 moved by 0.1
    // stops at 0.75.
    return { std::min(1 - b.width(), std::max(b.left() + d.x(), 0.0)),
        std::min(1 - b.height(), std::max(b.top() + d.y(), 0.0)), b.width(), b.height() };
}

QRectF resized(const QRectF& b, Handle handle, QPointF d, double s)
{
    double minX = b.left(), minY = b.top(), maxX = b.right(), maxY = b.bottom();
    // Flags for the edges this handle owns; the edges it does not own keep their starting values.
    bool left = false, right = false, top = false, bottom = false;
    switch (handle) {
    case Handle::TopLeft: left = top = true; break;
    case Handle::Top: top = true; break;
    case Handle::TopRight: right = top = true; break;
    case Handle::Right: right = true; break;
    case Handle::BottomRight: right = bottom = true; break;
    case Handle::Bottom: bottom = true; break;
    case Handle::BottomLeft: left = bottom = true; break;
    case Handle::Left: left = true; break;
    }
    if (left)
        minX = std::min(b.right() - s, std::max(b.left() + d.x(), 0.0));
    if (right)
        maxX = std::max(std::min(b.right() + d.x(), 1.0), minX + s);
    if (top)
        minY = std::min(b.bottom() - s, std::max(b.top() + d.y(), 0.0));
    if (bottom)
        maxY = std::max(std::min(b.bottom() + d.y(), 1.0), minY + s);
    // Rebuilt from the four edges, so a fixed edge stays exactly where it started.
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace zova::crop_geometry
