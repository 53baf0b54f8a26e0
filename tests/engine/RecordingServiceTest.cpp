/*
 * Tests a RecordingService built over a fresh SQLite-backed model store, fake platform backends
 * and a scripted screen grabber, covering its phase machine, guide creation and appending, click
 * filtering, step capture, labelling, and clean-up on cancel and stop. The fixture's make() wires
 * the collaborators: an own-window test that reads ownWindow, and a labelStep that only queues
 * requests in labels so a test can answer them later through done. Clicks enter through click(),
 * which calls the handler the service installed on its click tracker, or through the fake tap's
 * press. Captures finish asynchronously after captureDelayMs, so tests wait with test::waitUntil
 * or settle() before checking step counts, new screenshot files and unsaved changes. StoreLock
 * makes saves fail on demand.
 */
#include "CaptureFakes.h"
#include "LogCapture.h"
#include "NeighbourCaption.h"

#include "engine/RecordingService.h"
#include "engine/StepHotspot.h"
#include "engine/VisionService.h"
#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/Step.h"
#include "model/StorageService.h"
#include "support/TestStorage.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

using namespace zova;
using Phase = RecordingService::Phase;

namespace {

// A grabber that can also hand back an image that cannot be encoded.
class Grabber final : public ScreenGrabber {
public:
    // Records the window, then returns one of three results. With fail set it returns an error.
    // With nullImage set it returns an empty image. Otherwise it returns a frame-sized RGB32 image
    // filled with that window's colour, or white. For example, the fixture's window 7 with a
    // 400x300 frame gives a plain white 400x300 image.
    Expected<QImage, CaptureError> captureWindow(const DesktopWindow& window) override
    {
        // Recorded before any failure check, so a test can tell whether a window shot was
        // attempted at all, as LateCapture does.
        windowsAsked.append(window);
        if (fail)
            return unexpected(CaptureError::WindowNotCapturable);
        // An empty image still counts as a successful capture, so it reaches the save step; the
        // "png" failure case expects the PNG save error from it.
        if (nullImage)
            return QImage();
        QImage image(window.frame.size().toSize(), QImage::Format_RGB32);
        image.fill(colours.value(window.windowID, Qt::white));
        return image;
    }
    // The list of windows passed in is ignored. The call is counted, and fail and nullImage behave
    // as in captureWindow. A preset screen image wins over a white image sized from the display's
    // width and height.
    Expected<QImage, CaptureError> captureDisplay(const DesktopScreen& display, const QList<WindowID>&) override
    {
        ++displaysAsked;
        if (fail)
            return unexpected(CaptureError::CaptureFailed);
        if (nullImage)
            return QImage();
        if (screen)
            return *screen;
        QImage image(display.width, display.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QList<DesktopWindow> windowsAsked;
    // Set by tests that need a drawn screen, such as twoWindowsScreen, so that label recognition
    // has real text to read.
    std::optional<QImage> screen; // the display's image, else white
    // Colours are keyed by window ID; any window not listed is shot white. This is how tests find
    // a menu's pixels inside a combined shot.
    QHash<WindowID, QColor> colours;
    int displaysAsked = 0;
    // Checked before nullImage, so it wins when both are set.
    bool fail = false;
    bool nullImage = false;
};

// One queued call of the fixture's labelStep. done is the callback a test invokes with the label
// text, or none, and whether the model was available.
struct LabelRequest {
    QImage image;
    QPointF pixel;
    // The part of the image the label may be read from. Tests expect it for screen shots and
    // expect it absent for a window shot.
    std::optional<QRegion> area;
    std::function<void(std::optional<QString>, bool)> done;
};

// Process of the fixture's window and of the single listed application. Starting on that window is
// expected to activate this process.
constexpr qint32 targetPID = 4242;
// Same size as display(), so a screen recording's frame and hotspots use 1000x800 from the origin.
const QRectF displayFrame(0, 0, 1000, 800);

// The only display the fake source lists. Tests compare targetDisplay and availableDisplays
// against a fresh call, so every field must stay fixed.
DesktopScreen display()
{
    DesktopScreen d;
    d.displayID = 1;
    d.frame = displayFrame;
    d.width = 1000;
    d.height = 800;
    d.isPrimary = true;
    return d;
}

// The screenshots directory is shared across tests, so newFiles() subtracts the names taken in
// SetUp to see only this test's files.
QStringList screenshotFiles()
{
    return QDir(zova::test::storage().screenshotsDirectory()).entryList({ "*.png" }, QDir::Files);
}

// Holds the write lock of the store from a second connection while it lives.
class StoreLock {
public:
    // BEGIN IMMEDIATE takes the database's write lock from this separate connection, so the
    // service's own saves meet a busy store. locked tells whether the lock was obtained; tests
    // assert it before relying on it.
    explicit StoreLock(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolling back releases the lock without writing anything; the service's later saves can then
    // succeed, as the failed-save test checks.
    ~StoreLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool locked = false;

private:
    sqlite3* m_db = nullptr;
};

class RecordingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own numbered store file, so guides saved by one test never appear in
        // another.
        static int serial = 0;
        m_path = test::testHome() + QStringLiteral("/store-%1.sqlite").arg(++serial);
        auto opened = ModelContainer::open(m_path);
        ASSERT_TRUE(opened);
        container = std::move(*opened);
        // A short busy wait, so a save blocked by StoreLock gives up within the test's waits.
        context().setBusyTimeout(20);
        // The fake source lists one display, the Mail window and the Editor application that owns
        // targetPID.
        source->content.displays = { display() };
        source->content.windows = { window };
        source->content.applications
            = { ApplicationInfo { targetPID, QStringLiteral("Editor"), QStringLiteral("editor"), true } };
        // Taken before the service exists, so any file the service writes later shows up in
        // newFiles().
        filesBefore = screenshotFiles();
        make();
    }

    // Destroys any old service before building the new one. When defaultOwnWindowTest is true,
    // isPointOnOwnWindow is left unset, so the service's own check runs on real Qt windows.
    // Otherwise a click counts as on our own window only inside ownWindow, which is empty by
    // default.
    void make(bool defaultOwnWindowTest = false)
    {
        service.reset();
        PlatformBackends backends = fakes.bundle();
        // Replaces the screen backend from the fake bundle, so every shot comes from the Grabber
        // above.
        backends.screens = grabber;
        RecordingService::Collaborators c;
        if (!defaultOwnWindowTest)
            c.isPointOnOwnWindow = [this](QPointF p) { return ownWindow.contains(p); };
        // The stub never answers. A step's label arrives only when a test calls done on the queued
        // request.
        c.labelStep = [this](const QImage& image, QPointF pixel, const std::optional<QRegion>& area, auto done) {
            labels.append({ image, pixel, area, std::move(done) });
        };
        c.captureDelayMs = 30;
        c.clockIntervalMs = 10;
        service = std::make_unique<RecordingService>(context(), backends, zova::test::storage(), std::move(c));
    }

    ModelContext& context() { return *container->mainContext(); }
    QString storePath() const { return m_path; }

    void click(double x, double y)
    {
        // The handler is expected only while a recording exists (OnFinishedTells... checks that it
        // is cleared), so a missing one fails the calling test here.
        ASSERT_TRUE(service->clicks().onClick()) << "no click handler installed";
        service->clicks().onClick()(ClickTrackingService::ClickEvent { x, y, QDateTime::currentDateTime() });
    }
    // Waits until the capture cache holds the target's windows. Clicks and frame checks in window
    // recordings depend on that lookup, so tests call this rather than startRecording alone.
    void startOnWindow()
    {
        ASSERT_TRUE(service->startRecording(window));
        ASSERT_TRUE(test::waitUntil([&] { return !service->capture().cachedTargetWindows().isEmpty(); }));
    }
    // Lets every capture under way end.
    void settle()
    {
        // The predicate never holds, so this spins the event loop for the full 150 ms, well past
        // the 30 ms capture delay.
        test::waitUntil([] { return false; }, 150);
    }
    QStringList newFiles() const
    {
        QStringList files = screenshotFiles();
        for (const auto& f : filesBefore)
            files.removeAll(f);
        return files;
    }

    FakeBackends fakes;
    std::shared_ptr<FakeWindowSource> source = fakes.windows;
    std::shared_ptr<Grabber> grabber = std::make_shared<Grabber>();
    // Alias of the fake window operations' record of process IDs that were brought forward.
    QList<qint32>& activated = fakes.windowOperations->activatedProcesses;
    QRectF ownWindow;
    QList<LabelRequest> labels;
    // Window 7, "Mail", at 100,100 sized 400x300, owned by targetPID. Click arithmetic in the
    // tests below uses this frame.
    DesktopWindow window = makeWindow(7, QStringLiteral("Mail"), QRectF(100, 100, 400, 300), targetPID);
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<RecordingService> service;
    QStringList filesBefore;

private:
    QString m_path;
};

// Phase table: every operation in every phase.

enum class Op { Pause, Resume, Stop, Cancel, CancelPicker, StartWindow, StartDisplay, Refresh };

// One row of the phase table: the starting phase, the operation applied in it, and the phase
// expected afterwards.
struct PhaseCase {
    Phase from;
    Op op;
    Phase to;
};

class PhaseTable : public RecordingFixture, public ::testing::WithParamInterface<PhaseCase> { };

// Drives the service into `from`, applies one operation and reads the phase. Finishing exists only
// during a stop's hand-over, so for that row the operation runs inside onFinished. With no pending
// clicks, stopRecording calls onFinished while the phase is Finishing, and seen proves that the
// call happened.
TEST_P(PhaseTable, OperationLeadsToPhase)
{
    const auto [from, op, to] = GetParam();
    auto apply = [&] {
        switch (op) {
        case Op::Pause: service->pauseRecording(); break;
        case Op::Resume: service->resumeRecording(); break;
        case Op::Stop: service->stopRecording(); break;
        case Op::Cancel: service->cancelRecording(); break;
        case Op::CancelPicker: service->cancelPicker(); break;
        case Op::StartWindow: service->startRecording(window); break;
        case Op::StartDisplay: service->startRecording(display()); break;
        case Op::Refresh: service->refreshWindows(); break;
        }
    };
    std::optional<Phase> seen;
    if (from == Phase::Finishing) {
        service->startRecording(display());
        service->setOnFinished([&](Guide*, bool) {
            apply();
            seen = service->phase();
        });
        service->stopRecording();
    } else {
        // Every non-Idle setup passes through Picking, so Armed and Paused are reached by a start
        // from Picking, as the UI would do.
        if (from != Phase::Idle)
            service->setPhase(Phase::Picking);
        if (from == Phase::Armed || from == Phase::Paused) {
            ASSERT_TRUE(service->startRecording(display()));
        }
        if (from == Phase::Paused)
            service->pauseRecording();
        // Guards the setup itself, so a wrong result below is blamed on the operation and not on
        // reaching `from`.
        ASSERT_EQ(service->phase(), from);
        apply();
        seen = service->phase();
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, to);
}

// A start while a recording runs is refused; cancelPicker ends the phase whatever runs.
INSTANTIATE_TEST_SUITE_P(Recording, PhaseTable,
    ::testing::Values(PhaseCase { Phase::Idle, Op::Pause, Phase::Idle },
        PhaseCase { Phase::Idle, Op::Resume, Phase::Idle }, PhaseCase { Phase::Idle, Op::Stop, Phase::Idle },
        PhaseCase { Phase::Idle, Op::Cancel, Phase::Idle }, PhaseCase { Phase::Idle, Op::CancelPicker, Phase::Idle },
        PhaseCase { Phase::Idle, Op::StartWindow, Phase::Armed },
        PhaseCase { Phase::Idle, Op::StartDisplay, Phase::Armed }, PhaseCase { Phase::Idle, Op::Refresh, Phase::Idle },
        PhaseCase { Phase::Picking, Op::Pause, Phase::Picking },
        PhaseCase { Phase::Picking, Op::Resume, Phase::Picking },
        PhaseCase { Phase::Picking, Op::Stop, Phase::Picking }, PhaseCase { Phase::Picking, Op::Cancel, Phase::Idle },
        PhaseCase { Phase::Picking, Op::CancelPicker, Phase::Idle },
        PhaseCase { Phase::Picking, Op::StartWindow, Phase::Armed },
        PhaseCase { Phase::Picking, Op::StartDisplay, Phase::Armed },
        PhaseCase { Phase::Picking, Op::Refresh, Phase::Picking }, PhaseCase { Phase::Armed, Op::Pause, Phase::Paused },
        PhaseCase { Phase::Armed, Op::Resume, Phase::Armed }, PhaseCase { Phase::Armed, Op::Stop, Phase::Idle },
        PhaseCase { Phase::Armed, Op::Cancel, Phase::Idle }, PhaseCase { Phase::Armed, Op::CancelPicker, Phase::Idle },
        PhaseCase { Phase::Armed, Op::StartWindow, Phase::Armed },
        PhaseCase { Phase::Armed, Op::StartDisplay, Phase::Armed },
        PhaseCase { Phase::Armed, Op::Refresh, Phase::Armed }, PhaseCase { Phase::Paused, Op::Pause, Phase::Paused },
        PhaseCase { Phase::Paused, Op::Resume, Phase::Armed }, PhaseCase { Phase::Paused, Op::Stop, Phase::Idle },
        PhaseCase { Phase::Paused, Op::Cancel, Phase::Idle },
        PhaseCase { Phase::Paused, Op::CancelPicker, Phase::Idle },
        PhaseCase { Phase::Paused, Op::StartWindow, Phase::Paused },
        PhaseCase { Phase::Paused, Op::StartDisplay, Phase::Paused },
        PhaseCase { Phase::Paused, Op::Refresh, Phase::Paused },
        PhaseCase { Phase::Finishing, Op::Pause, Phase::Finishing },
        PhaseCase { Phase::Finishing, Op::Resume, Phase::Finishing },
        PhaseCase { Phase::Finishing, Op::Stop, Phase::Finishing },
        PhaseCase { Phase::Finishing, Op::StartWindow, Phase::Finishing },
        PhaseCase { Phase::Finishing, Op::StartDisplay, Phase::Finishing },
        PhaseCase { Phase::Finishing, Op::Refresh, Phase::Finishing }));

// Both refused starts, one while Armed and one while Paused, must leave the first guide, the
// display target and the single stored guide in place, and each must log "Refuse start", which
// gives 2 lines.
TEST_F(RecordingFixture, StartWhileRecordingIsRefusedAndLogged)
{
    LogCapture log("zova.engine.recording");
    ASSERT_TRUE(service->startRecording(display()));
    Guide* first = service->currentGuide();
    EXPECT_FALSE(service->startRecording(window));
    service->pauseRecording();
    EXPECT_FALSE(service->startRecording(display()));
    EXPECT_EQ(service->currentGuide(), first);
    EXPECT_EQ(service->targetDisplay(), display()) << "the running recording keeps its target";
    EXPECT_EQ(context().guides().size(), 1);
    EXPECT_EQ(log.lines().filter("Refuse start").size(), 2);
}

TEST_F(RecordingFixture, OnFinishedTellsNewFromAppendedWhileFinishing)
{
    // Snapshot taken inside the callback, to show the phase and current guide the receiver sees
    // during the hand-over.
    struct Call {
        Guide* guide;
        bool isNew;
        Phase phase;
        Guide* current;
    };
    QList<Call> calls;
    service->setOnFinished([&](Guide* g, bool isNew) {
        calls.append({ g, isNew, service->phase(), service->currentGuide() });
    });
    // Called while Idle, so the callback below must not fire for it.
    service->stopRecording();
    EXPECT_TRUE(calls.isEmpty()) << "stop outside a recording calls nothing";

    ASSERT_TRUE(service->startRecording(display()));
    Guide* created = service->currentGuide();
    service->stopRecording();
    // Appending: the next start continues this saved guide instead of creating one, and the
    // hand-over reports isNew as false.
    auto* existing = new Guide(QStringLiteral("Existing"));
    context().insert(existing);
    service->setAppendTargetGuide(existing);
    ASSERT_TRUE(service->startRecording(window));
    service->pauseRecording();
    service->stopRecording();

    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].guide, created);
    EXPECT_TRUE(calls[0].isNew);
    EXPECT_EQ(calls[0].phase, Phase::Finishing);
    EXPECT_EQ(calls[0].current, created);
    EXPECT_EQ(calls[1].guide, existing);
    EXPECT_FALSE(calls[1].isNew);
    EXPECT_FALSE(context().hasChanges()) << "stop saves";

