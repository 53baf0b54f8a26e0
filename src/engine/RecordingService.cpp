/*
 * Runs one recording at a time. A start takes a window or a screen as the target, gets a guide (a
 * new saved one or the append target) and arms the click tap. Each accepted click is noted by the
 * StepShooter and shot at once for a popup or after the capture delay. The StepCapturePipeline
 * writes the shot and hands it to finishSave, which adds the step and then asks for its label.
 * Stop moves to Finishing and waits until the pipeline's `settled` signal finds it idle, then
 * saves and calls `onFinished`. Cancel and reset restart the pipeline so that work from a finished
 * run is dropped.
 */
#include "engine/RecordingService.h"

#include "base/NotifyingProperty.h"
#include "engine/EngineLog.h"
#include "engine/RecordingDefaults.h"
#include "engine/StepHotspot.h"
#include "engine/VisionService.h"
#include "model/Guide.h"
#include "model/ModelContext.h"
#include "model/Step.h"
#include "model/StorageService.h"

#include <QCoreApplication>

#include <algorithm>

namespace zova {

// Each enumerator has a case; the empty string after the switch is reached only for a value
// outside the five.
QString RecordingService::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Idle: return QStringLiteral("idle");
    case Phase::Picking: return QStringLiteral("picking");
    case Phase::Armed: return QStringLiteral("armed");
    case Phase::Paused: return QStringLiteral("paused");
    case Phase::Finishing: return QStringLiteral("finishing");
    }
    return {};
}

// Passes default Collaborators: the empty functions are replaced in the main constructor, and the
// limit, the 700 ms delay and the 200 ms tick keep their struct defaults.
RecordingService::RecordingService(
    ModelContext& context, const PlatformBackends& backends, const StorageService& storage, QObject* parent)
    : RecordingService(context, backends, storage, Collaborators {}, parent)
{
}

// Members are initialised in declaration order, and m_shooter is built from *m_capture, so
// m_capture must stay declared before m_shooter.
RecordingService::RecordingService(ModelContext& context, const PlatformBackends& backends,
    const StorageService& storage, Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_capture(std::make_unique<CaptureService>(
          backends.windows, backends.screens, qint32(QCoreApplication::applicationPid())))
    , m_clicks(std::make_unique<ClickTrackingService>(backends.clickTaps))
    , m_shooter(*m_capture)
    , m_windowOperations(backends.windowOperations)
    , m_capabilities(backends.capabilities)
    , m_context(context)
    , m_storage(&storage)
    , m_steps(context, storage)
    , m_isPointOnOwnWindow(std::move(collaborators.isPointOnOwnWindow))
    , m_labelStep(std::move(collaborators.labelStep))
    , m_captureDelayMs(collaborators.captureDelayMs)
{
    // The Store lambdas capture only the storage pointer, not the service. The header says `save`
    // runs on a worker.
    const StorageService* folder = m_storage;
    m_pipeline = std::make_unique<StepCapturePipeline>(
        StepCapturePipeline::Store {
            [folder](const QImage& image) { return folder->saveScreenshot(image); },
            [folder](const QString& filename) { folder->deleteScreenshot(filename); },
        },
        [this](StepCapturePipeline::Saved saved) { finishSave(std::move(saved)); });
    // Each settle retries the stop. The retry returns at once unless the phase is Finishing and
    // nothing is under way, so a waiting stop completes when its last capture settles.
    connect(m_pipeline.get(), &StepCapturePipeline::settled, this, &RecordingService::finishStopWhenCapturesEnd);
    if (!m_isPointOnOwnWindow)
        m_isPointOnOwnWindow = pointOnOwnWindow;
    // m_recognition is set only for the default labeller. With a custom `labelStep` it stays null,
    // and beginRecording then skips prepare(). The lambda reads m_recognition when it is called,
    // after this assignment.
    if (!m_labelStep) {
        m_labelStep = [this, limit = collaborators.labelTimeLimit](
                          const QImage& image, QPointF clickPixel, const std::optional<QRegion>& area, auto done) {
            recognizeAndTidyLabel(*m_recognition, limit, this, image, clickPixel, area, std::move(done));
        };
        m_recognition = backends.recognition;
    }
    // elapsed is derived from m_startTime on each tick, so the interval sets only how often it
    // refreshes, not its accuracy.
    m_clock.setInterval(collaborators.clockIntervalMs);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &RecordingService::tick);
    // Each refresh of the tracked target checks whether the recorded window has gone.
    connect(m_capture.get(), &CaptureService::targetRefreshed, this, &RecordingService::checkTargetWindow);
}

