// What a user of the library waits for: the whole process to the first painted
// card with 1,000 and 10,000 guides of 20 steps in a real store, the re-filter
// with its paint after each keystroke (typing a query, then deleting it), and
// scrolling a page at 10,000 guides. With --screenshots DIR it writes the
// library's look to DIR instead.
#include "Bench.h"

#include "app/library/FauxScreenshotPreview.h"
#include "app/library/GuideCard.h"
#include "app/library/LibraryView.h"
#include "app/shell/AppPalettes.h"
#include "app/shell/ZOVAApp.h"
#include "engine/PermissionsService.h"
#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/ScreenshotCache.h"
#include "model/Settings.h"
#include "model/SettingsStore.h"
#include "model/Step.h"
#include "model/StorageService.h"
#include "style/GlassCard.h"
#include "style/Shapes.h"
#include "style/Typography.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

using namespace zova;

namespace {

// Fills the store with `guides` guides of `steps` steps each, inserting every object into
// `context` and saving once at the end; a failed save is ignored. Guide g takes words[g % 8] and
// words[(g / 8) % 8], so g = 9 is "invoices invoices 9". The query "Export" matches when either
// index is 0, which is 15 of every 64 guides, about a quarter.
void seed(ModelContext* context, int guides, int steps, const QStringList& shots)
{
    const QDateTime now = QDateTime::currentDateTime();
    const char* words[] = { "Export", "invoices", "Setup", "printer", "Share", "folder", "Create", "report" };
    for (int g = 0; g < guides; ++g) {
        auto* guide = new Guide(QStringLiteral("%1 %2 %3").arg(words[g % 8], words[(g / 8) % 8]).arg(g));
        // Each guide is created an hour and updated half an hour before the one ahead of it, so
        // the Recent order and the Name A-Z order differ.
        guide->setCreatedAt(now.addSecs(-g * 3600));
        guide->setUpdatedAt(now.addSecs(-g * 1800));
        // Statuses cycle through the four values, and every third guide is marked AI-generated, so
        // each filter value has guides.
        guide->setPublishStatusRaw(QStringList { "draft", "review", "published", "private" }[g % 4]);
        guide->setAiGenerated(g % 3 == 0);
        context->insert(guide);
        for (int s = 0; s < steps; ++s) {
            // Steps rotate through the shots by (g + s), so neighbouring guides start on different
            // pictures. With no shots, every step has an empty screenshot name.
            auto* step = new Step(s, shots.isEmpty() ? QString() : shots[(g + s) % shots.size()]);
            step->setGuide(guide);
            context->insert(step);
        }
    }
    (void)context->save();
}

// `count` screenshots of a desktop-sized window, each a little different, in `folder`.
QStringList makeShots(const StorageService& folder, int count = 3, QSize size = QSize(640, 400))
{
    QStringList names;
    // The colour cycles with i % 3.
    const QColor colors[] = { QColor(0x3b, 0x82, 0xf6), QColor(0x10, 0xb9, 0x81), QColor(0xf5, 0x9e, 0x0b) };
    for (int i = 0; i < count; ++i) {
        const QColor c = colors[i % 3];
        // Shapes are drawn on a 640 by 400 layout and scaled to `size`, so every size shows the
        // same picture.
        const qreal sx = size.width() / 640.0, sy = size.height() / 400.0;
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0xf4, 0xf4, 0xf6));
        QPainter p(&image);
        p.scale(sx, sy);
        p.fillRect(0, 0, 640, 36, QColor(0xe2, 0xe2, 0xe6));
        p.fillRect(40, 80, 360, 28, c);
        p.fillRect(40, 130, 520 - (i / 3 * 37) % 200, 14, QColor(0xcc, 0xcc, 0xd2));
        p.fillRect(40, 160, 480, 14, QColor(0xcc, 0xcc, 0xd2));
        p.fillRect(420, 260 - (i / 3 * 13) % 120, 160, 44, c.darker(120));
        p.end();
        // A screenshot that fails to save is left out, so fewer than `count` names can come back.
        if (auto saved = folder.saveScreenshot(image))
            names << saved.value();
    }
    return names;
}

// One Settings object for the whole bench, made on first use and shared by every view.
Settings& benchSettings()
{
    static Settings s;
    return s;
}

PermissionsService& permissions()
{
    // Made on first use, this grants both session permissions whatever the bool it is asked with.
    static PermissionsService p(benchSettings(), [](bool) { return SessionGrants { true, true }; });
    return p;
}

