#pragma once

#include "engine/vision/RegionWords.h"
#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace zova::vision {

// Remains of a line cut by a region's top or bottom side lower than this many
// pixels are left unread: too few rows of a line to read it by.
constexpr double unreadableRemains = 10;

// What of lines cut by a region's top or bottom side is left unread around a
// click: the remains lower than `unreadableRemains`, unless the click's row lies
// in them.
CutRemains cutRemainsAround(QPointF clickPixel, QList<QRectF>* leftOut = nullptr);

// The sides of a region that cut through a line.
struct Cut {
    bool left = false, right = false, top = false, bottom = false;
    bool any() const { return left || right || top || bottom; }
};

// The sides of `region` that cut the line `box` (fractions of an image of
// `imageSize`). A left or right side that falls in a gap between words hides
// the rest of the line too: a line that ends within a line height of that side
// counts as cut; a top or bottom side cuts through the letters, so a line counts
// as cut that ends within half a line height of it. Sides on the image's edges
// cut nothing.
Cut cutSides(const QRect& region, const QRectF& box, QSize imageSize);

// As above for a phrase, the margins taken from the height of its text where
// an icon set above it lent it a taller box (`TextBox::textHeight`).
Cut cutSides(const QRect& region, const TextBox& line, QSize imageSize);

// Whether no line could lie nearer the click than `distance` (in fractions of
// the image's sides) beyond what the reading of `region` shows: the region holds
// every centre that near, and each line it cuts is farther even by its visible
// rows.
bool nothingNearerOutside(
    const QRect& region, const QList<TextBox>& lines, QPointF clickPixel, double distance, QSize imageSize);

// The box of `line`, cut by the left or by the right side of `region` alone,
// widened by as much as the phrase runs on beyond that side: across the columns
// outside where ink follows ink with gaps no wider than the spaces that join its
// words. A column holds ink where its pixels over the line's rows differ, so
// that a plain face of another colour holds none. Other boxes come back as they are.
QRectF extentBeyond(const QImage& image, const QRect& region, const TextBox& line);

} // namespace zova::vision
