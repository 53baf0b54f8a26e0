#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

namespace zova::vision {

// The largest distance (fractions of the image's width and height) between the
// click and a text box's centre for that box to name the step.
constexpr double proximityThreshold = 0.15;

// The box that names a click at `clickPixel` (pixels of an image of
// `imageSize`): the first box that holds the click, else the box whose centre
// lies nearest, when that is closer than the threshold; on equal distances the
// earlier box wins. Distances are measured in fractions of each side, so a
// box's nearness does not depend on the image's shape. No value for an empty
// image or when no box is nearer than `reach`.
std::optional<qsizetype> nearestTextBox(
    const QList<TextBox>& boxes, QPointF clickPixel, QSize imageSize, double reach = proximityThreshold);

// A reach beyond every box of an image: the nearest box names the click
// wherever it lies, as inside the face of the control clicked.
constexpr double unlimitedReach = 2.0;

// The label of the nearest box, formed by `formatLabel`.
std::optional<QString> labelOfNearestBox(const QList<TextBox>& boxes, QPointF clickPixel, QSize imageSize);

// The distance, in fractions of the image's sides, from the click (fractions too)
// to the centre of `box`.
double centreDistance(const QRectF& box, QPointF click);

} // namespace zova::vision
