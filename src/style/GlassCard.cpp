/*
 * A translucent rounded card widget and the static painter behind it. A tone chooses a tint; the
 * painter lays that tint, then a window-coloured glass layer, then a white inner hairline. paint()
 * caches the drawing under a key built from the corner radius and the tint, so cards that share
 * these reuse one picture.
 */
#include "style/GlassCard.h"

#include "style/CachedPaint.h"
#include "style/Shapes.h"

#include <QPainter>

namespace zova {

GlassCard::GlassCard(Tone tone, qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_tone(tone)
    , m_cornerRadius(cornerRadius)
{
    // The translucent background lets the area outside the rounded corners show what lies behind
    // the card.
    setAttribute(Qt::WA_TranslucentBackground);
}

void GlassCard::setTone(Tone tone)
{
    // Each setter only repaints, since neither tone nor radius affects the card's size.
    m_tone = tone;
    update();
}

void GlassCard::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

QColor GlassCard::tintFill(const Tone& tone)
{
    // Clear yields a transparent tint, leaving only the glass layer and the hairline. The return
    // after the switch covers values outside the enum.
    switch (tone.kind) {
    case Tone::Kind::Tint: return Shapes::withAlpha(tone.tint, 0.14);
    case Tone::Kind::Clear: return QColor(Qt::transparent);
    case Tone::Kind::Light: return Shapes::withAlpha(Shapes::controlBackground(), 0.35);
    case Tone::Kind::Strong: return Shapes::withAlpha(Shapes::controlBackground(), 0.55);
    case Tone::Kind::Dark: return Shapes::withAlpha(Qt::black, 0.2);
    case Tone::Kind::Inkier: return Shapes::withAlpha(Qt::black, 0.4);
    }
    return QColor(Qt::transparent);
}

void GlassCard::paint(QPainter& painter, const QRectF& rect, const Tone& tone, qreal cornerRadius)
{
    const QColor tint = tintFill(tone);
    // A card is large: blending its picture costs far less than its antialiased fills.
    const QString key = QStringLiteral("glassCard/%1/%2").arg(cornerRadius).arg(tint.name(QColor::HexArgb));
    CachedPaint::paint(painter, rect, key, [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = Shapes::roundedRect(rect, cornerRadius);
        // The tint is filled first, so the window-coloured layer over it softens it.
        p.fillPath(shape, tint);
        // The glass: a translucent layer of the window colour and a light hairline.
        p.fillPath(shape, Shapes::withAlpha(Shapes::windowBackground(), 0.45));
        Shapes::strokeInside(p, rect, cornerRadius, Shapes::withAlpha(Qt::white, 0.22), 0.5);
        p.restore();
    });
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_tone, m_cornerRadius);
}

} // namespace zova
