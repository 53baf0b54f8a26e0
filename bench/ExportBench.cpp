// HTML folder of 100 steps, and PDFs of 20 and 100 steps, all with distinct 1920x1080
// screenshots; each PDF side by side with headless Chromium printing the very page
// the export prints (wall time, and CPU time of every process either side starts),
// its size, its pixels at 200 dpi beside Chromium's and beside a print of the
// lossless screenshots, and once with Chromium printing the embedded page; then the
// time a missing screenshot adds to a PDF. With --docs DIR it writes a rendered PDF
// page of a three-step guide with every kind of mark to DIR/export-pdf-page.png and
// exits.
#include "Bench.h"

#include "export/ExportService.h"
#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/Step.h"
#include "model/StepAnnotation.h"
#include "model/StorageService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

using namespace zova;
using Kind = StepAnnotation::Kind;

namespace {

// The screenshot folder of the default store, as the application makes it.
StorageService& screenshotFolder()
{
    static StorageService folder(StorageService::folderBeside(ModelContainer::defaultStorePath()));
    return folder;
}

QFont pixelFont(int px, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// A settings window as a user would record it: title bar, side bar, a form
// with an e-mail address and a key, and a button.
QImage screen(int seed, int width = 1920, int height = 1080)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xea, 0xec, 0xf1));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = width / 1920.0;
    p.scale(s, s);
    p.fillRect(0, 0, 1920, 56, QColor(0x2b, 0x2d, 0x3a));
    p.setPen(Qt::white);
    p.setFont(pixelFont(22, QFont::DemiBold));
    p.drawText(QRect(24, 0, 1200, 56), Qt::AlignVCenter, QStringLiteral("Mail Settings — Accounts (%1)").arg(seed));
    p.fillRect(0, 56, 360, 1024, QColor(0xf6, 0xf7, 0xfa));
    p.setPen(QColor(0x33, 0x36, 0x44));
    p.setFont(pixelFont(20));
    const QStringList side
        = { "General", "Accounts", "Signatures", "Rules", "Junk mail", "Privacy", "Fonts", "Advanced" };
    for (int i = 0; i < side.size(); ++i) {
        if (i == 1)
            p.fillRect(12, 80 + i * 56, 336, 48, QColor(0xd8, 0xe4, 0xff));
        p.drawText(QRect(36, 80 + i * 56, 300, 48), Qt::AlignVCenter, side[i]);
    }
    p.setFont(pixelFont(34, QFont::Bold));
    p.drawText(QPoint(420, 140), QStringLiteral("Account details"));
    const QStringList labels = { "Full name", "E-mail address", "Incoming server", "Password", "API key" };
    const QStringList values = { "Alex Morgan", QStringLiteral("alex.morgan%1@example.org").arg(seed),
        "imap.example.org", "••••••••••••", QStringLiteral("sk-%1-9f3a-44be-a71c").arg(seed * 7919) };
    for (int i = 0; i < labels.size(); ++i) {
        const int y = 200 + i * 110;
        p.setFont(pixelFont(20, QFont::Medium));
        p.setPen(QColor(0x55, 0x58, 0x66));
        p.drawText(QPoint(420, y), labels[i]);
        p.setPen(QColor(0xc4, 0xc7, 0xd2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(420, y + 14, 900, 56), 8, 8);
        p.setPen(QColor(0x1a, 0x1c, 0x26));
        p.setFont(pixelFont(22));
        p.drawText(QRect(440, y + 14, 860, 56), Qt::AlignVCenter, values[i]);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x25, 0x63, 0xeb));
    p.drawRoundedRect(QRectF(1120, 780, 200, 60), 10, 10);
    p.setPen(Qt::white);
    p.setFont(pixelFont(22, QFont::DemiBold));
    p.drawText(QRect(1120, 780, 200, 60), Qt::AlignCenter, QStringLiteral("Save"));
    p.setPen(QColor(0x88, 0x8b, 0x99));
    p.setFont(pixelFont(16));
    for (int line = 0; line < 6; ++line)
        p.drawText(QPoint(1400, 220 + line * 40),
            QStringLiteral("Last synced %1:%2 — folder %3 of 12")
                .arg(9 + line)
                .arg((seed * 13 + line * 7) % 60, 2, 10, QLatin1Char('0'))
                .arg(line + 1));
    return image;
}

StepAnnotation mark(
    Kind kind, double x, double y, double w, double h, const QString& color, std::optional<QString> text = std::nullopt)
{
    StepAnnotation a;
    a.kind = kind;
    a.x = x, a.y = y, a.width = w, a.height = h;
    a.colorHex = color;
    a.text = std::move(text);
    return a;
}

