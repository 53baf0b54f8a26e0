/*
 * Drives the PDF export end to end and checks the files it leaves behind. Each test builds a guide
 * through ExportFixture, exports or renders it, and waits for the asynchronous callback. It then
 * inspects the result with the pdfinfo, pdftotext, pdfimages and pdftoppm command-line tools. The
 * fixture's helpers wrap exportPDF and the three pdf::render calls so that each returns a result,
 * and a wait that runs out comes back as an error instead of hanging. Beyond page count, size and
 * text, the tests check that page folders and partial files are gone before the caller hears back,
 * that a deleted receiver gets no callback, and that load and print time-outs end a render. They
 * also check that the exported PDF looks like the page rendered directly.
 */
#include "Destinations.h"
#include "ExportFixture.h"

#include "export/ExportedScreenshot.h"
#include "export/PrintShadows.h"
#include "model/TemporaryFiles.h"
#include "platform/pdf/HtmlPdfRenderer.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>

#include <limits>
#include <memory>
#include <optional>

using namespace zova;
using Kind = StepAnnotation::Kind;

namespace {

// What pdfinfo reports for a file: page count and page size in points. Fields stay zero when a
// line is missing from the output, so a missing tool or unreadable file fails the size checks
// instead of crashing.
struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
};

// Starts the program, waits up to 60 seconds and returns only its standard output as UTF-8.
// Standard error and the exit code are ignored, so a failed run shows up as empty or partial text.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

PdfInfo pdfInfo(const QString& path)
{
    const QString out = run(QStringLiteral("pdfinfo"), { path });
    PdfInfo info;
    // Matches lines such as "Pages: 1" and "Page size: 768 x 577.5 pts". A whole-number size
    // matches too, since [\d.]+ also takes plain digits.
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

QString pdfText(const QString& path)
{
    // -layout keeps the page's arrangement and "-" sends the text to standard output. Tests only
    // search this text with contains, so a phrase split across lines would not be found.
    return run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
}

} // namespace

class PdfExportTest : public ExportFixture {
protected:
    // Every render lets go of its page, or the browser engine fails at the end.
    void TearDown() override
    {
        EXPECT_TRUE(pdf::waitForRenders(std::chrono::minutes(2)));
        ExportFixture::TearDown();
    }

    ExportService::Result exportPdf(Guide* guide, const QString& to, ExportService::Options options = {})
    {
        // Shared so that an answer after a time-out lands in a live object, not a gone frame.
        auto result = std::make_shared<std::optional<ExportService::Result>>();
        // The callback receives the result through the shared pointer, so it stays valid however
        // long the service takes to answer.
        m_service.exportPDF(*guide, to, options, nullptr, [result](const ExportService::Result& r) { *result = r; });
        // Waits up to 300000 ms, five minutes. A wait that runs out is recorded as a failed
        // expectation and returned as a File error saying "timed out".
        EXPECT_TRUE(test::waitUntil([&] { return result->has_value(); }, 300000));
        return result->value_or(unexpected(ExportError::file(QStringLiteral("timed out"))));
    }

    // Same wait as exportPdf, but a time-out comes back as a Render failure. Tests that expect
    // Load can therefore tell a real load error from a stalled wait.
    static pdf::RenderResult renderUrl(const QUrl& url, const pdf::RenderTiming& timing = {})
    {
        auto result = std::make_shared<std::optional<pdf::RenderResult>>();
        pdf::renderUrlToPdf(
            url, nullptr, [result](const pdf::RenderResult& r) { *result = r; }, timing);
        EXPECT_TRUE(test::waitUntil([&] { return result->has_value(); }, 300000));
        return result->value_or(unexpected(pdf::RenderFailure { pdf::RenderFailure::Kind::Render, "timed out" }));
    }

    // Like renderUrl, but the page comes from a writer that fills the folder it is given and
    // returns the name of the file to load, or an error text.
    static pdf::RenderResult renderPage(pdf::PageWriter write, const pdf::RenderTiming& timing = {})
    {
        auto result = std::make_shared<std::optional<pdf::RenderResult>>();
        pdf::renderPageToPdf(
            std::move(write), nullptr, [result](const pdf::RenderResult& r) { *result = r; }, timing);
        EXPECT_TRUE(test::waitUntil([&] { return result->has_value(); }, 300000));
        return result->value_or(unexpected(pdf::RenderFailure { pdf::RenderFailure::Kind::Render, "timed out" }));
    }

