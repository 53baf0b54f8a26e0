/*
 * Tests the page text from generateHTML and the print-shadow stylesheet and pictures. Helpers
 * rebuild the expected document: frame builds the outer page with the stylesheet replaced by the
 * word CSS, stepItem builds one list item, and expectedStylesheet builds the rules with a given
 * accent. withoutStylesheet cuts the real stylesheet out so whole pages compare exactly, collapsed
 * evens out its white space, and between pulls out the text between two markers. The PrintShadows
 * tests compare each shadow picture's alpha with a Gaussian summed over a fine grid.
 */
#include "ExportFixture.h"

#include "export/PrintShadows.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace zova;
using Kind = StepAnnotation::Kind;

namespace {

// The title fills both the title element and the heading. QString::arg with several strings
// substitutes in a single pass, so a percent sign inside the title or steps is never taken as a
// further placeholder.
QString frame(const QString& title, const QString& count, const QString& steps, const QString& footerLine)
{
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"en\">\n"
                          "<head>\n"
                          "    <meta charset=\"UTF-8\">\n"
                          "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                          "    <meta name=\"color-scheme\" content=\"light\">\n"
                          "    <meta name=\"supported-color-schemes\" content=\"light\">\n"
                          "    <title>%1</title>\n"
                          "    <style>CSS</style>\n"
                          "</head>\n"
                          "<body>\n"
                          "    <main>\n"
                          "        <header class=\"guide-header\">\n"
                          "            <h1>%1</h1>\n"
                          "            <p class=\"meta\">%2</p>\n"
                          "        </header>\n"
                          "        <ol class=\"steps\">\n"
                          "%3\n"
                          "        </ol>\n"
                          "        %4\n"
                          "    </main>\n"
                          "</body>\n"
                          "</html>")
        .arg(title, count, steps, footerLine);
}

// The footer's own four leading spaces add to the eight that frame puts before the footer's
// placeholder. An empty footer leaves a line of eight spaces.
const QString footer = QStringLiteral("    <footer>\n"
                                      "        <p>Made with <a href=\"https://zova.example/\">Z.O.V.A</a></p>\n"
                                      "    </footer>");

// Cuts the stylesheet out of the page, leaving the word CSS in its place.
QString withoutStylesheet(const QString& html, QString* css = nullptr)
{
    // Seven is the length of "<style>". When the tag is absent, indexOf gives -1, start becomes 6,
    // and the check below returns the page unchanged.
    const qsizetype start = html.indexOf(QLatin1String("<style>")) + 7;
    const qsizetype end = html.indexOf(QLatin1String("</style>"));
    if (start < 7 || end < start)
        return html;
    if (css)
        *css = html.mid(start, end - start);
    // For example "<style>a{}</style>" becomes "<style>CSS</style>", and css receives "a{}".
    return html.left(start) + QStringLiteral("CSS") + html.mid(end);
}

