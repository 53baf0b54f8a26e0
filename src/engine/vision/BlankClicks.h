#pragma once

#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>

namespace zova::vision {

// Whether anything is drawn within a few pixels of `clickPixel`: a pixel that
// differs from the commonest colour around the click (its face or pane) by
// more than anti-aliasing and shading do. A click on a blank spot is no click
// on a glyph, an icon or a frame.
bool inkAtClick(const QImage& image, QPointF clickPixel);

// Whether the text `box` lies on the line of a click at `clickPixel` (both in
// an image of `imageSize`): the click's row crosses the box, give or take twice
// its height. A click on a blank spot names the text on its own line or just
// by it, as the slack of a menu row or a check box's caption beside it, never
// a pane's title far above it.
bool onClickLine(const QRectF& box, QPointF clickPixel, QSize imageSize);

// The rows of an image of `imageSize` that hold every line of interface text
// that `onClickLine` can keep for a click at `clickPixel`: text up to
// `tallestLine` pixels high.
QRect clickLineBand(QSize imageSize, QPointF clickPixel);
constexpr int tallestLine = 40;

// The rows around a click at `clickPixel` that hold ink near it, across the
// columns around it (image pixels): the line of text the click lies on. A
// null rectangle when the click's row holds no ink there, or when the rows
// are too few or too many for a line of interface text.
QRect inkLineAt(const QImage& image, QPointF clickPixel);

// How far the ink of `area` (image pixels) stands out from its background at
// most, in grey levels.
int inkContrast(const QImage& image, const QRect& area);

// `boxes` without those that a click on a blank spot of `image` cannot name:
// text off the click's line (`onClickLine`), and text that something drawn
// parts from the click along its row, far taller than the text (a pane's
// frame, another pane): a click in an empty pane never names a tab beside it.
void keepClickLine(QList<TextBox>& boxes, const QImage& image, QPointF clickPixel);

} // namespace zova::vision
