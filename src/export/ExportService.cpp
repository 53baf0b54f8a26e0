/*
 * Builds an HTML page from a guide, with screenshots either linked as files or embedded as base64
 * data URIs. pageOf copies the guide's ordered steps into a Page, sourcesOf picks each step's
 * screenshot and marks sources by image mode, renderStep writes one list item, and pageText puts
 * together the head, the stylesheet with its accent, the items and an optional footer. The
 * stylesheet is built once from a rule table and kept split at the accent's places, so each page
 * only joins it with its accent colour. Guide text passes through escaped before it reaches the
 * markup.
 */
#include "export/ExportService.h"

#include "annotation/AnnotationPainter.h"
#include "export/ExportedScreenshot.h"
#include "model/Guide.h"
#include "model/Step.h"
#include "model/StepAnnotation.h"
#include "model/StorageService.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zova {

// The footer's link target, written only when Options::includeFooter is set.
const QString ExportService::productLink = QStringLiteral("https://zova.example/");

namespace {

// Replaces each of the five characters that HTML reads as markup in element text or quoted
// attributes with its entity. For example, `a<b & "c"` becomes `a&lt;b &amp; &quot;c&quot;`. Other
// characters are copied unchanged.
QString escaped(const QString& text)
{
    QString out;
    // One eighth extra room for entities. Text with more of them only reallocates.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// Two decimals with a point, whatever the locale, as printf's "%.2f" in C.
QString fixed2(double value)
{
    char buf[400]; // room for the widest finite double in fixed notation
    // std::to_chars ignores the locale, and precision 2 rounds to two decimals, e.g. 33.3333 gives
    // "33.33". Only res.ptr marks the end, because the buffer is not null-terminated.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// The hotspot stays on the image: 0..100 per cent, and a NaN sits at 100.
QString hotspotPercent(double fraction)
{
    // For example, 0.25 gives "25.00%", 1.3 is capped to "100.00%", and -0.1 becomes "0.00%".
    double v = fraction * 100;
    if (std::isnan(v))
        v = 100;
    v = std::min(v, 100.0);
    if (!(v > 0))
        v = 0; // also turns -0 into 0
    return fixed2(v) + QLatin1Char('%');
}

// A description the user set wins, then the recognised label, and otherwise a 1-based name: a step
// of order 0 is "Step 1".
QString description(const Step& step)
{
    if (const auto d = step.userDescription())
        return *d;
    if (const auto l = step.ocrLabel())
        return *l;
    return QStringLiteral("Step ") + QString::number(step.order() + 1);
}

// One stylesheet rule. Declarations carry no trailing ';' because stylesheetParts adds one to
// each.
struct Rule {
    const char* selector;
    QList<const char*> declarations;
};

// '\x01' marks where the accent goes, right after a '#'.
const QList<Rule>& rules()
{
    // Four rules hold the accent marker (the heading, the step number, the hotspot border and the
    // footer link), so the stylesheet splits into five parts.
    static const QList<Rule> table = {
        { ":root", { "color-scheme: light only" } },
        { "*", { "box-sizing: border-box", "margin: 0", "padding: 0" } },
        { "html, body",
            { "font-family: -apple-system, BlinkMacSystemFont, \"SF Pro Text\", \"Inter\", system-ui, sans-serif" } },
        { "body",
            { "background: #f8f6fb", "color: #1a1626", "padding: 48px 24px", "line-height: 1.55", "font-size: 15px" } },
        { "main", { "max-width: 960px", "margin: 0 auto" } },
        { ".guide-header",
            { "margin-bottom: 40px", "padding-bottom: 24px", "border-bottom: 1px solid rgba(0,0,0,0.08)" } },
        { ".guide-header h1",
            { "font-family: Georgia, \"Times New Roman\", serif", "font-size: 40px", "font-weight: 700",
                "letter-spacing: -0.5px", "background: linear-gradient(135deg, #\x01, #a855f7 50%, #3b82f6)",
                "-webkit-background-clip: text", "background-clip: text", "-webkit-text-fill-color: transparent",
                "margin-bottom: 8px", "line-height: 1.15" } },
        { ".meta", { "color: rgba(20,12,30,0.55)", "font-size: 13px", "font-weight: 500", "letter-spacing: 0.2px" } },
        { ".steps", { "list-style: none" } },
        { ".step",
            { "display: flex", "gap: 20px", "margin-bottom: 32px", "padding: 24px", "background: white",
                "border-radius: 18px", "box-shadow: 0 4px 20px rgba(0,0,0,0.05), 0 1px 0 rgba(255,255,255,0.6) inset",
                "border: 0.5px solid rgba(0,0,0,0.04)" } },
        { ".step-number",
            { "flex-shrink: 0", "width: 36px", "height: 36px", "border-radius: 50%",
                "background: linear-gradient(135deg, #\x01, #a855f7)", "color: white", "font-weight: 700",
                "display: flex", "align-items: center", "justify-content: center", "font-size: 15px",
                "box-shadow: 0 4px 12px rgba(168,85,247,0.35), inset 0 1px 0 rgba(255,255,255,0.4)" } },
        { ".step-content", { "flex: 1", "min-width: 0" } },
        { ".step-description", { "font-size: 16px", "font-weight: 500", "margin-bottom: 14px" } },
        { ".screenshot-wrapper",
            { "position: relative", "border-radius: 12px", "overflow: hidden",
                "box-shadow: 0 2px 12px rgba(0,0,0,0.1)" } },
        { ".screenshot-wrapper img", { "width: 100%", "height: auto", "display: block" } },
        { ".hotspot",
            { "position: absolute", "width: 28px", "height: 28px", "border-radius: 50%", "border: 3px solid #\x01",
                "background: rgba(255,61,138,0.18)", "transform: translate(-50%, -50%)",
                "box-shadow: 0 0 0 5px rgba(255,61,138,0.22), 0 0 20px rgba(255,61,138,0.4)",
                "pointer-events: none" } },
        { ".ann", { "position: absolute", "pointer-events: none" } },
        { ".ann-highlight",
            { "border: 2.5px solid var(--c)", "background: color-mix(in srgb, var(--c) 15%, transparent)",
                "border-radius: 5px", "box-shadow: 0 0 16px color-mix(in srgb, var(--c) 35%, transparent)" } },
        { ".ann-blur",
            { "backdrop-filter: blur(18px)", "-webkit-backdrop-filter: blur(18px)",
                "background: rgba(255,255,255,0.42)", "border-radius: 5px" } },
        { ".ann-text",
            { "background: var(--c)", "color: white", "padding: 6px 14px", "border-radius: 100px", "font-size: 14px",
                "font-weight: 600", "white-space: nowrap",
                "box-shadow: 0 4px 12px color-mix(in srgb, var(--c) 45%, transparent)",
                "transform: translate(0, 0)" } },
        { ".ann-arrow", { "overflow: visible" } },
        { "footer",
            { "text-align: center", "padding: 48px 0 24px", "color: rgba(20,12,30,0.45)", "font-size: 12px",
                "font-weight: 500" } },
        { "footer a",
            { "text-decoration: none", "font-weight: 600",
                "background: linear-gradient(135deg, #\x01, #a855f7 50%, #3b82f6)", "-webkit-background-clip: text",
                "background-clip: text", "-webkit-text-fill-color: transparent" } },
    };
    return table;
}

// The stylesheet cut at the accent's places: short rules on one line, longer
// ones with one declaration a line.
const QStringList& stylesheetParts()
{
    // Built on the first call and kept for the program's life. Every later call returns the same
    // list.
    static const QStringList parts = [] {
        constexpr int shortRule = 4;
        QString css;
        css.reserve(3310);
        for (const Rule& rule : rules()) {
            if (!css.isEmpty())
                css += QLatin1Char('\n');
            css += QLatin1String(rule.selector);
            // A rule of up to four declarations is written as e.g. `main { max-width: 960px;
            // margin: 0 auto; }`. Longer ones get one indented declaration per line, closed by
            // "}".
            const bool oneLine = rule.declarations.size() <= shortRule;
            css += QLatin1String(oneLine ? " {" : " {\n");
            for (const char* d : rule.declarations) {
                css += QLatin1String(oneLine ? " " : "    ");
                css += QString::fromUtf8(d);
                css += QLatin1String(oneLine ? ";" : ";\n");
            }
            css += QLatin1String(oneLine ? " }" : "}");
        }
        // Splitting drops the marker characters, so joining the parts puts the accent exactly
        // where they stood.
        return css.split(QChar(1));
    }();
    return parts;
}

} // namespace

// Each '#' already stands before a marker, so accentHex is the colour's hex digits without '#'.
QString ExportService::stylesheet(const QString& accentHex) { return stylesheetParts().join(accentHex); }

// The marks as the editor draws them, on one picture laid over the screenshot; its
// alternative text is the words of the text marks.
QString ExportService::renderMarks(const PageStep& step, const QString& source)
{
    // No annotations means no overlay element at all.
    if (step.annotations.isEmpty())
        return {};
    QStringList words;
    // Only text marks have words. They are escaped because they end up inside the quoted alt
    // attribute.
    for (const StepAnnotation& a : step.annotations)
        if (a.kind == StepAnnotation::Kind::Text)
            words.append(escaped(annotation::labelText(a)));
    return QStringLiteral("<img class=\"ann ann-marks\" src=\"") + source + QStringLiteral("\" alt=\"")
        + words.join(QStringLiteral(", ")) + QStringLiteral("\" style=\"left:0; top:0; width:100%; height:100%\">");
}

QString ExportService::marksFileName(qsizetype position)
{
    // `position` is the step's index on the page, so the first step's file is
    // "assets/marks/step-1.png".
    return QStringLiteral("assets/marks/step-%1.png").arg(position + 1);
}

// Only the storage's address is kept; pageOf reads it, so the storage must outlive every call to
// pageOf.
ExportService::ExportService(const StorageService& storage)
    : m_storage(&storage)
{
}

ExportService::Page ExportService::pageOf(const Guide& guide) const
{
    Page page;
    page.title = guide.title();
    // Each PageStep takes the fields in the aggregate's order. A screenshot the storage finds no
    // path for gets an empty path.
    for (const Step* step : guide.orderedSteps())
        page.steps.append({ step->order(), step->screenshotFilename(),
            m_storage->pathFor(step->screenshotFilename()).value_or(QString()), description(*step), step->clickX(),
            step->clickY(), step->annotations() });
    return page;
}

ExportService::Sources ExportService::sourcesOf(const PageStep& step, qsizetype position, ImageMode mode)
{
    Sources sources;
    switch (mode) {
    case ImageMode::LinkedFiles:
        // A name with folder parts gets no copy; its link must not reach out either.
        sources.image = StorageService::isBareFileName(step.screenshotFilename)
            ? QStringLiteral("assets/screenshots/") + escaped(step.screenshotFilename)
            : QStringLiteral("assets/screenshots/");
        // Linked marks are named by the step's position, the same name marksFileName gives.
        if (!step.annotations.isEmpty())
            sources.marks = marksFileName(position);
        return sources;
    case ImageMode::Embedded: {
        // When no screenshot bytes come back, both sources stay empty. The step then shows an
        // image with an empty source and no marks.
        const auto bytes = exportedScreenshotBytes(step.screenshotPath, step.annotations);
        if (!bytes)
            return sources;
        sources.image = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes->toBase64());
        // The marks picture is sized to the exported screenshot and shownScreenshotWidth. When
        // none comes back, marks stays empty and renderStep writes no overlay.
        if (const auto marks = marksPictureBytes(step.annotations, imageSizeOf(*bytes), shownScreenshotWidth))
            sources.marks = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(marks->toBase64());
        return sources;
    }
    }
    // Reached only for a mode outside the two enumerators, giving empty sources.
    return sources;
}

QString ExportService::renderStep(const PageStep& step, const Sources& sources)
{
    // Escaped once and used twice: as the paragraph's text and as the image's alt attribute.
    const QString text = escaped(step.description);
    const QString& source = sources.image;
    const QString annotations = sources.marks.isEmpty() ? QString() : renderMarks(step, sources.marks);

    QString item;
    // The reserve counts the description twice because it appears twice.
    item.reserve(470 + source.size() + 2 * text.size() + annotations.size());
    item += QStringLiteral("            <li class=\"step\">\n"
                           "                <div class=\"step-number\">");
    // The shown number follows the step's order, not its position in the list.
    item += QString::number(step.order + 1);
    item += QStringLiteral("</div>\n"
                           "                <div class=\"step-content\">\n"
                           "                    <p class=\"step-description\">");
    item += text;
    item += QStringLiteral("</p>\n"
                           "                    <div class=\"screenshot-wrapper\">\n"
                           "                        <img src=\"");
    // The source goes in as is. sourcesOf escaped the file name, and base64 data holds none of the
    // characters escaped() replaces.
    item += source;
    item += QStringLiteral("\" alt=\"");
    item += text;
    item += QStringLiteral("\" loading=\"lazy\">\n"
                           "                        <div class=\"hotspot\" style=\"left:");
    // Percentages place the hotspot relative to the wrapper, so it stays on its point however wide
    // the image is shown.
    item += hotspotPercent(step.clickX);
    item += QStringLiteral("; top:");
    item += hotspotPercent(step.clickY);
    item += QStringLiteral("\"></div>\n"
                           "                        ");
    item += annotations;
    item += QStringLiteral("\n"
                           "                    </div>\n"
                           "                </div>\n"
                           "            </li>");
    return item;
}

QString ExportService::generateHTML(const Guide& guide, ImageMode mode, const Options& options) const
{
    // Only this overload needs the storage, through pageOf; the page overload works from the
    // snapshot alone.
    return generateHTML(pageOf(guide), mode, options);
}

QString ExportService::generateHTML(const Page& page, ImageMode mode, const Options& options)
{
    QList<Sources> sources;
    sources.reserve(page.steps.size());
    // The index passed is the page position, which names the linked marks files in page order.
    for (qsizetype i = 0; i < page.steps.size(); ++i)
        sources.append(sourcesOf(page.steps[i], i, mode));
    // An empty print stylesheet adds nothing after the base rules.
    return pageText(page, sources, options, {});
}

QString ExportService::pageText(
    const Page& page, const QList<Sources>& sources, const Options& options, const QString& printStylesheet)
{
    QStringList items;
    items.reserve(page.steps.size());
    qsizetype itemsSize = 0;
    for (qsizetype i = 0; i < page.steps.size(); ++i) {
        // value(i) gives empty Sources for a step with no entry in the list.
        items.append(renderStep(page.steps[i], sources.value(i)));
        // The extra 1 is the newline that join puts between items.
        itemsSize += items.last().size() + 1;
    }
    const qsizetype n = page.steps.size();
    const QString title = escaped(page.title);
    // Singular only for exactly one: "1 step", "0 steps", "3 steps".
    const QString count = QString::number(n) + (n == 1 ? QStringLiteral(" step") : QStringLiteral(" steps"));

    QString html;
    html.reserve(520 + 3310 + itemsSize + 2 * title.size());
    html += QStringLiteral("<!DOCTYPE html>\n"
                           "<html lang=\"en\">\n"
                           "<head>\n"
                           "    <meta charset=\"UTF-8\">\n"
                           "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                           "    <meta name=\"color-scheme\" content=\"light\">\n"
                           "    <meta name=\"supported-color-schemes\" content=\"light\">\n"
                           "    <title>");
    html += title;
    html += QStringLiteral("</title>\n"
                           "    <style>");
    html += stylesheet(options.themeAccentHex);
    // The print stylesheet comes after the base rules, so where selectors tie, its declarations
    // win.
    if (!printStylesheet.isEmpty())
        html += QLatin1Char('\n') + printStylesheet;
    html += QStringLiteral("</style>\n"
                           "</head>\n"
                           "<body>\n"
                           "    <main>\n"
                           "        <header class=\"guide-header\">\n"
                           "            <h1>");
    html += title;
    html += QStringLiteral("</h1>\n"
                           "            <p class=\"meta\">");
    html += count;
    html += QStringLiteral("</p>\n"
                           "        </header>\n"
                           "        <ol class=\"steps\">\n");
    html += items.join(QLatin1Char('\n'));
    html += QStringLiteral("\n"
                           "        </ol>\n"
                           "        ");
    if (options.includeFooter) {
        html += QStringLiteral("    <footer>\n"
                               "        <p>Made with <a href=\"");
        html += productLink;
        html += QStringLiteral("\">Z.O.V.A</a></p>\n"
                               "    </footer>");
    }
    html += QStringLiteral("\n"
                           "    </main>\n"
                           "</body>\n"
                           "</html>");
    return html;
}

} // namespace zova
