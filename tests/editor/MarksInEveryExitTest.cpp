// A step's marks land where the editor shows them in every exit: the canvas, the
// HTML folder's marks picture, the printed PDF page and a frame of the MP4 agree on
// where a text label and an arrow sit, and on how thick the arrow is drawn.
#include "EditorFixture.h"

#include "editor/GuideEditorView.h"
#include "editor/canvas/CanvasColumn.h"
#include "editor/marks/AnnotationsLayer.h"
#include "export/ExportService.h"
#include "export/FakeSynthesizer.h"
#include "export/VideoExportService.h"
#include "export/VideoFrameRenderer.h"
#include "model/ScreenshotCache.h"
#include "model/Settings.h"
#include "model/StepAnnotation.h"

#include <QProcess>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace zova;
using Kind = StepAnnotation::Kind;

namespace {

const QColor screenColour(0xd8, 0xdd, 0xe3);
const QColor labelColour(0x1e, 0x6f, 0xd9);
const QColor arrowColour(0x12, 0xa1, 0x50);
// Positions are compared on the image width the marks were seen apart on.
constexpr double comparedWidth = 939;

struct Found {
    QRectF box; // in the image's pixels
    int pixels = 0;
};

bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    return qAlpha(pixel) >= 230 && std::abs(qRed(pixel) - colour.red()) <= tolerance
        && std::abs(qGreen(pixel) - colour.green()) <= tolerance && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The pixels of `image` inside `area` that show the colour: their bounds and number.
Found find(const QImage& image, const QRect& area, const QColor& colour, int tolerance)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Found found;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(argb.pixel(x, y), colour, tolerance)) {
                box |= QRect(x, y, 1, 1);
                ++found.pixels;
            }
    found.box = QRectF(box);
    return found;
}

// What one exit shows of the marks, in units of the compared width, and the arrow's
// thickness in the exit's own units (the ones its marks are drawn in).
struct Seen {
    QPointF labelCentre;
    QRectF arrow;
    double arrowThickness = 0;
};

// `shot` is where the exit shows the screenshot; `unit` how many of the image's pixels
// make one unit of the exit's drawing.
Seen seen(const QImage& image, const QRectF& shot, double unit, int tolerance)
{
    const Found label = find(image, shot.toAlignedRect() & image.rect(), labelColour, tolerance);
    const Found arrow = find(image, shot.toAlignedRect() & image.rect(), arrowColour, tolerance);
    const double scale = comparedWidth / shot.width();
    const auto compared = [&](QPointF p) { return (p - shot.topLeft()) * scale; };
    Seen s;
    s.labelCentre = compared(label.box.center());
    s.arrow = QRectF(compared(arrow.box.topLeft()), compared(arrow.box.bottomRight()));
    // The shaft and both head strokes, each as long as the arrow's path says.
    const double length = std::hypot(arrow.box.width(), arrow.box.height()) / unit;
    const double drawn = length + 2 * std::min(0.35 * length, 20.0);
    s.arrowThickness = arrow.pixels / (unit * unit) / drawn;
    return s;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class MarksInEveryExitTest : public EditorFixture {
protected:
    QTemporaryDir m_out;
    ScreenshotCache m_thumbnails { zova::test::storage() };
    Settings m_settings;
    QTemporaryDir m_handOff;
};

} // namespace

