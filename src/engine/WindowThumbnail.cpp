#include "engine/WindowThumbnail.h"

#include <algorithm>

namespace zova {

namespace {

// Scales what `capture` returns for an area of `frame`'s size to at most
// maxDimension pixels on its longer side; the capture is not taken without area.
template <typename Capture>
std::optional<QImage> scaledCapture(const QRectF& frame, double maxDimension, Capture capture)
{
    const double w = frame.width();
    const double h = frame.height();
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    const double scale = std::min({ maxDimension / w, maxDimension / h, 1.0 });
    const int width = std::max(1, int(w * scale));
    const int height = std::max(1, int(h * scale));
    auto image = capture();
    if (!image || image->isNull())
        return std::nullopt;
    return image->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

std::optional<QImage> windowThumbnail(ScreenGrabber& grabber, const DesktopWindow& window, double maxDimension)
{
    return scaledCapture(window.frame, maxDimension, [&] { return grabber.captureWindow(window); });
}

std::optional<QImage> displayThumbnail(
    ScreenGrabber& grabber, const DesktopScreen& display, const QList<WindowID>& excluded, double maxDimension)
{
    return scaledCapture(display.frame, maxDimension, [&] { return grabber.captureDisplay(display, excluded); });
}

} // namespace zova
