/*
 * Picks the text box a click names: the click is turned into fractions of the image, a box holding
 * it scores -1 and any other box scores its centre's distance, and the lowest score wins when it
 * is below reach.
 */
#include "engine/vision/NearestTextBox.h"

#include "engine/vision/LabelText.h"

#include <cmath>
#include <limits>

namespace zova::vision {

double centreDistance(const QRectF& box, QPointF click)
{
    const QPointF centre = box.center();
    return std::hypot(centre.x() - click.x(), centre.y() - click.y());
}

std::optional<qsizetype> nearestTextBox(const QList<TextBox>& boxes, QPointF clickPixel, QSize imageSize, double reach)
{
    if (imageSize.width() < 1 || imageSize.height() < 1)
        return std::nullopt;
    // Boxes are in fractions, so the click is too: (400, 300) in an 800×600 image gives (0.5,
    // 0.5).
    const QPointF click(clickPixel.x() / imageSize.width(), clickPixel.y() / imageSize.height());

    double bestDistance = std::numeric_limits<double>::max();
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF& box = boxes[i].box;
        // A box that holds the click beats every centre.
        const double distance = boxContains(box, click) ? -1.0 : centreDistance(box, click);
        // Strict less-than keeps the earlier box on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    if (!best || !(bestDistance < reach))
        return std::nullopt;
    return best;
}

std::optional<QString> labelOfNearestBox(const QList<TextBox>& boxes, QPointF clickPixel, QSize imageSize)
{
    const std::optional<qsizetype> best = nearestTextBox(boxes, clickPixel, imageSize);
    return best ? formatLabel(boxes[*best].text) : std::nullopt;
}

} // namespace zova::vision
