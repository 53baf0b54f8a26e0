/*
 * Takes window and screen previews on a dedicated thread, which starts on the first request. Each
 * request becomes a job queued to a `Worker` and a ticketed `Pending` entry holding the receiver,
 * the callback and a shared cancel flag. A job skips itself if cancelled, takes the preview, then
 * posts it back to `deliver` on this object's thread. `deliver` removes the entry and answers only
 * if it still exists with a living receiver.
 */
#include "engine/WindowPreviews.h"

#include "engine/WindowThumbnail.h"

#include <utility>

namespace zova {

// Takes the previews on the worker thread, with back ends it makes there on its
// first job and drops before the thread ends.
class WindowPreviews::Worker final : public QObject {
public:
    explicit Worker(PreviewBackendsFactory factory)
        : m_factory(std::move(factory))
    {
    }

    // Back ends are made on the first job. Without them the preview is empty. An icon is asked for
    // only when no thumbnail came and the window has an owning application.
    Preview take(const DesktopWindow& window, double maxDimension, int iconSize)
    {
        Preview preview;
        if (!backends())
            return preview;
        if (m_backends->screens)
            preview.thumbnail = windowThumbnail(*m_backends->screens, window, maxDimension);
        if (!preview.thumbnail && window.owningApplication && m_backends->icons)
            preview.icon = m_backends->icons->icon(window.windowID, iconSize);
        return preview;
    }
    Preview take(const DesktopScreen& display, const QList<WindowID>& excluded, double maxDimension)
    {
        Preview preview;
        if (backends() && m_backends->screens)
            preview.thumbnail = displayThumbnail(*m_backends->screens, display, excluded, maxDimension);
        return preview;
    }
    // Runs on the worker thread through the direct `finished` connection, so back ends are dropped
    // where they were made.
    void release() { m_backends.reset(); }

private:
    bool backends()
    {
        // With an empty factory no back ends are ever made, and every preview stays empty.
        if (!m_backends && m_factory)
            m_backends = m_factory();
        return m_backends.has_value();
    }

    PreviewBackendsFactory m_factory;
    std::optional<PreviewBackends> m_backends;
};

WindowPreviews::WindowPreviews(PreviewBackendsFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
    m_thread.setObjectName(QStringLiteral("zova.previews"));
}

WindowPreviews::~WindowPreviews()
{
    // Setting every flag makes queued jobs skip. `quit` and `wait` let a job under way finish
    // before the worker is deleted.
    for (const Pending& pending : std::as_const(m_pending))
        pending.cancelled->store(true);
    if (m_worker) {
        m_thread.quit();
        m_thread.wait();
        delete m_worker;
    }
}

quint64 WindowPreviews::request(
    const DesktopWindow& window, double maxDimension, int iconSize, QObject* receiver, Done done)
{
    return enqueue(
        [window, maxDimension, iconSize](Worker& worker) { return worker.take(window, maxDimension, iconSize); },
        receiver, std::move(done));
}

quint64 WindowPreviews::requestDisplay(
    const DesktopScreen& display, const QList<WindowID>& excluded, double maxDimension, QObject* receiver, Done done)
{
    return enqueue(
        [display, excluded, maxDimension](Worker& worker) { return worker.take(display, excluded, maxDimension); },
        receiver, std::move(done));
}

quint64 WindowPreviews::enqueue(std::function<Preview(Worker& worker)> take, QObject* receiver, Done done)
{
    // The first request makes the worker, moves it to the thread and starts it. Later requests
    // reuse it.
    if (!m_worker) {
        m_worker = new Worker(m_factory);
        m_worker->moveToThread(&m_thread);
        // The back ends go on the thread that made them, as it ends.
        connect(
            &m_thread, &QThread::finished, m_worker, [worker = m_worker] { worker->release(); }, Qt::DirectConnection);
        m_thread.start();
    }
    // Tickets start at 1 and only increase, so 0 is never handed out.
    const quint64 ticket = ++m_lastTicket;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_pending.insert(ticket, Pending { receiver, std::move(done), cancelled });
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, take = std::move(take), ticket, cancelled] {
            // A request cancelled before its job runs takes no capture at all.
            if (cancelled->load())
                return;
            Preview preview = take(*worker);
            // This object outlives the worker thread: its destructor waits for it.
            QMetaObject::invokeMethod(
                this, [this, ticket, preview = std::move(preview)] { deliver(ticket, preview); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return ticket;
}

void WindowPreviews::cancel(quint64 ticket)
{
    const auto it = m_pending.constFind(ticket);
    if (it == m_pending.cend())
        return;
    it->cancelled->store(true);
    m_pending.erase(it);
}

void WindowPreviews::deliver(quint64 ticket, const Preview& preview)
{
    // `take` yields an empty `Pending` for a ticket cancelled while its job ran. Its empty `done`
    // stops delivery.
    const Pending pending = m_pending.take(ticket);
    if (!pending.done || !pending.receiver)
        return;
    pending.done(preview);
}

} // namespace zova
