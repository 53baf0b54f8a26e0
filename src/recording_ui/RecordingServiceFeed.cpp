/*
 * Adapts a RecordingService and an optional WindowPreviews to the RecordingFeed interface. The
 * constructor routes the service's change signals into the feed's two grouped signals. Each getter
 * reads the service live through a guarded pointer and falls back to an idle or empty value once
 * the service is gone, and each command is forwarded only while the service exists. Preview
 * requests go to WindowPreviews; without it, each request is answered with an empty preview on a
 * later event-loop pass and returns ticket 0.
 */
#include "recording_ui/RecordingServiceFeed.h"

#include <QGuiApplication>
#include <QWindow>

namespace zova {

RecordingServiceFeed::RecordingServiceFeed(RecordingService& service, WindowPreviews* previews, QObject* parent)
    : RecordingFeed(parent)
    , m_service(&service)
    , m_previews(previews)
{
    // The four listing signals all map to listingChanged, so listeners learn only that some
    // listing field changed and must reread the ones they need.
    for (auto signal : { &RecordingService::availableWindowsChanged, &RecordingService::availableDisplaysChanged,
             &RecordingService::isLoadingWindowsChanged, &RecordingService::permissionDeniedChanged })
        connect(&service, signal, this, &RecordingFeed::listingChanged);
    // These six state signals map to recordingChanged and match the fields that signal is
    // documented to cover.
    for (auto signal : { &RecordingService::phaseChanged, &RecordingService::elapsedChanged,
             &RecordingService::stepCountChanged, &RecordingService::clickTrackingActiveChanged,
             &RecordingService::targetWindowClosedChanged, &RecordingService::stepFailureChanged })
        connect(&service, signal, this, &RecordingFeed::recordingChanged);
}

RecordingFeed::Phase RecordingServiceFeed::phase() const
{
    if (!m_service)
        return Phase::Idle;
    // Each phase is mapped by name rather than by cast; a value outside the cases falls through to
    // Idle below.
    switch (m_service->phase()) {
    case RecordingService::Phase::Idle: return Phase::Idle;
    case RecordingService::Phase::Picking: return Phase::Picking;
    case RecordingService::Phase::Armed: return Phase::Armed;
    case RecordingService::Phase::Paused: return Phase::Paused;
    case RecordingService::Phase::Finishing: return Phase::Finishing;
    }
    return Phase::Idle;
}

double RecordingServiceFeed::elapsed() const { return m_service ? m_service->elapsed() : 0; }

int RecordingServiceFeed::stepCount() const { return m_service ? m_service->stepCount() : 0; }

bool RecordingServiceFeed::clickTrackingActive() const { return m_service && m_service->clickTrackingActive(); }

bool RecordingServiceFeed::targetWindowClosed() const { return m_service && m_service->targetWindowClosed(); }

std::optional<QString> RecordingServiceFeed::stepFailure() const
{
    return m_service ? m_service->stepFailure() : std::nullopt;
}

QList<DesktopWindow> RecordingServiceFeed::availableWindows() const
{
    return m_service ? m_service->availableWindows() : QList<DesktopWindow> {};
}

QList<DesktopScreen> RecordingServiceFeed::availableDisplays() const
{
    return m_service ? m_service->availableDisplays() : QList<DesktopScreen> {};
}

bool RecordingServiceFeed::isLoadingWindows() const { return m_service && m_service->isLoadingWindows(); }

bool RecordingServiceFeed::permissionDenied() const { return m_service && m_service->permissionDenied(); }

bool RecordingServiceFeed::hasTargetDisplay() const { return m_service && m_service->targetDisplay().has_value(); }

std::optional<QRectF> RecordingServiceFeed::targetFrame() const
{
    return m_service ? m_service->targetFrame() : std::nullopt;
}

namespace {

quint64 answerNothing(QObject* receiver, RecordingFeed::PreviewHandler done)
{
    // The call is queued, so done runs only after the caller has returned, with an empty Preview.
    // Because it is bound to the receiver, it is discarded if the receiver is destroyed first.
    QMetaObject::invokeMethod(
        receiver, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
    // Ticket 0 stands for a request with no pending work; with no previews object, cancelPreview
    // ignores it.
    return 0;
}

// The application's shown top-level windows, read from Qt without a round trip
// to the X server.
QList<WindowID> ownShownWindows()
{
    QList<WindowID> own;
    // Only windows that already have a native handle and are visible are listed; checking handle
    // first keeps winId from creating a native window for one that has none.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && window->isVisible())
            own.append(WindowID(window->winId()));
    return own;
}

} // namespace

quint64 RecordingServiceFeed::requestPreview(
    const DesktopWindow& window, double maxDimension, int iconSize, QObject* receiver, PreviewHandler done)
{
    if (m_previews)
        return m_previews->request(window, maxDimension, iconSize, receiver, std::move(done));
    return answerNothing(receiver, std::move(done));
}

quint64 RecordingServiceFeed::requestDisplayPreview(
    const DesktopScreen& display, double maxDimension, QObject* receiver, PreviewHandler done)
{
    if (m_previews)
        return m_previews->requestDisplay(display, ownShownWindows(), maxDimension, receiver, std::move(done));
    return answerNothing(receiver, std::move(done));
}

void RecordingServiceFeed::cancelPreview(quint64 ticket)
{
    // A WindowPreviews object that has been destroyed is skipped through the guarded pointer.
    if (m_previews)
        m_previews->cancel(ticket);
}

void RecordingServiceFeed::refreshWindows()
{
    if (m_service)
        m_service->refreshWindows();
}

void RecordingServiceFeed::pauseRecording()
{
    if (m_service)
        m_service->pauseRecording();
}

void RecordingServiceFeed::resumeRecording()
{
    if (m_service)
        m_service->resumeRecording();
}

} // namespace zova