RecordingService::~RecordingService()
{
    // The handler is cleared first so that the tap holds no callback into the service while it is
    // torn down.
    m_clicks->setOnClick({});
    // Waits for the screenshots being written; those that never became steps
    // leave no file behind.
    m_pipeline.reset();
}

void RecordingService::setPhase(Phase phase) { setNotifying(this, m_phase, phase, &RecordingService::phaseChanged); }

void RecordingService::setOnFinished(FinishedHandler handler) { m_onFinished = std::move(handler); }

void RecordingService::setAppendTargetGuide(Guide* guide) { m_appendTargetGuide = guide; }

// Order of precedence: a display target gives its fixed frame. A window that is still open gives
// its frame from the tracking cache, matched by windowID, or else the frame it was listed with.
std::optional<QRectF> RecordingService::targetFrame() const
{
    if (m_targetDisplay)
        return m_targetDisplay->frame;
    if (m_targetWindow && !m_targetWindowClosed) {
        for (const auto& w : m_capture->cachedTargetWindows()) {
            if (w.windowID == m_targetWindow->windowID)
                return w.frame;
        }
        return m_targetWindow->frame;
    }
    return std::nullopt;
}

// Resets the loading, error and permission state at once. The listing is then queued on this
// object's thread, so the caller returns before it runs and can see isLoadingWindows true.
void RecordingService::refreshWindows(std::function<void()> done)
{
    setIsLoadingWindows(true);
    setLastError(std::nullopt);
    setPermissionDenied(false);
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
            auto displays = m_capture->listDisplays();
            // Windows are listed only when the displays were listed; otherwise the display error
            // is carried over, so the check below sees a single error.
            auto windows = displays ? m_capture->listWindows()
                                    : Expected<QList<DesktopWindow>, CaptureError>(unexpected(displays.error()));
            // On any error both lists are emptied and permissionDenied is set true, whatever the
            // error was.
            if (!displays || !windows) {
                const CaptureError error = !displays ? displays.error() : windows.error();
                setAvailableWindows({});
                setAvailableDisplays({});
                setLastError(captureErrorMessage(error));
                setPermissionDenied(true);
                setIsLoadingWindows(false);
            } else {
                setAvailableDisplays(*displays);
                setAvailableWindows(*windows);
                // Two empty lists without an error count as denied only when the capability probe
                // says the screen cannot be captured.
                if (displays->isEmpty() && windows->isEmpty())
                    setPermissionDenied(!m_capabilities->capabilities().canCaptureScreen);
                setIsLoadingWindows(false);
            }
            // `done` runs after either branch has written its results.
            if (done)
                done();
        },
        Qt::QueuedConnection);
}

void RecordingService::cancelPicker()
{
    setPhase(Phase::Idle);
    setTargetWindow(std::nullopt);
    setTargetProcessID(0);
    m_capture->endTrackingTargetProcess();
}