    // The page the exporter prints for the guide.
    pdf::RenderResult renderPrinted(const Guide& guide, const pdf::RenderTiming& timing = {}) const
    {
        // Takes the guide's page from the service once, when the lambda is built, and writes it
        // with empty options into the render's folder; the stop flag is not consulted.
        return renderPage([page = m_service.pageOf(guide)](const QString& folder,
                              const std::atomic_bool&) { return ExportService::writePrintedPage(page, {}, folder); },
            timing);
    }

    // Like renderUrl, for an HTML string; a time-out is likewise a Render failure.
    static pdf::RenderResult renderHtml(const QString& html, const pdf::RenderTiming& timing = {})
    {
        auto result = std::make_shared<std::optional<pdf::RenderResult>>();
        pdf::renderHtmlToPdf(
            html, nullptr, [result](const pdf::RenderResult& r) { *result = r; }, timing);
        EXPECT_TRUE(test::waitUntil([&] { return result->has_value(); }, 300000));
        return result->value_or(unexpected(pdf::RenderFailure { pdf::RenderFailure::Kind::Render, "timed out" }));
    }

    // Paths inside m_out, a QTemporaryDir that removes its contents when the fixture goes; the
    // default name is guide.pdf.
    QString target(const QString& name = QStringLiteral("guide.pdf")) const { return m_out.path() + '/' + name; }
    QTemporaryDir m_out;
};

// Three small steps must fit on one page 768 pt wide, which is 1024 CSS px at 0.75 pt per px. The
// height must be at least 0.75 × 770 = 577.5 pt, and pdftotext must find the title, every
// description, "3 steps" and "Made with".
TEST_F(PdfExportTest, ShortGuideIsOneMinimumPageWithEveryText)
{
    Guide* guide = makeGuide(QStringLiteral("Rename a printer"));
    const QStringList descriptions = { "Open the Settings panel", "Choose Printers", "Type the new name" };
    for (int i = 0; i < descriptions.size(); ++i) {
        // i * 90 gives hues 0, 90 and 180, so the three solid images differ.
        Step* step = addStep(guide, i, saveSolid(160, 24, QColor::fromHsv(i * 90, 160, 230)), 0.3, 0.6);
        step->setUserDescription(descriptions[i]);
    }
    const auto result = exportPdf(guide, target());
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    const PdfInfo info = pdfInfo(target());
    EXPECT_EQ(info.pages, 1);
    EXPECT_DOUBLE_EQ(info.width, 768);
    // Layout of at least 768 px, plus the 2 px that keep it on one page.
    EXPECT_GE(info.height, 0.75 * (768 + 2));
    const QString text = pdfText(target());
    EXPECT_TRUE(text.contains("Rename a printer")) << text.toStdString();
    for (const QString& d : descriptions)
        EXPECT_TRUE(text.contains(d)) << d.toStdString();
    EXPECT_TRUE(text.contains("3 steps"));
    EXPECT_TRUE(text.contains("Made with"));
}

TEST_F(PdfExportTest, EmptyGuideGivesTheMinimumPage)
{
    // With no steps the page still takes the minimum layout height, 0.75 × (768 + 2) = 577.5 pt.
    Guide* guide = makeGuide(QStringLiteral("Nothing yet"));
    ASSERT_TRUE(exportPdf(guide, target()).hasValue());
    const PdfInfo info = pdfInfo(target());
    EXPECT_EQ(info.pages, 1);
    EXPECT_DOUBLE_EQ(info.width, 768);
    EXPECT_NEAR(info.height, 577.5, 1.0); // Chromium rounds the paper size slightly
}

