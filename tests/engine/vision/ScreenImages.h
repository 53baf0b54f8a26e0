#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QPoint>
#include <QString>

namespace zova::test {

// Texts drawn in DejaVu Sans of `pixelSize` on an image of `size`, each from its
// baseline's origin.
inline QImage imageWithTexts(QSize size, int pixelSize, const QList<QPair<QPoint, QString>>& texts,
    QColor background = QColor(245, 245, 247), QColor ink = QColor(20, 20, 20))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(ink);
    for (const auto& [origin, text] : texts)
        p.drawText(origin, text);
    return image;
}

// Two keys that touch frame to frame and a plain caption, in interface sizes.
inline QImage keysAndCaption(QColor window, QColor frame, QColor text)
{
    QImage image(320, 120, QImage::Format_RGB32);
    image.fill(window);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < 2; ++i) {
        const QRect key(20 + 44 * i, 20, 42, 26);
        p.setPen(frame);
        p.drawRect(key.adjusted(0, 0, -1, -1));
        p.setPen(text);
        p.drawText(key, Qt::AlignCenter, i == 0 ? QStringLiteral("sin") : QStringLiteral("cos"));
    }
    p.drawText(20, 90, QStringLiteral("Add note"));
    return image;
}

} // namespace zova::test
