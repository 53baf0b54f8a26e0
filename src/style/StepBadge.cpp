/*
 * A numbered accent circle with a soft shadow, white rim and white digits, offered both as a
 * widget and as a static painter. The widget is the badge plus a 3 margin on each side for the
 * shadow and centres the badge within it. paint() caches the drawing per number and size, so
 * repeated badges only blend a picture.
 */
#include "style/StepBadge.h"

#include "base/NotifyingProperty.h"
#include "style/CachedPaint.h"
#include "style/Shapes.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QPainter>

namespace zova {

namespace {
constexpr qreal margin = 3; // room for the shadow
}

StepBadge::StepBadge(int number, AccentHue hue, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_hue(hue)
    , m_size(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed once here. For example, a size of 24 gives a 30×30 widget; setNumber never
    // resizes.
    setFixedSize(sizeHint());
}

void StepBadge::setNumber(int number)
{
    // An unchanged number skips the repaint.
    if (!assignIfChanged(m_number, number))
        return;
    update();
}

QString StepBadge::text(int number)
{
    return QString::number(number); // plain decimal, no grouping
}

// The digits are 0.46 of the diameter, for example 11.04 for a 24 badge.
QFont StepBadge::font(qreal size) { return Typography::bold(size * 0.46); }

QSize StepBadge::sizeHint() const
{
    // Fractional sizes round up: 22.5 plus 6 is 28.5, which gives 29.
    const int side = qCeil(m_size + 2 * margin);
    return QSize(side, side);
}

void StepBadge::paint(QPainter& painter, QPointF origin, int number, AccentHue, qreal size)
{
    // Kept as an image: lists paint many badges, and the shadow's strokes cost far
    // more than blending the picture of them.
    const QRectF box(origin, QSizeF(size, size));
    const QString key = QStringLiteral("stepBadge/%1/%2").arg(number).arg(size);
    // The cached rect includes the margin so the shadow below the circle isn't cut off.
    CachedPaint::paint(painter, box.adjusted(-margin, -margin, margin, margin), key, [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // After translating, the circle, shadow and text are all laid out from 0,0 at the badge's
        // origin.
        p.translate(origin);
        const QRectF circleBox(0, 0, size, size);
        QPainterPath circle;
        circle.addEllipse(circleBox);
        Shapes::paintShadow(p, circle, Shapes::withAlpha(Qt::black, 0.14), 2, { 0, 1 });
        p.fillPath(circle, ZOVAColor::accent());
        QPainterPath rim;
        // The rim is inset by 0.25, half its 0.5 pen, so the stroke stays within the circle's
        // edge.
        rim.addEllipse(circleBox.adjusted(0.25, 0.25, -0.25, -0.25));
        p.setPen(QPen(Shapes::withAlpha(Qt::white, 0.18), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rim);
        p.setFont(font(size));
        p.setPen(Qt::white);
        p.drawText(circleBox, Qt::AlignCenter, text(number));
        p.restore();
    });
}

void StepBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The badge is centred in the widget, leaving the margin around it for the shadow.
    paint(painter, QPointF((width() - m_size) / 2, (height() - m_size) / 2), m_number, m_hue, m_size);
}

} // namespace zova