    // Everything back at its start except what outlives a recording.
    EXPECT_EQ(service->phase(), Phase::Idle);
    // The callback set by setOnFinished survives the reset, while the target, guide, counters and
    // click handler all return to empty.
    EXPECT_FALSE(service->targetWindow());
    EXPECT_FALSE(service->targetDisplay());
    EXPECT_EQ(service->targetProcessID(), 0);
    EXPECT_EQ(service->currentGuide(), nullptr);
    EXPECT_EQ(service->appendTargetGuide(), nullptr);
    EXPECT_EQ(service->stepCount(), 0);
    EXPECT_EQ(service->elapsed(), 0);
    EXPECT_FALSE(service->clickTrackingActive());
    EXPECT_EQ(service->capture().trackedTargetPID(), 0);
    EXPECT_FALSE(service->clicks().onClick());
    EXPECT_TRUE(service->onFinished());
}

struct TitleCase {
    std::optional<QString> title;
    QString guideTitle;
};

class StartTitles : public RecordingFixture, public ::testing::WithParamInterface<TitleCase> { };

// A window title becomes the guide's title. A missing title gives "Untitled guide", while an empty
// one stays empty. The guide is saved at once with the pink theme and no owner initials, and the
// owning process is activated exactly once.
TEST_P(StartTitles, NewGuideIsSavedWithTitleAndPink)
{
    DesktopWindow w = window;
    w.title = GetParam().title;
    ASSERT_TRUE(service->startRecording(w));
    Guide* g = service->currentGuide();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(), GetParam().guideTitle);
    EXPECT_EQ(g->themeHueRaw(), "pink");
    EXPECT_EQ(g->ownerInitials(), "");
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(service->stepCount(), 0);
    EXPECT_EQ(activated, QList<qint32> { targetPID });
    EXPECT_EQ(service->capture().trackedTargetPID(), targetPID);
    EXPECT_EQ(service->phase(), Phase::Armed);
}