// The stylesheet's rules with white space collapsed, which carries no meaning there.
QString collapsed(const QString& css)
{
    // For example "a {\n    b: c;\n}" becomes "a { b: c; }".
    return QString(css).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// Each rule is written as selector, " { ", declarations and "; }", with rules joined by single
// spaces to match collapsed output. The accent, prefixed with '#', appears in four rules: the
// heading gradient, the step number, the hotspot border and the footer link.
QString expectedStylesheet(const QString& accent)
{
    const QString a = QLatin1Char('#') + accent;
    const QList<std::pair<QString, QString>> rules = {
        { ":root", "color-scheme: light only" },
        { "*", "box-sizing: border-box; margin: 0; padding: 0" },
        { "html, body",
            "font-family: -apple-system, BlinkMacSystemFont, \"SF Pro Text\", \"Inter\", system-ui, sans-serif" },
        { "body", "background: #f8f6fb; color: #1a1626; padding: 48px 24px; line-height: 1.55; font-size: 15px" },
        { "main", "max-width: 960px; margin: 0 auto" },
        { ".guide-header", "margin-bottom: 40px; padding-bottom: 24px; border-bottom: 1px solid rgba(0,0,0,0.08)" },
        { ".guide-header h1",
            "font-family: Georgia, \"Times New Roman\", serif; font-size: 40px; font-weight: 700; "
            "letter-spacing: -0.5px; background: linear-gradient(135deg, "
                + a
                + ", #a855f7 50%, #3b82f6); -webkit-background-clip: text; background-clip: text; "
                  "-webkit-text-fill-color: transparent; margin-bottom: 8px; line-height: 1.15" },
        { ".meta", "color: rgba(20,12,30,0.55); font-size: 13px; font-weight: 500; letter-spacing: 0.2px" },
        { ".steps", "list-style: none" },
        { ".step",
            "display: flex; gap: 20px; margin-bottom: 32px; padding: 24px; background: white; border-radius: 18px; "
            "box-shadow: 0 4px 20px rgba(0,0,0,0.05), 0 1px 0 rgba(255,255,255,0.6) inset; border: 0.5px solid "
            "rgba(0,0,0,0.04)" },
        { ".step-number",
            "flex-shrink: 0; width: 36px; height: 36px; border-radius: 50%; background: "
            "linear-gradient(135deg, "
                + a
                + ", #a855f7); color: white; font-weight: 700; display: flex; align-items: center; "
                  "justify-content: center; font-size: 15px; box-shadow: 0 4px 12px rgba(168,85,247,0.35), "
                  "inset 0 1px 0 rgba(255,255,255,0.4)" },
        { ".step-content", "flex: 1; min-width: 0" },
        { ".step-description", "font-size: 16px; font-weight: 500; margin-bottom: 14px" },
        { ".screenshot-wrapper",
            "position: relative; border-radius: 12px; overflow: hidden; box-shadow: 0 2px 12px "
            "rgba(0,0,0,0.1)" },
        { ".screenshot-wrapper img", "width: 100%; height: auto; display: block" },
        { ".hotspot",
            "position: absolute; width: 28px; height: 28px; border-radius: 50%; border: 3px solid " + a
                + "; background: rgba(255,61,138,0.18); transform: translate(-50%, -50%); box-shadow: 0 0 0 "
                  "5px rgba(255,61,138,0.22), 0 0 20px rgba(255,61,138,0.4); pointer-events: none" },
        { ".ann", "position: absolute; pointer-events: none" },
        { ".ann-highlight",
            "border: 2.5px solid var(--c); background: color-mix(in srgb, var(--c) 15%, transparent); "
            "border-radius: 5px; box-shadow: 0 0 16px color-mix(in srgb, var(--c) 35%, transparent)" },
        { ".ann-blur",
            "backdrop-filter: blur(18px); -webkit-backdrop-filter: blur(18px); background: "
            "rgba(255,255,255,0.42); border-radius: 5px" },
        { ".ann-text",
            "background: var(--c); color: white; padding: 6px 14px; border-radius: 100px; font-size: 14px; "
            "font-weight: 600; white-space: nowrap; box-shadow: 0 4px 12px color-mix(in srgb, var(--c) 45%, "
            "transparent); transform: translate(0, 0)" },
        { ".ann-arrow", "overflow: visible" },
        { "footer",
            "text-align: center; padding: 48px 0 24px; color: rgba(20,12,30,0.45); font-size: 12px; "
            "font-weight: 500" },
        { "footer a",
            "text-decoration: none; font-weight: 600; background: linear-gradient(135deg, " + a
                + ", #a855f7 50%, #3b82f6); -webkit-background-clip: text; background-clip: text; "
                  "-webkit-text-fill-color: transparent" },
    };
    QStringList out;
    for (const auto& [selector, declarations] : rules)
        out << selector + QStringLiteral(" { ") + declarations + QStringLiteral("; }");
    return out.join(QLatin1Char(' '));
}

// The lines of one step item between its description and its annotations.
QString stepItem(int number, const QString& description, const QString& source, const QString& left, const QString& top,
    const QString& annotations)
{
    // The description fills both the paragraph and the img alt. The hotspot numbers are followed
    // by a literal percent sign, which is harmless because arg substitutes in one pass. Empty
    // annotations leave a line of 24 spaces.
    return QStringLiteral("            <li class=\"step\">\n"
                          "                <div class=\"step-number\">%1</div>\n"
                          "                <div class=\"step-content\">\n"
                          "                    <p class=\"step-description\">%2</p>\n"
                          "                    <div class=\"screenshot-wrapper\">\n"
                          "                        <img src=\"%3\" alt=\"%2\" loading=\"lazy\">\n"
                          "                        <div class=\"hotspot\" style=\"left:%4%; top:%5%\"></div>\n"
                          "                        %6\n"
                          "                    </div>\n"
                          "                </div>\n"
                          "            </li>")
        .arg(QString::number(number), description, source, left, top, annotations);
}

// Returns "<missing>" when the opening marker is absent, so a failed lookup shows in the assertion
// message. If the closing marker is absent, the length is negative and mid returns the rest of the
// text. Example: between("x<b>c</b>", "<b>", "</b>") gives "c".
QString between(const QString& text, const QString& before, const QString& after)
{
    const qsizetype start = text.indexOf(before);
    if (start < 0)
        return QStringLiteral("<missing>");
    const qsizetype from = start + before.size();
    return text.mid(from, text.indexOf(after, from) - from);
}

} // namespace

