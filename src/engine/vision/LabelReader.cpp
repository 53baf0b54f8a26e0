#include "engine/vision/LabelReader.h"

#include "engine/VisionLog.h"
#include "engine/vision/ControlFrames.h"
#include "engine/vision/FieldCaptions.h"
#include "engine/vision/LabelText.h"
#include "engine/vision/LineCuts.h"
#include "engine/vision/MenuShortcuts.h"
#include "engine/vision/NearestTextBox.h"
#include "engine/vision/PhraseGrouping.h"
#include "engine/vision/PhraseReader.h"
#include "engine/vision/ReadingRegions.h"
#include "engine/vision/SideTask.h"
#include "engine/vision/WholeLineReading.h"
#include "engine/vision/WordReader.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zova::vision {

namespace {

// The largest inside of a frame that is one control, a button or a key.
constexpr QSize largestFace(320, 64);
// Cut lines read whole, at most, when each one read moves away from the click.
constexpr int maxWholeReads = 3;

// The label of a click inside the frame or the plain face of a control (a
// coloured button, a field, a highlighted row), an empty text when the
// control is named by no text, or no value when the frame does not settle it. A button or key is named
// by the caption read inside its face as one line: the face is the control the
// click named, whatever lies outside. A field (an entry or a combo box) is named
// by its caption beside or above it, whatever was typed into it; a field
// without a caption by what it shows.
std::optional<QString> labelOfFrame(const WordReader& reader, const QImage& image, QPointF clickPixel)
{
    QRect face = frameAround(image, clickPixel.toPoint(), largestFace);
    const bool framed = !face.isNull();
    if (!framed)
        face = plainFaceAround(image, clickPixel.toPoint(), largestFace);
    if (face.isNull())
        return std::nullopt;
    Contrast contrast = Contrast::Global;
    const std::optional<QList<TextBox>> phrases = readPhrases(reader, image, face, contrast, Layout::Line);
    if (!phrases)
        return std::nullopt;
    qCDebug(lcVision) << "Read the face" << face;
    // A plain face with text set on its left is as likely a highlighted row
    // named by that text: only a framed field, or an empty one, takes a caption.
    const bool empty
        = std::none_of(phrases->begin(), phrases->end(), [](const TextBox& p) { return holdsWordCharacter(p.text); });
    if ((framed || empty) && isFieldFace(face, *phrases, image.size())) {
        Contrast around = Contrast::Global;
        const std::optional<QList<TextBox>> near = readPhrases(reader, image, captionArea(face, image.rect()), around);
        const auto insideControl = [&](const TextBox& phrase) {
            const QPoint middle(
                int(phrase.box.center().x() * image.width()), int(phrase.box.center().y() * image.height()));
            const QRect other = frameAround(image, middle, largestFace);
            return !other.isNull() && other != face;
        };
        if (near) {
            if (const std::optional<TextBox> caption = fieldCaption(face, *near, image.size(), insideControl))
                return formatLabel(caption->text);
        }
    }
    if (phrases->isEmpty())
        return std::nullopt;
    // A framed face that shows nothing but an icon is an icon-only button.
    if (std::all_of(phrases->begin(), phrases->end(), [](const TextBox& p) { return p.text.isEmpty(); }))
        return framed ? std::optional(QString()) : std::nullopt;
    // The face is the control clicked: its text names it however far the click
    // lies from that text's middle.
    const std::optional<qsizetype> best = nearestTextBox(*phrases, clickPixel, image.size(), unlimitedReach);
    // A plain face is told from the window by its colour alone: an unsure
    // reading of it leaves the label to the readings around the click.
    if (!best || (!framed && (*phrases)[*best].confidence < leastGlyphConfidence))
        return std::nullopt;
    return labelOfChosenBox(*phrases, *best);
}

// A label settled by a reading: an empty text settles that the click names nothing.
std::optional<QString> named(const QString& label) { return label.isEmpty() ? std::nullopt : std::optional(label); }

struct ClickAreaLabel {
    QString label;
    // Whether the phrase holds the click, which no other phrase can beat.
    bool holdsClick = false;
};

// The label read from the small area around the click, when that reading settles
// which phrase wins: one that holds the click, or a nearest one when no phrase
// could lie nearer outside the area. Its phrase counts only when the area leaves
// it whole from top to bottom.
// `holding` is called once the phrase holding the click is found, before its
// line is read whole.
std::optional<ClickAreaLabel> labelOfClickArea(const WordReader& reader, const QImage& image, QPointF clickPixel,
    Contrast& contrast, const std::atomic_bool* stop = nullptr, const std::function<void()>& holding = {})
{
    const QSize size = image.size();
    const QPointF click(clickPixel.x() / size.width(), clickPixel.y() / size.height());
    const QRect near = clickArea(size, clickPixel);
    QList<QRectF> leftOut;
    std::optional<QList<TextBox>> lines = readPhrases(
        reader, image, near, contrast, Layout::Sparse, maxScale, cutRemainsAround(clickPixel, &leftOut), stop);
    if (!lines)
        return std::nullopt;
    // Remains left unread that a phrase of theirs would have been kept count as
    // cut lines: one nearer than every phrase leaves the reading unsettled.
    for (const QRectF& box : leftOut)
        if (box.height() >= minimumTextHeight)
            lines->append({ box, QString() });
    const std::optional<qsizetype> best = nearestTextBox(*lines, clickPixel, size);
    if (!best)
        return std::nullopt;
    const QRectF box = (*lines)[*best].box;
    const Cut cut = cutSides(near, box, size);
    if (cut.top || cut.bottom)
        return std::nullopt;
    std::optional<QString> label;
    if (boxContains(box, click)) {
        if (holding)
            holding();
        // A click on an icon names nothing.
        if ((*lines)[*best].text.isEmpty())
            return ClickAreaLabel { QString(), true };
        // A shortcut names the item on its left, which may lie beyond the area:
        // the row is read whole from the area's left side on.
        QRectF row = box;
        if (isShortcut((*lines)[*best].text))
            row.setLeft(double(near.left()) / size.width());
        readWholeLine(reader, image, near, row, *lines, contrast, stop);
        if (stop && *stop)
            return std::nullopt;
        const std::optional<qsizetype> whole = nearestTextBox(*lines, clickPixel, size);
        if (!whole || !boxContains((*lines)[*whole].box, click))
            return std::nullopt;
        label = labelOfChosenBox(*lines, *whole);
        return label ? std::optional(ClickAreaLabel { *label, true }) : std::nullopt;
    }
    const double distance = centreDistance(box, click);
    if (cut.any() || !nothingNearerOutside(near, *lines, clickPixel, distance, size))
        return std::nullopt;
    label = labelOfChosenBox(*lines, *best);
    return label ? std::optional(ClickAreaLabel { *label, false }) : std::nullopt;
}

} // namespace