INSTANTIATE_TEST_SUITE_P(Recording, StartTitles,
    ::testing::Values(TitleCase { std::nullopt, "Untitled guide" }, TitleCase { QString(""), "" },
        TitleCase { QString("Mail"), "Mail" }));

// A screen recording is titled "Entire Screen Guide" and has no process. A window whose owner is 0
// is recorded without activating or tracking any process.
TEST_F(RecordingFixture, ScreenAndOwnerlessStartsActivateNothing)
{
    ASSERT_TRUE(service->startRecording(display()));
    EXPECT_EQ(service->currentGuide()->title(), "Entire Screen Guide");
    EXPECT_EQ(service->targetProcessID(), 0);
    service->cancelRecording();
    ASSERT_TRUE(service->startRecording(makeWindow(8, QStringLiteral("Bare"), QRectF(0, 0, 50, 50), 0)));
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_EQ(service->capture().trackedTargetPID(), 0);
}

// With step orders 0, 1 and 3, stepCount starts at 3, but the next step's order must be 4, one
// past the largest. A second click then gives order 5 while the count goes to 5.
TEST_F(RecordingFixture, AppendStartsAtStepCountAndContinuesAfterTheLargestOrder)
{
    auto* existing = new Guide(QStringLiteral("Existing"));
    context().insert(existing);
    // Three steps whose largest order is the count: the count would repeat it.
    for (int order : { 0, 1, 3 })
        (new Step(order))->setGuide(existing);
    ASSERT_TRUE(context().save());
    service->setAppendTargetGuide(existing);
    // Called while Idle; the append target must outlive it.
    service->cancelPicker();
    EXPECT_EQ(service->appendTargetGuide(), existing) << "cancelPicker keeps the append target";
    ASSERT_TRUE(service->startRecording(display()));
    EXPECT_EQ(service->currentGuide(), existing);
    EXPECT_EQ(service->stepCount(), 3);
    EXPECT_EQ(context().guides().size(), 1);
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 4; }));
    EXPECT_EQ(existing->steps().last()->order(), 4) << "the new step repeats an order";
    click(20, 20);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 5; }));
    EXPECT_EQ(existing->steps().last()->order(), 5);
}

// A refused click tap does not stop the recording. The phase stays Armed, the refusal text sits in
// lastError, and resume tries the tap again. Pause leaves the active flag set.
TEST_F(RecordingFixture, RefusedTapKeepsRecordingWithItsText)
{
    fakes.clickTaps.setRefuse(true);
    ASSERT_TRUE(service->startRecording(display()));
    EXPECT_EQ(service->phase(), Phase::Armed);
    EXPECT_FALSE(service->clickTrackingActive());
    EXPECT_EQ(service->lastError(),
        ClickTrackingService::startFailureMessage(ClickTrackingService::StartFailure::InputMonitoringNotGranted));
    service->pauseRecording();
    fakes.clickTaps.setRefuse(false);
    service->resumeRecording();
    EXPECT_TRUE(service->clickTrackingActive());
    service->pauseRecording();
    EXPECT_TRUE(service->clickTrackingActive()) << "pause keeps the flag";
}