class HtmlPageTest : public ExportFixture {
protected:
    // Defaults to linked files and default options, which include the footer, as the frame
    // comparisons with footer below show.
    QString page(Guide* guide, ExportService::ImageMode mode = ExportService::ImageMode::LinkedFiles,
        ExportService::Options options = {}) const
    {
        return m_service.generateHTML(*guide, mode, options);
    }
};

// An empty guide yields exactly the frame, with "0 steps" and an empty steps line, both with and
// without the footer. The stylesheet is checked separately after collapsing, and it must carry no
// white space at its ends.
TEST_F(HtmlPageTest, EmptyGuideIsTheExactDocumentWithAndWithoutFooter)
{
    Guide* guide = makeGuide(QStringLiteral("Set up mail"));
    for (const bool withFooter : { false, true }) {
        ExportService::Options options;
        options.includeFooter = withFooter;
        options.themeAccentHex = QStringLiteral("12ab34");
        QString css;
        const QString html = page(guide, ExportService::ImageMode::LinkedFiles, options);
        EXPECT_EQ(withoutStylesheet(html, &css),
            frame(QStringLiteral("Set up mail"), QStringLiteral("0 steps"), QString(), withFooter ? footer : QString()))
            << "footer " << withFooter;
        EXPECT_EQ(collapsed(css), expectedStylesheet(QStringLiteral("12ab34")));
        EXPECT_EQ(css, css.trimmed()) << "no line break around the stylesheet";
    }
}

// Each pass adds one step, so the meta line runs through 0 to 3 steps. Only a count of one takes
// the singular.
TEST_F(HtmlPageTest, CountTexts)
{
    Guide* guide = makeGuide(QStringLiteral("Count"));
    const QStringList expected = { "0 steps", "1 step", "2 steps", "3 steps" };
    for (int n = 0; n < expected.size(); ++n) {
        if (n > 0)
            addStep(guide, n - 1, QStringLiteral("a.png"));
        EXPECT_EQ(between(page(guide), "<p class=\"meta\">", "</p>"), expected[n]);
    }
}

// Ampersand, apostrophe, angle brackets and double quote are escaped, and text that is already
// escaped is escaped again. Non-ASCII characters, percent and slash pass unchanged, and empty
// stays empty. The same escaping applies to the title, heading, description, screenshot alt and
// text-mark alt.
TEST_F(HtmlPageTest, EscapesTitleDescriptionAltAndTextMarks)
{
    const QList<std::pair<QString, QString>> table = {
        { "Tom & Jerry's <b>\"x\"</b>", "Tom &amp; Jerry&#39;s &lt;b&gt;&quot;x&quot;&lt;/b&gt;" },
        { "already &amp; escaped", "already &amp;amp; escaped" },
        { "&lt;&#39;", "&amp;lt;&amp;#39;" },
        { "Café ✓ — 100% / done", "Café ✓ — 100% / done" },
        { "", "" },
    };
    for (const auto& [raw, escaped] : table) {
        Guide* guide = makeGuide(raw);
        Step* step = addStep(guide, 0, QStringLiteral("a.png"));
        step->setUserDescription(raw);
        step->setAnnotations({ annotation(Kind::Text, 0.1, 0.2, 0, 0, QStringLiteral("00aaff"), raw) });
        const QString html = page(guide);
        EXPECT_EQ(between(html, "<title>", "</title>"), escaped) << raw.toStdString();
        EXPECT_EQ(between(html, "<h1>", "</h1>"), escaped) << raw.toStdString();
        EXPECT_EQ(between(html, "<p class=\"step-description\">", "</p>\n"), escaped) << raw.toStdString();
        EXPECT_EQ(between(html, "alt=\"", "\" loading"), escaped) << raw.toStdString();
        // The text mark's words, as the editor shows them: "Label" for none.
        EXPECT_EQ(between(html, "src=\"assets/marks/step-1.png\" alt=\"", "\" style"),
            raw.isEmpty() ? QStringLiteral("Label") : escaped)
            << raw.toStdString();
    }
}

