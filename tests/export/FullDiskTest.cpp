// Exports onto a disk that fills up: a small tmpfs of its own, mounted for the test
// (which needs root, as CI runs). Each format says in the system's words that the
// disk is full and leaves nothing of itself on it; what was there before stays.
#include "ExportFixture.h"

#include "export/VideoExportService.h"
#include "model/TemporaryFiles.h"
#include "support/SmallDisk.h"

#include <QDirIterator>
#include <QFileInfo>

#include <functional>
#include <memory>

using namespace zova;

namespace {

const QString diskFull = test::SmallDisk::fullText();

} // namespace

class FullDiskTest : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        if (!test::SmallDisk::canMount())
            GTEST_SKIP() << "a small file system of its own needs root (mount -t tmpfs)";
        ASSERT_TRUE(m_folder.isValid());
        m_disk = std::make_unique<test::SmallDisk>(m_folder.path(), QStringLiteral("256k"));
        ASSERT_TRUE(m_disk->mounted()) << m_disk->why().toStdString();
        // Screenshots of noise do not compress: the first copy already overfills the disk.
        m_guide = makeGuide(QStringLiteral("Full disk"));
        for (int i = 0; i < 3; ++i)
            addStep(m_guide, i, saveNoise(480, 320, quint32(i + 1)));
    }

    QString onDisk(const QString& name) const { return m_folder.path() + '/' + name; }

    // Everything on the disk, hidden files included.
    QStringList diskEntries() const
    {
        QStringList found;
        QDirIterator it(m_folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_folder.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    ExportService::Result exportPdf(const QString& to)
    {
        std::optional<ExportService::Result> result;
        m_service.exportPDF(*m_guide, to, {}, nullptr, [&](const ExportService::Result& r) { result = r; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 300000));
        return result.value_or(unexpected(ExportError::file(QStringLiteral("timed out"))));
    }

    VideoExportService::Result exportVideo(const QString& to)
    {
        VideoExportService service(m_settings, test::storage());
        VideoExportOptions options;
        options.width = 480;
        options.height = 320;
        options.narrateSteps = false;
        std::optional<VideoExportService::Result> result;
        service.exportMP4(m_guide, to, options, [&](const VideoExportService::Result& r) { result = r; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 300000));
        return result.value_or(unexpected(VideoExportError {}));
    }

    QTemporaryDir m_folder;
    std::unique_ptr<test::SmallDisk> m_disk;
    Guide* m_guide = nullptr;
};

TEST_F(FullDiskTest, HtmlFolderSaysTheDiskIsFullAndLeavesNothing)
{
    const auto result = m_service.exportHTMLFolder(*m_guide, onDisk("guide"), {});
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().description().endsWith(diskFull)) << result.error().description().toStdString();
    EXPECT_EQ(diskEntries(), QStringList()) << "left behind";
    EXPECT_TRUE(QDir(TemporaryFiles::directory()).isEmpty());
}

TEST_F(FullDiskTest, HtmlFolderIntoAnEarlierExportKeepsIt)
{
    ASSERT_TRUE(test::writeFile(onDisk("guide/index.html"), "earlier page"));
    ASSERT_TRUE(test::writeFile(onDisk("guide/notes.txt"), "mine"));
    const auto result = m_service.exportHTMLFolder(*m_guide, onDisk("guide"), {});
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().description().endsWith(diskFull)) << result.error().description().toStdString();
    EXPECT_EQ(diskEntries(), (QStringList { "guide", "guide/index.html", "guide/notes.txt" }));
    EXPECT_EQ(test::readFile(onDisk("guide/index.html")), "earlier page");
}

TEST_F(FullDiskTest, PdfSaysTheDiskIsFullAndLeavesNothing)
{
    ASSERT_TRUE(test::writeFile(onDisk("earlier.pdf"), "earlier"));
    const auto result = exportPdf(onDisk("guide.pdf"));
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().description().endsWith(diskFull)) << result.error().description().toStdString();
    EXPECT_EQ(diskEntries(), QStringList { "earlier.pdf" });
    EXPECT_TRUE(QDir(TemporaryFiles::directory()).isEmpty());
}

TEST_F(FullDiskTest, VideoSaysTheDiskIsFullAndLeavesNothing)
{
    // A slideshow of still frames is small: most of the disk is taken already.
    ASSERT_TRUE(test::writeFile(onDisk("filler"), QByteArray(240 * 1024, 'x')));
    const auto result = exportVideo(onDisk("guide.mp4"));
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().description().endsWith(diskFull)) << result.error().description().toStdString();
    EXPECT_EQ(diskEntries(), QStringList { "filler" }) << "left behind";
    EXPECT_TRUE(QDir(TemporaryFiles::directory()).isEmpty());
}

// The application's own disk is the full one: where exports are staged and the
// PDF's page is written. Each format says so in the system's words and leaves
// nothing, at the destination nor among the temporary files.
TEST_F(FullDiskTest, AFullDiskUnderTheTemporaryFilesIsSaidToo)
{
    QTemporaryDir destination;
    ASSERT_TRUE(destination.isValid());
    const QString ownDisk = QFileInfo(TemporaryFiles::directory()).absolutePath();
    test::SmallDisk staging(ownDisk, QStringLiteral("1m"));
    ASSERT_TRUE(staging.mounted()) << staging.why().toStdString();
    ASSERT_FALSE(TemporaryFiles::directory().isEmpty());
    // Room for part of a file: a write fails part way, as a disk that fills up does.
    ASSERT_TRUE(staging.fill(32 * 1024));
    struct Row {
        const char* name;
        std::function<QString()> run; // the failure's description, empty for a success
    };
    const auto errorOf
        = [](const auto& result) { return result.hasValue() ? QString() : result.error().description(); };
    const QList<Row> rows = {
        { "html", [&] { return errorOf(m_service.exportHTMLFolder(*m_guide, destination.filePath("guide"), {})); } },
        { "pdf", [&] { return errorOf(exportPdf(destination.filePath("guide.pdf"))); } },
        { "video", [&] { return errorOf(exportVideo(destination.filePath("guide.mp4"))); } },
    };
    for (const Row& row : rows) {
        const QString description = row.run();
        EXPECT_TRUE(description.endsWith(diskFull)) << row.name << ": " << description.toStdString();
        EXPECT_TRUE(QDir(destination.path()).isEmpty()) << row.name << ": left at the destination";
        EXPECT_EQ(QDir(TemporaryFiles::directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList())
            << row.name << ": left among the temporary files";
    }
}