// Under a held write lock the guide cannot be saved. The start must fail with the "Could not
// create guide: " text, leave the phase at Picking with its chosen target, and create no tap and
// no guide. The save and reopen below show nothing was left pending or stored. Once the lock's
// scope ends, the same start must work.
TEST_F(RecordingFixture, FailedGuideSaveRollsBackAndDoesNotStart)
{
    service->setPhase(Phase::Picking);
    {
        StoreLock lock(storePath());
        ASSERT_TRUE(lock.locked);
        EXPECT_FALSE(service->startRecording(window));
    }
    ASSERT_TRUE(service->lastError());
    EXPECT_TRUE(service->lastError()->startsWith("Could not create guide: ")) << service->lastError()->toStdString();
    EXPECT_EQ(service->phase(), Phase::Picking);
    EXPECT_EQ(service->currentGuide(), nullptr);
    EXPECT_EQ(fakes.clickTaps.created(), 0) << "the tap was not started";
    EXPECT_TRUE(context().guides().isEmpty());
    EXPECT_EQ(service->targetWindow(), window) << "the target stays for another try";
    ASSERT_TRUE(context().save());
    auto reopened = ModelContainer::open(storePath());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE((*reopened)->mainContext()->guides().isEmpty());
    EXPECT_TRUE(service->startRecording(window)) << "a later start works";
}

// The clock ticks every 10 ms even while paused, so elapsed soon passes 0.05. Stop sets it back to
// 0.
TEST_F(RecordingFixture, ElapsedRunsOnWhilePausedAndResetsAtStop)
{
    ASSERT_TRUE(service->startRecording(display()));
    service->pauseRecording();
    ASSERT_TRUE(test::waitUntil([&] { return service->elapsed() >= 0.05; }));
    service->stopRecording();
    EXPECT_EQ(service->elapsed(), 0);
}

// targetFrame tracks the cached target as it moves. When the window leaves the cache but is still
// listed, the frame goes back to the one the target had at start (100,100, 400x300), not the moved
// 300,300, and the window does not count as closed.
TEST_F(RecordingFixture, TargetFrameFollowsTheCache)
{
    EXPECT_FALSE(service->targetFrame());
    startOnWindow();
    EXPECT_EQ(service->targetFrame(), window.frame);
    source->content.windows[0].frame = QRectF(300, 300, 400, 300);
    ASSERT_TRUE(test::waitUntil([&] { return service->targetFrame() == QRectF(300, 300, 400, 300); }));
    // Minimised, it leaves the cache but is still there.
    source->content.windows[0].isOnScreen = false;
    ASSERT_TRUE(test::waitUntil([&] { return service->capture().cachedTargetWindows().isEmpty(); }));
    settle();
    EXPECT_EQ(service->targetFrame(), window.frame) << "the listed frame when the cache lost it";
    EXPECT_FALSE(service->targetWindowClosed());
    service->stopRecording();
    ASSERT_TRUE(service->startRecording(display()));
    EXPECT_EQ(service->targetFrame(), displayFrame);
}

// Closing the recorded window while another window of the same process stays makes
// targetWindowClosed true, with one change signal, and clears the frame. The recording stays
// Armed. Later clicks are ignored and counted. Stop still hands over the one step and clears the
// flag, which gives a second signal.
TEST_F(RecordingFixture, ClosedTargetLosesItsFrameAndStopKeepsTheSteps)
{
    QSignalSpy closedChanges(service.get(), &RecordingService::targetWindowClosedChanged);
    startOnWindow();
    click(150, 150);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    Guide* guide = service->currentGuide();
    qsizetype handedOverSteps = -1;
    service->setOnFinished([&](Guide* finished, bool) { handedOverSteps = finished->steps().size(); });

    // Another window of the process stays; the recorded one closes.
    source->content.windows = { makeWindow(8, QStringLiteral("Other"), QRectF(700, 100, 200, 200), targetPID) };
    ASSERT_TRUE(test::waitUntil([&] { return service->targetWindowClosed(); }));
    EXPECT_EQ(closedChanges.size(), 1);
    EXPECT_FALSE(service->targetFrame()) << "no outline around empty space";
    EXPECT_EQ(service->phase(), Phase::Armed);
    click(150, 150);
    settle();
    EXPECT_EQ(service->stepCount(), 1);
    EXPECT_EQ(service->ignoredClickCount(), 1);

    service->stopRecording();
    ASSERT_TRUE(test::waitUntil([&] { return service->phase() == Phase::Idle; }));
    EXPECT_EQ(handedOverSteps, 1);
    EXPECT_EQ(guide->steps().size(), 1);
    EXPECT_FALSE(service->targetWindowClosed());
    EXPECT_EQ(closedChanges.size(), 2);

    // A screen recording has no window to lose.
    ASSERT_TRUE(service->startRecording(display()));
    source->content.windows.clear();
    settle();
    EXPECT_FALSE(service->targetWindowClosed());
    EXPECT_EQ(service->targetFrame(), displayFrame);
}

// The target's menu (450..650, 150..400) extends the window (100..500, 100..400) to the union
// 100,100 550x300. A click at 600,200 gives clickX (600-100)/550 and clickY (200-100)/300, and
// pixel (500,100) in the shot. The menu goes away right after the click, yet the saved shot must
// still show it yellow there.
TEST_F(RecordingFixture, ClickOnAnOpenMenuIsShotAtOnceWithTheMenu)
{
    // The target's menu hangs over the window's right edge.
    const DesktopWindow menu
        = makeWindow(8, std::nullopt, QRectF(450, 150, 200, 250), targetPID, "Editor", "editor", 101);
    // The menu is listed before the window, in front-to-back order.
    source->content.windows = { menu, window };
    grabber->colours = { { menu.windowID, Qt::yellow } };
    startOnWindow();
    ASSERT_TRUE(test::waitUntil([&] { return service->capture().cachedTargetWindows().size() == 2; }));

    click(600, 200); // on the menu, outside the window
    // The menu closes as the click ends, long before a delayed shot.
    source->content.windows = { window };
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    const Step* step = service->currentGuide()->orderedSteps().first();
    // The union of the window and menu frames, the rectangle each shot below is expected to cover.
    const QRectF area(100, 100, 550, 300);
    EXPECT_DOUBLE_EQ(step->clickX(), (600 - area.x()) / area.width());
    EXPECT_DOUBLE_EQ(step->clickY(), (200 - area.y()) / area.height());
    const QImage saved = zova::test::storage().loadScreenshot(step->screenshotFilename());
    ASSERT_EQ(saved.size(), area.size().toSize());
    EXPECT_EQ(saved.pixelColor(500, 100), QColor(Qt::yellow)) << "the menu where it was";
    EXPECT_EQ(saved.pixelColor(10, 10), QColor(Qt::white)) << "the window beneath";
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].pixel, QPointF(500, 100)) << "the label is read at the clicked item";

    // A click in the window while the menu is open waits as usual and shows the menu too.
    source->content.windows = { menu, window };
    ASSERT_TRUE(test::waitUntil([&] { return service->capture().cachedTargetWindows().size() == 2; }));
    click(200, 200);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 2; }));
    const Step* second = service->currentGuide()->orderedSteps().last();
    EXPECT_DOUBLE_EQ(second->clickX(), 100 / area.width());
    EXPECT_EQ(zova::test::storage().loadScreenshot(second->screenshotFilename()).size(), area.size().toSize());
}