Guide* makeGuide(ModelContext* context, const QString& title, int steps, bool marks)
{
    auto* guide = new Guide(title);
    context->insert(guide);
    for (int i = 0; i < steps; ++i) {
        const auto name = screenshotFolder().saveScreenshot(screen(i + 1));
        if (!name) {
            std::fprintf(stderr, "could not save a screenshot\n");
            std::exit(1);
        }
        auto* step = new Step(i, name.value(), 0.61, 0.75);
        step->setUserDescription(QStringLiteral("Step %1: fill in the account form and press Save").arg(i + 1));
        step->setGuide(guide);
        if (marks)
            step->setAnnotations({ mark(Kind::Blur, 0.21, 0.57, 0.48, 0.07, "000000") });
    }
    (void)context->save();
    return guide;
}

// Runs the PDF export to its end; the elapsed milliseconds, or a negative value on failure.
double exportPdf(const ExportService& service, const Guide& guide, const QString& to)
{
    std::optional<ExportService::Result> result;
    QElapsedTimer t;
    t.start();
    // Waits in an event loop, as the application does, not spinning a core.
    QEventLoop loop;
    service.exportPDF(guide, to, {}, nullptr, [&](const ExportService::Result& r) {
        result = r;
        loop.quit();
    });
    if (!result)
        loop.exec();
    if (!result->hasValue()) {
        std::fprintf(stderr, "PDF export failed: %s\n", qPrintable(result->error().description()));
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs pdftoppm; its complaints about the fonts of a PDF go nowhere. False when it failed.
bool pdftoppm(const QStringList& arguments)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("pdftoppm"), arguments);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int writeDocs(ModelContext* context, const QString& dir)
{
    auto* guide = new Guide(QStringLiteral("Connect a mail account"));
    context->insert(guide);
    struct Shot {
        const char* description;
        double clickX, clickY;
        QList<StepAnnotation> marks;
    };
    const QList<Shot> shots = {
        { "Open Accounts in the side bar", 0.09, 0.148,
            { mark(Kind::Highlight, 0.005, 0.12, 0.18, 0.056, "ffd60a"),
                mark(Kind::Text, 0.20, 0.125, 0, 0, "3b82f6", QStringLiteral("Start here")) } },
        { "Enter your e-mail address; the API key stays private", 0.45, 0.33,
            { mark(Kind::Blur, 0.225, 0.595, 0.46, 0.05, "000000"),
                mark(Kind::Arrow, 0.58, 0.12, 0.1, 0.16, "ff3d8a") } },
        { "Press Save", 0.635, 0.75,
            { mark(Kind::Highlight, 0.578, 0.715, 0.11, 0.07, "34c759"),
                mark(Kind::Arrow, 0.48, 0.58, 0.09, 0.13, "ff3d8a"),
                mark(Kind::Text, 0.70, 0.73, 0, 0, "a855f7", QStringLiteral("Saves & syncs")) } },
    };
    for (int i = 0; i < shots.size(); ++i) {
        const auto name = screenshotFolder().saveScreenshot(screen(i + 1, 1440, 810));
        if (!name)
            return 1;
        auto* step = new Step(i, name.value(), shots[i].clickX, shots[i].clickY);
        step->setUserDescription(QString::fromUtf8(shots[i].description));
        step->setAnnotations(shots[i].marks);
        step->setGuide(guide);
    }
    (void)context->save();
    QDir().mkpath(dir);
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("page.pdf"));
    if (exportPdf(ExportService(screenshotFolder()), *guide, pdf) < 0)
        return 1;
    const QString png = QDir(dir).filePath(QStringLiteral("export-pdf-page"));
    if (!pdftoppm({ "-png", "-r", "60", "-singlefile", pdf, png }))
        return 1;
    std::printf("wrote %s.png\n", qPrintable(png));
    return 0;
}

