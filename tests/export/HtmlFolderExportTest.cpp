/*
 * Tests the HTML folder export through ExportFixture's m_service and its guide helpers (makeGuide,
 * addStep, saveNoise, saveSolid). Each test builds a guide, exports it into a folder under m_out,
 * then reads back index.html and the copies under assets/screenshots and assets/marks, comparing
 * them with the stored screenshots or with generateHTML's page. The pixel helpers meanDifference
 * and sameOutside let the blur tests check that one rectangle of a copy changed while every other
 * pixel stayed equal. Further tests cover the overload that returns at once and reports later on
 * the GUI thread, and ExportError's description texts.
 */
#include "Destinations.h"
#include "ExportFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <cstdlib>
#include <limits>

using namespace zova;
using Kind = StepAnnotation::Kind;

namespace {

// Mean absolute difference per channel over the rectangle.
double meanDifference(const QImage& a, const QImage& b, const QRect& r)
{
    // Both images are converted to RGB32 so pixel() yields values in the same form, whatever
    // format each was loaded in. QRect's right() and bottom() are inclusive, so the loops visit
    // exactly width times height pixels.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        for (int col = r.left(); col <= r.right(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Averages over three channels and every pixel. For a 200 by 100 rectangle that is 60000
    // terms, so a result of 40 means each channel moved by 40 of 255 on average. Callers pass a
    // non-empty rectangle that lies inside both images.
    return sum / (3.0 * r.width() * r.height());
}

// Exact pixel comparison outside the given rectangle. It walks a's dimensions and reads b at the
// same points, so callers assert equal sizes first.
bool sameOutside(const QImage& a, const QImage& b, const QRect& inside)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (!inside.contains(col, row) && x.pixel(col, row) != y.pixel(col, row))
                return false;
    return true;
}

} // namespace

// m_out is a temporary directory that is removed with the fixture. target only builds a path under
// it and creates nothing, so each export has to make its own folders.
class HtmlFolderExportTest : public ExportFixture {
protected:
    QString target(const QString& name = QStringLiteral("export")) const { return m_out.path() + '/' + name; }
    QTemporaryDir m_out;
};

// Steps are added out of order, and one step has no file name. The page must equal generateHTML in
// LinkedFiles mode with the same options, written as UTF-8 without a byte order mark. Each named
// screenshot is copied byte for byte.
TEST_F(HtmlFolderExportTest, WritesIndexAndByteForByteCopies)
{
    Guide* guide = makeGuide(QStringLiteral("Folder"));
    const QString a = saveNoise(64, 48, 7), b = saveSolid(30, 20, Qt::blue);
    addStep(guide, 1, b);
    addStep(guide, 0, a);
    addStep(guide, 2, QString()); // no file name: nothing to copy
    ExportService::Options options;
    options.includeFooter = false;
    // Three levels that do not exist yet: the export creates the whole path.
    const QString folder = target(QStringLiteral("new/nested/folder"));
    const auto result = m_service.exportHTMLFolder(*guide, folder, options);
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();

    EXPECT_EQ(QString::fromUtf8(test::readFile(folder + "/index.html")),
        m_service.generateHTML(*guide, ExportService::ImageMode::LinkedFiles, options));
    EXPECT_FALSE(test::readFile(folder + "/index.html").startsWith("\xEF\xBB\xBF"));
    for (const QString& name : { a, b })
        EXPECT_EQ(test::readFile(folder + "/assets/screenshots/" + name), test::readFile(screenshotPath(name)));
    // Exactly two files: the step without a file name adds no copy.
    EXPECT_EQ(QDir(folder + "/assets/screenshots").entryList(QDir::Files).size(), 2);
}