// A white window's button caption right beside a grey window's blank face,
// and a menu of the grey window's over the white one.
QImage twoWindowsScreen()
{
    // The base screen comes from the shared neighbour-caption helper. Here the "Rename" caption is
    // painted into the menu's rectangle 100,200 120x40, over the white window.
    QImage screen = neighbourCaptionScreen(QSize(1000, 800));
    QPainter p(&screen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    p.fillRect(QRect(100, 200, 120, 40), QColor(0xf0, 0xf0, 0xf0));
    p.drawText(QRect(100, 200, 120, 40), Qt::AlignCenter, QStringLiteral("Rename"));
    return screen;
}

// In a screen recording, label reading is limited to the visible part of the clicked window. A
// click in the grey window (400..800) finds no caption beside it. A click in the white window
// excludes the grey process's menu rectangle. A click on the menu reads only the menu. A desktop
// click gets the display minus both windows (0,0,800,300).
TEST_F(RecordingFixture, AScreenStepIsNamedOnlyFromTheWindowClicked)
{
    const DesktopWindow white = makeWindow(21, QStringLiteral("Notes"), QRectF(0, 0, 400, 300), 77);
    const DesktopWindow grey = makeWindow(22, QStringLiteral("Terminal"), QRectF(400, 0, 400, 300), 78);
    const DesktopWindow menu = makeWindow(23, std::nullopt, QRectF(100, 200, 120, 40), 78, "Term", "term", 101);
    // Front to back: the menu above the grey window, the grey window above the white one.
    source->content.windows = { menu, grey, white };
    grabber->screen = twoWindowsScreen();
    ASSERT_TRUE(service->startRecording(display()));

    const struct {
        const char* name;
        QPointF click;
        QRegion area;
        std::optional<QString> label;
    } rows[] = {
        { "the grey window's blank face beside the caption", { 430, 150 }, QRegion(400, 0, 400, 300), std::nullopt },
        { "the caption in its own window", { 345, 150 }, QRegion(0, 0, 400, 300) - QRegion(100, 200, 120, 40),
            QStringLiteral("Export") },
        { "the menu over the white window", { 160, 220 }, QRegion(100, 200, 120, 40), QStringLiteral("Rename") },
        { "the desktop", { 900, 700 }, QRegion(0, 0, 1000, 800) - QRegion(0, 0, 800, 300), std::nullopt },
    };
    for (const auto& row : rows) {
        labels.clear();
        click(row.click.x(), row.click.y());
        ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 1; })) << row.name;
        ASSERT_TRUE(labels[0].area) << row.name;
        EXPECT_EQ(*labels[0].area, row.area) << row.name;
        // Runs the real recogniser on what the service handed over, so the expected region and the
        // expected label are checked together.
        EXPECT_EQ(VisionService().recognizeStepLabel(labels[0].pixel, labels[0].image, *labels[0].area),
            row.label ? VisionService::formatLabel(*row.label) : std::nullopt)
            << row.name;
    }
    // A window shot alone shows nothing of another window.
    service->cancelRecording();
    source->content.windows = { window };
    labels.clear();
    startOnWindow();
    click(200, 200);
    ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 1; }));
    // A window recording's shot holds only the target, so no area is handed to the labeller.
    EXPECT_FALSE(labels[0].area);
}

TEST_F(RecordingFixture, AMenuThatClosesAsItsItemIsPressedIsShownAndNamedAsItWasAtThePress)
{
    // The target's menu hangs over the window's right edge; another process's
    // tooltip lies on the window.
    const DesktopWindow menu
        = makeWindow(8, std::nullopt, QRectF(450, 150, 200, 250), targetPID, "Editor", "editor", 101);
    // Belongs to another process (99), so it must neither widen the window shot nor limit the
    // label area.
    const DesktopWindow tooltip = makeWindow(9, std::nullopt, QRectF(120, 120, 40, 20), 99, "Other", "other", 101);
    fakes.screens->colours = { { menu.windowID, Qt::yellow }, { tooltip.windowID, Qt::green } };
    struct Row {
        const char* name;
        bool screen;
        QRectF area; // of the shot
        QPoint menuPixel; // the menu's place in the shot
        QRegion labelArea;
    };
    // The window row's shot is the 100,100 550x300 union, so the menu sits at (450-100, 150-100) =
    // (350,50) in it. The screen row uses screen coordinates unchanged.
    const Row rows[] = {
        { "window", false, QRectF(100, 100, 550, 300), QPoint(500, 100), QRegion(350, 50, 200, 250) },
        { "screen", true, displayFrame, QPoint(600, 200), QRegion(450, 150, 200, 250) },
    };
    for (const Row& row : rows) {
        // Reset on each row because the press below removes the menu.
        source->content.windows = { tooltip, menu, window };
        labels.clear();
        if (row.screen)
            ASSERT_TRUE(service->startRecording(display()));
        else
            startOnWindow();
        // A screen recording needs no window cache, so `|| row.screen` ends that row's wait at
        // once.
        ASSERT_TRUE(
            test::waitUntil([&] { return service->capture().cachedTargetWindows().size() == 2 || row.screen; }));
        const int before = service->stepCount();

        // Pressed through the tap; the menu has closed before the service hears of it.
        fakes.clickTaps.press(QPointF(600, 200), 1);
        source->content.windows = { window };
        ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == before + 1; })) << row.name;
        const Step* step = service->currentGuide()->orderedSteps().last();
        EXPECT_DOUBLE_EQ(step->clickX(), (600 - row.area.x()) / row.area.width()) << row.name;
        const QImage saved = zova::test::storage().loadScreenshot(step->screenshotFilename());
        ASSERT_EQ(saved.size(), row.area.size().toSize()) << row.name;
        EXPECT_EQ(saved.pixelColor(row.menuPixel), QColor(Qt::yellow)) << row.name << ": the menu where it was";
        ASSERT_EQ(labels.size(), 1) << row.name;
        EXPECT_EQ(labels[0].pixel, QPointF(row.menuPixel)) << row.name << ": read at the clicked item";
        ASSERT_TRUE(labels[0].area) << row.name;
        EXPECT_EQ(*labels[0].area, row.labelArea) << row.name << ": and only in the menu";
        // Ends each row so the next row's start is not refused as a start during a recording.
        service->cancelRecording();
    }
}

