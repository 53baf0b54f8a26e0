#include "Bench.h"
#include "engine/LabelSet.h"

#include "engine/RecordingService.h"
#include "engine/VisibleArea.h"
#include "engine/VisionService.h"
#include "engine/vision/LabelText.h"
#include "engine/vision/NearestTextBox.h"
#include "platform/ocr/RecognitionPool.h"
#include "platform/ocr/TextRecognizer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QRegion>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using zova::VisionService;

namespace {

// The share of clicks whose label names the clicked control exactly.
constexpr double exactTarget = 0.9;
constexpr double clickTargetMs = 150.0;

double percentile(const std::vector<double>& sorted, double p)
{
    const size_t index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

// What one side made of one labelled set.
struct SideFigures {
    int exact = 0;
    // Wall and CPU time (every thread of the process) per click, sorted.
    std::vector<double> times;
    std::vector<double> cpuTimes;
};

// What our reader and the peer made of one labelled set, click by click.
struct SetFigures {
    int clicks = 0;
    // Labels the reader gave up on for running out of time.
    int givenUp = 0;
    // How long each reading ran on after its label had arrived, sorted.
    std::vector<double> runOn;
    // Labels of ours taken from text outside the clicked window.
    int wrongWindow = 0;
    SideFigures ours, peer;
};

// The peer: the engine reading the whole screenshot (what the clicked window
// shows of it) as one plain call, and the nearest text box naming the click.
std::optional<QString> peerLabel(QPointF click, const QImage& image)
{
    const std::optional<QList<zova::ocr::TextLine>> lines = zova::ocr::TextRecognizer::recognize(image, image.rect());
    if (!lines)
        return std::nullopt;
    QList<zova::vision::TextBox> boxes;
    for (const zova::ocr::TextLine& line : *lines)
        boxes.append({ line.box, line.text });
    return zova::vision::labelOfNearestBox(boxes, click, image.size());
}

// Whether a label came from outside the clicked window: the reader still gives
// it once everything the clicked window shows is painted over.
bool fromAnotherWindow(const VisionService& vision, const zova::labelset::Set& set, const zova::labelset::Click& click,
    const std::optional<QString>& label)
{
    if (!label || !set.windows.contains(click.image))
        return false;
    const QImage& image = set.images.value(click.image);
    const QRegion outside = QRegion(image.rect()) - set.visibleArea(click);
    return vision.recognizeStepLabel(click.point, zova::showOnlyVisibleArea(image, outside, click.point)) == label;
}

// Labels given up for running out of time, as the reader reports them.
std::atomic_int givenUp = 0;
QtMessageHandler previousHandler = nullptr;

void countGivenUp(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The reader giving up, or the label's time running out while it reads.
    if (message.startsWith(QLatin1String("Gave up reading the label"))
        || message.startsWith(QLatin1String("Gave up waiting for a label")))
        ++givenUp;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Reads a click's label as a recording does: handed to the recognition pool, the
// label arriving on this thread, the GUI thread, by its time limit. The wall time
// runs from the hand-over to the label's arrival; the processor time also
// covers what a reading given up does after that, up to its end.
// `runOn` is how long the reading ran on after the label arrived.
zova::bench::Cost readAsRecording(const VisionService& vision, zova::ocr::RecognitionPool& pool, QPointF click,
    const QImage& image, const std::optional<QRegion>& visible, std::optional<QString>& label, double& runOn)
{
    const double cpu = zova::bench::cpuMsSoFar();
    QElapsedTimer t;
    t.start();
    QObject receiver;
    QEventLoop loop;
    bool arrived = false;
    vision.recognizeStepLabel(click, image, visible, &receiver, [&](std::optional<QString> read) {
        label = std::move(read);
        arrived = true;
        loop.quit();
    });
    if (!arrived)
        loop.exec();
    const double wall = double(t.nsecsElapsed()) / 1e6;
    pool.waitForDone();
    runOn = double(t.nsecsElapsed()) / 1e6 - wall;
    return { wall, zova::bench::cpuMsSoFar() - cpu };
}

// Whether `click` is one that `only` keeps: its image's name contains the text
// before an "@", and an "@x,y" after it names the click's point.
bool matches(const zova::labelset::Click& click, const QString& only)
{
    const qsizetype at = only.indexOf(QLatin1Char('@'));
    if (!click.image.contains(only.left(at)))
        return false;
    if (at < 0)
        return true;
    const QStringList xy = only.mid(at + 1).split(QLatin1Char(','));
    return xy.size() == 2 && qRound(click.point.x()) == xy[0].toInt() && qRound(click.point.y()) == xy[1].toInt();
}

// Labels every click of the set with our reader and with the peer, one after the
// other, the side that goes first changing with each click, so that a change in
// the machine's load hits both alike.
// Clicks of a held-out set are never listed one by one: only its figures are seen.
// Without `withPeer` the peer is not run.
SetFigures measure(const VisionService& vision, zova::ocr::RecognitionPool& pool, const VisionService& unhurried,
    const char* name, const zova::labelset::Set& set, const QString& only, bool verbose, bool listClicks, bool withPeer)
{
    SetFigures figures;
    for (const zova::labelset::Click& click : set.clicks) {
        if (!only.isEmpty() && !matches(click, only))
            continue;
        const QImage& image = set.images.value(click.image);
        const std::optional<QRegion> visible
            = set.windows.contains(click.image) ? std::optional(set.visibleArea(click)) : std::nullopt;
        // Both sides read only what the clicked window shows.
        const QImage shown = visible ? zova::showOnlyVisibleArea(image, *visible, click.point) : image;
        std::optional<QString> label, peer;
        const int givenUpBefore = givenUp;
        double runOn = 0;
        const auto ours = [&] { return readAsRecording(vision, pool, click.point, image, visible, label, runOn); };
        const auto theirs = [&] {
            if (withPeer)
                peer = peerLabel(click.point, shown);
        };
        zova::bench::Cost oursCost, peerCost;
        if (figures.clicks % 2 == 0) {
            oursCost = ours();
            peerCost = zova::bench::timed(theirs);
        } else {
            peerCost = zova::bench::timed(theirs);
            oursCost = ours();
        }
        for (const auto& [side, cost] :
            { std::pair { &figures.ours, oursCost }, std::pair { &figures.peer, peerCost } }) {
            side->times.push_back(cost.wallMs);
            side->cpuTimes.push_back(cost.cpuMs);
        }
        const bool gaveUp = givenUp > givenUpBefore;
        figures.givenUp += gaveUp ? 1 : 0;
        figures.runOn.push_back(runOn);
        const std::optional<QString> expected = zova::vision::formatLabel(click.text);
        const bool hit = label == expected;
        const bool wrongWindow = !hit && fromAnotherWindow(unhurried, set, click, label);
        ++figures.clicks;
        figures.ours.exact += hit ? 1 : 0;
        figures.peer.exact += peer == expected ? 1 : 0;
        figures.wrongWindow += wrongWindow ? 1 : 0;
        // A click given up is listed whether or not its label is right.
        if (listClicks && (verbose || !hit || gaveUp))
            std::fprintf(stderr, "  %s%s %s %-30s (%4.0f,%4.0f) %6.1f ms (cpu %6.1f)  want %-24s got %s\n",
                hit ? "  " : (wrongWindow ? "WW" : "XX"), gaveUp ? " (gave up)" : "", name, qPrintable(click.image),
                click.point.x(), click.point.y(), oursCost.wallMs, oursCost.cpuMs,
                expected ? qPrintable(*expected) : "(none)", label ? qPrintable(*label) : "(none)");
    }
    std::sort(figures.runOn.begin(), figures.runOn.end());
    for (SideFigures* side : { &figures.ours, &figures.peer }) {
        std::sort(side->times.begin(), side->times.end());
        std::sort(side->cpuTimes.begin(), side->cpuTimes.end());
    }
    return figures;
}

void printFigures(const char* name, const SetFigures& f, bool withPeer)
{
    const double share = double(f.ours.exact) / double(f.clicks);
    std::printf("%-55s %d of %d = %5.1f %%  target >= %g %%  %s\n",
        qPrintable(QStringLiteral("step labels naming the clicked control, %1 set").arg(QLatin1String(name))),
        f.ours.exact, f.clicks, 100.0 * share, 100.0 * exactTarget, share >= exactTarget ? "ok" : "MISSED");
    if (withPeer)
        std::printf("%-55s %d of %d = %5.1f %%\n",
            qPrintable(QStringLiteral("  the peer's labels naming it, %1 set").arg(QLatin1String(name))), f.peer.exact,
            f.clicks, 100.0 * double(f.peer.exact) / double(f.clicks));
    std::printf("%-55s %d  target 0  %s\n",
        qPrintable(QStringLiteral("labels taken from another window, %1 set").arg(QLatin1String(name))), f.wrongWindow,
        f.wrongWindow == 0 ? "ok" : "MISSED");
    std::printf("%-55s %d\n",
        qPrintable(QStringLiteral("  labels given up at the time limit, %1 set").arg(QLatin1String(name))), f.givenUp);
    // A reading given up holds its recogniser a while after its click has no label.
    std::printf("%-55s p95 %7.1f ms  max %7.1f ms\n",
        qPrintable(QStringLiteral("  reading on after the label arrived, %1 set").arg(QLatin1String(name))),
        percentile(f.runOn, 0.95), f.runOn.back());
    for (const auto& [side, figures] : { std::pair { "ours", &f.ours }, std::pair { "peer", &f.peer } }) {
        if (figures == &f.peer && !withPeer)
            break;
        std::printf("%-55s median %7.1f ms  p95 %7.1f ms  max %7.1f ms  target every click < %g ms  %s\n",
            qPrintable(
                QStringLiteral("step label per click, %1 set, %2").arg(QLatin1String(name), QLatin1String(side))),
            percentile(figures->times, 0.5), percentile(figures->times, 0.95), figures->times.back(), clickTargetMs,
            figures->times.back() < clickTargetMs ? "ok" : "SLOW");
        std::printf("%-55s median %7.1f ms  p95 %7.1f ms  max %7.1f ms\n", "  of it on the processor (all threads)",
            percentile(figures->cpuTimes, 0.5), percentile(figures->cpuTimes, 0.95), figures->cpuTimes.back());
    }
    std::fflush(stdout);
}

// Both sets' times of one side, sorted.
std::vector<double> joined(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> all = a;
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(countGivenUp);
    // -v prints every click of the tuning sets, not only the misses; --tuning
    // leaves the held-out set out, --no-peer the peer; --no-limit reads every
    // label to its end, where a recording gives up; a further argument keeps
    // only the clicks on images whose name contains it ("name@x,y": the click
    // at that point).
    const QStringList args = app.arguments().mid(1);
    const bool verbose = args.contains(QStringLiteral("-v"));
    const bool tuningOnly = args.contains(QStringLiteral("--tuning"));
    const bool withPeer = !args.contains(QStringLiteral("--no-peer"));
    const bool withLimit = !args.contains(QStringLiteral("--no-limit"));
    QString only;
    for (const QString& arg : args)
        if (!arg.startsWith(QLatin1Char('-')))
            only = arg;
    // The reader is tuned on the first four sets; the held-out set, on
    // applications they do not show, is never tuned on and tells what users see.
    struct NamedSet {
        const char* name;
        zova::labelset::Set set;
        bool heldOut;
        SetFigures figures;
    };
    std::vector<NamedSet> sets;
    sets.push_back({ "first (tuned on)", zova::labelset::load(QStringLiteral(ZOVA_LABEL_SET_DIR)), false, {} });
    sets.push_back({ "second (tuned on)", zova::labelset::load(QStringLiteral(ZOVA_SECOND_LABEL_SET_DIR)), false, {} });
    sets.push_back({ "third (tuned on)", zova::labelset::load(QStringLiteral(ZOVA_THIRD_LABEL_SET_DIR)), false, {} });
    sets.push_back({ "fourth (tuned on)", zova::labelset::load(QStringLiteral(ZOVA_FOURTH_LABEL_SET_DIR)), false, {} });
    if (!tuningOnly)
        sets.push_back({ "held-out", zova::labelset::load(QStringLiteral(ZOVA_HELDOUT_LABEL_SET_DIR)), true, {} });
    for (const NamedSet& named : sets) {
        if (!named.set.error.isEmpty() || named.set.clicks.isEmpty()) {
            std::printf("label set %s: %s\n", named.name, qPrintable(named.set.error));
            return 1;
        }
    }
    zova::ocr::RecognitionPool pool;
    // As a recording reads labels: within its time limit.
    const std::chrono::milliseconds timeLimit = zova::RecordingService::Collaborators {}.labelTimeLimit;
    const VisionService vision(pool, withLimit ? std::optional(timeLimit) : std::nullopt);
    // Tells where a label came from, however long that takes.
    const VisionService unhurried(pool);
    const QString reading
        = withLimit ? QStringLiteral("within %1 ms").arg(timeLimit.count()) : QStringLiteral("with no time limit");
    // Starts this thread's engine and those of the pool, which tall regions are
    // shared with, as a recording starts them.
    pool.prepare();
    QSemaphore ready;
    pool.start([&ready] { ready.release(); });
    ready.acquire();
    vision.recognizeStepLabel({ 0, 0 }, sets.front().set.images.begin().value());

    std::vector<double> ours, peer, oursCpu, peerCpu;
    for (NamedSet& named : sets) {
        named.figures
            = measure(vision, pool, unhurried, named.name, named.set, only, verbose, !named.heldOut, withPeer);
        ours = joined(ours, named.figures.ours.times);
        peer = joined(peer, named.figures.peer.times);
        oursCpu = joined(oursCpu, named.figures.ours.cpuTimes);
        peerCpu = joined(peerCpu, named.figures.peer.cpuTimes);
    }
    // Clicks kept out by the argument leave a set empty.
    std::erase_if(sets, [](const NamedSet& named) { return named.figures.clicks == 0; });
    if (sets.empty())
        return 1;
    std::printf("Labels read as a recording reads them, %s: one given up then has none.\n"
                "The first four sets are tuned on; the held-out set never is.\n",
        qPrintable(reading));
    for (const NamedSet& named : sets)
        printFigures(named.name, named.figures, withPeer);

    const QString clicks = QString::number(ours.size());
    // A peer that was not run has no figure to print.
    const auto ran = [withPeer](auto figure) { return withPeer ? std::optional(figure) : std::nullopt; };
    // Each side's figure beside the peer's same figure: max with max, p95 with p95.
    for (const auto& [what, p] : { std::pair { "max", 1.0 }, std::pair { "p95", 0.95 }, std::pair { "median", 0.5 } })
        zova::bench::row(qPrintable(QStringLiteral("OCR label per click, %1 of %2 clicks, vs tesseract on the whole "
                                                   "frame with the nearest text box")
                                        .arg(QLatin1String(what), clicks)),
            percentile(ours, p), "ms", ran(percentile(peer, p)), "< 150 ms");
    // Our reader shares a click's work with a second engine; the peer uses one.
    zova::bench::row("OCR label per click, median wall and CPU (all threads)",
        zova::bench::Cost { percentile(ours, 0.5), percentile(oursCpu, 0.5) },
        ran(zova::bench::Cost { percentile(peer, 0.5), percentile(peerCpu, 0.5) }), "< 150 ms");
    zova::bench::row("OCR label per click, max wall and CPU (all threads)",
        zova::bench::Cost { ours.back(), oursCpu.back() }, ran(zova::bench::Cost { peer.back(), peerCpu.back() }),
        "< 150 ms");
    for (const NamedSet& named : sets) {
        const SetFigures& f = named.figures;
        zova::bench::row(qPrintable(QStringLiteral("OCR labels naming the clicked control, %1 set, of %2 clicks, %3")
                                        .arg(QLatin1String(named.name))
                                        .arg(f.clicks)
                                        .arg(reading)),
            100.0 * double(f.ours.exact) / double(f.clicks), "%", ran(100.0 * double(f.peer.exact) / double(f.clicks)),
            ">= 90 %");
        zova::bench::row(
            qPrintable(QStringLiteral("OCR labels taken from another window, %1 set").arg(QLatin1String(named.name))),
            double(f.wrongWindow), "labels", std::nullopt, "<= 0 labels");
    }
    return 0;
}