// The folder already holds a page, a stale copy of this guide's screenshot and two unrelated
// files. Only the files the export writes are replaced; notes.txt and other.png keep their
// contents.
TEST_F(HtmlFolderExportTest, ExistingFolderKeepsOtherFilesAndReplacesOurs)
{
    Guide* guide = makeGuide(QStringLiteral("Again"));
    const QString name = saveSolid(10, 10, Qt::green);
    addStep(guide, 0, name);
    const QString folder = target();
    ASSERT_TRUE(test::writeFile(folder + "/notes.txt", "mine"));
    ASSERT_TRUE(test::writeFile(folder + "/index.html", "old page"));
    ASSERT_TRUE(test::writeFile(folder + "/assets/screenshots/" + name, "stale copy"));
    ASSERT_TRUE(test::writeFile(folder + "/assets/screenshots/other.png", "other"));

    ASSERT_TRUE(m_service.exportHTMLFolder(*guide, folder, {}).hasValue());
    EXPECT_EQ(test::readFile(folder + "/notes.txt"), "mine");
    EXPECT_EQ(test::readFile(folder + "/assets/screenshots/other.png"), "other");
    EXPECT_EQ(test::readFile(folder + "/assets/screenshots/" + name), test::readFile(screenshotPath(name)));
    EXPECT_TRUE(test::readFile(folder + "/index.html").startsWith("<!DOCTYPE html>"));
}

// Even with no steps, the screenshots folder is created and left empty beside index.html.
TEST_F(HtmlFolderExportTest, EmptyGuideGivesIndexAndEmptyAssets)
{
    Guide* guide = makeGuide(QStringLiteral("Empty"));
    ASSERT_TRUE(m_service.exportHTMLFolder(*guide, target(), {}).hasValue());
    EXPECT_TRUE(QFileInfo(target() + "/index.html").isFile());
    EXPECT_TRUE(QFileInfo(target() + "/assets/screenshots").isDir());
    EXPECT_TRUE(QDir(target() + "/assets/screenshots").isEmpty());
}

// Four steps point at a readable file, a missing file, a name with parent-folder parts and a
// directory. Only the readable one is copied, and the export still succeeds and overwrites the
// earlier index.html.
TEST_F(HtmlFolderExportTest, UnreadableScreenshotsAreLeftOutLikeInThePdfAndTheVideo)
{
    Guide* guide = makeGuide(QStringLiteral("Missing"));
    const QString present = saveSolid(10, 10, Qt::red);
    addStep(guide, 0, present);
    addStep(guide, 1, QStringLiteral("gone.png"));
    addStep(guide, 2, QStringLiteral("../../outside.png"));
    // A directory named like a screenshot cannot be read as an image, so it must be treated as
    // unreadable.
    QDir().mkpath(zova::test::storage().screenshotsDirectory() + "/folder.png");
    addStep(guide, 3, QStringLiteral("folder.png"));
    ASSERT_TRUE(test::writeFile(target() + "/index.html", "earlier page"));
    const auto result = m_service.exportHTMLFolder(*guide, target(), {});
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    // Only the one readable screenshot lands in the folder; the other three steps contribute no
    // file.
    EXPECT_EQ(QDir(target() + "/assets/screenshots").entryList(QDir::Files), QStringList { present });
    const QByteArray page = test::readFile(target() + "/index.html");
    EXPECT_EQ(page.count("<li class=\"step\">"), 4) << "every step keeps its place in the page";
    EXPECT_FALSE(page.contains("outside.png")) << "a name with folder parts is not linked";
}

// Three destinations fail: a path that is a regular file, a path below that file, and an empty
// path. Each must report a non-empty description.
TEST_F(HtmlFolderExportTest, FolderThatCannotBeCreatedFails)
{
    Guide* guide = makeGuide(QStringLiteral("Blocked"));
    ASSERT_TRUE(test::writeFile(target("file"), "a regular file"));
    for (const QString& folder : { target("file"), target("file/below"), QString() }) {
        const auto result = m_service.exportHTMLFolder(*guide, folder, {});
        ASSERT_FALSE(result.hasValue()) << folder.toStdString();
        EXPECT_FALSE(result.error().description().isEmpty());
    }
    // assets/ taken by a file: the screenshots folder cannot be made.
    ASSERT_TRUE(test::writeFile(target("blocked") + "/assets", "x"));
    EXPECT_FALSE(m_service.exportHTMLFolder(*guide, target("blocked"), {}).hasValue());
    // When the screenshots folder cannot be made, no page is written either, so the folders are
    // made before index.html.
    EXPECT_FALSE(QFileInfo::exists(target("blocked") + "/index.html"));
}

