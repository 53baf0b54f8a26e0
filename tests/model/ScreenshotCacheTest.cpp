/*
 * Checks ScreenshotCache against the shared test storage. A lookup of a name and box first answers
 * Loading and starts a decode in the background, waitForIdle waits for the decodes in flight, and
 * the next lookup of the same pair answers Ready with the scaled image or Missing. Entries are
 * kept per name and box, and the loaded signal fires once per finished decode. Misses are timed by
 * the clock given to the constructor, and the third constructor argument bounds what is kept. Each
 * test therefore follows the same order: lookup, waitForIdle, then lookup again.
 */
#include "model/ScreenshotCache.h"
#include "model/StorageService.h"
#include "support/TestStorage.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zova;

namespace {

// Saves a solid picture through the storage and returns its generated name. A failed save is
// recorded by EXPECT_TRUE and gives an empty name, which the cache answers as Missing because it
// is not bare.
QString saveShot(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    auto saved = zova::test::storage().saveScreenshot(image);
    EXPECT_TRUE(saved.hasValue());
    return saved ? saved.value() : QString();
}

// A fresh upper-case UUID ending in .png, the same shape as the names the storage gives, so no
// screenshot exists under it until a test writes one.
QString unusedName() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png"); }

} // namespace

TEST(ScreenshotCache, GivesEachBoxItsSizeScaledDownOnly)
{
    // The box rule scales by the larger of the two ratios, so one side meets the box and the other
    // covers it. A zero height leaves only the width to meet, an empty box keeps the whole image,
    // and a ratio above one is never used. For 1920 × 1080 in 206 × 64, 206/1920 beats 64/1080,
    // giving 206 × 115.9, rounded to 116.
    const struct {
        const char* name;
        QSize image;
        QSize box;
        QSize expected;
    } rows[] = {
        { "whole", { 1920, 1080 }, QSize(), { 1920, 1080 } },
        { "a row's box: the width meets it, the height covers it", { 1920, 1080 }, { 206, 64 }, { 206, 116 } },
        { "a very wide shot: the height meets it", { 3840, 1080 }, { 206, 64 }, { 228, 64 } },
        { "a tall shot", { 1080, 1920 }, { 206, 64 }, { 206, 366 } },
        { "a free height", { 1920, 1080 }, { 640, 0 }, { 640, 360 } },
        { "smaller than the box: never scaled up", { 400, 300 }, { 640, 0 }, { 400, 300 } },
    };
    ScreenshotCache cache(zova::test::storage());
    for (const auto& row : rows) {
        const QString name = saveShot(row.image);
        // Nothing has been decoded yet, so the first lookup can only answer Loading. It also
        // schedules the decode that waitForIdle then waits for.
        EXPECT_EQ(cache.lookup(name, row.box).status, ScreenshotCache::Status::Loading) << row.name;
        cache.waitForIdle();
        const ScreenshotCache::Entry entry = cache.lookup(name, row.box);
        EXPECT_EQ(entry.status, ScreenshotCache::Status::Ready) << row.name;
        EXPECT_EQ(entry.image.size(), row.expected) << row.name;
        // image() gives the same scaled size directly, without a Loading answer first.
        EXPECT_EQ(cache.image(name, row.box).size(), row.expected) << row.name << " (read at once)";
    }
}

TEST(ScreenshotCache, KeepsEachSizeAndReadsOnlyBareNames)
{
    ScreenshotCache cache(zova::test::storage());
    QSignalSpy loaded(&cache, &ScreenshotCache::loaded);
    const QString shot = saveShot({ 800, 500 });
    // Two boxes for one name are two entries, so these lookups start two decodes.
    cache.lookup(shot, { 100, 0 });
    cache.lookup(shot, QSize());
    // A lookup of a pair already being decoded answers Loading but starts no second decode, as the
    // count of two loaded signals shows.
    EXPECT_EQ(cache.lookup(shot, { 100, 0 }).status, ScreenshotCache::Status::Loading) << "asked for once";
    cache.waitForIdle();
    EXPECT_EQ(loaded.size(), 2) << "one decode per size";
    // 800 × 500 at a width of 100 gives 100 × 62.5, rounded to 63.
    EXPECT_EQ(cache.lookup(shot, { 100, 0 }).image.size(), QSize(100, 63));
    EXPECT_EQ(cache.lookup(shot, QSize()).image.size(), QSize(800, 500));

    // An empty name, a parent traversal and a subfolder path are answered Missing at once and
    // never handed to a decode.
    for (const QString& name : { QString(), QStringLiteral("../escape.png"), QStringLiteral("a/b.png") }) {
        EXPECT_EQ(cache.lookup(name, { 100, 0 }).status, ScreenshotCache::Status::Missing) << name.toStdString();
        EXPECT_TRUE(cache.isMissing(name)) << name.toStdString();
        EXPECT_TRUE(cache.image(name, { 100, 0 }).isNull()) << name.toStdString();
    }
    cache.waitForIdle();
    EXPECT_EQ(loaded.size(), 2) << "a name that is not bare is never read";

    // clear drops every entry, so the same pair has to be decoded again.
    cache.clear();
    EXPECT_EQ(cache.lookup(shot, { 100, 0 }).status, ScreenshotCache::Status::Loading) << "forgotten";
}

