/*
 * A RecordingFeed for tests whose getters return public fields the test sets, with counters for
 * the refresh, pause and resume calls. Each preview request, for a window or a screen, goes
 * through enqueue into previewRequests, where its ticket is its position plus one. With autoAnswer
 * on, enqueue posts answer(ticket) to the event loop; with it off, the test calls answer itself.
 * answer builds a Preview from thumbnailer, displayThumbnailer and icons and calls the stored
 * handler, refusing cancelled, already answered and orphaned requests. setListing and setRecording
 * change the fields and emit the signal a real feed would.
 */
#pragma once

#include "recording_ui/RecordingFeed.h"

#include <QHash>
#include <QPointer>

#include <functional>

// A recording whose fields the test sets; it counts what the views ask of it.
class FakeFeed final : public zova::RecordingFeed {
public:
    Phase phaseValue = Phase::Picking;
    double elapsedValue = 0;
    int steps = 0;
    bool tracking = true;
    bool closed = false;
    std::optional<QString> failure;
    QList<zova::DesktopWindow> windows;
    QList<zova::DesktopScreen> displays;
    bool loading = false;
    bool denied = false;
    bool isDisplay = false;
    std::optional<QRectF> frame;
    // What a preview request is answered with: the thumbnailer's image, and the
    // icon of `icons` when there is no image.
    std::function<std::optional<QImage>(const zova::DesktopWindow&)> thumbnailer;
    // Looked up only for a window request that got no thumbnail and whose window has an owning
    // application.
    QHash<zova::WindowID, QImage> icons;
    // What a screen's preview request is answered with.
    std::function<std::optional<QImage>(const zova::DesktopScreen&)> displayThumbnailer;
    // Answers each request on a later turn of the event loop; else the test calls answer().
    bool autoAnswer = true;

    int refreshCalls = 0;
    int pauseCalls = 0;
    int resumeCalls = 0;
    // Records window requests only; screen requests appear in previewRequests alone.
    QList<zova::WindowID> thumbnailRequests;
    struct PreviewRequest {
        // Starts at 1 and equals the request's position in previewRequests plus one.
        quint64 ticket;
        zova::DesktopWindow window;
        double maxDimension;
        int iconSize;
        // Goes null when the receiver is destroyed, which answer treats as "no one to answer".
        QPointer<QObject> receiver;
        PreviewHandler done;
        // Set for a screen's request, whose window is empty.
        std::optional<zova::DesktopScreen> display;
        bool cancelled = false;
        bool answered = false;
    };
    QList<PreviewRequest> previewRequests;