TEST_F(PdfExportTest, VeryTallGuideStaysOnOnePage)
{
    Guide* guide = makeGuide(QStringLiteral("Tall"));
    // 100 x 3500 shown 856 px wide: nearly 30,000 px of image.
    addStep(guide, 0, saveSolid(100, 3500, Qt::darkCyan))->setUserDescription(QStringLiteral("Top of the guide"));
    addStep(guide, 1, saveSolid(160, 24, Qt::yellow))->setUserDescription(QStringLiteral("Bottom of the guide"));
    ASSERT_TRUE(exportPdf(guide, target()).hasValue());
    const PdfInfo info = pdfInfo(target());
    EXPECT_EQ(info.pages, 1);
    EXPECT_DOUBLE_EQ(info.width, 768);
    // The bounds are 30000 and 32000 px at 0.75 pt per px, so 22500 and 24000 pt. The first image
    // is 3500 × 856 / 100 = 29960 px tall, and with the second step and the rest of the page it
    // must land between them on a single page.
    EXPECT_GT(info.height, 0.75 * 30000);
    EXPECT_LT(info.height, 0.75 * 32000);
    const QString text = pdfText(target());
    EXPECT_TRUE(text.contains("Top of the guide"));
    EXPECT_TRUE(text.contains("Bottom of the guide"));
}

TEST_F(PdfExportTest, MissingImageStillGivesAPdf)
{
    Guide* guide = makeGuide(QStringLiteral("Lost screenshot"));
    // The image file does not exist, yet the export must succeed on one page with the step's
    // description.
    addStep(guide, 0, QStringLiteral("missing.png"))->setUserDescription(QStringLiteral("Still described"));
    const auto result = exportPdf(guide, target());
    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    EXPECT_EQ(pdfInfo(target()).pages, 1);
    EXPECT_TRUE(pdfText(target()).contains("Still described"));
}

TEST_F(PdfExportTest, ExportLeavesNoTemporaryFiles)
{
    Guide* guide = makeGuide(QStringLiteral("Tidy"));
    addStep(guide, 0, saveSolid(160, 90, Qt::darkGreen));
    ASSERT_TRUE(test::writeFile(target("blocker"), "file"));
    // The first destination succeeds. The second fails because "blocker" is a regular file, so
    // nothing can be created inside it.
    for (const QString& to : { target(), target("blocker/guide.pdf") }) {
        std::optional<bool> clean;
        std::optional<ExportService::Result> result;
        m_service.exportPDF(*guide, to, {}, nullptr, [&](const ExportService::Result& r) {
            result = r;
            // Read inside the callback, so the temporary-file directory must already be empty when
            // the caller hears the result, whether the export succeeded or failed.
            clean = QDir(TemporaryFiles::directory()).isEmpty();
        });
        ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 300000));
        // Only the plain target is expected to succeed.
        EXPECT_EQ(result->hasValue(), to == target());
        EXPECT_TRUE(*clean) << qPrintable(to) << ": "
                            << QDir(TemporaryFiles::directory()).entryList().join(' ').toStdString();
    }
}

TEST_F(PdfExportTest, WriteFailureKeepsNoPartialFile)
{
    Guide* guide = makeGuide(QStringLiteral("Nowhere"));
    ASSERT_TRUE(test::writeFile(target("blocker"), "file"));
    // Writing inside a regular file must fail with a File error.
    const auto result = exportPdf(guide, target("blocker/guide.pdf"));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, ExportError::Kind::File);
    // An earlier PDF of that name is replaced by the complete new one only.
    ASSERT_TRUE(test::writeFile(target(), "earlier"));
    ASSERT_TRUE(exportPdf(guide, target()).hasValue());
    EXPECT_TRUE(test::readFile(target()).startsWith("%PDF"));
    // m_out now holds "blocker" and guide.pdf; a third entry would be a temporary or partial file
    // left by either export.
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST_F(PdfExportTest, FailedLoadGivesTheLoadsError)
{
    // A missing local file must fail as Load with a message, not as the Render failure renderUrl
    // gives for its own time-out.
    const auto result = renderUrl(QUrl::fromLocalFile(m_out.path() + "/no/such/page.html"));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, pdf::RenderFailure::Kind::Load);
    EXPECT_FALSE(result.error().message.isEmpty());
}