std::optional<QString> LabelReader::read(QPointF clickPixel, const QImage& image) const
{
    const WordReader reader(m_pool);
    if (image.width() < 1 || image.height() < 1 || !std::isfinite(clickPixel.x()) || !std::isfinite(clickPixel.y()))
        return std::nullopt;
    if (std::optional<QString> label = labelOfFrame(reader, image, clickPixel))
        return named(*label);
    // A phrase holding the click beats every other, so a small area is read
    // first. Where that finds no phrase on the click, the area is read again
    // telling text by local contrast, which light text on a dark face needs.
    // That reading starts at once on the other engine and stops as soon as a
    // phrase holds the click, leaving the engine to the reading of the phrase's
    // whole line; it is done again only should that reading lose the click.
    std::optional<ClickAreaLabel> local;
    const auto readLocally = [&](const std::atomic_bool* stop) {
        Contrast localContrast = Contrast::Local;
        local = labelOfClickArea(reader, image, clickPixel, localContrast, stop);
    };
    SideTask readLocal(m_pool, [&](const std::atomic_bool& stop) { readLocally(&stop); });
    bool dropped = false;
    Contrast contrast = Contrast::Global;
    const std::optional<ClickAreaLabel> near = labelOfClickArea(reader, image, clickPixel, contrast, nullptr, [&] {
        readLocal.drop();
        dropped = true;
    });
    if (near && near->holdsClick)
        return named(near->label);
    // A reading by level that found no word at all was done by local contrast.
    if (contrast == Contrast::Global) {
        readLocal.finish();
        if (dropped)
            readLocally(nullptr);
        if (local && (local->holdsClick || !near))
            return named(local->label);
    }
    readLocal.drop();
    if (near)
        return named(near->label);

    // Otherwise every line within reach of the click competes.
    const QRect region = proximityArea(image.size(), clickPixel);
    std::optional<QList<TextBox>> lines
        = readPhrases(reader, image, region, contrast, Layout::Sparse, maxScale, cutRemainsAround(clickPixel));
    if (!lines || lines->isEmpty())
        return std::nullopt;
    // The nearest line is read whole where the area it was read in cuts it; where
    // that moves it away, the next one is. A cut line whose centre lies beyond
    // reach once widened by what the image shows of it beyond that area names
    // nothing, however it reads whole, and is not read.
    const QPointF click(clickPixel.x() / image.width(), clickPixel.y() / image.height());
    QList<QRect> bands;
    // The area a line was read in: the last band read across its middle, else the region.
    const auto readIn = [&](const TextBox& line) {
        const QPoint middle(int(line.box.center().x() * image.width()), int(line.box.center().y() * image.height()));
        for (qsizetype i = bands.size() - 1; i >= 0; --i)
            if (bands[i].contains(middle))
                return bands[i];
        return region;
    };
    for (int reads = 0;; ++reads) {
        lines->removeIf([&](const TextBox& line) {
            const QRectF box = extentBeyond(image, readIn(line), line);
            return box != line.box && !boxContains(box, click) && !(centreDistance(box, click) < proximityThreshold);
        });
        const std::optional<qsizetype> best = nearestTextBox(*lines, clickPixel, image.size());
        if (!best)
            return std::nullopt;
        if (reads == maxWholeReads)
            break;
        const TextBox winner = (*lines)[*best];
        const QRect band = readWholeLine(reader, image, readIn(winner), winner.box, *lines, contrast);
        if (band.isNull())
            break;
        bands.append(band);
    }
    qCDebug(lcVision) << "Recognised" << lines->size() << "lines in" << region;
    const std::optional<qsizetype> best = nearestTextBox(*lines, clickPixel, image.size());
    return best ? labelOfChosenBox(*lines, *best) : std::nullopt;
}

} // namespace zova::vision
