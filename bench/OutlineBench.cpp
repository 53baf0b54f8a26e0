// The outline on the display of scripts/bench.sh following its target: from a
// change of the target's frame to the outline's X window standing on the new
// frame, and to its unmapping when the target has no frame. The outline ticks
// every 0.1 s and moves over 0.15 s, so each change lands at a different point
// of the tick.
#include "Bench.h"
#include "FakeFeed.h"

#include "platform/x11/X11Backends.h"
#include "recording_ui/RecordingOutlineOverlayView.h"
#include "recording_ui/RecordingOverlayController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// Last: Xlib defines None, Bool and the like.
#include "X11Client.h"

using namespace zova;

namespace {

// Milliseconds until `condition` holds, the event loop running meanwhile; negative after 5 s.
double msUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    X11Client client;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !client.display()) {
        std::fprintf(stderr, "bench_outline needs an X11 display (run it through scripts/bench.sh)\n");
        return 1;
    }
    FakeFeed feed;
    const QRectF frames[] = { QRectF(200, 200, 600, 400), QRectF(320, 260, 640, 380) };
    feed.frame = frames[0];
    RecordingOverlayController controller(x11::makeCompositingCheck());
    controller.present(feed);
    const Window outline = Window(controller.panel()->winId());
    const auto standsOn = [&](const QRectF& frame) {
        return client.isViewable(outline)
            && client.rootGeometry(outline) == RecordingOverlayController::panelFrame(frame);
    };
    if (msUntil([&] { return standsOn(frames[0]); }) < 0) {
        std::fprintf(stderr, "the outline never came up\n");
        return 1;
    }

    constexpr int runs = 30;
    std::vector<double> moves, hides;
    for (int i = 0; i < runs; ++i) {
        const QRectF& next = frames[(i + 1) % 2];
        feed.frame = next;
        moves.push_back(msUntil([&] { return standsOn(next); }));
        // Every other run the target loses its frame, and gets it back.
        if (i % 2 == 0) {
            feed.frame.reset();
            hides.push_back(msUntil([&] { return !client.isViewable(outline); }));
            feed.frame = next;
            msUntil([&] { return standsOn(next); });
        }
    }
    controller.dismiss();
    for (auto* figures : { &moves, &hides }) {
        if (std::find_if(figures->begin(), figures->end(), [](double ms) { return ms < 0; }) != figures->end()) {
            std::fprintf(stderr, "the outline did not follow within 5 s\n");
            return 1;
        }
        std::sort(figures->begin(), figures->end());
    }
    bench::row("outline: target moves -> outline on the new frame, median of 30", bench::median(moves), "ms",
        std::nullopt, "< 300 ms");
    bench::row(
        "outline: target moves -> outline on the new frame, max of 30", moves.back(), "ms", std::nullopt, "< 300 ms");
    bench::row(
        "outline: target loses its frame -> outline unmapped, max of 15", hides.back(), "ms", std::nullopt, "< 300 ms");
    return 0;
}
