#include "engine/vision/BlankClicks.h"

#include <QHash>

#include <cmath>
#include <cstdlib>

namespace zova::vision {

namespace {

// The colour around a click is the commonest of this many pixels on each side.
constexpr int surroundings = 20;
// How near the click a drawn pixel counts.
constexpr int reach = 3;
// Colours that differ by more than this, summed over red, green and blue, are
// something drawn rather than a face's shading.
constexpr int drawn = 48;

} // namespace

bool inkAtClick(const QImage& image, QPointF clickPixel)
{
    const QPoint click(int(std::floor(clickPixel.x())), int(std::floor(clickPixel.y())));
    const QRect around
        = QRect(click - QPoint(surroundings, surroundings), QSize(2 * surroundings + 1, 2 * surroundings + 1))
              .intersected(image.rect());
    if (!around.contains(click))
        return false;
    QHash<QRgb, int> counts;
    QRgb face = image.pixel(click);
    int most = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (const int n = ++counts[c]; n > most) {
                most = n;
                face = c;
            }
        }
    const QRect near
        = QRect(click - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)).intersected(image.rect());
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(face)) + std::abs(qGreen(c) - qGreen(face)) + std::abs(qBlue(c) - qBlue(face))
                > drawn)
                return true;
        }
    return false;
}

bool onClickLine(const QRectF& box, QPointF clickPixel, QSize imageSize)
{
    const double y = clickPixel.y() / imageSize.height();
    const double slack = 2 * box.height();
    return y >= box.top() - slack && y <= box.bottom() + slack;
}

QRect clickLineBand(QSize imageSize, QPointF clickPixel)
{
    // A line of that height reaches twice its height beyond the click, and a
    // reading needs all of it.
    const int reach = 3 * tallestLine;
    return QRect(0, int(std::floor(clickPixel.y())) - reach, imageSize.width(), 2 * reach + 1)
        .intersected(QRect(QPoint(0, 0), imageSize));
}

void keepClickLine(QList<TextBox>& boxes, QPointF clickPixel, QSize imageSize)
{
    boxes.removeIf([&](const TextBox& b) { return !onClickLine(b.box, clickPixel, imageSize); });
}

} // namespace zova::vision
