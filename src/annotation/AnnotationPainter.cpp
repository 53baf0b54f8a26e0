/*
 * Draws step annotations (blur, arrow, highlight and text label) over a screenshot's target
 * rectangle, and supplies the geometry that label layout and hit testing share. paintAnnotations
 * clips to the target, then hands each mark, in list order, to the painter for its kind. Each
 * painter first trims its shape to the target grown by drawingMargin, so non-finite or far-off
 * coordinates never reach the rasterizer. labelRect, hitArea and markAt reuse the rectangles the
 * painters draw, so a click lands on what is shown, and marksPicture renders the same drawing into
 * a transparent image at a pixel scale.
 */
#include "annotation/AnnotationPainter.h"

#include "annotation/AnnotationGeometry.h"
#include "annotation/Redaction.h"
#include "annotation/SoftShadow.h"
#include "model/HexColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace zova::annotation {

namespace {

// Corner radius of veils and highlight fills, also passed as the arrow shadow's radius.
constexpr double cornerRadius = 4;
constexpr double arrowWidth = 4;
constexpr double highlightBorder = 2.5;
constexpr double labelPaddingX = 10;
constexpr double labelPaddingY = 5;
// Opacities from 0 to 1: the white veil over blurred areas, the highlight fill, and the glow
// behind each kind of mark.
constexpr float veilOpacity = 0.25f;
constexpr float highlightFill = 0.18f;
constexpr float arrowGlow = 0.4f;
constexpr float highlightGlow = 0.45f;
constexpr float labelGlow = 0.45f;
// How far beyond the screenshot a mark is still drawn: enough for a glow, and
// small enough that no coordinate overflows the rasterizer.
constexpr double drawingMargin = 32;

QColor withAlpha(QColor c, float alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// The part of a rectangle inside `limit`, computed in floating point.
QRectF limited(const QRectF& r, const QRectF& limit)
{
    // Summing the four edges turns any NaN or infinity into a non-finite total, so one check
    // rejects them all and returns an empty rectangle.
    if (!std::isfinite(r.left() + r.right() + r.top() + r.bottom()))
        return {};
    return r.intersected(limit);
}

// The part of a line inside `limit` (Liang-Barsky); no value when none is.
std::optional<QLineF> limited(const QLineF& line, const QRectF& limit)
{
    const double x0 = line.x1(), y0 = line.y1(), dx = line.dx(), dy = line.dy();
    if (!std::isfinite(x0 + y0 + dx + dy))
        return std::nullopt;
    // Points on the line are x0 + t·dx for t in [0, 1]; each edge raises t0 where the line enters
    // or lowers t1 where it leaves. For example, (−10, 5) to (10, 5) against 0..20: the left edge
    // gives t = −10 / −20 = 0.5 as entry and the right gives 30 / 20 = 1.5, so t1 stays 1 and the
    // result is (0, 5) to (10, 5).
    double t0 = 0, t1 = 1;
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { x0 - limit.left(), limit.right() - x0, y0 - limit.top(), limit.bottom() - y0 };
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge: it lies wholly outside when q is negative, and
        // otherwise this edge sets no bound.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // An entry after the exit means the line misses the rectangle entirely.
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
}

QPainterPath roundedRect(const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, cornerRadius, cornerRadius);
    return path;
}

void paintBlur(QPainter& p, const StepAnnotation& a, const QRectF& target, const QRectF& limit, const QImage& redacted)
{
    if (!redacted.isNull()) {
        // Redacted pixel areas are scaled into the target. A 960 px wide image in a 1920 px wide
        // target gives sx 2, and with sy also 2, pixel rect (100, 50, 40, 20) is drawn at
        // target.left + 200, target.top + 100, 80 by 40.
        const double sx = target.width() / redacted.width(), sy = target.height() / redacted.height();
        // Only this mark's areas are copied from the redacted image; the rest of what lies below
        // stays as it was painted.
        for (const QRect& px : redactedAreas(redacted.size(), { a })) {
            const QRectF to(
                target.left() + px.left() * sx, target.top() + px.top() * sy, px.width() * sx, px.height() * sy);
            p.drawImage(to, redacted, QRectF(px));
        }
    }
    // A faint white rounded veil goes on top to mark the blurred region, and it is drawn even when
    // there is no redacted image.
    const QRectF veil = limited(renderedRect(a, target), limit);
    if (!veil.isEmpty())
        p.fillPath(roundedRect(veil), withAlpha(Qt::white, veilOpacity));
}

void paintArrow(QPainter& p, const StepAnnotation& a, const QRectF& target, const QRectF& limit, const QColor& color)
{
    const ArrowLines lines = arrowLines(renderedRect(a, target));
    QPainterPath path;
    // The shaft and both head lines are clipped separately; a line clipped away is left out, and
    // nothing is drawn when all three are.
    for (const QLineF& line : { lines.shaft, lines.headLeft, lines.headRight })
        if (const auto part = limited(line, limit)) {
            path.moveTo(part->p1());
            path.lineTo(part->p2());
        }
    if (path.isEmpty())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(arrowWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Stroking with round caps and joins gives one filled outline, so the shadow and the fill
    // cover the same shape; simplified merges the areas where the lines overlap.
    const QPainterPath outline = stroker.createStroke(path).simplified();
    drawSoftShadow(p, outline, cornerRadius, withAlpha(color, arrowGlow));
    p.fillPath(outline, color);
}

void paintHighlight(
    QPainter& p, const StepAnnotation& a, const QRectF& target, const QRectF& limit, const QColor& color)
{
    const QRectF r = limited(renderedRect(a, target), limit);
    if (r.isEmpty())
        return;
    // Stroked inside the border; the glow comes from the border, the fill is faint.
    const double inset = highlightBorder / 2;
    const QPainterPath border = roundedRect(r.adjusted(inset, inset, -inset, -inset));
    QPainterPathStroker stroker;
    stroker.setWidth(highlightBorder);
    drawSoftShadow(p, stroker.createStroke(border), 6, withAlpha(color, highlightGlow));
    p.fillPath(roundedRect(r), withAlpha(color, highlightFill));
    p.strokePath(border, QPen(color, highlightBorder));
}

void paintLabel(QPainter& p, const StepAnnotation& a, const QRectF& target, const QRectF& limit, const QColor& color)
{
    const QRectF capsule = labelRect(a, target);
    if (limited(capsule, limit).isEmpty())
        return;
    QPainterPath shape;
    // A corner radius of half the height makes both ends semicircles.
    const double radius = capsule.height() / 2;
    shape.addRoundedRect(capsule, radius, radius);
    p.save();
    // Only the glow is shifted 2 px down, inside save and restore; the capsule and its text stay
    // in place.
    p.translate(0, 2);
    drawSoftShadow(p, shape, 6, withAlpha(color, labelGlow));
    p.restore();
    p.fillPath(shape, color);
    p.setFont(labelFont());
    p.setPen(Qt::white);
    p.drawText(capsule, Qt::AlignCenter | Qt::TextSingleLine, labelText(a));
}

} // namespace

QColor markColor(const StepAnnotation& mark)
{
    return colorFromHexString(mark.colorHex).value_or(QColor(255, 61, 138)); // the brand magenta
}

QString labelText(const StepAnnotation& mark)
{
    // A missing or empty text falls back to "Label", so the capsule always has text to size
    // around.
    if (mark.text && !mark.text->isEmpty())
        return *mark.text;
    return QStringLiteral("Label");
}

QFont labelFont()
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

QRectF labelRect(const StepAnnotation& mark, const QRectF& target)
{
    const QFontMetricsF fm(labelFont());
    // The text's width plus 10 px on each side and the font height plus 5 px above and below,
    // centred on the mark's rendered rectangle.
    const QSizeF size(fm.horizontalAdvance(labelText(mark)) + 2 * labelPaddingX, fm.height() + 2 * labelPaddingY);
    QRectF capsule(QPointF(), size);
    capsule.moveCenter(renderedRect(mark, target).center());
    return capsule;
}

QRectF labelTextRect(const StepAnnotation& mark, const QRectF& target)
{
    return labelRect(mark, target).adjusted(labelPaddingX, labelPaddingY, -labelPaddingX, -labelPaddingY);
}

QRectF hitArea(const StepAnnotation& mark, const QRectF& target)
{
    const QRectF drawn = renderedRect(mark, target);
    switch (mark.kind) {
    // A text mark's capsule can stick out past its rectangle, so its hit area covers both.
    case StepAnnotation::Kind::Text: return drawn.united(labelRect(mark, target));
    case StepAnnotation::Kind::Blur:
    case StepAnnotation::Kind::Arrow:
    case StepAnnotation::Kind::Highlight: return drawn;
    }
    return drawn;
}

std::optional<qsizetype> markAt(const QList<StepAnnotation>& marks, const QRectF& target, QPointF point)
{
    // Walks from the last mark down, because later marks are painted on top; the topmost mark
    // under the point wins.
    for (qsizetype i = marks.size(); i-- > 0;)
        if (hitArea(marks.at(i), target).contains(point))
            return i;
    return std::nullopt;
}

void paintAnnotations(
    QPainter& painter, const QRectF& target, const QList<StepAnnotation>& marks, const QImage& redactedScreenshot)
{
    if (marks.isEmpty() || target.isEmpty())
        return;
    // Shapes are trimmed to 32 px beyond the target, while the clip below stops the actual drawing
    // at the target itself.
    const QRectF limit = target.adjusted(-drawingMargin, -drawingMargin, drawingMargin, drawingMargin);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    // Set inside save, so the caller's clip and render hints come back at restore.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    for (const StepAnnotation& a : marks) {
        const QColor color = markColor(a);
        switch (a.kind) {
        case StepAnnotation::Kind::Blur: paintBlur(painter, a, target, limit, redactedScreenshot); break;
        case StepAnnotation::Kind::Arrow: paintArrow(painter, a, target, limit, color); break;
        case StepAnnotation::Kind::Highlight: paintHighlight(painter, a, target, limit, color); break;
        case StepAnnotation::Kind::Text: paintLabel(painter, a, target, limit, color); break;
        }
    }
    painter.restore();
}

QImage marksPicture(const QList<StepAnnotation>& marks, QSizeF shown, qreal scale)
{
    // Far beyond any screen, and small enough that the picture's bytes stay addressable.
    constexpr int largestSide = 16384;
    if (marks.isEmpty() || !(shown.width() > 0) || !(shown.height() > 0) || !(scale > 0))
        return {};
    // Each side is rounded and capped at 16384 px; for example, 800 x 600 shown at scale 2 gives
    // 1600 x 1200.
    const QSize pixels(int(std::lround(std::min(shown.width() * scale, double(largestSide)))),
        int(std::lround(std::min(shown.height() * scale, double(largestSide)))));
    if (pixels.isEmpty())
        return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    // Null when the image cannot be allocated; an empty image is returned in that case.
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // Scales by the real pixels-to-shown ratio, which differs from scale when a side was rounded
    // or capped, so marks laid out in shown units still fill the picture.
    p.scale(pixels.width() / shown.width(), pixels.height() / shown.height());
    paintAnnotations(p, QRectF(QPointF(), shown), marks);
    return picture;
}

} // namespace zova::annotation