// isLoadingWindows is true until the callback runs. On success the lists match the fake source.
// When the source fails, both lists are emptied, permissionDenied is set, and lastError gets the
// NoDisplay message.
TEST_F(RecordingFixture, RefreshWindowsFillsListsOrReportsFailure)
{
    bool done = false;
    service->refreshWindows([&] { done = true; });
    EXPECT_TRUE(service->isLoadingWindows());
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_FALSE(service->isLoadingWindows());
    EXPECT_EQ(service->availableDisplays(), QList<DesktopScreen> { display() });
    EXPECT_EQ(service->availableWindows().size(), 1);
    EXPECT_FALSE(service->permissionDenied());
    EXPECT_FALSE(service->lastError());

    source->fail = true;
    done = false;
    service->refreshWindows([&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_TRUE(service->availableDisplays().isEmpty());
    EXPECT_TRUE(service->availableWindows().isEmpty());
    EXPECT_TRUE(service->permissionDenied());
    EXPECT_EQ(service->lastError(), captureErrorMessage(CaptureError::NoDisplay));
    EXPECT_FALSE(service->isLoadingWindows());
}

// Cancel

TEST_F(RecordingFixture, CancelOfNewGuideDeletesGuideStepsAndFiles)
{
    // Cancel is not a finish, so this callback must stay silent.
    bool finished = false;
    service->setOnFinished([&](Guide*, bool) { finished = true; });
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    click(20, 20);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 2; }));
    // One PNG per step; the cancel below must remove both along with the guide.
    EXPECT_EQ(newFiles().size(), 2);
    service->cancelRecording();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(newFiles().isEmpty());
    EXPECT_TRUE(context().guides().isEmpty());
    EXPECT_FALSE(context().hasChanges());
    auto reopened = ModelContainer::open(storePath());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE((*reopened)->mainContext()->guides().isEmpty());
}

// If the deletion cannot be committed, the screenshot files stay because the stored steps still
// refer to them. The service still returns to Idle.
TEST_F(RecordingFixture, CancelKeepsFilesWhenTheDeletionCannotBeCommitted)
{
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    {
        StoreLock lock(storePath());
        ASSERT_TRUE(lock.locked);
        service->cancelRecording();
    }
    EXPECT_EQ(newFiles().size(), 1) << "the store still refers to the file";
    EXPECT_EQ(service->phase(), Phase::Idle);
}

// Cancelling an append keeps the existing guide, the step just added and its file, and leaves
// nothing unsaved. Only the append target is cleared.
TEST_F(RecordingFixture, CancelOfAppendKeepsGuideAndNewSteps)
{
    auto* existing = new Guide(QStringLiteral("Existing"));
    context().insert(existing);
    ASSERT_TRUE(context().save());
    service->setAppendTargetGuide(existing);
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    service->cancelRecording();
    EXPECT_FALSE(existing->isDeleted());
    EXPECT_EQ(existing->steps().size(), 1);
    EXPECT_EQ(newFiles().size(), 1);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(service->appendTargetGuide(), nullptr);
}

// Picking has no guide yet, so cancel just returns to Idle without storing anything.
TEST_F(RecordingFixture, CancelWhilePickingOnlyResets)
{
    service->setPhase(Phase::Picking);
    service->cancelRecording();
    EXPECT_EQ(service->phase(), Phase::Idle);
    EXPECT_TRUE(context().guides().isEmpty());
}

// Hotspot

struct HotspotCase {
    // The point to convert, the reference rectangle, the expected unclamped fractions, and the
    // expected fractions limited to 0..1.
    QPointF point;
    QRectF reference;
    QPointF raw;
    QPointF clamped;
};

class Hotspots : public ::testing::TestWithParam<HotspotCase> { };

// stepHotspot divides the point's offset from the reference's top-left by its sides. For example,
// (300,150) in 100,100 400x200 gives (200/400, 50/200) = (0.5, 0.25), and (50,80) gives (-0.125,
// -0.1), which clamps to 0. Rows check both results.
TEST_P(Hotspots, RawAndClamped)
{
    const auto c = GetParam();
    const StepHotspot h = stepHotspot(c.point, c.reference);
    EXPECT_DOUBLE_EQ(h.raw.x(), c.raw.x());
    EXPECT_DOUBLE_EQ(h.raw.y(), c.raw.y());
    EXPECT_DOUBLE_EQ(h.clamped.x(), c.clamped.x());
    EXPECT_DOUBLE_EQ(h.clamped.y(), c.clamped.y());
}

INSTANTIATE_TEST_SUITE_P(Recording, Hotspots,
    ::testing::Values(HotspotCase { { 100, 100 }, { 100, 100, 400, 200 }, { 0, 0 }, { 0, 0 } },
        HotspotCase { { 300, 150 }, { 100, 100, 400, 200 }, { 0.5, 0.25 }, { 0.5, 0.25 } },
        HotspotCase { { 50, 80 }, { 100, 100, 400, 200 }, { -0.125, -0.1 }, { 0, 0 } },
        HotspotCase { { 500, 300 }, { 100, 100, 400, 200 }, { 1, 1 }, { 1, 1 } },
        HotspotCase { { 900, 700 }, { 100, 100, 400, 200 }, { 2, 3 }, { 1, 1 } },
        // Sides under 1 divide by 1.
        HotspotCase { { 100.5, 100.25 }, { 100, 100, 0.5, 0 }, { 0.5, 0.25 }, { 0.5, 0.25 } },
        // A rectangle with negative sides is standardised first.
        HotspotCase { { 300, 150 }, { 500, 300, -400, -200 }, { 0.5, 0.25 }, { 0.5, 0.25 } }));

// A NaN coordinate clamps to 0, while the other still converts: 5/10 = 0.5.
TEST(HotspotNaN, NotANumberBecomesZero)
{
    const StepHotspot h = stepHotspot({ std::nan(""), 5 }, { 0, 0, 10, 10 });
    EXPECT_EQ(h.clamped, QPointF(0, 0.5));
}

// Click filter

enum class Target { Display, Window };

// One filtered click. onOwnWindow puts a 10x10 own-window rectangle around the point. counted is
// the expected ignoredClickCount, and logged is a fragment expected in the recording log.
struct FilterCase {
    const char* name;
    Phase phase;
    Target target;
    QPointF point;
    bool onOwnWindow;
    bool accepted;
    int counted;
    const char* logged;
};

class ClickFilter : public RecordingFixture, public ::testing::WithParamInterface<FilterCase> { };

// The handler is taken while Armed and called after pause or cancelPicker, so the phase check must
// sit in the handler itself. Drops for phase are not counted. Drops on our own window or outside
// the target add one to the ignored count. Accepted clicks become one step.
TEST_P(ClickFilter, DropsOrAccepts)
{
    const auto c = GetParam();
    LogCapture log("zova.engine.recording");
    if (c.target == Target::Display)
        ASSERT_TRUE(service->startRecording(display()));
    else
        startOnWindow();
    // A delivery after the phase left armed.
    const auto handler = service->clicks().onClick();
    if (c.phase == Phase::Paused)
        service->pauseRecording();
    if (c.phase == Phase::Idle)
        service->cancelPicker();
    if (c.onOwnWindow)
        ownWindow = QRectF(c.point - QPointF(5, 5), QSizeF(10, 10));
    ASSERT_TRUE(handler);
    handler(ClickTrackingService::ClickEvent { c.point.x(), c.point.y(), QDateTime::currentDateTime() });
    if (c.accepted)
        test::waitUntil([&] { return service->stepCount() == 1; });
    else
        settle();
    EXPECT_EQ(service->stepCount(), c.accepted ? 1 : 0);
    EXPECT_EQ(service->ignoredClickCount(), c.counted);
    EXPECT_FALSE(log.lines().filter(c.logged).isEmpty()) << log.lines().join('\n').toStdString();
}