// The blur of step one is burned into its copied screenshot. The arrow-only step's copy stays
// byte-identical, so only blur marks change pixels.
TEST_F(HtmlFolderExportTest, BlurMarksAreBurnedIntoTheCopy)
{
    Guide* guide = makeGuide(QStringLiteral("Secrets"));
    const QString secret = saveNoise(400, 200, 3);
    const QString plain = saveNoise(400, 200, 4);
    addStep(guide, 0, secret)
        ->setAnnotations({ annotation(Kind::Blur, 0.25, 0.25, 0.5, 0.5), annotation(Kind::Highlight, 0, 0, 0.1, 0.1) });
    addStep(guide, 1, plain)->setAnnotations({ annotation(Kind::Arrow, 0, 0, 1, 1) });
    ASSERT_TRUE(m_service.exportHTMLFolder(*guide, target(), {}).hasValue());

    const QImage original(screenshotPath(secret));
    const QImage copy(target() + "/assets/screenshots/" + secret);
    ASSERT_EQ(copy.size(), original.size());
    // The blur mark at 0.25, 0.25 with size 0.5 by 0.5 on a 400 by 200 image covers x 100 to 299
    // and y 50 to 149.
    const QRect blurred(100, 50, 200, 100);
    EXPECT_TRUE(sameOutside(copy, original, blurred));
    // Noise averages out to grey: the covered pixels are far from their source.
    EXPECT_GT(meanDifference(copy, original, blurred), 40.0);
    EXPECT_EQ(test::readFile(target() + "/assets/screenshots/" + plain), test::readFile(screenshotPath(plain)));
    // Every step's marks lie beside the copies as a picture the page lays over them,
    // twice the size the page shows the screenshot at.
    for (const char* name : { "/assets/marks/step-1.png", "/assets/marks/step-2.png" }) {
        // One marks picture is made for each of the two steps, because both steps carry marks.
        // Each is 1710 by 855.
        EXPECT_EQ(QImage(target() + name).size(), QSize(2 * 855, 855)) << name;
        // mid(1) drops the leading slash, so the page is searched for the relative link
        // assets/marks/step-N.png.
        EXPECT_TRUE(test::readFile(target() + "/index.html").contains(QByteArray(name).mid(1))) << name;
    }
}

// Two steps share one screenshot file. Step one blurs its left half, and step two uses the file
// without marks and is exported after it. The copy must keep step one's blur, so a later unmarked
// use does not overwrite it with the plain file.
TEST_F(HtmlFolderExportTest, SharedScreenshotKeepsEveryStepsBlur)
{
    Guide* guide = makeGuide(QStringLiteral("Shared"));
    const QString shared = saveNoise(200, 100, 9);
    addStep(guide, 0, shared)->setAnnotations({ annotation(Kind::Blur, 0, 0, 0.5, 1) });
    addStep(guide, 1, shared); // the same file without a mark, copied after
    ASSERT_TRUE(m_service.exportHTMLFolder(*guide, target(), {}).hasValue());
    const QImage copy(target() + "/assets/screenshots/" + shared);
    const QImage original(screenshotPath(shared));
    ASSERT_EQ(copy.size(), original.size());
    // The blur spans 0 to 0.5 of the 200-pixel width and the full height, which is the rectangle
    // 0, 0, 100, 100.
    EXPECT_GT(meanDifference(copy, original, QRect(0, 0, 100, 100)), 40.0);
    EXPECT_TRUE(sameOutside(copy, original, QRect(0, 0, 100, 100)));
}

