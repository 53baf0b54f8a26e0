/*
 * Caches decoded step screenshots, keyed by file name and requested box. lookup answers from the
 * QCache or the single oversized slot. Otherwise it marks the key in m_loading and starts a decode
 * on a private pool, and finish later stores the image or records a miss time and emits loaded.
 * image() does the same decode synchronously. Worker results come back through queued calls, so
 * m_loading, m_missedAt and the kept images are changed only on the object's own thread.
 */
#include "model/ScreenshotCache.h"

#include "model/ImageReading.h"
#include "model/StorageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>

namespace zova {

namespace {

// A shared QElapsedTimer started here, so readings count milliseconds since the cache was made and
// every copy of the clock agrees.
ScreenshotCache::Clock steadyClock()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

ScreenshotCache::ScreenshotCache(const StorageService& storage, Clock clock, qsizetype budget, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_clock(clock ? std::move(clock) : steadyClock())
    , m_images(budget)
{
    // Half the cores: a recording's text recognition may want the rest.
    m_pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
}

ScreenshotCache::~ScreenshotCache()
{
    // Queued decodes are dropped first, so the wait covers only the running ones; their posted
    // results then find the QPointer null.
    m_pool.clear();
    m_pool.waitForDone();
}

QString ScreenshotCache::keyOf(const QString& filename, QSize box)
{
    // An invalid box keys the whole screenshot by its bare name. Otherwise shot.png with box 200x0
    // gives shot.png|200x0, so each size is kept apart.
    if (!box.isValid())
        return filename;
    return filename + QLatin1Char('|') + QString::number(box.width()) + QLatin1Char('x')
        + QString::number(box.height());
}

bool ScreenshotCache::missFresh(const QString& filename) const
{
    const auto missed = m_missedAt.constFind(filename);
    // A miss recorded at clock 1000 is fresh through 3999; at 4000 a lookup reads the file again.
    return missed != m_missedAt.cend() && m_clock() - *missed < missRetryMs;
}

bool ScreenshotCache::isMissing(const QString& filename) const
{
    // Any recorded miss counts here, however old, unlike missFresh.
    return !StorageService::isBareFileName(filename) || m_missedAt.contains(filename);
}

const QImage* ScreenshotCache::kept(const QString& key)
{
    if (const QImage* hit = m_images.object(key))
        return hit;
    // The empty-key guard keeps the default, empty oversized pair from matching.
    return m_oversized.first == key && !key.isEmpty() ? &m_oversized.second : nullptr;
}

ScreenshotCache::Entry ScreenshotCache::lookup(const QString& filename, QSize box)
{
    const QString key = keyOf(filename, box);
    if (const QImage* hit = kept(key))
        return { Status::Ready, *hit };
    const std::optional<QString> path = m_storage.pathFor(filename);
    if (!path)
        return { Status::Missing, {} };
    // A key already being decoded is not requested twice.
    if (m_loading.contains(key))
        return { Status::Loading, {} };
    if (missFresh(filename))
        return { Status::Missing, {} };
    m_loading.insert(key);
    QPointer<ScreenshotCache> self(this);
    // The newest request first: what came into view last is what shows. A whole
    // screenshot (the canvas's) goes before every thumbnail.
    const int priority = ++m_requests % (INT_MAX / 2) + (box.isValid() ? 0 : INT_MAX / 2);
    // With m_requests at 5, a thumbnail runs at priority 5 and a whole screenshot at 5 +
    // INT_MAX/2, so newer requests and the canvas go first.
    m_pool.start(
        [self, filename, key, path = *path, box] {
            const QImage image = decode(path, box);
            // The pool is drained before this object goes; the queued call
            // re-checks it on the GUI thread.
            QMetaObject::invokeMethod(
                self.data(),
                [self, filename, key, image] {
                    if (self)
                        self->finish(filename, key, image);
                },
                Qt::QueuedConnection);
        },
        priority);
    return { Status::Loading, {} };
}

void ScreenshotCache::keep(const QString& key, const QImage& image)
{
    // Cost is the image's size in bytes. An image costing more than the whole budget would be
    // refused by QCache, so it replaces the single oversized slot instead.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes());
    if (cost > m_images.maxCost()) {
        m_oversized = { key, image };
        return;
    }
    m_images.insert(key, new QImage(image), cost);
}

void ScreenshotCache::finish(const QString& filename, const QString& key, const QImage& image)
{
    // A key missing from m_loading was forgotten by clear(), so its result is dropped.
    if (!m_loading.remove(key))
        return; // cleared meanwhile
    if (image.isNull()) {
        // Misses are kept per file name, not per size, so after one failure every size not already
        // kept is Missing until the retry interval passes.
        m_missedAt.insert(filename, m_clock());
    } else {
        m_missedAt.remove(filename);
        keep(key, image);
    }
    // Emitted for success and failure alike; listeners call lookup again to tell which.
    emit loaded(filename);
}

// Decodes on the calling thread whenever nothing is kept, without regard to m_loading or how fresh
// a miss is.
QImage ScreenshotCache::image(const QString& filename, QSize box)
{
    const QString key = keyOf(filename, box);
    if (const QImage* hit = kept(key))
        return *hit;
    const std::optional<QString> path = m_storage.pathFor(filename);
    if (!path)
        return {};
    const QImage read = decode(*path, box);
    if (read.isNull()) {
        m_missedAt.insert(filename, m_clock());
    } else {
        m_missedAt.remove(filename);
        keep(key, read);
    }
    return read;
}

void ScreenshotCache::waitForIdle()
{
    // Results arrive as posted meta-calls, so they are delivered here as well before this returns.
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ScreenshotCache::clear()
{
    waitForIdle();
    m_images.clear();
    m_oversized = {};
    m_missedAt.clear();
    m_loading.clear();
}

QImage ScreenshotCache::decode(const QString& path, QSize box)
{
    // Read as every screenshot is: a named pipe or a device is never opened for
    // reading, and an image beyond the size limit is refused.
    auto read = readImageFile(path, false, [box](QImageReader& reader) {
        if (!box.isValid())
            return;
        const QSize full = reader.size();
        if (full.isEmpty())
            return;
        // The image is scaled to cover the box, using the larger of the two ratios and never more
        // than 1. A 4000x2000 screenshot in a 200x200 box gives max(0.05, 0.1) = 0.1 and is read
        // as 400x200. A box side of 0 gives a ratio of 0, so the other side decides.
        const double scale
            = std::min(1.0, std::max(double(box.width()) / full.width(), double(box.height()) / full.height()));
        if (scale < 1)
            reader.setScaledSize(
                QSize(std::max(1, qRound(full.width() * scale)), std::max(1, qRound(full.height() * scale))));
    });
    return read ? std::move(read).value() : QImage();
}

} // namespace zova