TEST(ScreenshotCache, AMissIsReadAgainOnceItIsOldEnough)
{
    // The clock is a lambda reading `now` by reference, so assigning to `now` moves the cache's
    // time without any waiting.
    qint64 now = 1000;
    ScreenshotCache cache(zova::test::storage(), [&] { return now; });
    QSignalSpy loaded(&cache, &ScreenshotCache::loaded);
    const QString name = unusedName();
    const QSize box(100, 0);
    EXPECT_FALSE(cache.isMissing(name)) << "not known before it is asked for";
    // No file has this name yet, so the decode records a miss at time 1000.
    EXPECT_EQ(cache.lookup(name, box).status, ScreenshotCache::Status::Loading);
    cache.waitForIdle();
    EXPECT_EQ(cache.lookup(name, box).status, ScreenshotCache::Status::Missing);
    EXPECT_TRUE(cache.isMissing(name));
    EXPECT_EQ(loaded.size(), 1);

    // The file appears under that name; a fresh miss is not read again at every paint.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QDir(zova::test::storage().screenshotsDirectory()).filePath(name), "PNG"));
    // A miss recorded at 1000 is answered Missing without a read until missRetryMs have passed.
    // One millisecond short of that it still is; at exactly missRetryMs the lookup starts a new
    // decode, which finds the file.
    const struct {
        qint64 at;
        ScreenshotCache::Status status;
    } ticks[] = {
        { 1000 + ScreenshotCache::missRetryMs - 1, ScreenshotCache::Status::Missing },
        { 1000 + ScreenshotCache::missRetryMs, ScreenshotCache::Status::Loading },
    };
    for (const auto& tick : ticks) {
        now = tick.at;
        EXPECT_EQ(cache.lookup(name, box).status, tick.status) << "at " << tick.at;
        cache.waitForIdle();
    }
    // One decode for the first miss and one for the retry; the tick inside the window started
    // none.
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_FALSE(cache.isMissing(name));
    // 300 × 200 at a width of 100 gives 100 × 66.7, rounded to 67.
    EXPECT_EQ(cache.lookup(name, box).image.size(), QSize(100, 67));
    zova::test::storage().deleteScreenshot(name);
}

TEST(ScreenshotCache, GoingAwayWhileDecodingDeliversNothing)
{
    QList<QString> names;
    for (int i = 0; i < 6; ++i)
        names << saveShot({ 1920, 1080 });
    // Six full-size 1920 × 1080 decodes keep the background busy while the cache is destroyed.
    auto cache = std::make_unique<ScreenshotCache>(zova::test::storage());
    QSignalSpy loaded(cache.get(), &ScreenshotCache::loaded);
    for (const QString& name : names)
        cache->lookup(name, QSize());
    // The cache is destroyed with decodes still queued or running. processEvents then delivers
    // anything already posted, and the spy must stay empty.
    cache.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(loaded.isEmpty());
}

// Screenshots are read as every image file is: a named pipe under a screenshot's
// name is never opened for reading (a blocked decode would also hold the
// application at exit, which waits for its decodes), and a bomb is refused.
TEST(ScreenshotCache, ReadsNoPipeAndNoBomb)
{
    const QDir folder(zova::test::storage().screenshotsDirectory());
    const QString pipe = unusedName(), bomb = unusedName();
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(pipe)).constData(), 0600), 0);
    ASSERT_TRUE(zova::test::writeFile(folder.filePath(bomb), zova::test::pngClaiming(QSize(100000, 100000))));
    ScreenshotCache cache(zova::test::storage());
    QSignalSpy loaded(&cache, &ScreenshotCache::loaded);
    // Two boxes for each of the two names make four entries, so four loaded signals are awaited.
    for (const QSize box : { QSize(), QSize(100, 0) }) {
        for (const QString& name : { pipe, bomb })
            EXPECT_EQ(cache.lookup(name, box).status, ScreenshotCache::Status::Loading);
    }
    // If all four have not arrived within ten seconds, a decode is stuck opening the pipe.
    if (!zova::test::waitUntil([&] { return loaded.size() == 4; }, 10000)) {
        ADD_FAILURE() << "a decode waits for the pipe's writer";
        // A writer that comes and goes: the blocked read ends.
        ::close(::open(QFile::encodeName(folder.filePath(pipe)).constData(), O_WRONLY | O_NONBLOCK));
        cache.waitForIdle();
    }
    // Both names end as misses: the pipe is not read and the bomb is refused.
    for (const QString& name : { pipe, bomb })
        EXPECT_EQ(cache.lookup(name, QSize()).status, ScreenshotCache::Status::Missing) << name.toStdString();
    QFile::remove(folder.filePath(pipe));
    QFile::remove(folder.filePath(bomb));
}

// A screenshot larger than the whole budget (the canvas asks for an image from a
// file at its full size) is kept until the next one: otherwise each lookup the
// canvas makes once it arrived would decode it again, without end.
TEST(ScreenshotCache, AnImageLargerThanTheBudgetIsKeptAlone)
{
    const QString first = saveShot({ 200, 100 }), second = saveShot({ 100, 200 });
    // Uses the default clock and a budget that neither shot fits in.
    ScreenshotCache cache(zova::test::storage(), {}, 1000);
    QSignalSpy loaded(&cache, &ScreenshotCache::loaded);
    for (const QString& name : { first, second }) {
        EXPECT_EQ(cache.lookup(name, QSize()).status, ScreenshotCache::Status::Loading);
        cache.waitForIdle();
        const ScreenshotCache::Entry entry = cache.lookup(name, QSize());
        EXPECT_EQ(entry.status, ScreenshotCache::Status::Ready) << name.toStdString();
        EXPECT_FALSE(entry.image.isNull());
        // This wait would catch a decode started by the Ready lookup just before it; the loaded
        // count proves there was none.
        cache.waitForIdle();
    }
    EXPECT_EQ(loaded.size(), 2) << "a kept image was decoded again";
    // Keeping the second shot pushed the first out, so asking for the first again decodes it anew.
    EXPECT_EQ(cache.lookup(first, QSize()).status, ScreenshotCache::Status::Loading) << "only the last is kept";
    cache.waitForIdle();
}
