#pragma once

#include "model/StepAnnotation.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// Drawing a step's marks over its screenshot, on any painter: the editor's canvas,
// the video frames and the pictures the HTML page and the PDF lay over each screenshot.
namespace zova::annotation {

// The colour a mark is drawn in: its six hex digits (an optional "#" and white
// space around them allowed), else the brand magenta.
QColor markColor(const StepAnnotation& mark);

// A text mark's words: its text, or "Label" when it has none or an empty one.
QString labelText(const StepAnnotation& mark);
QFont labelFont();
// The capsule of a text mark's label, sized by its words and centred on the
// mark's drawn rectangle.
QRectF labelRect(const StepAnnotation& mark, const QRectF& target);
// Where the label's words lie inside its capsule.
QRectF labelTextRect(const StepAnnotation& mark, const QRectF& target);

// Where a click takes the mark: its drawn rectangle, and for a text mark its
// capsule too.
QRectF hitArea(const StepAnnotation& mark, const QRectF& target);
// The topmost mark (the last in stored order) whose hit area holds the point.
std::optional<qsizetype> markAt(const QList<StepAnnotation>& marks, const QRectF& target, QPointF point);

// Paints the marks in stored order over a screenshot shown in `target`, clipped to
// it. A blur mark shows `redactedScreenshot` (the screenshot through redacted(),
// of any size) in the pixels it hides, under a light veil; when that is null the
// screenshot already drawn in `target` must be the redacted one.
void paintAnnotations(
    QPainter& painter, const QRectF& target, const QList<StepAnnotation>& marks, const QImage& redactedScreenshot = {});

// The marks alone on a transparent picture, as paintAnnotations() draws them over a
// screenshot shown `shown` units large, `scale` pixels to a unit; a blur mark gives
// only its veil, for a redacted screenshot beneath. Null without marks or size.
QImage marksPicture(const QList<StepAnnotation>& marks, QSizeF shown, qreal scale);

} // namespace zova::annotation