TEST_F(MarksInEveryExitTest, LabelAndArrowAgreeInCanvasHtmlPdfAndVideo)
{
    QImage screenshot(1280, 720, QImage::Format_RGB32);
    screenshot.fill(screenColour);
    auto name = zova::test::storage().saveScreenshot(screenshot);
    ASSERT_TRUE(name.hasValue());
    auto* guide = new Guide(QStringLiteral("Marks"));
    context()->insert(guide);
    auto* step = new Step(0, name.value(), 0.92, 0.9); // the hotspot well away from the marks
    step->setUserDescription(QStringLiteral("Press the button"));
    StepAnnotation label;
    label.kind = Kind::Text;
    label.x = 0.30, label.y = 0.40, label.width = 0.20, label.height = 0.10;
    label.text = QStringLiteral("Press here");
    label.colorHex = labelColour.name().mid(1);
    StepAnnotation arrow;
    arrow.kind = Kind::Arrow;
    arrow.x = 0.60, arrow.y = 0.15, arrow.width = 0.18, arrow.height = 0.30;
    arrow.colorHex = arrowColour.name().mid(1);
    step->setAnnotations({ label, arrow });
    step->setGuide(guide);
    ASSERT_TRUE(context()->save().hasValue());

    QList<std::pair<const char*, Seen>> exits;

    // The editor's canvas: the layer over the screenshot, as large as it is shown.
    {
        GuideEditorView::Dependencies deps;
        deps.thumbnails = &m_thumbnails;
        deps.storage = &zova::test::storage();
        deps.settings = &m_settings;
        EditorController::Hooks hooks;
        hooks.imageEditor = ImageEditorHandOff(m_handOff.path(), [](const QUrl&) { return true; });
        GuideEditorView view(guide, context(), std::move(hooks), std::move(deps));
        ASSERT_TRUE(showActive(&view));
        AnnotationsLayer* layer = view.canvas()->annotationsLayer();
        ASSERT_TRUE(test::waitUntil(
            [&] { return layer->isVisible() && layer->width() > 100 && layer->marks().size() == 2; }, 20000));
        const QImage drawn = layer->grab().toImage();
        exits.append({ "canvas", seen(drawn, QRectF(drawn.rect()), drawn.devicePixelRatio(), 12) });
    }

    const ExportService exporter(zova::test::storage());
    // The HTML folder: the picture its page lays over the screenshot.
    {
        const QString folder = m_out.filePath(QStringLiteral("html"));
        ASSERT_TRUE(exporter.exportHTMLFolder(*guide, folder, {}).hasValue());
        const QImage picture(folder + QStringLiteral("/assets/marks/step-1.png"));
        ASSERT_FALSE(picture.isNull()) << "the HTML folder holds no picture of the marks";
        exits.append({ "HTML asset",
            seen(picture, QRectF(picture.rect()), picture.width() / ExportService::shownScreenshotWidth, 12) });
    }

    // The PDF's page at 96 dpi, one pixel to a CSS px: the screenshot is found by its colour.
    {
        const QString pdf = m_out.filePath(QStringLiteral("guide.pdf"));
        std::optional<ExportService::Result> result;
        exporter.exportPDF(*guide, pdf, {}, nullptr, [&](const ExportService::Result& r) { result = r; });
        ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 300000));
        ASSERT_TRUE(result->hasValue());
        const QString stem = m_out.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"), { "-r", "96", "-png", "-singlefile", pdf, stem });
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const QRectF shot = find(page, page.rect(), screenColour, 3).box;
        ASSERT_NEAR(shot.width(), ExportService::shownScreenshotWidth, 2);
        exits.append({ "PDF page", seen(page, shot, 1, 24) });
    }

    // A frame of the MP4, where the screenshot fills the width but for the margins.
    {
        VideoExportService::Dependencies d;
        d.storage = &zova::test::storage();
        for (int i = 0; i < 3; ++i)
            d.pool[size_t(i)] = std::make_unique<FakeSynthesizer>(nullptr, i, true);
        d.narratorVoice = [] { return std::optional<speech::SpeechVoice>(); };
        VideoExportService video(std::move(d));
        VideoExportOptions options;
        options.narrateSteps = false;
        options.fps = 1;
        options.minSecondsPerStep = 1;
        const QString mp4 = m_out.filePath(QStringLiteral("guide.mp4"));
        std::optional<VideoExportService::Result> result;
        video.exportMP4(guide, mp4, options, [&](const VideoExportService::Result& r) { result = r; });
        ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 300000));
        ASSERT_TRUE(result->hasValue());
        const QString still = m_out.filePath(QStringLiteral("frame.png"));
        run(QStringLiteral("ffmpeg"), { "-v", "error", "-i", mp4, "-frames:v", "1", still });
        const QImage frame(still);
        ASSERT_FALSE(frame.isNull());
        const QRectF shot = find(frame, frame.rect(), screenColour, 6).box;
        ASSERT_NEAR(shot.width(),
            VideoFrameRenderer::screenshotRect(QSizeF(screenshot.size()), options.width, options.height).width(), 3);
        exits.append({ "MP4 frame", seen(frame, shot, 1, 40) });
    }

    // A few pixels apart at most, on a 939 px image; the arrow equally thick, as the
    // editor draws it.
    constexpr double placeTolerance = 4;
    constexpr double thicknessTolerance = 1;
    const Seen& canvas = exits.first().second;
    EXPECT_NEAR(canvas.arrowThickness, 4, 1.5) << "the editor's arrow is 4 units wide";
    for (const auto& [exit, s] : exits) {
        SCOPED_TRACE(exit);
        EXPECT_NEAR(s.labelCentre.x(), canvas.labelCentre.x(), placeTolerance);
        EXPECT_NEAR(s.labelCentre.y(), canvas.labelCentre.y(), placeTolerance);
        EXPECT_NEAR(s.arrow.left(), canvas.arrow.left(), placeTolerance);
        EXPECT_NEAR(s.arrow.top(), canvas.arrow.top(), placeTolerance);
        EXPECT_NEAR(s.arrow.right(), canvas.arrow.right(), placeTolerance);
        EXPECT_NEAR(s.arrow.bottom(), canvas.arrow.bottom(), placeTolerance);
        EXPECT_NEAR(s.arrowThickness, canvas.arrowThickness, thicknessTolerance);
    }
}