TEST_F(PdfExportTest, LoadThatNeverFinishesTimesOut)
{
    QTcpServer server; // accepts and never answers
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    // Every accepted socket is kept in held so the connection stays open and the page never
    // finishes loading. The sockets are children of the server and go with it.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (server.hasPendingConnections())
            held << server.nextPendingConnection();
    });
    pdf::RenderTiming timing;
    // A 1500 ms load limit keeps the test short; the failure must be Load and its message must
    // contain "within".
    timing.loadTimeoutMs = 1500;
    const auto result = renderUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())), timing);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, pdf::RenderFailure::Kind::Load);
    EXPECT_TRUE(result.error().message.contains("within")) << result.error().message.toStdString();
}

// A receiver that goes while the page loads or is checked drops the render: the
// call back never comes, and the render ends, its page folder with it.
TEST_F(PdfExportTest, GoneReceiverHearsNothing)
{
    // work is passed as the render's folder, so its emptying shows that the render has ended.
    QTemporaryDir work;
    bool called = false;
    int probes = 0;
    auto receiver = std::make_unique<QObject>();
    pdf::RenderTiming timing;
    // The first check deletes the receiver, so a second call would mean the render went on; probes
    // must stay at 1.
    timing.probed = [&](bool) {
        ++probes;
        receiver.reset();
    };
    pdf::renderHtmlToPdf(
        QStringLiteral("<p>Closed panel</p>"), receiver.get(), [&](const pdf::RenderResult&) { called = true; }, timing,
        work.path());
    ASSERT_TRUE(test::waitUntil([&] { return probes > 0; }, 120000)) << "the page was never checked";
    ASSERT_TRUE(test::waitUntil([&] { return QDir(work.path()).isEmpty(); }, 120000)) << "the render never ended";
    // Lets any callback already queued run before called is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(probes, 1) << "the render went on after its receiver had gone";

    // Gone before the page was even written: nothing is heard, nothing is left.
    Guide* guide = makeGuide(QStringLiteral("Closed panel"));
    auto early = std::make_unique<QObject>();
    m_service.exportPDF(*guide, target(), {}, early.get(), [&](const ExportService::Result&) { called = true; });
    // The receiver goes right after the call. The test then waits for the temporary directory to
    // empty and for the global thread pool to finish before checking that no callback came and no
    // PDF exists.
    early.reset();
    ASSERT_TRUE(test::waitUntil([&] { return QDir(TemporaryFiles::directory()).isEmpty(); }, 120000));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_FALSE(QFileInfo::exists(target()));
}

// A render dropped while its page is still being written tells the writer to
// stop, waits for it, then takes the folder with all the writer put there.
TEST_F(PdfExportTest, DroppedWhileThePageIsWrittenLeavesNothingBehind)
{
    QTemporaryDir work;
    // started tells the test the writer is running. resume holds the writer until the receiver is
    // deleted, so the drop happens mid-write.
    QSemaphore started, resume;
    bool called = false;
    std::atomic_bool toldToStop = false;
    auto receiver = std::make_unique<QObject>();
    pdf::renderPageToPdf(
        [&](const QString& folder, const std::atomic_bool& stop) -> Expected<QString, QString> {
            started.release();
            resume.acquire();
            // Records whether the render had raised its stop flag by the time the writer was
            // released.
            toldToStop = stop.load();
            // A writer that goes on all the same.
            QDir().mkpath(folder + QStringLiteral("/assets"));
            QFile file(folder + QStringLiteral("/assets/shot.png"));
            if (!file.open(QIODevice::WriteOnly) || file.write("png") < 0)
                return unexpected(QStringLiteral("not written"));
            return QStringLiteral("index.html");
        },
        receiver.get(), [&](const pdf::RenderResult&) { called = true; }, {}, work.path());
    started.acquire();
    receiver.reset();
    // Lets the render notice the deleted receiver before the writer goes on.
    QCoreApplication::processEvents();
    resume.release();
    // Blocks until the writer has returned, so toldToStop is final when it is read.
    pdf::waitForPageWriters();
    EXPECT_TRUE(toldToStop);
    // The files the writer made after the drop must be removed within 10 seconds.
    ASSERT_TRUE(test::waitUntil([&] { return QDir(work.path()).isEmpty(); }, 10000))
        << "the writer's files outlived the render";
    EXPECT_FALSE(called);
}