// The description is chosen in this order: the user description if set, even when empty, then the
// OCR label if set, even when empty, and otherwise "Step " followed by the stored order plus one.
// For example, order 7 gives "Step 8". A hotspot at 0.25, 0.75 prints as 25.00 and 75.00.
TEST_F(HtmlPageTest, StepItemDescriptionsAndNumbers)
{
    struct Row {
        const char* name;
        qint64 order;
        std::optional<QString> description;
        std::optional<QString> label;
        QString expected;
    };
    const QList<Row> rows = {
        { "description wins", 0, QStringLiteral("Open Settings"), QStringLiteral("Settings"), "Open Settings" },
        { "empty description still wins", 1, QString(""), QStringLiteral("Settings"), "" },
        { "label without description", 2, std::nullopt, QStringLiteral("Click “Save”"), "Click “Save”" },
        { "empty label still wins", 3, std::nullopt, QString(""), "" },
        { "neither: Step order+1", 4, std::nullopt, std::nullopt, "Step 5" },
        { "stored order, not position", 7, std::nullopt, std::nullopt, "Step 8" },
    };
    for (const Row& row : rows) {
        Guide* guide = makeGuide(QStringLiteral("Items"));
        Step* step = addStep(guide, row.order, QStringLiteral("shot.png"), 0.25, 0.75);
        step->setUserDescription(row.description);
        step->setOcrLabel(row.label);
        EXPECT_EQ(withoutStylesheet(page(guide)),
            frame("Items", "1 step",
                stepItem(int(row.order) + 1, row.expected, "assets/screenshots/shot.png", "25.00", "75.00", ""),
                footer))
            << row.name;
    }
}

TEST_F(HtmlPageTest, StepsFollowTheirOrderJoinedByOneNewline)
{
    Guide* guide = makeGuide(QStringLiteral("Order"));
    addStep(guide, 2, QStringLiteral("c.png"));
    addStep(guide, 0, QStringLiteral("a.png"));
    addStep(guide, 1, QStringLiteral("b.png"));
    // Items follow stored order 0, 1, 2 regardless of insertion order and are joined by a single
    // newline. addStep without a position gives the centred hotspot 50.00.
    const QString steps = stepItem(1, "Step 1", "assets/screenshots/a.png", "50.00", "50.00", "") + "\n"
        + stepItem(2, "Step 2", "assets/screenshots/b.png", "50.00", "50.00", "") + "\n"
        + stepItem(3, "Step 3", "assets/screenshots/c.png", "50.00", "50.00", "");
    EXPECT_EQ(withoutStylesheet(page(guide)), frame("Order", "3 steps", steps, footer));
}

// Each value is multiplied by 100, clamped to 0 through 100 and printed with two decimals and a
// point. So 0.00004 gives 0.004, which prints "0.00"; 0.99999 rounds up to "100.00"; NaN gives
// "100.00"; and -0.0 prints "0.00" without a sign.
TEST_F(HtmlPageTest, HotspotPercentagesAreClampedAndLocaleFree)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<std::tuple<double, QString>> table = {
        { 0.5, "50.00" },
        { 1.2, "100.00" },
        { -0.1, "0.00" },
        { 0.1234, "12.34" },
        { 0.00004, "0.00" },
        { 0.99999, "100.00" },
        { nan, "100.00" },
        { inf, "100.00" },
        { -inf, "0.00" },
        { -0.0, "0.00" },
        { 1.0, "100.00" },
        { 0.0, "0.00" },
    };
    const QLocale saved;
    // Both Qt's default locale and, if installed, the C numeric locale are switched to German, so
    // any locale-aware formatting would show a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool cCommaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    for (const auto& [value, expected] : table) {
        Guide* guide = makeGuide(QStringLiteral("Hotspot"));
        // This guide puts the value on x and its complement on y; only left is read. The second
        // guide puts the value on y so top is checked too.
        addStep(guide, 0, QStringLiteral("a.png"), value, 1 - value);
        EXPECT_EQ(between(page(guide), "class=\"hotspot\" style=\"left:", "%;"), expected) << value;
        Guide* vertical = makeGuide(QStringLiteral("Hotspot"));
        addStep(vertical, 0, QStringLiteral("a.png"), 0, value);
        EXPECT_EQ(between(page(vertical), "; top:", "%\"></div>"), expected) << value;
        context()->remove(guide); // the store keeps no NaN
        context()->remove(vertical);
    }
    // The C locale is reset only if it was changed; Qt's default locale is always restored.
    if (cCommaLocale)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
}

