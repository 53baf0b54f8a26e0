#pragma once

#include "platform/DesktopSnapshot.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRegion>

namespace zova {

// What the window under `point` shows of itself on the screen `screen`, in
// global coordinates: the frame of the topmost window of `topmostFirst` whose
// frame holds the point (with its decoration when the point lies on that),
// less everything of the windows above it (their decorations too); on the bare
// desktop, the screen less every window. Only windows on screen count. A label
// read there cannot take another window's text.
QRegion clickedWindowArea(const QList<DesktopWindow>& topmostFirst, const QRectF& screen, QPointF point);

// `area` (global coordinates) in the pixels of an image that shows `content`.
QRegion areaInImage(const QRegion& area, const QRectF& content, QSize imageSize);

} // namespace zova