// However a render ends, its page and whatever the page refers to are gone by the
// time the caller hears of it; a dropped render clears them as it stops.
TEST_F(PdfExportTest, PageFilesGoWhenTheRenderEnds)
{
    // Each case pairs a writer with a print limit and the expected outcome. A printTimeoutMs of 1
    // makes the print give up, while 300000 leaves it time.
    struct Case {
        const char* name;
        pdf::PageWriter write;
        int printTimeoutMs;
        bool succeeds;
    };
    // Writes a page that refers to a picture beside it, so clearing must remove both files.
    const auto pageWithPicture = [](const QString& folder, const std::atomic_bool&) -> Expected<QString, QString> {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (!picture.save(folder + QStringLiteral("/picture.png"))
            || !test::writeFile(folder + QStringLiteral("/page.html"), "<p>Page</p><img src=\"picture.png\">"))
            return unexpected(QStringLiteral("could not write"));
        return QStringLiteral("page.html");
    };
    const Case cases[] = {
        { "printed", pageWithPicture, 300000, true },
        { "print that never finishes", pageWithPicture, 1, false },
        { "page that is not there",
            [](const QString&, const std::atomic_bool&) -> Expected<QString, QString> {
                // Names a file that was never written, so loading it fails.
                return QStringLiteral("gone.html");
            },
            300000, false },
        { "page that could not be written",
            [](const QString& folder, const std::atomic_bool&) -> Expected<QString, QString> {
                // Leaves a half-written file before failing; it must still be cleared.
                test::writeFile(folder + QStringLiteral("/half.html"), "<p>");
                return unexpected(QStringLiteral("disk full"));
            },
            300000, false },
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's leftovers out of another's check.
        QTemporaryDir work;
        std::optional<bool> succeeded;
        std::optional<bool> clearedFirst;
        pdf::RenderTiming timing;
        timing.printTimeoutMs = c.printTimeoutMs;
        pdf::renderPageToPdf(
            c.write, nullptr,
            [&](const pdf::RenderResult& r) {
                succeeded = r.hasValue();
                // Read inside the callback, so the folder must already be empty when the result
                // arrives, for successes and failures alike.
                clearedFirst = QDir(work.path()).isEmpty();
            },
            timing, work.path());
        ASSERT_TRUE(test::waitUntil([&] { return succeeded.has_value(); }, 300000)) << c.name;
        EXPECT_EQ(*succeeded, c.succeeds) << c.name;
        EXPECT_TRUE(*clearedFirst) << c.name << ": the page's files were still there";
    }
}

// An image that can never load counts as settled: the wait ends on a ready answer
// after a check or two, never by running out of checks.
TEST_F(PdfExportTest, ImagesThatCannotLoadDoNotHoldUpThePrint)
{
    Guide* guide = makeGuide(QStringLiteral("Lost screenshot"));
    addStep(guide, 0, QStringLiteral("missing.png"))->setUserDescription(QStringLiteral("Still described"));
    // The guide mixes a missing screenshot with one that loads.
    addStep(guide, 1, saveSolid(160, 90, Qt::darkGreen));
    const struct {
        const char* name;
        QString html; // empty: the page the exporter prints for the guide
    } pages[] = {
        { "missing screenshot", QString() },
        { "file not there", QStringLiteral("<p>x</p><img src=\"nowhere/shot.png\">") },
        { "bytes that are no image", QStringLiteral("<p>x</p><img src=\"data:image/png;base64,AAAAAAAA\">") },
    };
    for (const auto& page : pages) {
        QList<bool> answers;
        pdf::RenderTiming timing;
        // Records each readiness check; true means the page reported its images as settled.
        timing.probed = [&](bool ready) { answers << ready; };
        const auto result = page.html.isEmpty() ? renderPrinted(*guide, timing) : renderHtml(page.html, timing);
        ASSERT_TRUE(result.hasValue()) << page.name;
        ASSERT_FALSE(answers.isEmpty()) << page.name;
        EXPECT_TRUE(answers.last()) << page.name << ": the wait ran out after " << answers.size() << " checks";
        // Fewer than 5 checks, ending on a ready answer, shows the broken image ended the wait at
        // once.
        EXPECT_LT(answers.size(), 5) << page.name;
    }
}