bool RecordingService::startRecording(const DesktopWindow& window)
{
    // A start is accepted only from Idle or Picking.
    if (m_phase == Phase::Armed || m_phase == Phase::Paused || m_phase == Phase::Finishing) {
        qCWarning(lcRecording, "Refuse start: a recording runs (phase=%s)", qPrintable(phaseName(m_phase)));
        return false;
    }
    setTargetWindow(window);
    setTargetDisplay(std::nullopt);
    setTargetProcessID(window.processID());
    // Process 0 means none is known, so nothing is activated; process tracking still begins.
    if (m_targetProcessID != 0)
        m_windowOperations->activateProcess(m_targetProcessID);
    m_capture->beginTrackingTargetProcess(m_targetProcessID);

    int startCount = 0;
    // guideForStart returns null only when a new guide could not be saved; lastError then holds
    // the reason.
    Guide* guide = guideForStart(window.title.value_or(QStringLiteral("Untitled guide")), &startCount);
    return guide && beginRecording(guide, startCount);
}

bool RecordingService::startRecording(const DesktopScreen& display)
{
    if (m_phase == Phase::Armed || m_phase == Phase::Paused || m_phase == Phase::Finishing) {
        qCWarning(lcRecording, "Refuse start: a recording runs (phase=%s)", qPrintable(phaseName(m_phase)));
        return false;
    }
    setTargetDisplay(display);
    setTargetWindow(std::nullopt);
    setTargetProcessID(0);

    int startCount = 0;
    Guide* guide = guideForStart(QStringLiteral("Entire Screen Guide"), &startCount);
    return guide && beginRecording(guide, startCount);
}

Guide* RecordingService::guideForStart(const QString& newTitle, int* startCount)
{
    // Appending continues the count. For example, a guide with 4 steps gives startCount 4; its
    // first new step makes stepCount 5 and has order 4.
    if (m_appendTargetGuide) {
        *startCount = int(m_appendTargetGuide->steps().size());
        return m_appendTargetGuide;
    }
    auto* guide = new Guide(newTitle, AccentHue::Pink, QString());
    // The new guide is saved before any step exists, so a failed save leaves nothing behind once
    // it is removed.
    m_context.insert(guide);
    if (auto saved = m_context.save(); !saved) {
        // Nothing of the failed start stays in the store.
        m_context.remove(guide);
        setLastError(QStringLiteral("Could not create guide: ") + saved.error().description());
        qCWarning(lcRecording, "Could not create guide: %s", qPrintable(saved.error().description()));
        return nullptr;
    }
    *startCount = 0;
    return guide;
}

bool RecordingService::beginRecording(Guide* guide, int startCount)
{
    // Drops any work left from an earlier run before the new guide becomes current.
    m_pipeline->restart();
    setCurrentGuide(guide);
    setStepCount(startCount);
    setElapsed(0);
    m_startTime.start();

    // The recogniser's engines start while the user moves to the first click.
    if (m_recognition)
        m_recognition->prepare();
    installClickHandler();
    // A tap that fails to start does not fail the start: the recording is still Armed with its
    // clock running, clickTrackingActive is false, and lastError holds the reason.
    if (auto started = m_clicks->start()) {
        setClickTrackingActive(true);
        setLastError(std::nullopt);
    } else {
        setClickTrackingActive(false);
        setLastError(ClickTrackingService::startFailureMessage(started.error()));
    }
    m_clock.start();
    setPhase(Phase::Armed);
    return true;
}

void RecordingService::installClickHandler()
{
    // The QPointer makes a click that arrives after the service is destroyed do nothing.
    m_clicks->setOnClick([self = QPointer<RecordingService>(this)](const ClickTrackingService::ClickEvent& event) {
        if (self)
            self->handleClick(event);
    });
}

void RecordingService::tick()
{
    // Seconds from the steady start time; for example, 2.4e9 ns elapsed gives 2.4. While no
    // recording runs, the start time is invalid and elapsed stays as it was.
    if (m_startTime.isValid())
        setElapsed(double(m_startTime.nsecsElapsed()) / 1e9);
}