    Phase phase() const override { return phaseValue; }
    double elapsed() const override { return elapsedValue; }
    int stepCount() const override { return steps; }
    bool clickTrackingActive() const override { return tracking; }
    bool targetWindowClosed() const override { return closed; }
    std::optional<QString> stepFailure() const override { return failure; }
    QList<zova::DesktopWindow> availableWindows() const override { return windows; }
    QList<zova::DesktopScreen> availableDisplays() const override { return displays; }
    bool isLoadingWindows() const override { return loading; }
    bool permissionDenied() const override { return denied; }
    bool hasTargetDisplay() const override { return isDisplay; }
    std::optional<QRectF> targetFrame() const override { return frame; }
    quint64 requestPreview(const zova::DesktopWindow& window, double maxDimension, int iconSize, QObject* receiver,
        PreviewHandler done) override
    {
        thumbnailRequests.append(window.windowID);
        // The ticket of 0 is a placeholder that enqueue overwrites.
        return enqueue({ 0, window, maxDimension, iconSize, receiver, std::move(done), std::nullopt });
    }
    quint64 requestDisplayPreview(
        const zova::DesktopScreen& display, double maxDimension, QObject* receiver, PreviewHandler done) override
    {
        // A screen request has an empty window and an icon size of 0.
        return enqueue({ 0, {}, maxDimension, 0, receiver, std::move(done), display });
    }
    quint64 enqueue(PreviewRequest request)
    {
        // The list only grows, so tickets are never reused: the first request gets 1, the third
        // gets 3.
        const quint64 ticket = quint64(previewRequests.size()) + 1;
        request.ticket = ticket;
        previewRequests.append(std::move(request));
        if (autoAnswer)
            QMetaObject::invokeMethod(
                this, [this, ticket] { answer(ticket); }, Qt::QueuedConnection);
        return ticket;
    }
    void cancelPreview(quint64 ticket) override
    {
        // An unknown ticket is ignored; cancelling one already answered only sets the flag.
        if (PreviewRequest* request = find(ticket))
            request->cancelled = true;
    }
    // Answers the request unless it was cancelled, answered or its receiver has
    // gone; whether it was answered.
    bool answer(quint64 ticket)
    {
        PreviewRequest* request = find(ticket);
        // Any one of these refusals returns false, and so does a second answer for the same
        // ticket.
        if (!request || request->cancelled || request->answered || !request->receiver)
            return false;
        // Set before the handler runs, so a handler that answers the same ticket again gets false.
        request->answered = true;
        Preview preview;
        if (request->display)
            preview.thumbnail = displayThumbnailer ? displayThumbnailer(*request->display) : std::nullopt;
        else
            preview.thumbnail = thumbnailer ? thumbnailer(request->window) : std::nullopt;
        // The icon is a fallback: a screen request, a thumbnail, a window without an application
        // or an id missing from `icons` each leave it unset.
        if (!preview.thumbnail && !request->display && request->window.owningApplication
            && icons.contains(request->window.windowID))
            preview.icon = icons.value(request->window.windowID);
        // The handler is copied first because calling it may append new requests, which can
        // reallocate previewRequests and leave `request` dangling.
        const PreviewHandler done = request->done;
        done(preview);
        return true;
    }
    PreviewRequest* find(quint64 ticket)
    {
        // Returns null for ticket 0 and for tickets past the end; the pointer holds only until the
        // next append.
        return ticket >= 1 && ticket <= quint64(previewRequests.size()) ? &previewRequests[qsizetype(ticket) - 1]
                                                                        : nullptr;
    }
    void refreshWindows() override { ++refreshCalls; }
    void pauseRecording() override
    {
        ++pauseCalls;
        // Pausing moves the phase to Paused and notifies the views, as a real recording would.
        phaseValue = Phase::Paused;
        emit recordingChanged();
    }
    void resumeRecording() override
    {
        ++resumeCalls;
        // Resuming moves to Armed, not back to the phase held before the pause.
        phaseValue = Phase::Armed;
        emit recordingChanged();
    }

    void setListing(
        QList<zova::DesktopWindow> w, QList<zova::DesktopScreen> d, bool isLoading = false, bool isDenied = false)
    {
        windows = std::move(w);
        displays = std::move(d);
        loading = isLoading;
        denied = isDenied;
        // Everything is replaced first and listingChanged is emitted once, so views never see a
        // half-updated listing.
        emit listingChanged();
    }
    void setRecording(Phase phase, double seconds, int stepCount, bool isTracking)
    {
        phaseValue = phase;
        elapsedValue = seconds;
        steps = stepCount;
        tracking = isTracking;
        emit recordingChanged();
    }
};

// A window at a fixed frame, on screen, titled "Inbox" of "Mail" by default; std::nullopt for the
// application leaves owningApplication unset. The application is built from the name, its
// lower-case form and 1000 + id, so window 7 gets 1007.
inline zova::DesktopWindow window(zova::WindowID id, std::optional<QString> title = QStringLiteral("Inbox"),
    std::optional<QString> app = QStringLiteral("Mail"))
{
    zova::DesktopWindow w;
    w.windowID = id;
    w.title = std::move(title);
    w.frame = QRectF(100, 100, 640, 400);
    w.isOnScreen = true;
    if (app)
        w.owningApplication = zova::RunningApplication { *app, app->toLower(), qint32(1000 + id) };
    return w;
}

inline zova::DesktopScreen display(quint32 id, int width, int height, bool primary)
{
    zova::DesktopScreen d;
    d.displayID = id;
    d.width = width;
    d.height = height;
    // The frame starts at the origin with the screen's own width and height.
    d.frame = QRectF(0, 0, width, height);
    d.isPrimary = primary;
    return d;
}