// The marks come as the editor draws them, on one picture laid over the screenshot:
// one element for a step with marks of any kinds, none for a step without; its
// alternative text is the words of the text marks. Nothing of a mark's numbers or
// colour reaches the page's text.
TEST_F(HtmlPageTest, MarksAreOnePictureOverTheScreenshot)
{
    // The single img element that a step with marks gets. Its alt is filled per row.
    const QString element = QStringLiteral("<img class=\"ann ann-marks\" src=\"assets/marks/step-1.png\" alt=\"%1\" "
                                           "style=\"left:0; top:0; width:100%; height:100%\">");
    // In these rows, a step without marks gets an empty line, and a blur-only step gets an empty
    // alt. Text marks contribute their words joined by ", ", with "Label" for an empty one.
    // Colours containing quotes or CSS never appear in the page.
    const struct {
        const char* name;
        QList<StepAnnotation> marks;
        QString expected;
    } rows[] = {
        { "no marks", {}, QString() },
        { "a blur", { annotation(Kind::Blur, 0.1234, 0.5, 0.25, 0.125, "00ff00") }, element.arg("") },
        { "every kind",
            { annotation(Kind::Highlight, -0.25, 1.25, 1.5, 0.00004, "ffd60a"),
                annotation(Kind::Text, 0.3, 0.4, 0.2, 0.1, "3b82f6", QStringLiteral("Click here")),
                annotation(Kind::Arrow, 0.1, 0.2, 0.3, 0.4, "ff3d8a"), annotation(Kind::Text, 0.3, 0.4, 0.2, 0.1) },
            element.arg("Click here, Label") },
        { "colours that would carry markup or CSS",
            { annotation(Kind::Highlight, 0, 0, 0.5, 0.5, "f00\" onload=\"x"),
                annotation(Kind::Text, 0, 0, 0.5, 0.5, "ff0000;background-image:url(https://x.example/a.png)") },
            element.arg("Label") },
    };
    for (const auto& row : rows) {
        Guide* guide = makeGuide(QStringLiteral("Marks"));
        addStep(guide, 0, QStringLiteral("a.png"), 0.5, 0.5)->setAnnotations(row.marks);
        EXPECT_EQ(withoutStylesheet(page(guide)),
            frame("Marks", "1 step", stepItem(1, "Step 1", "assets/screenshots/a.png", "50.00", "50.00", row.expected),
                footer))
            << row.name;
    }
    // Each picture is named by its step's place in the guide, not by its stored order.
    Guide* guide = makeGuide(QStringLiteral("Places"));
    // Stored orders 5, 7 and 9 become places 1, 2 and 3. Only the second and third steps have
    // marks, so the pictures are step-2 and step-3, and the first step gets none.
    addStep(guide, 5, QStringLiteral("a.png"));
    addStep(guide, 7, QStringLiteral("b.png"))->setAnnotations({ annotation(Kind::Arrow, 0, 0, 1, 1) });
    addStep(guide, 9, QStringLiteral("c.png"))->setAnnotations({ annotation(Kind::Blur, 0, 0, 1, 1) });
    QStringList names;
    const QRegularExpression re(QStringLiteral("class=\"ann ann-marks\" src=\"([^\"]*)\""));
    for (auto it = re.globalMatch(page(guide)); it.hasNext();)
        names << it.next().captured(1);
    EXPECT_EQ(names, QStringList({ "assets/marks/step-2.png", "assets/marks/step-3.png" }));
}

// In linked mode every step links its name under assets/screenshots, even a missing file or an
// empty name, with quotes and angle brackets escaped. In embedded mode only the readable file
// becomes a base64 PNG data URL, and the others get an empty src.
TEST_F(HtmlPageTest, LinkedAndEmbeddedImageSources)
{
    Guide* guide = makeGuide(QStringLiteral("Sources"));
    const QString name = saveSolid(40, 30, Qt::red);
    addStep(guide, 0, name);
    addStep(guide, 1, QStringLiteral("missing.png"));
    addStep(guide, 2, QString());
    addStep(guide, 3, QStringLiteral("a\"b<c>.png"));
    auto sources = [](const QString& html) {
        QStringList out;
        const QRegularExpression re(QStringLiteral("<img src=\"([^\"]*)\""));
        for (auto it = re.globalMatch(html); it.hasNext();)
            out << it.next().captured(1);
        return out;
    };
    EXPECT_EQ(sources(page(guide)),
        QStringList({ "assets/screenshots/" + name, "assets/screenshots/missing.png", "assets/screenshots/",
            "assets/screenshots/a&quot;b&lt;c&gt;.png" }));
    const QString dataUrl
        = "data:image/png;base64," + QString::fromLatin1(test::readFile(screenshotPath(name)).toBase64());
    EXPECT_EQ(sources(page(guide, ExportService::ImageMode::Embedded)), QStringList({ dataUrl, "", "", "" }));
}