// Display edges are half-open. (0,0) is accepted, but x=1000 on a 1000-wide display is dropped as
// outside. A click on our own window is dropped even inside the target.
INSTANTIATE_TEST_SUITE_P(Recording, ClickFilter,
    ::testing::Values(FilterCase { "paused", Phase::Paused, Target::Display, { 10, 10 }, false, false, 0,
                          "Drop click: phase=paused" },
        FilterCase { "idle", Phase::Idle, Target::Display, { 10, 10 }, false, false, 0, "Drop click: phase=idle" },
        FilterCase { "ownWindow", Phase::Armed, Target::Display, { 10, 10 }, true, false, 1,
            "Drop click on ZOVA HUD at (10.000000, 10.000000)" },
        FilterCase {
            "displayInside", Phase::Armed, Target::Display, { 500, 400 }, false, true, 0, "Accept click for target" },
        FilterCase { "displayMinEdge", Phase::Armed, Target::Display, { 0, 0 }, false, true, 0, "Accept click" },
        FilterCase { "displayMaxEdge", Phase::Armed, Target::Display, { 1000, 799 }, false, false, 1,
            "Drop click outside target: point=(1000.000000,799.000000)" },
        FilterCase { "windowInside", Phase::Armed, Target::Window, { 150, 150 }, false, true, 0, "Accept click" },
        FilterCase {
            "windowOutside", Phase::Armed, Target::Window, { 600, 150 }, false, false, 1, "Drop click outside target" },
        FilterCase { "windowOwnWins", Phase::Armed, Target::Window, { 150, 150 }, true, false, 1, "ZOVA HUD" }),
    [](const auto& info) { return std::string(info.param.name); });

// The service's own check uses real Qt windows. Only the shown, exposed panel counts. The outline
// is transparent for input, one widget is minimised and one was never shown, so those three clicks
// become steps and only the panel's click is ignored.
TEST_F(RecordingFixture, DefaultOwnWindowTestSkipsHiddenMinimisedAndClickThrough)
{
    make(true);
    ASSERT_TRUE(service->startRecording(display()));
    QWidget panel;
    panel.setGeometry(100, 100, 100, 100);
    panel.show();
    QWidget outline(nullptr, Qt::WindowTransparentForInput | Qt::FramelessWindowHint);
    outline.setGeometry(300, 100, 100, 100);
    outline.show();
    QWidget minimised;
    minimised.setGeometry(500, 100, 100, 100);
    minimised.showMinimized();
    QWidget hidden;
    hidden.setGeometry(700, 100, 100, 100);
    ASSERT_TRUE(test::waitUntil([&] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
    // The panel's real frame centre, so the click lands in it wherever the platform placed the
    // window.
    const QPointF inPanel = QRectF(panel.frameGeometry()).center();
    for (QPointF p : { inPanel, QPointF(350, 150), QPointF(550, 150), QPointF(750, 150) })
        click(p.x(), p.y());
    EXPECT_EQ(service->ignoredClickCount(), 1) << "only the panel counts as our own";
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 3; }));
}

// Step capture

TEST_F(RecordingFixture, ClickTimeRectangleWinsOverMovedWindow)
{
    // The hotspot uses the window rectangle from click time. The click at 200,250 in 100,100
    // 400x300 gives (100/400, 150/300) = (0.25, 0.5) and label pixel (100,150), even though the
    // window moves before the delayed shot.
    startOnWindow();
    click(200, 250);
    // The window moves during the wait; the screenshot has the new frame.
    source->content.windows[0].frame = QRectF(600, 500, 400, 300);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    Step* step = service->currentGuide()->orderedSteps().first();
    EXPECT_DOUBLE_EQ(step->clickX(), 0.25);
    EXPECT_DOUBLE_EQ(step->clickY(), 0.5);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].pixel, QPointF(100, 150)) << "click pixel in the cleaned image";
    EXPECT_EQ(labels[0].image.size(), QSize(400, 300));
}

// Clicking at 120,110 gives pixel (20,10), near the shot's top edge. The saved and labelled images
// must stay white there, at the corner and at (45,35), so nothing is painted over the clicked
// control.
TEST_F(RecordingFixture, LightControlNearTheTopKeepsItsPixels)
{
    // A click on a light menu bar: the pixel is light and the ring samples
    // above and to the left lie outside the image.
    startOnWindow();
    click(120, 110);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    const Step* step = service->currentGuide()->orderedSteps().first();
    const QImage saved = zova::test::storage().loadScreenshot(step->screenshotFilename());
    ASSERT_FALSE(saved.isNull());
    ASSERT_EQ(labels.size(), 1);
    for (const QImage& image : { saved, labels[0].image }) {
        for (const QPoint p : { QPoint(20, 10), QPoint(0, 0), QPoint(45, 35) })
            EXPECT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    }
}

// The second click arrives 5 ms after the first, during its 30 ms wait. Steps must still get
// orders 0 and 1 in click order, with clickX 10/1000 = 0.01 and 900/1000 = 0.9. Each step must
// have a file and a stepCaptured signal carrying its ID, and be saved.
TEST_F(RecordingFixture, OverlappingClicksGetConsecutiveOrdersWithFiles)
{
    QSignalSpy captured(service.get(), &RecordingService::stepCaptured);
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    test::waitUntil([] { return false; }, 5);
    click(900, 700);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 2; }));
    const auto steps = service->currentGuide()->orderedSteps();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0]->order(), 0);
    EXPECT_EQ(steps[1]->order(), 1);
    EXPECT_DOUBLE_EQ(steps[0]->clickX(), 0.01);
    EXPECT_DOUBLE_EQ(steps[1]->clickX(), 0.9);
    EXPECT_EQ(captured.count(), 2);
    EXPECT_EQ(captured[0][0].toUuid(), steps[0]->id());
    for (const Step* s : steps)
        EXPECT_FALSE(zova::test::storage().loadScreenshot(s->screenshotFilename()).isNull());
    EXPECT_FALSE(context().hasChanges()) << "each step is saved";
}

// Which fault to inject, grabber error, empty image or locked store, and the expected start of the
// error text.
struct FailureCase {
    const char* name;
    bool grabberFails;
    bool nullImage;
    bool lockStore;
    const char* error;
};

class CaptureFailures : public RecordingFixture, public ::testing::WithParamInterface<FailureCase> { };