// The application's screenshot cache, made in main() once the application object exists.
ScreenshotCache* screenshotCache = nullptr;

// The hooks point at `screenshotCache`, so this must run after main has set it. Called earlier,
// the views get a null cache.
LibraryHooks hooks()
{
    LibraryHooks h;
    h.screenshots = screenshotCache;
    return h;
}

// Writes six images: light and dark, each in grid, list and empty mode. Each mode gets its own
// fresh store in its own temporary folder. A store that fails to open stops every image still to
// come.
void screenshots(const QString& dir)
{
    QDir().mkpath(dir);
    for (bool dark : { false, true }) {
        QApplication::setPalette(dark ? AppPalettes::dark() : AppPalettes::light());
        for (const char* mode : { "grid", "list", "empty" }) {
            QTemporaryDir storeDir;
            auto container = ModelContainer::open(storeDir.path() + "/ZOVA.store");
            if (!container)
                return;
            auto store = std::move(container).value();
            const StorageService folder(StorageService::folderBeside(store->path()));
            ScreenshotCache shown(folder);
            LibraryHooks shownHooks;
            shownHooks.screenshots = &shown;
            // The empty mode leaves its store unseeded, so the view shows no guides.
            if (QString::fromLatin1(mode) != QLatin1String("empty"))
                seed(store->mainContext(), 7, 3, makeShots(folder));
            benchSettings().setValue(settings::libraryViewMode,
                QString::fromLatin1(mode) == QLatin1String("list") ? LibraryViewMode::List : LibraryViewMode::Grid);
            LibraryView view(store->mainContext(), folder, benchSettings(), permissions(), shownHooks);
            view.resize(1280, 820);
            view.show();
            // Ten rounds of events let the view lay out before the first grab.
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            (void)view.grab(); // asks for the thumbnails, which are decoded meanwhile
            // The second grab waits for the decoded thumbnails, so the saved image shows them
            // rather than placeholders.
            shown.waitForIdle();
            QApplication::processEvents();
            const QString file
                = QStringLiteral("%1/library-%2-%3.png").arg(dir, QString::fromLatin1(mode), dark ? "dark" : "light");
            view.grab().save(file);
            std::printf("wrote %s\n", qPrintable(file));
        }
    }
}