// Renders both PDFs at 200 dpi and gives the mean difference per colour channel, in
// levels of 255, over the part of the page both have (two engines may round the
// page's height a pixel or two apart); none when they cannot be rendered or their
// widths differ.
std::optional<double> meanDifferenceAt200Dpi(const QString& a, const QString& b, const QString& folder)
{
    QImage images[2];
    const QString pdfs[2] = { a, b };
    for (int i = 0; i < 2; ++i) {
        const QString stem = folder + QStringLiteral("/dpi200-%1").arg(i);
        if (!pdftoppm({ "-r", "200", "-png", "-singlefile", pdfs[i], stem }))
            return std::nullopt;
        images[i] = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }
    if (images[0].isNull() || images[1].isNull() || images[0].width() != images[1].width())
        return std::nullopt;
    const int height = std::min(images[0].height(), images[1].height());
    if (std::max(images[0].height(), images[1].height()) - height > 20)
        return std::nullopt; // not the same page
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(images[0].constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(images[1].constScanLine(y));
        for (int x = 0; x < images[0].width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * images[0].width() * height);
}

// The page at `page` written beside it once more, asking to be printed on one sheet
// of the size of `pdf`'s first page without margins; its file, or none.
std::optional<QString> pageOfOneSheet(const QString& page, const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished(60000);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    QFile in(page);
    if (!size.hasMatch() || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray html = in.readAll();
    const QByteArray sheet = QStringLiteral("<style>@page { size: %1pt %2pt; margin: 0; }</style></head>")
                                 .arg(size.captured(1), size.captured(2))
                                 .toUtf8();
    html.replace("</head>", sheet);
    const QString out
        = QFileInfo(page).absolutePath() + '/' + QFileInfo(page).completeBaseName() + QStringLiteral("-one-sheet.html");
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return std::nullopt;
    return out;
}

// The printed page at `pageFile` once more, beside it, with each screenshot the
// lossless file it was made from in place of its JPEG (the guides here have no blur
// marks, so nothing else differs); its file, or none.
std::optional<QString> losslessPage(const QString& pageFile, const ExportService::Page& page)
{
    QFile in(pageFile);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray html = in.readAll();
    const QString folder = QFileInfo(pageFile).absolutePath();
    for (qsizetype i = 0; i < page.steps.size(); ++i) {
        const QByteArray jpeg = QStringLiteral("\"shot-%1.jpg\"").arg(i + 1).toUtf8();
        const QString png = QStringLiteral("lossless-%1.png").arg(i + 1);
        if (!html.contains(jpeg) || !QFile::copy(page.steps[i].screenshotPath, folder + '/' + png))
            return std::nullopt;
        html.replace(jpeg, '"' + png.toUtf8() + '"');
    }
    const QString out = folder + QStringLiteral("/lossless.html");
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return std::nullopt;
    return out;
}

} // namespace

// --pdf-child HOME STORE TITLE OUT: exports the stored guide of that title as a PDF
// and exits, for timing a cold export as a process of its own.
int pdfChild(int argc, char** argv)
{
    zova::bench::useHome(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    auto opened = ModelContainer::open(QString::fromLocal8Bit(argv[3]));
    if (!opened)
        return 1;
    auto store = std::move(opened).value();
    for (Guide* guide : store->mainContext()->guides())
        if (guide->title() == QString::fromLocal8Bit(argv[4]))
            return exportPdf(ExportService(screenshotFolder()), *guide, QString::fromLocal8Bit(argv[5])) < 0 ? 1 : 0;
    return 1;
}

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--pdf-child") == 0)
        return pdfChild(argc, argv);
    QTemporaryDir home;
    zova::bench::useHome(home.path());
    QApplication app(argc, argv);
    // Both browsers leave their renderers to a zygote that their main process never
    // waits for: the renderers' CPU time counts only when this process reaps them.
    bench::adoptOrphans();

    QTemporaryDir storeDir;
    auto opened = ModelContainer::open(storeDir.path() + "/ZOVA.store");
    if (!opened)
        return 1;
    auto store = std::move(opened).value();
    ModelContext* context = store->mainContext();

    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--docs")); i >= 0 && i + 1 < args.size())
        return writeDocs(context, args[i + 1]);

    const ExportService service(screenshotFolder());
    QTemporaryDir out;

    // Our folder export against cp -r of a folder it wrote, the two alternated, each
    // run into a new folder.
    Guide* hundred = makeGuide(context, QStringLiteral("Hundred steps"), 100, false);
    int run = 0;
    const QString reference = out.filePath(QStringLiteral("reference"));
    bool exported = service.exportHTMLFolder(*hundred, reference, {}).hasValue();
    bool copied = exported;
    const bench::Comparison folder = bench::compare(
        "HTML folder, 100 steps of 1920x1080", "HTML folder peer: cp -r of the same folder", 5,
        [&] {
            exported
                = service.exportHTMLFolder(*hundred, out.filePath(QStringLiteral("folder%1").arg(run++)), {}).hasValue()
                && exported;
        },
        [&] {
            copied = QProcess::execute(QStringLiteral("cp"),
                         { QStringLiteral("-r"), reference, out.filePath(QStringLiteral("copy%1").arg(run++)) })
                    == 0
                && copied;
        });
    if (!exported || !copied)
        std::fprintf(stderr, "%s\n", exported ? "cp -r of the exported folder failed" : "HTML folder export failed");
    if (exported)
        bench::row("HTML folder, 100 steps, per step, vs cp -r", folder.ours.per(100),
            copied ? std::optional(folder.peer.per(100)) : std::nullopt, "< 10 ms");
    else
        bench::failedRow("HTML folder, 100 steps, per step, vs cp -r");
    Guide* blurred = makeGuide(context, QStringLiteral("Hundred blurred steps"), 100, true);
    bench::measure(
        "HTML folder, 100 steps of 1920x1080, each with a blur", 3,
        [&] {
            if (!service.exportHTMLFolder(*blurred, out.filePath(QStringLiteral("folder%1").arg(run++)), {}))
                std::fprintf(stderr, "HTML folder export failed\n");
        },
        10000);

    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        std::printf("chromium is not installed: no comparison\n");
    // A process of its own that ends with 0, timed by the caller; false when it failed.
    auto runProcess = [](const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(program));
            return false;
        }
        return true;
    };
    // Cold, as ours: a new empty profile each time, and none of the background
    // connections that this closed network refuses (and chromium would wait on).
    int profiles = 0;
    auto printWithChromium = [&](const QString& page, const QString& pdf) {
        const QString profile = out.filePath(QStringLiteral("chromium-profile-%1").arg(profiles++));
        return runProcess(chromium,
            { "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                QUrl::fromLocalFile(page).toString() });
    };

    // Cold against cold, alternated: a fresh process of ours exporting the stored
    // guide, then chromium printing the very page our export prints (written by the
    // same code into a folder of its own), every screenshot a different one.
    Guide* twenty = nullptr;
    for (const int steps : { 20, 100 }) {
        Guide* guide = makeGuide(context, QStringLiteral("%1 distinct steps").arg(steps), steps, false);
        if (steps == 20)
            twenty = guide;
        const QString pageFolder = out.filePath(QStringLiteral("printed-page-%1").arg(steps));
        QDir().mkpath(pageFolder);
        const auto page = ExportService::writePrintedPage(service.pageOf(*guide), {}, pageFolder);
        if (!page) {
            std::fprintf(stderr, "could not write the printed page: %s\n", qPrintable(page.error()));
            return 1;
        }
        const QString oursPdf = out.filePath(QStringLiteral("ours-%1.pdf").arg(steps));
        const QString peerPdf = out.filePath(QStringLiteral("chromium-%1.pdf").arg(steps));
        // An untimed export first: chromium is asked for one page of the size ours
        // printed, as it would otherwise print the page on letter sheets.
        bool oursOk = runProcess(app.applicationFilePath(),
            { QStringLiteral("--pdf-child"), home.path(), store->path(), guide->title(), oursPdf });
        const std::optional<QString> pagePath
            = oursOk ? pageOfOneSheet(pageFolder + '/' + *page, oursPdf) : std::nullopt;
        bool peerOk = !chromium.isEmpty() && pagePath;
        const QByteArray oursName = QStringLiteral("PDF, %1 steps, our export as a fresh process").arg(steps).toUtf8();
        const QByteArray peerName
            = QStringLiteral("PDF, %1 steps, chromium printing the same page").arg(steps).toUtf8();
        const bench::Comparison c = bench::compare(
            oursName.constData(), peerName.constData(), 3,
            [&] {
                oursOk = runProcess(app.applicationFilePath(),
                             { QStringLiteral("--pdf-child"), home.path(), store->path(), guide->title(), oursPdf })
                    && oursOk;
            },
            [&] { peerOk = peerOk && printWithChromium(*pagePath, peerPdf); });
        const QByteArray rowName
            = QStringLiteral("PDF, %1 steps, cold, per step, vs chromium printing the same page").arg(steps).toUtf8();
        bench::row(rowName.constData(), c.ours.per(steps),
            peerOk && oursOk ? std::optional(c.peer.per(steps)) : std::nullopt, "<= 1 x");
        const double oursKiB = QFileInfo(oursPdf).size() / 1024.0;
        const double peerKiB = QFileInfo(peerPdf).size() / 1024.0;
        const QByteArray sizeName
            = QStringLiteral("PDF size, %1 steps, vs chromium's of the same page").arg(steps).toUtf8();
        bench::row(
            sizeName.constData(), oursKiB, "KiB", peerOk && oursOk ? std::optional(peerKiB) : std::nullopt, "<= 1 x");
        if (steps == 20) {
            // Screenshot text as printed: both PDFs rendered at 200 dpi, pixel by pixel.
            const std::optional<double> difference
                = oursOk && peerOk ? meanDifferenceAt200Dpi(oursPdf, peerPdf, out.path()) : std::nullopt;
            const char* crispName = "PDF at 200 dpi, mean channel difference from chromium's of the same page";
            if (difference)
                bench::row(crispName, *difference, "levels", std::nullopt, "< 1 levels");
            else
                bench::failedRow(crispName);
            // What the JPEG screenshots cost in crispness: ours beside chromium's print
            // of the same page with the lossless screenshots (untimed).
            const std::optional<QString> lossless = oursOk && !chromium.isEmpty()
                ? losslessPage(pageFolder + '/' + *page, service.pageOf(*guide))
                : std::nullopt;
            const std::optional<QString> losslessSheet = lossless ? pageOfOneSheet(*lossless, oursPdf) : std::nullopt;
            const QString losslessPdf = out.filePath(QStringLiteral("chromium-lossless-20.pdf"));
            const std::optional<double> loss = losslessSheet && printWithChromium(*losslessSheet, losslessPdf)
                ? meanDifferenceAt200Dpi(oursPdf, losslessPdf, out.path())
                : std::nullopt;
            const char* lossName = "PDF at 200 dpi, mean channel difference from a print of the lossless screenshots";
            // Deterministic for the same packages: JPEG at quality 95 gives 0.24 levels
            // here, at 90 about 0.28; the target holds the screenshots' text as crisp as 95.
            if (loss)
                bench::row(lossName, *loss, "levels", std::nullopt, "< 0.27 levels");
            else
                bench::failedRow(lossName);
        }
    }

    // Beside it, as before: chromium printing the embedded page (PNG screenshots,
    // blurred shadows), which is what the page of the export is made from.
    if (!chromium.isEmpty() && twenty) {
        const QString embedded = out.filePath(QStringLiteral("embedded.html"));
        QFile f(embedded);
        if (!f.open(QIODevice::WriteOnly)
            || f.write(service.generateHTML(*twenty, ExportService::ImageMode::Embedded, {}).toUtf8()) < 0) {
            std::fprintf(stderr, "could not write the embedded page\n");
            return 1;
        }
        f.close();
        // On one sheet of the size our 20-step PDF has, as for the rows above.
        const std::optional<QString> oneSheet = pageOfOneSheet(embedded, out.filePath(QStringLiteral("ours-20.pdf")));
        bool ok = oneSheet.has_value();
        const bench::Comparison c = bench::compare(
            "PDF, 20 steps, our export as a fresh process", "PDF, 20 steps, chromium printing the embedded page", 3,
            [&] {
                ok = runProcess(app.applicationFilePath(),
                         { QStringLiteral("--pdf-child"), home.path(), store->path(), twenty->title(),
                             out.filePath(QStringLiteral("ours-embedded.pdf")) })
                    && ok;
            },
            [&] { ok = ok && printWithChromium(*oneSheet, out.filePath(QStringLiteral("chromium-embedded.pdf"))); });
        bench::row("PDF, 20 steps, cold, per step, vs chromium printing the embedded page", c.ours.per(20),
            ok ? std::optional(c.peer.per(20)) : std::nullopt, "<= 1 x");
    }

    // A screenshot that cannot load settles at once: a guide with one missing prints
    // about as soon as the same guide with all of them (warm, in this process, the
    // two alternated after an untimed export that starts the browser engine).
    Guide* whole = makeGuide(context, QStringLiteral("Three steps"), 3, false);
    Guide* lost = makeGuide(context, QStringLiteral("Three steps, one screenshot lost"), 3, false);
    lost->orderedSteps()[1]->setScreenshotFilename(QStringLiteral("lost-screenshot.png"));
    (void)context->save();
    const QString warmPdf = out.filePath(QStringLiteral("warm.pdf"));
    bool warmOk = exportPdf(service, *whole, warmPdf) >= 0;
    const bench::Comparison missing = bench::compare(
        "PDF, 3 steps, one screenshot missing, warm", "PDF, 3 steps, every screenshot there, warm", 5,
        [&] { warmOk = exportPdf(service, *lost, warmPdf) >= 0 && warmOk; },
        [&] { warmOk = exportPdf(service, *whole, warmPdf) >= 0 && warmOk; });
    const char* missingName = "PDF, 3 steps, time a missing screenshot adds";
    if (warmOk)
        bench::row(missingName, missing.ours.wallMs - missing.peer.wallMs, "ms", std::nullopt, "< 1000 ms");
    else
        bench::failedRow(missingName);
    return 0;
}