TEST(PdfPageTest, HeightFollowsTheMeasurement)
{
    // Per the table, a usable number is rounded up to a whole px and raised to at least 768: 500
    // gives 768, 2000.4 gives 2001, and 2000.0 stays 2000. Integer types of any width are read.
    // NaN, infinity, negatives, strings, booleans and an empty variant all give 768.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<std::pair<QVariant, double>> table = {
        { QVariant(500), 768 },
        { QVariant(768), 768 },
        { QVariant(2000.4), 2001 },
        { QVariant(qlonglong(30000)), 30000 },
        { QVariant(uint(1635)), 1635 },
        { QVariant(2000.0), 2000 },
        { QVariant(nan), 768 },
        { QVariant(inf), 768 },
        { QVariant(-5), 768 },
        { QVariant(QStringLiteral("2000")), 768 },
        { QVariant(), 768 },
        { QVariant(true), 768 },
    };
    // The QVariant's string form labels each row that fails.
    for (const auto& [measured, expected] : table)
        EXPECT_DOUBLE_EQ(pdf::pageHeightPx(measured), expected) << measured.toString().toStdString();
    // 1024 CSS px to the 768 pt width, two px of slack below the content.
    EXPECT_EQ(pdf::pdfPageSize(2001), QSizeF(768, 0.75 * 2003));
}

TEST_F(PdfExportTest, RenderProcessThatDiesEndsTheExport)
{
    // A URL that makes the render process crash must end the render with an error that is not File
    // and that carries a message.
    const auto result = renderUrl(QUrl(QStringLiteral("chrome://crash")));
    ASSERT_FALSE(result.hasValue());
    EXPECT_NE(result.error().kind, pdf::RenderFailure::Kind::File);
    EXPECT_FALSE(result.error().message.isEmpty());
}

TEST_F(PdfExportTest, NoFileNameFailsWithoutRendering)
{
    Guide* guide = makeGuide(QStringLiteral("Unnamed"));
    bool returned = false;
    std::optional<ExportService::Result> result;
    m_service.exportPDF(*guide, QString(), {}, nullptr, [&](const ExportService::Result& r) {
        // returned is set only after exportPDF comes back, so a callback made from inside the call
        // fails this expectation.
        EXPECT_TRUE(returned) << "heard only after the call";
        result = r;
    });
    returned = true;
    // No render is expected, so a 5 second wait is enough.
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 5000));
    ASSERT_FALSE(result->hasValue());
    EXPECT_EQ(result->error().kind, ExportError::Kind::File);
}

TEST_F(PdfExportTest, OccupiedDestinationIsReplacedNeverWrittenThrough)
{
    Guide* guide = makeGuide(QStringLiteral("Replace"));
    addStep(guide, 0, saveSolid(40, 30, Qt::green));
    // Unreadable: the step is kept without its image, as everywhere.
    addStep(guide, 1, QStringLiteral("gone.png"));
    // A relative path that climbs out of its folder; with gone.png, two of the three steps have no
    // readable image.
    addStep(guide, 2, QStringLiteral("../outside.png"));
    // For each occupant kind, the target is occupied, with target("outside") as the second path.
    // The export must then succeed, and expectReplaced must find the target replaced by a file
    // starting with %PDF.
    for (auto o : destinations::occupants) {
        destinations::occupy(target(), target("outside"), o);
        ASSERT_TRUE(exportPdf(guide, target()).hasValue()) << destinations::nameOf(o);
        destinations::expectReplaced(target(), target("outside"), "%PDF", o);
    }
}

