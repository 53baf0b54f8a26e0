/*
 * Paints out a bright grey pointer dot by blending a disc around the click with the average colour
 * sampled on a ring outside it. Reads the text at the click as a label, either on the calling
 * thread through a `LabelReader` or asynchronously on the recognition pool through `readByCutoff`.
 * The image can be masked first to the clicked window's visible area. Each reading gets a deadline
 * computed at the moment it is asked for, from the optional time limit.
 */
#include "engine/VisionService.h"

#include "engine/CutoffReading.h"
#include "engine/VisibleArea.h"
#include "engine/VisionLog.h"
#include "engine/vision/LabelReader.h"
#include "platform/ocr/RecognitionPool.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace zova {

namespace {

// The ring sits 35 pixels out, beyond the 30-pixel disc, so its samples show the surroundings
// rather than the dot. The outer 5 pixels of the disc fade into the original.
constexpr int ringDistance = 35;
constexpr int discRadius = 30;
constexpr double feather = 5.0;

// Eight directions, the axes and the diagonals. Diagonal samples land about 49.5 pixels away
// (35·√2).
constexpr int ring[8][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 }, { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 } };

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The brightest channel must reach 181 and the channels may differ by at most 23. For example,
// (200,195,190) passes with a spread of 10, while (200,150,150) fails with a spread of 50.
bool isBrightNeutral(Rgb c)
{
    const int hi = std::max({ c.r, c.g, c.b });
    const int lo = std::min({ c.r, c.g, c.b });
    return hi >= 181 && hi - lo <= 23;
}

// Pixel of an RGBA8888 bitmap; outside the image reads as black.
Rgb pixelAt(const QImage& bitmap, int x, int y)
{
    // An off-image sample reads as black, which is not bright, so it counts toward the fill
    // average.
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height())
        return {};
    // Four bytes per pixel; in RGBA8888 the first three are red, green and blue.
    const uchar* p = bitmap.constScanLine(y) + 4 * x;
    return { p[0], p[1], p[2] };
}

} // namespace

QImage VisionService::removeMirroringPointer(const QImage& image, QPointF clickPixel) const
{
    const int width = image.width();
    const int height = image.height();
    const double rx = std::round(clickPixel.x());
    const double ry = std::round(clickPixel.y());
    // A NaN or infinite click, or one outside the image after rounding, leaves the image
    // unchanged.
    if (!std::isfinite(rx) || !std::isfinite(ry) || rx < 0 || ry < 0 || rx >= width || ry >= height)
        return image;
    const int cx = int(rx);
    const int cy = int(ry);

    QImage bitmap = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull() || bitmap.size() != image.size())
        return image;
    // A format that already matched shares its pixels with the caller's image.
    bitmap.detach();
    if (!bitmap.bits())
        return image;

    // Nothing is painted unless the pixel under the click itself looks like the bright grey dot.
    if (!isBrightNeutral(pixelAt(bitmap, cx, cy)))
        return image;

    Rgb sum;
    int count = 0;
    for (const auto& dir : ring) {
        const Rgb c = pixelAt(bitmap, cx + ringDistance * dir[0], cy + ringDistance * dir[1]);
        if (isBrightNeutral(c))
            continue;
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        ++count;
    }
    // At least 3 of the 8 ring samples must be non-bright to give a fill. Three samples of
    // (30,60,90) give a fill of (30,60,90), using integer averages.
    if (count < 3)
        return image;
    const int fill[3] = { sum.r / count, sum.g / count, sum.b / count };

    const int y0 = std::max(0, cy - discRadius), y1 = std::min(height - 1, cy + discRadius);
    const int x0 = std::max(0, cx - discRadius), x1 = std::min(width - 1, cx + discRadius);
    for (int y = y0; y <= y1; ++y) {
        uchar* row = bitmap.scanLine(y);
        const int oy = y - cy;
        for (int x = x0; x <= x1; ++x) {
            const int ox = x - cx;
            const double d = std::sqrt(double(ox * ox + oy * oy));
            if (d > discRadius)
                continue;
            // Weight 1 up to 25 pixels out, then linear to 0 at the rim. At d = 28, w = 0.4, so
            // 40% fill and 60% original.
            const double w = std::min(1.0, (discRadius - d) / feather);
            uchar* p = row + 4 * x;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = uchar(w * fill[ch] + (1.0 - w) * p[ch]);
        }
    }
    // The result is the converted premultiplied RGBA8888 copy, not the input's format.
    return bitmap;
}

std::optional<ocr::Deadline> VisionService::labelDeadline() const
{
    // The deadline is fixed now, so the time limit counts from this call, including any wait for a
    // recogniser.
    return m_labelTimeLimit ? std::optional(ocr::Deadline::in(*m_labelTimeLimit)) : std::nullopt;
}

std::optional<QString> VisionService::readLabel(QPointF clickPixel, const QImage& image,
    const std::optional<QRegion>& visibleArea, const std::optional<ocr::Deadline>& deadline) const
{
    const vision::LabelReader reader(m_pool, deadline);
    return visibleArea ? reader.read(clickPixel, showOnlyVisibleArea(image, *visibleArea, clickPixel))
                       : reader.read(clickPixel, image);
}

std::optional<QString> VisionService::recognizeStepLabel(QPointF clickPixel, const QImage& image) const
{
    return readLabel(clickPixel, image, std::nullopt, labelDeadline());
}

std::optional<QString> VisionService::recognizeStepLabel(
    QPointF clickPixel, const QImage& image, const QRegion& visibleArea) const
{
    return readLabel(clickPixel, image, visibleArea, labelDeadline());
}

void VisionService::recognizeStepLabel(
    QPointF clickPixel, const QImage& image, QObject* receiver, std::function<void(std::optional<QString>)> done) const
{
    recognizeStepLabel(clickPixel, image, std::nullopt, receiver, std::move(done));
}

void VisionService::recognizeStepLabel(QPointF clickPixel, const QImage& image,
    const std::optional<QRegion>& visibleArea, QObject* receiver,
    std::function<void(std::optional<QString>)> done) const
{
    // Without a pool, `done` still runs later, queued on the application object, and only while
    // `receiver` still exists.
    if (!m_pool) {
        qCWarning(lcVision) << "No recognition pool: the step keeps no label";
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard = QPointer<QObject>(receiver), done = std::move(done)]() {
                if (guard)
                    done(std::nullopt);
            },
            Qt::QueuedConnection);
        return;
    }
    // The lambda carries copies of the service, image and area into the reading. The reading runs
    // against the `endBy` time it is handed.
    readByCutoff(
        *m_pool, labelDeadline(), receiver,
        [vision = *this, clickPixel, image, visibleArea](
            const ocr::Deadline& endBy) { return vision.readLabel(clickPixel, image, visibleArea, endBy); },
        std::move(done));
}

} // namespace zova
