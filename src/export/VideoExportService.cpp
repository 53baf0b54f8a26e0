/*
 * Turns a guide into an MP4 file. exportMP4 loads the guide's frames from storage, has the
 * NarrationScheduler speak each step's description when a narrator voice is found, and then
 * writeVideo hands frames and narrations to SlideshowWriter on a QtConcurrent worker. The worker
 * writes to a temporary path and moves the result onto the destination. The QFutureWatcher's
 * finished signal brings the result back to this object's thread, where finish clears m_busy and
 * calls the completion. m_stopping is shared with the worker by pointer, and the destructor sets
 * it so a running write stops.
 */
#include "export/VideoExportService.h"

#include "export/ExportLog.h"
#include "export/NarratorService.h"
#include "export/SlideshowWriter.h"
#include "model/Guide.h"
#include "model/TemporaryFiles.h"
#include "platform/desktop/FileManager.h"
#include "platform/speech/EspeakProcessSynthesizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>

namespace zova {

namespace {

// Each pool slot gets its own espeak process synthesizer. The voice lookup captures the narrator
// sources once and builds a fresh NarratorService from them each time it is asked; the preset
// keeps its default.
VideoExportService::Dependencies defaultDependencies(const Settings& settings, const StorageService& storage)
{
    VideoExportService::Dependencies d;
    d.storage = &storage;
    for (auto& synth : d.pool)
        synth = std::make_unique<speech::EspeakProcessSynthesizer>();
    d.narratorVoice
        = [sources = NarratorService::defaultSources(settings)] { return NarratorService(sources).effectiveVoice(); };
    return d;
}

} // namespace

VideoExportService::VideoExportService(const Settings& settings, const StorageService& storage, QObject* parent)
    : VideoExportService(defaultDependencies(settings, storage), parent)
{
}

// The pool is moved into a scheduler parented to this object, and the watcher is parented too, so
// both are deleted with the service.
VideoExportService::VideoExportService(Dependencies d, QObject* parent)
    : QObject(parent)
    , m_storage(d.storage)
    , m_scheduler(new NarrationScheduler(std::move(d.pool), this))
    , m_narratorVoice(std::move(d.narratorVoice))
    , m_preset(d.preset)
    , m_watcher(new QFutureWatcher<Result>(this))
{
}

VideoExportService::~VideoExportService()
{
    // Set before waiting, so the worker, which reads it through input.stop, can abandon the write
    // instead of running to its end.
    m_stopping = true;
    // Disconnecting first means the finished handler, and so the completion, never runs for an
    // export cut short by destruction.
    m_watcher->disconnect();
    m_watcher->waitForFinished();
}

QString VideoExportService::temporaryPath()
{
    const QString stem = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return TemporaryFiles::directory() + QStringLiteral("/zova-export-") + stem + QStringLiteral("-video.mp4");
}

void VideoExportService::finish(const Completion& completion, const Result& result)
{
    m_busy = false;
    if (!result)
        qCWarning(lcExport) << "video export failed:" << result.error().description();
    if (completion)
        completion(result);
}

void VideoExportService::exportMP4(Guide* guide, const QString& to, const Options& options, Completion completion)
{
    // Defers a completion through the event loop so it never runs inside exportMP4; it is used for
    // the early refusals, which leave m_busy untouched.
    const auto later = [this, completion](Result r) {
        QMetaObject::invokeMethod(
            this, [completion, r] { completion(r); }, Qt::QueuedConnection);
    };
    // While another export is pending, a second one is refused, and m_busy stays set for the
    // export that is running.
    if (m_busy) {
        later(unexpected(VideoExportError::writerCreationFailed(QStringLiteral("Another video export is running."))));
        return;
    }
    // A null guide or no storage gives no frames, and so the no-usable-steps error.
    QList<FrameSource> frames = guide && m_storage
        ? loadFrames(*m_storage, guide->orderedSteps(), guide->videoBackgroundHex())
        : QList<FrameSource>();
    if (frames.isEmpty()) {
        later(unexpected(VideoExportError::noUsableSteps()));
        return;
    }
    m_busy = true;
    std::optional<speech::SpeechVoice> voice;
    // The voice is asked for only when narration is wanted; without one the video is written
    // silent.
    if (options.narrateSteps && m_narratorVoice)
        voice = m_narratorVoice();
    if (!voice) {
        // Queued even without narration, so writeVideo and its progress texts also start from the
        // event loop.
        QMetaObject::invokeMethod(
            this, [=, this] { writeVideo(frames, {}, to, options, completion); }, Qt::QueuedConnection);
        return;
    }
    QStringList texts;
    for (const FrameSource& f : frames)
        texts << f.description;
    // The scheduler may call back after this object is gone; the QPointer check then skips
    // writeVideo.
    QPointer<VideoExportService> self(this);
    m_scheduler->synthesizeAll(
        texts, *voice, options.synthesisTimeoutSeconds, options.progress, [=, this](QList<StepNarration> narrations) {
            if (self)
                writeVideo(frames, std::move(narrations), to, options, completion);
        });
}

void VideoExportService::writeVideo(QList<FrameSource> frames, QList<StepNarration> narrations, const QString& to,
    const Options& options, Completion completion)
{
    SlideshowWriter::Input input;
    input.sound = SlideshowWriter::soundFormat(narrations);
    if (input.sound && options.progress)
        options.progress(QStringLiteral("Preparing audio track\u2026"));
    input.frames = std::move(frames);
    input.narrations = std::move(narrations);
    input.options = options;
    // The worker's copy of the options has no progress callback, so that callback never runs on
    // the worker thread; finalizing is the only route back, and it posts to this object.
    input.options.progress = nullptr;
    input.preset = m_preset;
    input.stop = &m_stopping;
    const QString temp = temporaryPath();
    input.path = temp;
    const auto progress = options.progress;
    // The worker only posts to this object, which waits for the worker before it goes.
    input.finalizing = [this, progress] {
        if (progress)
            QMetaObject::invokeMethod(
                this, [progress] { progress(QStringLiteral("Finalizing MP4\u2026")); }, Qt::QueuedConnection);
    };
    if (options.progress)
        options.progress(QStringLiteral("Rendering video\u2026"));

    // Drops the previous export's handler, so each finished signal reaches only this export's
    // completion.
    m_watcher->disconnect();
    connect(m_watcher, &QFutureWatcher<Result>::finished, this, [this, completion, to, options] {
        const Result result = m_watcher->result();
        if (result && options.revealWhenDone)
            desktop::revealInFileManager(to);
        finish(completion, result);
    });
    m_watcher->setFuture(QtConcurrent::run([input = std::move(input), temp, to]() -> Result {
        auto written = SlideshowWriter::write(input);
        if (!written) {
            // A failed write removes the temporary file and leaves the destination untouched.
            QFile::remove(temp);
            return unexpected(written.error());
        }
        // Replaces an earlier file (or link) at the destination in one step.
        if (auto moved = TemporaryFiles::moveIntoPlace(temp, to); !moved)
            return unexpected(VideoExportError::media(QStringLiteral("Could not save the video: ") + moved.error()));
        return {};
    }));
}

} // namespace zova
