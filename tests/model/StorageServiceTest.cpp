/*
 * Exercises StorageService on the shared test storage and on instances of its own. Screenshots are
 * encoded as PNG under fresh upper-case UUID names. They are loaded, deleted and located through
 * pathFor by bare file names only. A failed save reports the system's reason and leaves no file
 * behind. removeUnreferenced sweeps the folder against the names still in use and a
 * modification-time cut-off.
 */
#include "model/StorageService.h"
#include "model/TemporaryFiles.h"
#include "support/SmallDisk.h"
#include "support/TestStorage.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

using namespace zova;

namespace {

// A 37 × 23 image in which every channel varies, alpha included (255 − x runs from 255 down to
// 219). An exact comparison after loading therefore catches any lossy step; x·7 and y·11 both stay
// below 256.
QImage pattern()
{
    QImage img(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) & 255, 255 - x));
    return img;
}

// setFileTime needs an open file, hence the read-write open. It pushes files back before a sweep's
// cut-off.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

TEST(StorageServiceTest, FolderLivesUnderDataHome)
{
    // The folder sits under the test home's data directory and exists as soon as the storage is
    // made.
    EXPECT_EQ(zova::test::storage().screenshotsDirectory(), zova::test::testHome() + "/data/ZOVA/screenshots");
    EXPECT_TRUE(QDir(zova::test::storage().screenshotsDirectory()).exists());
}

TEST(StorageServiceTest, SavesFreshUpperCaseNamesAndRoundTripsLosslessly)
{
    auto& storage = zova::test::storage();
    const QImage img = pattern();
    const auto a = storage.saveScreenshot(img);
    const auto b = storage.saveScreenshot(img);
    ASSERT_TRUE(a.hasValue());
    ASSERT_TRUE(b.hasValue());
    // Two saves of the same image still get two different names.
    EXPECT_NE(*a, *b);
    static const QRegularExpression name("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$");
    EXPECT_TRUE(name.match(*a).hasMatch()) << a->toStdString();
    const QImage back = storage.loadScreenshot(*a);
    ASSERT_FALSE(back.isNull());
    // The loaded format may differ from the saved one, so it is converted before the pixel-exact
    // comparison.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), img);
    // The file on disk starts with the PNG signature.
    EXPECT_TRUE(zova::test::readFile(*storage.pathFor(*a)).startsWith("\x89PNG"));
}

TEST(StorageServiceTest, DeleteIsIdempotent)
{
    auto& storage = zova::test::storage();
    const auto a = storage.saveScreenshot(pattern());
    ASSERT_TRUE(a.hasValue());
    storage.deleteScreenshot(*a);
    EXPECT_FALSE(QFile::exists(*storage.pathFor(*a)));
    // Deleting a file that is already gone has no effect, and loading it gives a null image.
    storage.deleteScreenshot(*a);
    EXPECT_TRUE(storage.loadScreenshot(*a).isNull());
}

TEST(StorageServiceTest, NonBareNamesNeverReachTheDisk)
{
    auto& storage = zova::test::storage();
    // A file outside the folder that a traversal would reach.
    const QString outside = zova::test::testHome() + "/data/ZOVA/victim.png";
    pattern().save(outside, "png");
    // Empty, dot-only and absolute names, and names holding a forward or back slash: each must
    // fail isBareFileName, and load, delete and pathFor must all leave the disk alone.
    for (const QString& bad : { QString(), QStringLiteral("../victim.png"), QStringLiteral(".."), QStringLiteral("."),
             outside, QStringLiteral("sub/x.png"), QStringLiteral("a\\b.png") }) {
        EXPECT_FALSE(StorageService::isBareFileName(bad)) << bad.toStdString();
        EXPECT_TRUE(storage.loadScreenshot(bad).isNull());
        storage.deleteScreenshot(bad);
        EXPECT_FALSE(storage.pathFor(bad).has_value());
    }
    // The file that ../victim.png would reach has survived every delete.
    EXPECT_TRUE(QFile::exists(outside));
    // Two dots inside a name do not make it non-bare.
    EXPECT_TRUE(StorageService::isBareFileName(QStringLiteral("a..b.png")));
}

TEST(StorageServiceTest, FailedWriteLeavesNoFileAndSaysWhy)
{
    auto& storage = zova::test::storage();
    // The listing includes hidden entries too, so any leftover file shows in the final comparison.
    const QStringList before = QDir(storage.screenshotsDirectory()).entryList(QDir::Files | QDir::Hidden);
    // A null image cannot be encoded, so nothing reaches the folder.
    EXPECT_FALSE(storage.saveScreenshot(QImage()).hasValue());
    // A folder that cannot be written: put a regular file where it must be.
    const QString dir = storage.screenshotsDirectory();
    const QString moved = dir + ".moved";
    // With a regular file standing where the folder should be, creating anything inside it fails
    // with ENOTDIR.
    ASSERT_TRUE(QDir().rename(dir, moved));
    ASSERT_TRUE(zova::test::writeFile(dir, "not a folder"));
    const auto failed = storage.saveScreenshot(pattern());
    // The folder is put back before any assertion, so a failing assertion cannot leave the shared
    // storage broken for later tests.
    QFile::remove(dir);
    ASSERT_TRUE(QDir().rename(moved, dir));
    ASSERT_FALSE(failed.hasValue());
    // The system's own words say why.
    EXPECT_EQ(describe(failed.error()),
        QStringLiteral("The screenshot could not be written: ") + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    // An encoding failure has its own message, with no system reason attached.
    EXPECT_EQ(describe(storage.saveScreenshot(QImage()).error()), "The screenshot could not be saved as a PNG file.");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), before);
}

