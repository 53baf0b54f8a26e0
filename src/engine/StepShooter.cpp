#include "engine/StepShooter.h"

#include "engine/ClickedWindowArea.h"
#include "engine/EngineLog.h"
#include "engine/StepHotspot.h"
#include "engine/VisionService.h"

#include <algorithm>

namespace zova {

StepShooter::StepShooter(CaptureService& capture)
    : m_capture(capture)
{
}

StepShooter::Click StepShooter::note(const ClickTrackingService::ClickEvent& event, const Target& target) const
{
    Click click;
    click.event = event;
    const QPointF point = click.point();
    // The pop-up that was topmost at the click when the press came.
    const auto pressed = std::find_if(event.popups.begin(), event.popups.end(),
        [&](const ClickTap::OpenPopup& p) { return frameContains(QRectF(p.frame), point); });
    if (target.display) {
        click.clickTimeRect = target.display->frame;
        if (pressed != event.popups.end())
            click.popup = pressed->window;
        // The stacking at the click: the pop-ups open at the press over the windows.
        QList<DesktopWindow> stack;
        for (const auto& p : event.popups)
            stack.append(CaptureService::popupWindow(p));
        for (const auto& w : m_capture.windowsOnScreen()) {
            if (std::none_of(event.popups.begin(), event.popups.end(),
                    [&](const ClickTap::OpenPopup& p) { return p.window == w.windowID; }))
                stack.append(w);
        }
        click.visibleArea = clickedWindowArea(stack, target.display->frame, point);
        return click;
    }
    if (target.window && target.processID != 0) {
        if (pressed != event.popups.end() && m_capture.isProcessPopup(*pressed, target.processID)) {
            click.popup = pressed->window;
            return click;
        }
        if (const auto popup = m_capture.popupUnderPoint(point, target.processID)) {
            click.popup = popup->windowID;
            return click;
        }
    }
    if (target.processID != 0)
        click.hit = m_capture.windowUnderPoint(point, target.processID);
    if (click.hit)
        click.clickTimeRect = click.hit->frame;
    else if (target.window)
        click.clickTimeRect = target.window->frame;
    return click;
}

DesktopWindow StepShooter::refreshedWindow(const DesktopWindow& window) const
{
    for (const auto& w : m_capture.cachedTargetWindows()) {
        if (w.windowID == window.windowID)
            return w;
    }
    return window;
}

std::optional<Expected<StepCapturePipeline::Shot, CaptureError>> StepShooter::take(
    const Click& click, const Target& now, QPointer<Guide> guide) const
{
    // A pop-up is shot at once over the recorded window or screen, as it
    // looked at the press; otherwise the window clicked, as it is now.
    const std::optional<DesktopWindow> window = click.popup ? now.window : click.hit ? click.hit : now.window;
    const QList<ClickTap::OpenPopup> pressPopups = click.popup ? click.event.popups : QList<ClickTap::OpenPopup>();
    std::optional<Expected<CaptureService::CapturedFrame, CaptureError>> frame;
    if (now.display)
        frame = m_capture.captureScreenshot(*now.display, pressPopups);
    else if (window)
        frame = m_capture.captureScreenshot(refreshedWindow(*window), click.popup, pressPopups);
    else
        return std::nullopt;
    if (!*frame)
        return unexpected(frame->error());

    // A shot with pop-ups covers more than the window: the click is placed in it.
    const QRectF reference
        = (*frame)->includesPopups ? (*frame)->contentRect : click.clickTimeRect.value_or((*frame)->contentRect);
    const StepHotspot hotspot = stepHotspot(click.point(), reference);
    qCInfo(lcRecording, "Hotspot norm: raw=(%f,%f) clamped=(%f,%f)", hotspot.raw.x(), hotspot.raw.y(),
        hotspot.clamped.x(), hotspot.clamped.y());

    const QImage& image = (*frame)->image;
    const QPointF pixel(hotspot.clamped.x() * image.width(), hotspot.clamped.y() * image.height());
    StepCapturePipeline::Shot shot;
    shot.guide = guide;
    shot.hotspot = hotspot.clamped;
    // The pass paints over light controls, so it runs only where there is a
    // pointer to paint out.
    shot.image = (*frame)->containsPointer ? VisionService().removeMirroringPointer(image, pixel) : image;
    shot.labelPixel = QPointF(hotspot.clamped.x() * shot.image.width(), hotspot.clamped.y() * shot.image.height());
    // The label is read only where the clicked window shows: a window shot
    // alone shows nothing else.
    std::optional<QRegion> area = click.visibleArea;
    if ((*frame)->includesPopups)
        area = clickedWindowArea((*frame)->shownWindows, (*frame)->contentRect, click.point());
    if (area)
        shot.visibleArea = areaInImage(*area, (*frame)->contentRect, shot.image.size());
    return shot;
}

} // namespace zova