// An empty list counts as 0 ms rather than failing.
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Handles what is posted (the re-layout, the paint requests) and paints.
void settle()
{
    // Posted events go out first, so the re-layout they hold is done before processEvents handles
    // the paints.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Until the window is on screen and painted.
void showUp(QWidget& window)
{
    // This has no time limit: a window that is never exposed keeps the bench here.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        settle();
    // Five further rounds handle the paints posted once the window is exposed.
    for (int i = 0; i < 5; ++i)
        settle();
}

// The monotonic clock, the same in every process.
qint64 monotonicMs()
{
    // msecsSinceReference counts on the monotonic clock, so the parent's stamp and the child's
    // readings can be subtracted.
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

// Child mode: the application as a user starts it, on the store in
// $ZOVA_STORE_PATH. Once the first guide card is on screen it prints
// "painted" and when it reached main, had its QApplication, had built the
// application and painted, in ms since the parent started it.
int firstCard(int argc, char** argv)
{
    // This is the parent's stamp from the environment. The phases below are all differences from
    // it.
    static const qint64 spawned = qgetenv("ZOVA_BENCH_SPAWNED").toLongLong();
    // They are static so the captureless timer callback in FirstPaint can print them.
    static qint64 atMain = 0, atApp = 0, atBuilt = 0;
    atMain = monotonicMs() - spawned;
    QApplication app(argc, argv);
    atApp = monotonicMs() - spawned;
    QApplication::setOrganizationName(QStringLiteral("ZOVA"));
    QApplication::setApplicationName(QStringLiteral("ZOVA"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    {
        // Written in its own block, so this Settings object is gone before ZOVAApp is built.
        Settings settings(std::make_unique<SettingsFileStore>());
        settings.setValue(settings::onboardingCompleted, true);
        settings.setValue(settings::coachMarksSeenAllAt, QDateTime::currentDateTime());
    }
    struct FirstPaint : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Only the first GuideCard paint counts; `seen` stops later paints from posting a
            // second report.
            if (event->type() == QEvent::Paint && qobject_cast<GuideCard*>(watched) && !seen) {
                seen = true;
                // After this paint pass has been flushed to the window.
                QTimer::singleShot(0, [] {
                    std::printf("painted %lld %lld %lld %lld\n", atMain, atApp, atBuilt, monotonicMs() - spawned);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
            // Returning false lets the card's paint go on as usual.
            return false;
        }
        bool seen = false;
    } filter;
    app.installEventFilter(&filter);
    ZOVAApp zova;
    atBuilt = monotonicMs() - spawned;
    return zova.exec();
}

// The whole process, from its start to the first card painted, and its phases, in ms.
struct StartUp {
    double total = 0;
    double main = 0, app = 0, built = 0, painted = 0;
};

// Starts this same program in --first-card mode on `storePath` and reads its one report line.
StartUp timeFirstCard(const QString& storePath)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOVA_STORE_PATH"), storePath);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // The stamp is taken just before start, so the child's figures include creating the process.
    env.insert(QStringLiteral("ZOVA_BENCH_SPAWNED"), QString::number(monotonicMs()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first-card") });
    QByteArray out;
    // The read loop stops at the first newline, or after 20 s with no output.
    while (!out.contains('\n') && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    StartUp result;
    // The parent's total also covers passing the line back through the pipe.
    result.total = double(t.nsecsElapsed()) / 1e6;
    const QList<QByteArray> fields = out.trimmed().split(' ');
    // A good report is "painted" and four numbers. Anything else leaves the phases at 0 and kills
    // the child.
    if (fields.size() == 5 && fields[0] == "painted") {
        result.main = fields[1].toDouble();
        result.app = fields[2].toDouble();
        result.built = fields[3].toDouble();
        result.painted = fields[4].toDouble();
    } else {
        std::fprintf(stderr, "the library did not paint a card\n");
        child.kill();
    }
    child.waitForFinished();
    return result;
}

// Each guide count gets its own store file beside the others, e.g. ZOVA-1000.store, with 20 steps
// per guide. A store that cannot be opened ends the bench with 1.
QString seededStore(const QString& dir, int guides, const QStringList& shots)
{
    const QString path = dir + QStringLiteral("/ZOVA-%1.store").arg(guides);
    auto created = ModelContainer::open(path);
    if (!created)
        std::exit(1);
    seed(std::move(created).value()->mainContext(), guides, 20, shots);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    // Child mode is checked first, so the child makes no temporary home or stores of its own.
    if (argc > 1 && qstrcmp(argv[1], "--first-card") == 0)
        return firstCard(argc, argv);

    QTemporaryDir home;
    // The temporary home is set up before QApplication exists.
    zova::bench::useHome(home.path());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(AppPalettes::light());
    benchSettings().setValue(settings::coachMarksSeenAllAt, QDateTime::currentDateTime());
    permissions().setHasCompletedOnboarding(true);
    // The screenshots folder of both stores, which share the temporary folder.
    QTemporaryDir storeDir;
    const StorageService folder(StorageService::folderBeside(storeDir.path() + QStringLiteral("/ZOVA.store")));
    ScreenshotCache cache(folder);
    // This must be set before hooks() is first called.
    screenshotCache = &cache;

    const QStringList args = app.arguments();
    // --screenshots needs a directory after it. Without one, the bench runs its timings instead.
    if (const qsizetype i = args.indexOf(QStringLiteral("--screenshots")); i >= 0 && i + 1 < args.size()) {
        screenshots(args[i + 1]);
        return 0;
    }

    // --only startup|refilter|scroll runs one part (for profiling).
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    // Without --only, every part runs. A bare --only gives an empty value, so no part runs.
    const auto runs = [&](const char* part) { return only < 0 || args.value(only + 1) == QLatin1String(part); };

    // Real screenshots are as large as a screen, and each guide's is its own.
    const QStringList shots = makeShots(folder, 48, QSize(1920, 1080));
    const QString store1k = seededStore(storeDir.path(), 1000, shots);
    // At 20 steps per guide this seeds 200,000 steps.
    const QString store10k = seededStore(storeDir.path(), 10000, shots);

    if (runs("startup")) {
        const std::pair<QString, int> starts[] = { { store1k, 1000 }, { store10k, 10000 } };
        for (const auto& [path, guides] : starts) {
            std::vector<double> total, main, app, built, painted;
            // Five fresh processes per store are started, and the median of each phase is
            // reported.
            for (int i = 0; i < 5; ++i) {
                const StartUp s = timeFirstCard(path);
                total.push_back(s.total);
                main.push_back(s.main);
                app.push_back(s.app);
                built.push_back(s.built);
                painted.push_back(s.painted);
            }
            const QByteArray name
                = QByteArray("library start-up to the first painted card, ") + QByteArray::number(guides) + " guides";
            bench::row(name.constData(), bench::median(total), "ms", std::nullopt, "< 1000 ms");
            std::printf("  medians since the start: main %.0f ms, QApplication %.0f ms, application built (store "
                        "loaded) %.0f ms, first card painted %.0f ms\n",
                bench::median(main), bench::median(app), bench::median(built), bench::median(painted));
        }
    }

    // Typing a query that keeps about a quarter of the guides, then deleting it.
    if (runs("refilter")) {
        auto opened = ModelContainer::open(store1k);
        auto store = std::move(opened).value();
        LibraryView view(store->mainContext(), folder, benchSettings(), permissions(), hooks());
        view.resize(1280, 820);
        view.show();
        showUp(view);
        // Thumbnails are decoded before timing starts, so decoding does not land in the first
        // keystrokes.
        screenshotCache->waitForIdle();
        settle();
        const QString query = QStringLiteral("Export");
        // Both sorts are timed, but only Recent is checked against the 16 ms target; Name A-Z is
        // reported as a plain figure.
        for (LibrarySort sort : { LibrarySort::Recent, LibrarySort::NameAZ }) {
            view.chooseSort(sort);
            std::vector<double> narrowing, widening;
            const auto keystroke = [&](const QString& text) {
                QElapsedTimer t;
                t.start();
                view.setSearchText(text);
                settle();
                return double(t.nsecsElapsed()) / 1e6;
            };
            for (int cycle = 0; cycle < 8; ++cycle) {
                // "Export" has six letters, so each cycle adds six narrowing keystrokes. It then
                // deletes them down to the empty query, adding six widening keystrokes. Eight
                // cycles give 48 of each.
                for (qsizetype n = 1; n <= query.size(); ++n)
                    narrowing.push_back(keystroke(query.left(n)));
                for (qsizetype n = query.size() - 1; n >= 0; --n)
                    widening.push_back(keystroke(query.left(n)));
            }
            if (sort == LibrarySort::Recent) {
                bench::row("library re-filter 1000 guides per keystroke with the paint, narrowing",
                    bench::median(narrowing), "ms", std::nullopt, "< 16 ms");
                bench::row("library re-filter 1000 guides per keystroke with the paint, widening",
                    bench::median(widening), "ms", std::nullopt, "< 16 ms");
            } else {
                bench::figure("re-filter 1000 guides, narrowing, Name A-Z", bench::median(narrowing), "ms (median)");
                bench::figure("re-filter 1000 guides, widening, Name A-Z", bench::median(widening), "ms (median)");
            }
            bench::figure(
                "re-filter 1000 guides, slowest keystroke", std::max(worst(narrowing), worst(widening)), "ms");
        }
        view.chooseSort(LibrarySort::Recent);
    }

    // Paging down through 10,000 guides whose thumbnails have not been seen yet.
    if (runs("scroll")) {
        auto opened = ModelContainer::open(store10k);
        auto store = std::move(opened).value();
        LibraryView view(store->mainContext(), folder, benchSettings(), permissions(), hooks());
        view.resize(1280, 820);
        view.show();
        showUp(view);
        // The first scroll area inside the view is taken; if there is none, the bench returns 1.
        auto* area = view.findChild<QAbstractScrollArea*>();
        QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
        if (!bar)
            return 1;
        std::vector<double> pages, previews;
        // Forty pages are scrolled.
        for (int page = 0; page < 40; ++page) {
            // Before each page, pending decoding finishes and the cache is emptied. The timed
            // scroll then meets only thumbnails not yet seen, and its time covers only the scroll
            // and its paint.
            screenshotCache->waitForIdle();
            settle();
            screenshotCache->clear();
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + bar->pageStep());
            settle();
            pages.push_back(double(t.nsecsElapsed()) / 1e6);
            // The timer restarts, so this second figure covers only decoding and showing the
            // page's previews.
            t.start();
            screenshotCache->waitForIdle();
            settle();
            previews.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        bench::row("library scroll a page at 10000 guides with the paint", bench::median(pages), "ms", std::nullopt,
            "< 16 ms");
        bench::figure("scroll a page at 10000 guides, slowest page", worst(pages), "ms");
        bench::figure(
            "  then the page's previews decoded and shown (off the GUI thread)", bench::median(previews), "ms");
    }
    return 0;
}
