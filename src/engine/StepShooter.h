#pragma once

#include "base/Expected.h"
#include "engine/CaptureService.h"
#include "engine/ClickTrackingService.h"
#include "engine/StepCapturePipeline.h"
#include "platform/DesktopSnapshot.h"

#include <QPointer>
#include <QRectF>
#include <QRegion>

#include <optional>

namespace zova {

class Guide;

// Takes the screenshot of an accepted click: notes at the click what the shot
// is measured against, and takes it then or after the delay. GUI thread only.
class StepShooter final {
public:
    // What a recording records at a given moment.
    struct Target {
        std::optional<DesktopWindow> window;
        std::optional<DesktopScreen> display;
        qint32 processID = 0;
    };
    // What is known of a click when it is accepted.
    struct Click {
        ClickTrackingService::ClickEvent event;
        // The target process's window under the click (window targets).
        std::optional<DesktopWindow> hit;
        // The target's rectangle at the click, which the hotspot is measured against.
        std::optional<QRectF> clickTimeRect;
        // The open pop-up that was clicked (the target process's for a window
        // target): the shot is taken at once, since a menu closes as the click
        // on its item ends, and shows the pop-ups as they were at the press.
        std::optional<WindowID> popup;
        // What the window under the click showed of itself on the recorded
        // screen (global coordinates; screen targets).
        std::optional<QRegion> visibleArea;

        QPointF point() const { return QPointF(event.x, event.y); }
    };

    explicit StepShooter(CaptureService& capture);

    Click note(const ClickTrackingService::ClickEvent& event, const Target& target) const;
    // The shot of `click` for the target as it is now, for `guide`; nothing
    // when there is no target left, the error when it could not be taken.
    std::optional<Expected<StepCapturePipeline::Shot, CaptureError>> take(
        const Click& click, const Target& now, QPointer<Guide> guide) const;

private:
    DesktopWindow refreshedWindow(const DesktopWindow& window) const;

    CaptureService& m_capture;
};

} // namespace zova