// A failed capture leaves no step, file or label request. It sets lastError with the "Step capture
// failed: " prefix and a stepFailure for the control panel. The next successful click gets order
// 0, so no gap is left, and it clears stepFailure; that gives exactly two change signals.
TEST_P(CaptureFailures, NoStepNoFileNoCountAndNoGap)
{
    const auto c = GetParam();
    LogCapture log("zova.engine.recording");
    QSignalSpy failureChanges(service.get(), &RecordingService::stepFailureChanged);
    ASSERT_TRUE(service->startRecording(display()));
    grabber->fail = c.grabberFails;
    grabber->nullImage = c.nullImage;
    {
        // The lock lives only through the failing click, so the recovery click below can save.
        std::optional<StoreLock> lock;
        if (c.lockStore)
            lock.emplace(storePath());
        click(10, 10);
        ASSERT_TRUE(test::waitUntil([&] { return service->lastError().has_value(); }));
    }
    EXPECT_TRUE(service->lastError()->startsWith(QStringLiteral("Step capture failed: ") + c.error))
        << service->lastError()->toStdString();
    // The control panel says so until a later click gives a step.
    ASSERT_TRUE(service->stepFailure());
    EXPECT_TRUE(service->stepFailure()->startsWith(c.error)) << service->stepFailure()->toStdString();
    EXPECT_FALSE(log.lines().filter("Step capture FAILED: ").isEmpty());
    EXPECT_EQ(service->stepCount(), 0);
    EXPECT_TRUE(service->currentGuide()->steps().isEmpty());
    EXPECT_TRUE(newFiles().isEmpty());
    EXPECT_TRUE(labels.isEmpty());

    grabber->fail = false;
    grabber->nullImage = false;
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
    EXPECT_EQ(service->currentGuide()->orderedSteps().first()->order(), 0);
    EXPECT_FALSE(service->stepFailure());
    EXPECT_EQ(failureChanges.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Recording, CaptureFailures,
    ::testing::Values(FailureCase { "screenshot", true, false, false, "The screen capture failed." },
        FailureCase { "png", false, true, false, "The screenshot could not be saved as a PNG file." },
        FailureCase { "store", false, false, true, "The store could not be saved." }),
    [](const auto& info) { return std::string(info.param.name); });

// Labels

struct LabelCase {
    // The label text handed back, whether the model was available, and the expected stored label
    // and guide flag.
    const char* name;
    std::optional<QString> label;
    bool modelAvailable;
    std::optional<QString> stored;
    bool aiGenerated;
};

class Labels : public RecordingFixture, public ::testing::WithParamInterface<LabelCase> { };

// The answer is applied to the step it was asked for and saved at once. aiGenerated is expected
// only when a label came back and the model was available.
TEST_P(Labels, AppliedToTheStepById)
{
    const auto c = GetParam();
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 1; }));
    Guide* guide = service->currentGuide();
    labels[0].done(c.label, c.modelAvailable);
    Step* step = guide->steps().first();
    EXPECT_EQ(step->ocrLabel(), c.stored);
    EXPECT_EQ(guide->aiGenerated(), c.aiGenerated);
    EXPECT_FALSE(context().hasChanges());
}

INSTANTIATE_TEST_SUITE_P(Recording, Labels,
    ::testing::Values(LabelCase { "tidied", QString("Click ‘Send’"), true, QString("Click ‘Send’"), true },
        LabelCase { "noModel", QString("Click ‘send_btn’"), false, QString("Click ‘send_btn’"), false },
        LabelCase { "nothing", std::nullopt, true, std::nullopt, false }),
    [](const auto& info) { return std::string(info.param.name); });

// A label that arrives after its step was removed by cancel must change nothing. One that arrives
// after the service was destroyed must leave the step's label empty.
TEST_F(RecordingFixture, LabelForDeletedStepOrGoneServiceIsDropped)
{
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 1; }));
    service->cancelRecording();
    labels[0].done(QString("Click ‘Late’"), true);
    EXPECT_FALSE(context().hasChanges());

    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 2; }));
    Step* step = service->currentGuide()->steps().first();
    service.reset();
    labels[1].done(QString("Click ‘Late’"), true);
    EXPECT_FALSE(step->ocrLabel());
}

// Late captures

enum class Ending { Cancel, CancelAppend };

class LateCapture : public RecordingFixture, public ::testing::WithParamInterface<Ending> { };

// Cancelling right after the click, before the 30 ms delay ends, must stop the capture before any
// window shot. No step, guide or file is left in either the new-guide or the append case.
TEST_P(LateCapture, ClickBeforeCancelMakesNoStepAfterIt)
{
    Guide* existing = nullptr;
    if (GetParam() == Ending::CancelAppend) {
        existing = new Guide(QStringLiteral("Existing"));
        context().insert(existing);
        ASSERT_TRUE(context().save());
        service->setAppendTargetGuide(existing);
    }
    startOnWindow();
    Guide* guide = service->currentGuide();
    click(150, 150); // the window lookup finds the window, so the capture has a target
    service->cancelRecording();
    settle();
    EXPECT_TRUE(grabber->windowsAsked.isEmpty());
    if (GetParam() == Ending::CancelAppend)
        EXPECT_TRUE(guide->steps().isEmpty());
    else
        EXPECT_TRUE(context().guides().isEmpty());
    EXPECT_TRUE(newFiles().isEmpty());
    EXPECT_EQ(service->stepCount(), 0);
    EXPECT_FALSE(context().hasChanges());
}

INSTANTIATE_TEST_SUITE_P(Recording, LateCapture, ::testing::Values(Ending::Cancel, Ending::CancelAppend));

// Stop with two captures still pending enters Finishing and refuses a new start. It hands over
// only after both steps are saved. The second click, at (300-100)/400, gives clickX 0.5.
TEST_F(RecordingFixture, ClicksJustBeforeStopBecomeStepsBeforeTheHandOver)
{
    startOnWindow();
    Guide* guide = service->currentGuide();
    int handedOver = 0;
    qsizetype stepsAtHandOver = -1;
    service->setOnFinished([&](Guide* finished, bool) {
        ++handedOver;
        stepsAtHandOver = finished->steps().size();
    });
    click(150, 150);
    click(300, 200);
    service->stopRecording();
    EXPECT_EQ(service->phase(), Phase::Finishing);
    EXPECT_FALSE(service->startRecording(window)) << "no new recording while the last one finishes";
    EXPECT_EQ(handedOver, 0);
    ASSERT_TRUE(test::waitUntil([&] { return service->phase() == Phase::Idle; }));
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(stepsAtHandOver, 2);
    const auto steps = guide->orderedSteps();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_DOUBLE_EQ(steps[1]->clickX(), 0.5);
    for (const Step* s : steps)
        EXPECT_FALSE(zova::test::storage().loadScreenshot(s->screenshotFilename()).isNull());
    EXPECT_FALSE(context().hasChanges());

    // A cancel while Stop waits drops the captures as before.
    ASSERT_TRUE(service->startRecording(display()));
    Guide* second = service->currentGuide();
    const QUuid secondID = second->id();
    // Stop then cancel during the wait: no hand-over, the second guide is gone, and only the first
    // guide's two files remain new.
    click(10, 10);
    service->stopRecording();
    service->cancelRecording();
    settle();
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(service->phase(), Phase::Idle);
    EXPECT_FALSE(context().guide(secondID));
    EXPECT_EQ(newFiles().size(), 2);
}

// Pausing during the capture wait must not drop a click that was already accepted.
TEST_F(RecordingFixture, ClickPausedDuringItsWaitIsStillCaptured)
{
    ASSERT_TRUE(service->startRecording(display()));
    click(10, 10);
    service->pauseRecording();
    ASSERT_TRUE(test::waitUntil([&] { return service->stepCount() == 1; }));
}

} // namespace
