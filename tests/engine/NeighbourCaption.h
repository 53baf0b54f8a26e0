#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>

// A screen of `size` on which a white window (0, 0, 400, 300) has a button
// caption "Export" right beside the blank grey face of whatever lies to its
// right: a label read on that face must not take the caption.
inline QImage neighbourCaptionScreen(QSize size = QSize(800, 300))
{
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(QColor(0x3c, 0x3c, 0x3c));
    QPainter p(&screen);
    p.fillRect(QRect(0, 0, 400, 300), Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(300, 130, 90, 40), Qt::AlignCenter, QStringLiteral("Export"));
    return screen;
}