// A full disk, the screenshots' own or the application's (where files are staged):
// a new screenshot, small or large, is refused in the system's words and leaves no
// file, not even an empty one under its name.
TEST(StorageServiceTest, AFullDiskIsSaidAndLeavesNoFile)
{
    // Mounting a small tmpfs needs root; without it the test is skipped.
    if (!zova::test::SmallDisk::canMount())
        GTEST_SKIP() << "a small file system of its own needs root (mount -t tmpfs)";
    // Pseudo-random pixels from a linear congruential sequence. The PNG hardly compresses, so it
    // is large enough to fill a disk only part-way.
    QImage noise(600, 400, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    struct Row {
        const char* name;
        QString disk; // mounted over
    };
    // The first row mounts over a folder of its own. The second mounts over the grandparent of the
    // staging directory, so files staged there land on the small disk too.
    const QList<Row> rows = {
        { "their own disk", elsewhere.path() },
        { "the application's disk", QFileInfo(TemporaryFiles::directory()).absolutePath() + "/.." },
    };
    for (const Row& row : rows) {
        zova::test::SmallDisk disk(QDir::cleanPath(row.disk), QStringLiteral("1m"));
        ASSERT_TRUE(disk.mounted()) << row.name << ": " << disk.why().toStdString();
        // A storage whose folder lies on the small disk.
        StorageService storage(disk.folder() + "/full-disk-screenshots");
        ASSERT_TRUE(storage.saveScreenshot(pattern()).hasValue()) << row.name << ": a disk with room takes it";
        ASSERT_FALSE(TemporaryFiles::directory().isEmpty());
        const QStringList before = QDir(storage.screenshotsDirectory()).entryList(QDir::Files | QDir::Hidden);
        // No room at all for a small one; room for part of a large one.
        for (const auto& [image, room] : { std::pair(pattern(), qint64(0)), std::pair(noise, qint64(64 * 1024)) }) {
            const std::string what = std::string(row.name) + ", " + std::to_string(image.width()) + " px wide";
            ASSERT_TRUE(disk.fill(room)) << what;
            const auto saved = storage.saveScreenshot(image);
            ASSERT_FALSE(saved.hasValue()) << what << ": a failure was reported as a saved screenshot";
            EXPECT_EQ(describe(saved.error()),
                QStringLiteral("The screenshot could not be written: ") + zova::test::SmallDisk::fullText())
                << what;
            // Neither the screenshot folder nor the staging directory keeps any file, not even an
            // empty one.
            EXPECT_EQ(QDir(storage.screenshotsDirectory()).entryList(QDir::Files | QDir::Hidden), before) << what;
            EXPECT_TRUE(QDir(TemporaryFiles::directory()).isEmpty()) << what;
        }
    }
}

TEST(StorageServiceTest, ScreenshotsNoStepNamesAreRemovedAndOthersKept)
{
    auto& storage = zova::test::storage();
    const auto kept = storage.saveScreenshot(pattern());
    const auto orphan = storage.saveScreenshot(pattern());
    ASSERT_TRUE(kept && orphan);
    const QString folder = storage.screenshotsDirectory();
    const QString halfWritten = *kept + QStringLiteral(".a1B2c3"); // a write that never finished
    const QString foreign = QStringLiteral("notes.txt");
    ASSERT_TRUE(zova::test::writeFile(folder + "/" + halfWritten, "partial"));
    ASSERT_TRUE(zova::test::writeFile(folder + "/" + foreign, "not ours"));

    // Written while the sweep runs: newer than its cut-off, so kept though no step names it yet.
    const QDateTime cutOff = QDateTime::currentDateTimeUtc().addSecs(-60);
    const auto fresh = storage.saveScreenshot(pattern());
    ASSERT_TRUE(fresh);
    // Everything but the fresh file is backdated a minute before the cut-off, so only age and
    // reference decide its fate.
    for (const QString& name : { *kept, *orphan, halfWritten, foreign })
        ASSERT_TRUE(setModified(folder + "/" + name, cutOff.addSecs(-60)));

    // kept is referenced, and a referenced name with no file behind it is harmless. The orphan and
    // the half-written file are removed. notes.txt is left alone, and the fresh file stays because
    // it is newer than the cut-off.
    storage.removeUnreferenced({ *kept, QStringLiteral("missing.png") }, cutOff);
    EXPECT_TRUE(QFile::exists(folder + "/" + *kept));
    EXPECT_FALSE(QFile::exists(folder + "/" + *orphan));
    EXPECT_FALSE(QFile::exists(folder + "/" + halfWritten));
    EXPECT_TRUE(QFile::exists(folder + "/" + foreign));
    EXPECT_TRUE(QFile::exists(folder + "/" + *fresh));
    QFile::remove(folder + "/" + foreign);
    storage.deleteScreenshot(*fresh);
}