TEST_F(HtmlPageTest, EmbeddedImageHasBlurMarksBurnedIn)
{
    Guide* guide = makeGuide(QStringLiteral("Private"));
    const QString name = saveNoise(200, 100);
    // The blur starts at x 0.5 of the 200-pixel width, so the left 100 by 100 square must be
    // unchanged and the right one altered.
    addStep(guide, 0, name)->setAnnotations({ annotation(Kind::Blur, 0.5, 0, 0.5, 1) });
    const QString html = page(guide, ExportService::ImageMode::Embedded);
    const QString prefix = QStringLiteral("<img src=\"data:image/png;base64,");
    const qsizetype at = html.indexOf(prefix);
    ASSERT_GE(at, 0);
    const QByteArray data = QByteArray::fromBase64(between(html, prefix, "\"").toLatin1());
    const QImage embedded = QImage::fromData(data, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage original(screenshotPath(name));
    ASSERT_EQ(embedded.size(), original.size());
    EXPECT_EQ(embedded.copy(0, 0, 100, 100), original.convertToFormat(QImage::Format_RGB32).copy(0, 0, 100, 100));
    EXPECT_NE(embedded.copy(100, 0, 100, 100), original.convertToFormat(QImage::Format_RGB32).copy(100, 0, 100, 100));
    // The mark is drawn on a picture twice the size the page shows the screenshot at:
    // over the blur, only the light veil the editor lays on it; clear elsewhere.
    const QString marksPrefix = QStringLiteral("class=\"ann ann-marks\" src=\"data:image/png;base64,");
    const QImage marks = QImage::fromData(QByteArray::fromBase64(between(html, marksPrefix, "\"").toLatin1()), "PNG");
    // The marks picture is 1710 by 855, and its right half starts at x 855. Point 400, 400 lies
    // left of the blur and must be fully clear, while point 1300, 400 lies under it.
    ASSERT_EQ(marks.size(), QSize(2 * 855, 855));
    EXPECT_EQ(qAlpha(marks.pixel(400, 400)), 0);
    EXPECT_NEAR(qAlpha(marks.pixel(1300, 400)), 64, 2);
    // OR-ing in a full alpha byte leaves only the colour channels to compare, which must all be
    // white.
    EXPECT_EQ(marks.pixel(1300, 400) | 0xff000000u, 0xffffffffu) << "white";
}

// With this accent, its hex text appears four times, each with '#', which are the four stylesheet
// rules. The hotspot's rgba colour appears three times in the stylesheet. Setting the accent to
// the marks' colour still counts four, because mark colours are drawn into the picture rather than
// written into the page.
TEST_F(HtmlPageTest, AccentAppearsExactlyFourTimes)
{
    Guide* guide = makeGuide(QStringLiteral("Accent"));
    Step* step = addStep(guide, 0, QStringLiteral("a.png"));
    step->setAnnotations(
        { annotation(Kind::Highlight, 0, 0, 1, 1, "ff3d8a"), annotation(Kind::Arrow, 0, 0, 1, 1, "ff3d8a") });
    ExportService::Options options;
    options.themeAccentHex = QStringLiteral("0a1b2c");
    const QString html = page(guide, ExportService::ImageMode::LinkedFiles, options);
    EXPECT_EQ(html.count(QStringLiteral("0a1b2c")), 4);
    EXPECT_EQ(html.count(QStringLiteral("#0a1b2c")), 4);
    // The hotspot's magenta fill and glow do not follow the accent.
    EXPECT_EQ(html.count(QStringLiteral("rgba(255,61,138,")), 3);
    // The marks' own colours are drawn in their picture, not written in the page.
    options.themeAccentHex = QStringLiteral("ff3d8a");
    EXPECT_EQ(page(guide, ExportService::ImageMode::LinkedFiles, options).count(QStringLiteral("ff3d8a")), 4);
}

// Both Qt's default locale and the C library's numeric locale use a decimal comma.
class CommaLocale {
public:
    // Sets Qt's default locale at once. It then builds a glibc locale with localedef into its own
    // temporary directory and points LOCPATH there when that succeeds. setlocale may still fail,
    // which leaves m_active false.
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The machine may have no such locale installed: compile one of our own.
        const int made = QProcess::execute(
            QStringLiteral("localedef"), { "-i", "de_DE", "-f", "UTF-8", m_dir.path() + "/de_DE.UTF-8" });
        if (made == 0)
            qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // Resets to the C locale and Qt's C locale rather than to whatever was set before
    // construction.
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QLocale::setDefault(QLocale::c());
    }
    // printf now writes "1,50" for 1.5.
    bool active() const
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", 1.5);
        // Checks real printf output, so a locale that loads but does not use a decimal comma still
        // counts as inactive.
        return m_active && QLatin1String(buf) == QLatin1String("1,50");
    }

