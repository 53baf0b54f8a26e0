#pragma once

#include "base/Expected.h"
#include "export/ExportError.h"
#include "model/StepAnnotation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QObject;

namespace zova {

class Guide;
class StorageService;

// Writes a guide as one self-contained HTML page, as an HTML folder and as a
// single-page PDF rendered from the same page. Holds no state but the screenshot
// folder it reads; use it on the GUI thread, since it reads the records.
class ExportService {
public:
    // The screenshots are those of `storage`, which outlives this object.
    explicit ExportService(const StorageService& storage);

    struct Options {
        bool includeFooter = true;
        // Six hex digits without "#", put into the stylesheet as given.
        QString themeAccentHex = QStringLiteral("ff3d8a");
        // Show the written file in the file manager afterwards.
        bool revealWhenDone = false;
    };

    // Linked files refer to assets/screenshots/NAME and the marks pictures to
    // assets/marks/step-N.png; embedded pages carry each as a PNG data URL.
    enum class ImageMode { LinkedFiles, Embedded };

    // The width in CSS px the page shows a screenshot at when laid out 1024 px wide,
    // as it is printed; a step's marks are drawn on a picture for that width.
    static constexpr double shownScreenshotWidth = 855;

    using Result = Expected<void, ExportError>;
    using Completion = std::function<void(const Result&)>;

    // The address the page footer links to.
    static const QString productLink;

    // What the page shows of a guide's records, read on the GUI thread; the page is
    // then made from it on any thread.
    struct PageStep {
        qint64 order = 0;
        QString screenshotFilename;
        // The file in the screenshot folder; empty for a name that is not bare.
        QString screenshotPath;
        QString description;
        double clickX = 0;
        double clickY = 0;
        QList<StepAnnotation> annotations;
    };
    struct Page {
        QString title;
        QList<PageStep> steps; // in step order
    };
    Page pageOf(const Guide& guide) const;

    // The whole page. Never fails: a screenshot that cannot be read in embedded
    // mode gets an empty image source. Embedding redacts each screenshot's blur
    // marks, which takes a while for large screenshots.
    QString generateHTML(const Guide& guide, ImageMode mode, const Options& options) const;
    static QString generateHTML(const Page& page, ImageMode mode, const Options& options);

    // Writes the page the PDF is printed from into the empty `folder` and gives the
    // page's file name: the embedded page made light for the printer, which shows
    // the same. Each screenshot is a fine JPEG file beside the page (blur marks burned
    // in, made on every core), which the printer embeds as it is, with its marks
    // picture; the blurred shadows are pictures of the same blur beside it. Any thread.
    // Once `stop` is set, no further screenshot is made and the page is not written.
    static Expected<QString, QString> writePrintedPage(
        const Page& page, const Options& options, const QString& folder, const std::atomic_bool* stop = nullptr);

    // True when the folder already holds a file that the HTML folder export of the
    // guide would replace: its index.html, a screenshot copy or a marks picture of
    // the same name.
    static bool holdsFolderExport(const Guide& guide, const QString& folder);

    // Writes index.html and assets/screenshots into the folder (created as needed);
    // other files in it stay. Runs synchronously.
    Result exportHTMLFolder(const Guide& guide, const QString& folder, const Options& options) const;
    // The same, returning at once: the records are read now, the screenshots
    // redacted and the files written on a worker thread. `done` runs later on the
    // GUI thread, unless `receiver` is gone by then.
    void exportHTMLFolder(
        const Guide& guide, const QString& folder, const Options& options, QObject* receiver, Completion done) const;

    // Renders the embedded page into the PDF file at `to`. Returns at once: the
    // records are read now, the page made on a worker thread while the browser
    // engine starts. `done` runs later on the GUI thread; when `receiver` goes first,
    // the export stops and `done` never runs. An earlier file at `to` is replaced
    // only by a complete PDF; the page's temporary files go when the export ends.
    void exportPDF(
        const Guide& guide, const QString& to, const Options& options, QObject* receiver, Completion done) const;

    // Where a linked page finds the marks picture of the step at `position` (from 0),
    // inside the exported folder.
    static QString marksFileName(qsizetype position);

private:
    // What a step's image elements show, as written into the page.
    struct Sources {
        QString image;
        QString marks; // empty for a step without marks
    };
    static Sources sourcesOf(const PageStep& step, qsizetype position, ImageMode mode);
    static QString pageText(
        const Page& page, const QList<Sources>& sources, const Options& options, const QString& printStylesheet);
    static QString renderStep(const PageStep& step, const Sources& sources);
    static QString renderMarks(const PageStep& step, const QString& source);
    static QString stylesheet(const QString& accentHex);

    const StorageService* m_storage;
};

} // namespace zova
