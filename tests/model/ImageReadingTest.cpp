#include "model/ImageReading.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zova;

namespace {

class ImageReadingTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool savePicture(const QString& name, QSize size, const char* format = "png") const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        return image.save(path(name), format);
    }

    QTemporaryDir m_dir;
};

// A named pipe without a writer blocks a plain open until one comes: read on the
// GUI thread it froze the application. Each read runs on a worker here; one that
// never returns has its pipe opened for writing, so the test fails instead of hanging.
TEST_F(ImageReadingTest, OnlyRegularFilesAreRead)
{
    ASSERT_TRUE(savePicture("shot.png", QSize(30, 20)));
    ASSERT_TRUE(QFile::link(path("shot.png"), path("link-to-shot.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.png"), path("link-to-pipe.png")));
    ASSERT_TRUE(QDir().mkpath(path("folder.png")));
    ASSERT_TRUE(test::writeFile(path("note.png"), "not an image at all"));

    struct Row {
        const char* name;
        std::optional<ImageReadError> error; // none: the 30 × 20 picture
    };
    const QList<Row> rows = {
        { "shot.png", std::nullopt },
        { "link-to-shot.png", std::nullopt },
        { "pipe.png", ImageReadError::NotAFile },
        { "link-to-pipe.png", ImageReadError::NotAFile },
        { "folder.png", ImageReadError::NotAFile },
        { "note.png", ImageReadError::Unreadable },
        { "missing.png", ImageReadError::Unreadable },
    };
    for (const Row& row : rows) {
        const QString file = path(QString::fromLatin1(row.name));
        QFuture<Expected<QImage, ImageReadError>> read
            = QtConcurrent::run([file] { return readImageFile(file, true); });
        if (!test::waitUntil([&] { return read.isFinished(); }, 10000)) {
            ADD_FAILURE() << row.name << ": the read waits for a writer";
            // The writer's coming ends the read's wait to open, its going the read.
            ::close(::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK));
            read.waitForFinished();
            continue;
        }
        const auto result = read.result();
        if (row.error) {
            ASSERT_FALSE(result) << row.name;
            EXPECT_EQ(result.error(), *row.error) << row.name;
        } else {
            ASSERT_TRUE(result) << row.name << ": " << describe(result.error()).toStdString();
            EXPECT_EQ(result.value().size(), QSize(30, 20)) << row.name;
        }
    }
}

TEST_F(ImageReadingTest, LargeRealImagesAreReadAndBombsRefusedBeforeDecoding)
{
    struct Row {
        const char* name;
        QByteArray bytes; // written as they are; empty: a real picture of `size`
        QSize size;
        std::optional<ImageReadError> error;
    };
    const QList<Row> rows = {
        // Past Qt's default allocation limit of 128 MiB once decoded.
        { "photo-7000.jpg", {}, QSize(7000, 7000), std::nullopt },
        { "widest.png", {}, QSize(imageMaxSide, 2), std::nullopt },
        { "one-too-wide.png", {}, QSize(imageMaxSide + 1, 2), ImageReadError::TooLarge },
        { "one-too-tall.png", {}, QSize(2, imageMaxSide + 1), ImageReadError::TooLarge },
        { "bomb.png", test::pngClaiming(QSize(100000, 100000)), {}, ImageReadError::TooLarge },
    };
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        if (row.bytes.isEmpty())
            ASSERT_TRUE(savePicture(name, row.size, name.endsWith(".jpg") ? "jpg" : "png")) << row.name;
        else
            ASSERT_TRUE(test::writeFile(path(name), row.bytes));
        const auto result = readImageFile(path(name), true);
        if (row.error) {
            ASSERT_FALSE(result) << row.name;
            EXPECT_EQ(result.error(), *row.error) << row.name;
        } else {
            ASSERT_TRUE(result) << row.name << ": " << describe(result.error()).toStdString();
            EXPECT_EQ(result.value().size(), row.size) << row.name;
        }
        QFile::remove(path(name));
    }
    EXPECT_EQ(describe(ImageReadError::TooLarge), QStringLiteral("The image is larger than 16384 × 16384 pixels."));
}

} // namespace