private:
    QTemporaryDir m_dir;
    bool m_active = false;
};

TEST_F(HtmlPageTest, CommaDecimalLocaleGivesTheSameDocument)
{
    // The title holds both "1.5" and "2,5" to show that its text is left as written under either
    // locale.
    Guide* guide = makeGuide(QStringLiteral("Numbers 1.5 & 2,5"));
    addStep(guide, 0, QStringLiteral("a.png"), 0.125, 0.5)
        ->setAnnotations({ annotation(Kind::Blur, 0.1234, 0.5, 0.25, 0.125),
            annotation(Kind::Highlight, -0.25, 1.25, 1.5, 0.00004, "ffd60a"),
            annotation(Kind::Text, 0.333, 0.667, 0, 0, "3b82f6", QStringLiteral("1.5")),
            annotation(Kind::Arrow, 0.1, 0.2, 0.3, 0.4) });
    addStep(guide, 1, QStringLiteral("b.png"), 1.2, -0.1);
    const QString inC = page(guide);
    // Hotspot 0.125 prints as 12.50. The second step's 1.2 and -0.1 clamp to 100.00 and 0.00.
    ASSERT_TRUE(inC.contains(QStringLiteral("left:12.50%; top:50.00%"))); // hotspot of step 1
    ASSERT_TRUE(inC.contains(QStringLiteral("left:100.00%; top:0.00%"))); // hotspot of step 2
    CommaLocale comma;
    if (!comma.active())
        ADD_FAILURE() << "no comma-decimal C locale could be made; only Qt's default locale was changed";
    // The entire page, marks included, must be identical to the one made under the C locale.
    EXPECT_EQ(page(guide), inC);
}

TEST(PrintShadowsTest, PrintedPageKeepsThePageAndOverridesOnlyShadows)
{
    // The regular expression matches a box-shadow whose third length, after two px lengths, starts
    // with a nonzero digit, which is a blurred shadow. The zero-blur shadows listed below must
    // survive.
    const QString css = zova::printShadowStylesheet();
    EXPECT_FALSE(css.contains(QRegularExpression(QStringLiteral("box-shadow:[^;]*\\dpx \\d+px [1-9]"))))
        << "no blurred shadow is left";
    for (const char* kept : { "0 1px 0 rgba(255,255,255,0.6) inset", "inset 0 1px 0 rgba(255,255,255,0.4)",
             "0 0 0 5px rgba(255,61,138,0.22)" })
        EXPECT_TRUE(css.contains(QLatin1String(kept))) << kept;
    // Each element's shadow is laid out of files written beside the page, each drawn
    // whole: a part cut from a picture by the printer is embedded again at every use.
    EXPECT_FALSE(css.contains(QLatin1String("border-image")));
    const QList<zova::ShadowPicture> pictures = zova::printShadowPictures();
    // Four pictures are expected. Within this loop, css names a picture's size in CSS pixels, and
    // the stylesheet string is used again after the loop.
    ASSERT_EQ(pictures.size(), 4);
    qsizetype files = 0;
    for (const zova::ShadowPicture& picture : pictures) {
        const QSize css = picture.image.size() / picture.scale;
        EXPECT_LE(picture.slice.left() + picture.slice.right(), css.width()) << "the edge parts overlap";
        EXPECT_LE(picture.slice.top() + picture.slice.bottom(), css.height()) << "the edge parts overlap";
        const QList<zova::PrintFile> parts = zova::pictureFiles(picture);
        // A stretching picture is written as eight files, and any other picture as one.
        EXPECT_EQ(parts.size(), picture.stretches ? 8 : 1) << picture.fileName.toStdString();
        files += parts.size();
    }
    const QList<zova::PrintFile> written = zova::printShadowFiles();
    EXPECT_EQ(written.size(), files);
    for (const zova::PrintFile& file : written)
        EXPECT_EQ(css.count(QStringLiteral("url(\"%1\")").arg(file.fileName)), 1) << file.fileName.toStdString();
}