void RecordingService::pauseRecording()
{
    if (m_phase != Phase::Armed)
        return;
    // Only the tap stops. The clock and start time run on, so elapsed keeps counting through a
    // pause.
    m_clicks->stop();
    setPhase(Phase::Paused);
}

void RecordingService::resumeRecording()
{
    if (m_phase != Phase::Paused)
        return;
    installClickHandler();
    // A failed restart of the tap leaves clickTrackingActive false without setting lastError, and
    // the phase still becomes Armed.
    setClickTrackingActive(bool(m_clicks->start()));
    setPhase(Phase::Armed);
}

void RecordingService::stopClicksAndClock()
{
    m_clicks->stop();
    // With the handler cleared, no further click reaches handleClick.
    m_clicks->setOnClick({});
    m_clock.stop();
}

void RecordingService::stopRecording()
{
    if (m_phase != Phase::Armed && m_phase != Phase::Paused)
        return;
    // Finishing is set before the tap stops, so a click already on its way fails handleClick's
    // Armed check. finishStopWhenCapturesEnd also requires this phase.
    setPhase(Phase::Finishing);
    stopClicksAndClock();
    if (capturesUnderWay())
        qCInfo(lcRecording, "Stop waits for the captures under way");
    finishStopWhenCapturesEnd();
}

bool RecordingService::capturesUnderWay() const { return m_pipeline->isBusy(); }

void RecordingService::finishStopWhenCapturesEnd()
{
    // Called from stopRecording and again on each settled signal. It finishes only once, because
    // resetRecording and Idle follow.
    if (m_phase != Phase::Finishing || capturesUnderWay())
        return;
    // If the guide was destroyed meanwhile, the QPointer is null: nothing is saved or handed over,
    // and the recording is only reset.
    if (Guide* guide = m_currentGuide) {
        // Read before resetRecording clears the append target.
        const bool isNewGuide = !m_appendTargetGuide;
        if (auto saved = m_context.save(); !saved)
            qCWarning(lcRecording, "Save at stop failed: %s", qPrintable(saved.error().description()));
        if (m_onFinished)
            m_onFinished(guide, isNewGuide);
    }
    resetRecording();
    setPhase(Phase::Idle);
}

// Works from any phase. For an append target, the guide is kept with the steps this recording
// already added to it.
void RecordingService::cancelRecording()
{
    stopClicksAndClock();
    if (Guide* guide = m_currentGuide) {
        if (!m_appendTargetGuide) {
            QStringList files;
            // Filenames are collected before the guide is removed, while its steps are still
            // reachable.
            for (const Step* step : guide->steps())
                files.append(step->screenshotFilename());
            m_context.remove(guide);
            // The files go only once the store no longer refers to them.
            if (auto saved = m_context.save()) {
                for (const QString& file : files)
                    m_storage->deleteScreenshot(file);
            } else {
                qCWarning(lcRecording, "Save at cancel failed, screenshots kept: %s",
                    qPrintable(saved.error().description()));
            }
        } else if (auto saved = m_context.save(); !saved) {
            qCWarning(lcRecording, "Save at cancel failed: %s", qPrintable(saved.error().description()));
        }
    }
    resetRecording();
    setPhase(Phase::Idle);
}

void RecordingService::resetRecording()
{
    // Restarting drops this run's unsaved and undelivered captures; per the pipeline, their files
    // are deleted once written.
    m_pipeline->restart();
    setTargetWindow(std::nullopt);
    setTargetDisplay(std::nullopt);
    setTargetProcessID(0);
    m_capture->endTrackingTargetProcess();
    setCurrentGuide(nullptr);
    // The append target lasts for one recording only; the next start makes a new guide unless it
    // is set again.
    setAppendTargetGuide(nullptr);
    setStepCount(0);
    setElapsed(0);
    m_startTime.invalidate();
    setClickTrackingActive(false);
    setTargetWindowClosed(false);
    setStepFailure(std::nullopt);
}