namespace {

// A window-like screenshot: small text in light and dark panels, sharp edges.
QImage interfaceScreenshot(int width, int height)
{
    // Draws a 32 px dark bar, a 220 px sidebar, twenty rows of 12 px text 22 px apart and a blue
    // button 60 px above the bottom. The last baseline is at 60 + 19 × 22 = 478, inside the 720 px
    // height used below.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf4, 0xf6));
    QPainter p(&image);
    p.fillRect(0, 0, width, 32, QColor(0x2b, 0x2d, 0x33));
    p.fillRect(0, 32, 220, height - 32, QColor(0xe6, 0xe7, 0xea));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(12, 21, QStringLiteral("File   Edit   View   Help"));
    p.setPen(QColor(0x20, 0x20, 0x24));
    for (int row = 0; row < 20; ++row) {
        p.drawText(16, 60 + row * 22, QStringLiteral("Sidebar entry %1").arg(row + 1));
        p.drawText(240, 60 + row * 22, QStringLiteral("The quick brown fox %1 jumps over the lazy dog.").arg(row));
    }
    p.fillRect(width - 180, height - 60, 150, 32, QColor(0x35, 0x84, 0xe4));
    p.setPen(Qt::white);
    p.drawText(QRect(width - 180, height - 60, 150, 32), Qt::AlignCenter, QStringLiteral("Continue"));
    return image;
}

QImage rasterised(const QString& pdf, const QString& stem)
{
    QProcess p;
    // At 96 dpi each pt becomes 4/3 px, so a 768 pt page is 1024 px wide. -singlefile writes
    // stem.png without a page number, and a failed run yields a null image.
    p.start(QStringLiteral("pdftoppm"), { "-r", "96", "-png", "-singlefile", pdf, stem });
    p.waitForFinished(120000);
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// One row of pdfimages -list, with width and height in image pixels and the encoding column, such
// as jpeg.
struct PdfImage {
    QString type; // "image", or "smask" for an image's alpha
    int width = 0;
    int height = 0;
    QString encoding;
};

// A PDF's images and masks, in page order.
QList<PdfImage> pdfImages(const QString& pdf)
{
    QList<PdfImage> images;
    const QStringList lines = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf }).split('\n');
    for (const QString& line : lines) {
        const QStringList cols = line.simplified().split(' ');
        // Column 2 is the type, 3 and 4 the width and height, and 8 the encoding. Header and rule
        // lines fail the type test and are skipped.
        if (cols.size() > 8 && (cols.at(2) == QLatin1String("image") || cols.at(2) == QLatin1String("smask")))
            images.append({ cols.at(2), cols.at(3).toInt(), cols.at(4).toInt(), cols.at(8) });
    }
    return images;
}

// The JPEG streams a PDF holds, as the files pdfimages -j writes them.
QList<QByteArray> jpegStreams(const QString& pdf, const QString& stem)
{
    // pdfimages -j writes JPEG streams as stem-NNN.jpg. Only those files are read back, sorted by
    // name.
    run(QStringLiteral("pdfimages"), { QStringLiteral("-j"), pdf, stem });
    QList<QByteArray> streams;
    const QFileInfo info(stem);
    for (const QString& name :
        QDir(info.absolutePath()).entryList({ info.fileName() + "-*.jpg" }, QDir::Files, QDir::Name))
        streams.append(test::readFile(info.absolutePath() + '/' + name));
    return streams;
}

} // namespace