// Each shadow picture is the blur it stands for: at points around the element, its
// alpha matches a direct sum of the Gaussian over the offset box, and the element's
// own area is left clear.
TEST(PrintShadowsTest, PicturesHoldTheBlurTheyStandFor)
{
    for (const zova::ShadowedBox& box : zova::printShadowBoxes()) {
        const zova::ShadowPicture picture = zova::shadowPicture(box);
        // Per the CSS shadow rules, the Gaussian's standard deviation is half the blur length.
        const double sigma = box.shadow.blur / 2;
        // The size the picture was made for: the middle of a stretching one is plain edge.
        const QMargins& outset = picture.outset;
        // The picture's size in CSS pixels minus its outsets gives the element size, which a
        // fixed-size box must match exactly.
        const double w = double(picture.image.width()) / picture.scale - outset.left() - outset.right();
        const double h = double(picture.image.height()) / picture.scale - outset.top() - outset.bottom();
        if (!box.stretches) {
            EXPECT_EQ(w, box.width) << box.fileName.toStdString();
            EXPECT_EQ(h, box.height) << box.fileName.toStdString();
        }
        // The shadow is the element's rectangle moved by the shadow offset.
        const QRectF shifted(box.shadow.x, box.shadow.y, w, h);
        const auto inside = [&](const QRectF& r, double x, double y) {
            // A point lies in the rounded rectangle if it is in the rectangle and within the
            // radius of its nearest point in the rectangle shrunk by the radius. A radius of 0
            // reduces this to plain containment.
            const double rx = std::clamp(x, r.left() + box.radius, r.right() - box.radius);
            const double ry = std::clamp(y, r.top() + box.radius, r.bottom() - box.radius);
            return std::hypot(x - rx, y - ry) <= box.radius && r.contains(x, y);
        };
        // The blurred box's alpha at (x, y), element coordinates, by a sum over a fine grid.
        const auto expected = [&](double x, double y) {
            // Quarter-pixel cells; contributions beyond four sigma are skipped. Dividing by 2πσ²
            // and multiplying by the cell area normalizes the sum, so a point deep inside a large
            // box gives the colour's alpha.
            constexpr double cell = 0.25;
            double sum = 0;
            for (double qy = shifted.top() + cell / 2; qy < shifted.bottom(); qy += cell)
                for (double qx = shifted.left() + cell / 2; qx < shifted.right(); qx += cell)
                    if (std::abs(qx - x) < 4 * sigma && std::abs(qy - y) < 4 * sigma && inside(shifted, qx, qy))
                        sum += std::exp(-((qx - x) * (qx - x) + (qy - y) * (qy - y)) / (2 * sigma * sigma));
            return box.colour.alphaF() * sum * cell * cell / (2 * M_PI * sigma * sigma);
        };
        // The picture's pixel at (x, y), and the point its centre stands for.
        const auto pixelAt = [&](double x, double y) {
            // Element coordinates shift by the outset and scale to device pixels, truncating.
            // centreOf maps back to the pixel's centre, where the expected value is computed.
            return QPoint(int((x + outset.left()) * picture.scale), int((y + outset.top()) * picture.scale));
        };
        const auto centreOf = [&](QPoint p) {
            return QPointF((p.x() + 0.5) / picture.scale - outset.left(), (p.y() + 0.5) / picture.scale - outset.top());
        };
        // The sample points lie just beside each edge, at one and two sigma out, past a corner,
        // and diagonally outside the top-left corner.
        const QList<QPointF> around
            = { { w / 2, h + 0.5 }, { w / 2, h + 3 }, { w / 2, h + sigma }, { w / 2, -2 }, { -1, h / 2 },
                  { w + sigma, h / 2 }, { w + 2, h + 2 }, { -sigma / 2, -sigma / 2 }, { w / 2, h + 2 * sigma } };
        for (const QPointF& at : around) {
            const QPoint p = pixelAt(at.x(), at.y());
            const QPointF centre = centreOf(p);
            // Tolerance is 2% of the colour's alpha plus two 8-bit steps.
            EXPECT_NEAR(qAlpha(picture.image.pixel(p)) / 255.0, expected(centre.x(), centre.y()),
                0.02 * box.colour.alphaF() + 2.0 / 255)
                << box.fileName.toStdString() << " at " << centre.x() << "," << centre.y();
        }
        EXPECT_EQ(qAlpha(picture.image.pixel(pixelAt(w / 2, h / 2))), 0)
            << box.fileName.toStdString() << ": the element is left clear";
        // The picture's corner pixel lies beyond the blur's reach, so it must have zero alpha.
        EXPECT_EQ(qAlpha(picture.image.pixel(0, 0)), 0) << box.fileName.toStdString() << ": cut off inside the blur";
    }
}