void RecordingService::checkTargetWindow()
{
    // Acts only for a window target during Armed or Paused. The flag, once set, is cleared only by
    // resetRecording.
    if (m_targetWindowClosed || !m_targetWindow || (m_phase != Phase::Armed && m_phase != Phase::Paused))
        return;
    if (!m_capture->trackedWindowIsGone(m_targetWindow->windowID))
        return;
    qCInfo(lcRecording, "Target window closed: id=%u", unsigned(m_targetWindow->windowID));
    setTargetWindowClosed(true);
}

// Click filter and step capture

void RecordingService::handleClick(const ClickTrackingService::ClickEvent& event)
{
    // A guide destroyed mid-recording nulls the QPointer, so its clicks are dropped here.
    if (m_phase != Phase::Armed || !m_currentGuide) {
        qCInfo(lcRecording, "Drop click: phase=%s", qPrintable(phaseName(m_phase)));
        return;
    }
    const QPointF point(event.x, event.y);
    // Clicks on the application's own windows are counted and dropped before the target test, even
    // when they lie over the target.
    if (isClickOnOwnApp(point)) {
        setIgnoredClickCount(m_ignoredClickCount + 1);
        qCInfo(lcRecording, "Drop click on ZOVA HUD at (%f, %f)", event.x, event.y);
        return;
    }
    bool inside = false;
    // A display target accepts any point in its frame. A window target accepts its tracked area or
    // an open popup that contains the point and belongs to the target process. With no target,
    // every click is dropped.
    if (m_targetDisplay)
        inside = frameContains(m_targetDisplay->frame, point);
    else if (m_targetWindow)
        inside = m_capture->pointIsInTrackedTarget(point)
            || std::any_of(event.popups.begin(), event.popups.end(), [&](const ClickTap::OpenPopup& p) {
                   return frameContains(QRectF(p.frame), point) && m_capture->isProcessPopup(p, m_targetProcessID);
               });
    if (!inside) {
        setIgnoredClickCount(m_ignoredClickCount + 1);
        qCInfo(lcRecording, "Drop click outside target: point=(%f,%f)", event.x, event.y);
        return;
    }
    qCInfo(lcRecording, "Accept click for target");
    startCapture(event);
}

bool RecordingService::isClickOnOwnApp(QPointF point) const { return m_isPointOnOwnWindow(point); }

StepShooter::Target RecordingService::currentTarget() const
{
    return { m_targetWindow, m_targetDisplay, m_targetProcessID };
}

void RecordingService::startCapture(const ClickTrackingService::ClickEvent& event)
{
    // The click is noted against the target as it is at click time.
    const StepShooter::Click click = m_shooter.note(event, currentTarget());
    QPointer<Guide> guide = m_currentGuide.data();
    // A popup click is shot at once. Any other click is shot after m_captureDelayMs (700 ms by
    // default), with the target read again when the shot is taken.
    if (click.popup) {
        if (auto shot = shootStep(click, currentTarget(), guide))
            m_pipeline->push(std::move(*shot));
        return;
    }
    // The guide is captured as a QPointer, so a guide destroyed during the delay reaches
    // finishSave as null.
    m_pipeline->schedule(m_captureDelayMs, [=, this] { return shootStep(click, currentTarget(), guide); });
}

std::optional<StepCapturePipeline::Shot> RecordingService::shootStep(
    const StepShooter::Click& click, const StepShooter::Target& target, QPointer<Guide> guide)
{
    // Three outcomes: no value means nothing to shoot and no failure; a held error is reported as
    // a failure; otherwise the shot is returned.
    auto shot = m_shooter.take(click, target, guide);
    if (!shot)
        return std::nullopt;
    if (!*shot) {
        failCapture(captureErrorMessage(shot->error()));
        return std::nullopt;
    }
    return std::move(**shot);
}

void RecordingService::failCapture(const QString& description)
{
    setLastError(QStringLiteral("Step capture failed: ") + description);
    setStepFailure(description);
    qCCritical(lcRecording, "Step capture FAILED: %s", qPrintable(description));
}