// The PDF draws the page's blurred shadows as sharp layers and embeds the screenshots
// as JPEG; next to the page printed with its own shadows and PNGs it must look the same.
TEST_F(PdfExportTest, PrintedPageLooksLikeThePageItPrints)
{
    Guide* guide = makeGuide(QStringLiteral("Looks the same"));
    const QString shot = saved(interfaceScreenshot(1280, 720));
    addStep(guide, 0, shot, 0.2, 0.1)->setUserDescription(QStringLiteral("Open the View menu"));
    addStep(guide, 1, shot, 0.85, 0.9)
        ->setAnnotations({ annotation(Kind::Highlight, 0.18, 0.07, 0.4, 0.1, QStringLiteral("ffd60a")),
            annotation(Kind::Text, 0.5, 0.5, 0, 0, QStringLiteral("3584e4")),
            annotation(Kind::Arrow, 0.6, 0.2, 0.2, 0.3, QStringLiteral("ff3d8a")) });
    addStep(guide, 2, shot, 0.5, 0.5)->setAnnotations({ annotation(Kind::Blur, 0.3, 0.3, 0.3, 0.2) });

    ASSERT_TRUE(exportPdf(guide, target()).hasValue());
    // The reference renders the HTML with embedded images straight to PDF and is saved as
    // page.pdf. Both files must be one page, 768 pt wide and of equal height.
    const auto reference = renderHtml(m_service.generateHTML(*guide, ExportService::ImageMode::Embedded, {}));
    ASSERT_TRUE(reference.hasValue());
    ASSERT_TRUE(test::writeFile(target("page.pdf"), reference.value()));

    const PdfInfo ours = pdfInfo(target());
    const PdfInfo page = pdfInfo(target("page.pdf"));
    EXPECT_EQ(ours.pages, 1);
    EXPECT_DOUBLE_EQ(ours.width, 768);
    EXPECT_DOUBLE_EQ(ours.height, page.height);
    // The screenshots are the exporter's JPEGs as they are, so their text is as crisp
    // as the files; the marks of each step that has them are one picture (and its
    // alpha) twice the width the page shows; every other image is a shadow picture
    // part, small and shared by all steps, never a blurred shadow the printer
    // rasterised at the element's size.
    int jpegs = 0;
    int marksPictures = 0;
    int largestPicture = 0;
    // The largest shadow picture's width bounds every image that is neither a screenshot JPEG nor
    // a marks picture.
    for (const ShadowPicture& picture : printShadowPictures())
        largestPicture = std::max(largestPicture, picture.image.width());
    for (const PdfImage& image : pdfImages(target())) {
        if (image.encoding == QLatin1String("jpeg")) {
            ++jpegs;
            continue;
        }
        // 1710 × 962 is twice 855 × 481: a 1280 × 720 shot shown 855 px wide is 720 × 855 / 1280 ≈
        // 481 px tall. Its smask has the same size, but only the image entry is counted.
        if (image.width == 2 * 855 && image.height == 2 * 481) {
            marksPictures += image.type == QLatin1String("image");
            continue;
        }
        EXPECT_LE(std::max(image.width, image.height), largestPicture)
            << image.type.toStdString() << " " << image.width << "x" << image.height;
    }
    // There is one JPEG per step, and marks pictures only for steps 1 and 2, which carry
    // annotations.
    EXPECT_EQ(jpegs, 3);
    EXPECT_EQ(marksPictures, 2);
    QList<QByteArray> streams = jpegStreams(target(), m_out.path() + QStringLiteral("/embedded"));
    QList<QByteArray> made;
    for (const Step* step : guide->orderedSteps())
        made.append(printedScreenshotBytes(screenshotPath(step->screenshotFilename()), step->annotations())
                        .value_or(QByteArray()));
    // Sorting both lists makes the check ignore order and require only the same byte streams.
    std::sort(streams.begin(), streams.end());
    std::sort(made.begin(), made.end());
    EXPECT_TRUE(streams == made) << "the screenshots were not embedded as they were made";

    const QImage a = rasterised(target(), m_out.path() + QStringLiteral("/ours"));
    const QImage b = rasterised(target("page.pdf"), m_out.path() + QStringLiteral("/page"));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    qint64 total = 0;
    qint64 off = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // d is the largest channel difference at a pixel, 0 to 255. The check fails if the
            // mean d reaches 0.5, or if 0.2 % or more of the pixels differ by more than 16.
            const int d = std::max({ std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                std::abs(qBlue(la[x]) - qBlue(lb[x])) });
            total += d;
            off += d > 16;
            worst = std::max(worst, d);
        }
    }
    const double pixels = double(a.width()) * a.height();
    EXPECT_LT(total / pixels, 0.5) << "mean difference per pixel";
    EXPECT_LT(off / pixels, 0.002) << "share of pixels more than 16 levels apart; worst " << worst;
}

TEST_F(PdfExportTest, PrintThatNeverFinishesFails)
{
    pdf::RenderTiming timing;
    // A 1 ms print limit makes the print give up, and the message gives it as 0.001 seconds.
    timing.printTimeoutMs = 1;
    const auto result = renderHtml(QStringLiteral("<p>Hello</p>"), timing);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, pdf::RenderFailure::Kind::Render);
    EXPECT_EQ(result.error().message, QStringLiteral("the page could not be printed within 0.001 seconds"));
    // The render that gave up still holds its page until the printer answers, then ends.
    EXPECT_TRUE(pdf::waitForRenders(std::chrono::minutes(2)));
}