// The export that the panel runs: the same folder, written off the GUI thread
// after the records were read, the completion later on the GUI thread.
TEST_F(HtmlFolderExportTest, ReturningAtOnceWritesTheSameFolderLater)
{
    Guide* guide = makeGuide(QStringLiteral("Later"));
    const QString name = saveNoise(320, 200, 5);
    addStep(guide, 0, name)->setAnnotations({ annotation(Kind::Blur, 0.25, 0.25, 0.5, 0.5) });
    // A synchronous export into "now" serves as the reference for the asynchronous one below.
    ASSERT_TRUE(m_service.exportHTMLFolder(*guide, target("now"), {}).hasValue());

    std::optional<ExportService::Result> result;
    // With a callback, the call returns at once. The callback asserts it runs on the application's
    // main thread.
    m_service.exportHTMLFolder(*guide, target("later"), {}, nullptr, [&](const ExportService::Result& r) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        result = r;
    });
    EXPECT_FALSE(result.has_value()) << "never from inside the call";
    // The records may change at once: what was read is what is written.
    guide->setTitle(QStringLiteral("Renamed"));
    // Waits up to a minute for the completion to be delivered.
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 60000));
    ASSERT_TRUE(result->hasValue()) << result->error().description().toStdString();
    // Byte equality with the reference shows that the title change after the call did not reach
    // the written files.
    for (const QString& file : { QStringLiteral("/index.html"), "/assets/screenshots/" + name })
        EXPECT_EQ(test::readFile(target("later") + file), test::readFile(target("now") + file)) << file.toStdString();

    std::optional<ExportService::Result> failed;
    // An empty path fails through the callback as well, not by return value.
    m_service.exportHTMLFolder(*guide, QString(), {}, nullptr, [&](const ExportService::Result& r) { failed = r; });
    ASSERT_TRUE(test::waitUntil([&] { return failed.has_value(); }, 60000));
    EXPECT_FALSE(failed->hasValue());

    // A receiver gone before the end hears nothing.
    bool heard = false;
    // The receiver is destroyed right after the call. waitForDone lets the pool's work finish, and
    // processEvents delivers any queued completion, which must then be dropped.
    auto receiver = std::make_unique<QObject>();
    m_service.exportHTMLFolder(
        *guide, target("gone"), {}, receiver.get(), [&](const ExportService::Result&) { heard = true; });
    receiver.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
}

// file and load keep the given text as the whole description, while pdfRenderFailed prefixes it
// with "PDF rendering failed: ".
TEST(ExportErrorTest, Descriptions)
{
    const QList<std::pair<ExportError, QString>> table = {
        { ExportError::file("Could not write “x”: disk full"), "Could not write “x”: disk full" },
        { ExportError::load("The page could not be loaded (error -6)."), "The page could not be loaded (error -6)." },
        { ExportError::pdfRenderFailed("the page could not be printed"),
            "PDF rendering failed: the page could not be printed" },
    };
    for (const auto& [error, text] : table)
        EXPECT_EQ(error.description(), text);
}

// For each occupant kind in destinations::occupants, both index.html and the screenshot copy are
// occupied with reference to a path outside the folder before exporting. expectReplaced then
// checks that the destination holds the new content, whose start is the doctype or the PNG
// signature, and that the outside path was not written. Each pass exports over the result of the
// pass before.
TEST_F(HtmlFolderExportTest, OccupiedDestinationsAreReplacedNeverWrittenThrough)
{
    Guide* guide = makeGuide(QStringLiteral("Replace"));
    const QString shot = saveSolid(10, 10, Qt::green);
    addStep(guide, 0, shot);
    const QString copy = target() + "/assets/screenshots/" + shot;
    for (auto o : destinations::occupants) {
        destinations::occupy(target() + "/index.html", target("outside-page"), o);
        destinations::occupy(copy, target("outside-copy"), o);
        ASSERT_TRUE(m_service.exportHTMLFolder(*guide, target(), {}).hasValue()) << destinations::nameOf(o);
        destinations::expectReplaced(target() + "/index.html", target("outside-page"), "<!DOCTYPE html>", o);
        destinations::expectReplaced(copy, target("outside-copy"), "\x89PNG", o);
    }
}