void RecordingService::finishSave(StepCapturePipeline::Saved save)
{
    Guide* guide = save.shot.guide;
    // A save whose guide is gone, deleted or belongs to an earlier recording is dropped. Its file
    // is deleted here because delivered files belong to the receiver.
    if (!guide || guide->isDeleted() || guide != m_currentGuide) {
        if (!save.filename.isEmpty())
            m_storage->deleteScreenshot(save.filename);
        qCInfo(lcRecording, "Drop capture: its recording has ended");
        return;
    }
    if (save.error) {
        failCapture(describe(*save.error));
        return;
    }

    // The step is added only after its file is written, and in pipeline order, so step orders
    // follow click order.
    const auto added = m_steps.addStep(guide, save.filename, save.shot.hotspot);
    if (!added) {
        failCapture(added.error());
        return;
    }
    const QUuid stepID = *added;
    setStepFailure(std::nullopt);
    // For example, stepCount 2 becomes 3, and stepCaptured's step has order 2.
    setStepCount(m_stepCount + 1);
    emit stepCaptured(stepID);

    // Labelling starts only after the step exists and is addressed by its ID. A missing label, or
    // a service that is gone, leaves the step unlabelled.
    m_labelStep(save.shot.image, save.shot.labelPixel, save.shot.visibleArea,
        [self = QPointer<RecordingService>(this), stepID](std::optional<QString> label, bool modelAvailable) {
            if (self && label)
                self->m_steps.applyLabel(*label, stepID, modelAvailable);
        });
}

// Notifying setters

void RecordingService::setTargetWindow(const std::optional<DesktopWindow>& v) { m_targetWindow = v; }
void RecordingService::setTargetDisplay(const std::optional<DesktopScreen>& v) { m_targetDisplay = v; }
void RecordingService::setTargetProcessID(qint32 v) { m_targetProcessID = v; }
void RecordingService::setCurrentGuide(Guide* v) { m_currentGuide = v; }
// This setter and those below, except lastError and ignoredClickCount, pass their change signal to
// setNotifying. The target, process and guide setters above, and those two, assign without any
// signal.
void RecordingService::setStepCount(int v) { setNotifying(this, m_stepCount, v, &RecordingService::stepCountChanged); }
void RecordingService::setElapsed(double v) { setNotifying(this, m_elapsed, v, &RecordingService::elapsedChanged); }
void RecordingService::setAvailableWindows(const QList<DesktopWindow>& v)
{
    setNotifying(this, m_availableWindows, v, &RecordingService::availableWindowsChanged);
}
void RecordingService::setAvailableDisplays(const QList<DesktopScreen>& v)
{
    setNotifying(this, m_availableDisplays, v, &RecordingService::availableDisplaysChanged);
}
void RecordingService::setIsLoadingWindows(bool v)
{
    setNotifying(this, m_isLoadingWindows, v, &RecordingService::isLoadingWindowsChanged);
}
void RecordingService::setLastError(const std::optional<QString>& v) { m_lastError = v; }
void RecordingService::setPermissionDenied(bool v)
{
    setNotifying(this, m_permissionDenied, v, &RecordingService::permissionDeniedChanged);
}
void RecordingService::setClickTrackingActive(bool v)
{
    setNotifying(this, m_clickTrackingActive, v, &RecordingService::clickTrackingActiveChanged);
}
void RecordingService::setIgnoredClickCount(int v) { m_ignoredClickCount = v; }
void RecordingService::setTargetWindowClosed(bool v)
{
    setNotifying(this, m_targetWindowClosed, v, &RecordingService::targetWindowClosedChanged);
}
void RecordingService::setStepFailure(const std::optional<QString>& v)
{
    setNotifying(this, m_stepFailure, v, &RecordingService::stepFailureChanged);
}

} // namespace zova
