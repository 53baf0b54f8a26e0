/*
 * Paints pill-shaped button backgrounds and gives each size its metrics and each variant its label
 * colour. layersFor turns a variant into optional layers: fill, glass tint, white hairline, ghost
 * border and drop shadow. paintBackground draws the layers present in a fixed order: shadow first,
 * then, clipped to the capsule, fill, glass, hairline and border. The result is cached per variant
 * kind and dark flag.
 */
#include "style/PillStyle.h"

#include "style/CachedPaint.h"
#include "style/Shapes.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zova {

namespace {

struct Layers {
    QBrush fill = Qt::NoBrush;
    QColor glassTint; // invalid: no glass
    qreal hairline = -1; // white hairline opacity; negative: none
    QColor labelBorder; // ghost: label-coloured border
    QColor shadow;
    qreal shadowRadius = 0;
    QPointF shadowOffset;
};

// The rect is used only by the gradient fills, which span the pill. Glass sets only a tint, Ghost
// only a border, and Accent no glass.
Layers layersFor(const PillStyle::Variant& v, const QRectF& r)
{
    using K = PillStyle::Variant::Kind;
    Layers l;
    switch (v.kind) {
    case K::Glass:
        l.glassTint = v.dark ? Shapes::withAlpha(Qt::white, 0.1) : Shapes::withAlpha(Shapes::controlBackground(), 0.35);
        break;
    case K::Primary:
        l.fill = ZOVAColor::accent();
        l.glassTint = Shapes::withAlpha(ZOVAColor::accent(), 0.15);
        l.hairline = 0.25;
        l.shadow = Shapes::withAlpha(Qt::black, 0.15);
        l.shadowRadius = 3;
        l.shadowOffset = { 0, 1 };
        break;
    case K::Ai:
        l.fill = ZOVAGradient::ai(r);
        l.glassTint = Shapes::withAlpha(Qt::white, 0.1);
        l.hairline = 0.35;
        l.shadow = Shapes::withAlpha(Qt::black, 0.15);
        l.shadowRadius = 6;
        l.shadowOffset = { 0, 3 };
        break;
    case K::Accent:
        l.fill = ZOVAGradient::accent(r);
        l.hairline = 0.45;
        l.shadow = Shapes::withAlpha(ZOVAColor::amber(), 0.35);
        l.shadowRadius = 6;
        l.shadowOffset = { 0, 3 };
        break;
    case K::Record:
        l.fill = ZOVAGradient::record(r);
        l.glassTint = Shapes::withAlpha(Qt::white, 0.08);
        l.hairline = 0.3;
        l.shadow = Shapes::withAlpha(ZOVAColor::magenta(), 0.35);
        l.shadowRadius = 8;
        l.shadowOffset = { 0, 3 };
        break;
    case K::Ghost: l.labelBorder = Shapes::withAlpha(ZOVAColor::label(), 0.18); break;
    }
    return l;
}

} // namespace

QColor PillStyle::Variant::foreground() const
{
    switch (kind) {
    case Kind::Glass: return dark ? Shapes::withAlpha(Qt::white, 0.95) : ZOVAColor::label();
    case Kind::Primary:
    case Kind::Ai:
    case Kind::Record: return QColor(Qt::white);
    case Kind::Accent: return QColor::fromRgb(58, 26, 0);
    case Kind::Ghost: return ZOVAColor::label();
    }
    // The return after the switch covers values outside the enum.
    return ZOVAColor::label();
}

PillStyle::Metrics PillStyle::metrics(Size size)
{
    switch (size) {
    case Size::Sm: return { 11, 10, 24 };
    case Size::Md: return { 12, 13, 30 };
    case Size::Lg: return { 13, 16, 38 };
    }
    return { 12, 13, 30 };
}

QFont PillStyle::font(Size size) { return Typography::semibold(metrics(size).fontSize); }

void PillStyle::paintBackground(QPainter& painter, const QRectF& rect) const
{
    const Layers l = layersFor(variant, rect);
    // Kept as a picture with the shadow's spread: a toolbar paints several pills,
    // and their shadows' strokes cost far more than blending the pictures.
    const qreal spread = l.shadow.isValid()
        ? l.shadowRadius + std::max(std::abs(l.shadowOffset.x()), std::abs(l.shadowOffset.y())) + 1
        : 1;
    const QString key = QStringLiteral("pill/%1/%2").arg(int(variant.kind)).arg(int(variant.dark));
    CachedPaint::paint(painter, rect.adjusted(-spread, -spread, spread, spread), key, [&](QPainter& p) {
        const QPainterPath shape = Shapes::capsule(rect);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        if (l.shadow.isValid())
            Shapes::paintShadow(p, shape, l.shadow, l.shadowRadius, l.shadowOffset);
        // The clip is set after the shadow so the shadow outside the capsule survives, while the
        // later layers can't spill past its edge.
        p.setClipPath(shape);
        if (l.fill.style() != Qt::NoBrush)
            p.fillPath(shape, l.fill);
        if (l.glassTint.isValid()) {
            p.fillPath(
                shape, Shapes::withAlpha(Shapes::windowBackground(), variant.kind == Variant::Kind::Glass ? 0.4 : 0.0));
            p.fillPath(shape, l.glassTint);
        }
        if (l.hairline >= 0)
            pillHairline(p, rect, l.hairline);
        if (l.labelBorder.isValid())
            Shapes::strokeInside(p, rect, qMin(rect.width(), rect.height()) / 2, l.labelBorder, 0.5);
        p.restore();
    });
}

void pillHairline(QPainter& painter, const QRectF& rect, qreal opacity)
{
    // The radius is half the shorter side, matching the capsule's round ends. A 30-high pill gives
    // 15.
    Shapes::strokeInside(
        painter, rect, qMin(rect.width(), rect.height()) / 2, Shapes::withAlpha(Qt::white, opacity), 0.5);
}

} // namespace zova
