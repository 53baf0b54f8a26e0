#include "engine/CutoffReading.h"

#include "engine/VisionLog.h"
#include "platform/ocr/RecognitionPool.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace zova {

namespace {

// A cutoff further away than this is no cutoff (a timer's interval is an int).
constexpr std::chrono::hours longestCutoff { 24 };

// The receiver's side of one reading. A child of the receiver, so it goes with
// it; lives and is used on the GUI thread only. Answers once.
class PendingAnswer final : public QObject {
public:
    PendingAnswer(QObject* receiver, std::shared_ptr<std::atomic_bool> calledOff,
        std::function<void(std::optional<QString>)> done)
        : QObject(receiver)
        , m_calledOff(std::move(calledOff))
        , m_done(std::move(done))
    {
    }
    // A reading whose answer nobody waits for any more stops.
    ~PendingAnswer() override { m_calledOff->store(true); }

    void answer(std::optional<QString> label)
    {
        if (!m_done)
            return;
        m_calledOff->store(true);
        std::function<void(std::optional<QString>)> done;
        std::swap(done, m_done);
        deleteLater();
        // May destroy the receiver, and this object with it: nothing of it is
        // touched after.
        done(std::move(label));
    }

private:
    std::shared_ptr<std::atomic_bool> m_calledOff;
    std::function<void(std::optional<QString>)> m_done;
};

} // namespace

void readByCutoff(ocr::RecognitionPool& pool, std::optional<ocr::Deadline> deadline, QObject* receiver,
    std::function<std::optional<QString>(const ocr::Deadline& endBy)> read,
    std::function<void(std::optional<QString>)> done)
{
    if (!receiver || !done)
        return;
    Q_ASSERT(receiver->thread() == QThread::currentThread());
    Q_ASSERT(QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread());
    // Shared with the reading, which may outlive the receiver.
    auto calledOff = std::make_shared<std::atomic_bool>(false);
    auto* pending = new PendingAnswer(receiver, calledOff, std::move(done));
    ocr::Deadline endBy = deadline.value_or(ocr::Deadline::never());
    endBy.calledOff = calledOff.get();
    if (deadline) {
        const auto left = std::max(
            std::chrono::ceil<std::chrono::milliseconds>(deadline->at - deadline->now()), std::chrono::milliseconds(0));
        if (left <= longestCutoff)
            QTimer::singleShot(int(left.count()), Qt::PreciseTimer, pending, [pending] {
                qCInfo(lcVision) << "Gave up waiting for a label at its deadline";
                pending->answer(std::nullopt);
            });
    }
    pool.start([read = std::move(read), endBy, calledOff, guard = QPointer<PendingAnswer>(pending)] {
        // A reading still queued when its answer was given, or when its receiver
        // went, is not started; one that ends then is dropped.
        if (*calledOff)
            return;
        std::optional<QString> label = read(endBy);
        if (*calledOff)
            return;
        // The application object outlives every receiver; the guard is only read
        // on the GUI thread, where the pending answer lives and dies.
        QCoreApplication* const app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [guard, label = std::move(label)]() {
                if (guard)
                    guard->answer(label);
            },
            Qt::QueuedConnection);
    });
}

} // namespace zova
