#include "engine/vision/LabelReader.h"

#include "engine/VisionLog.h"
#include "engine/vision/BlankClicks.h"
#include "engine/vision/ClickedMark.h"
#include "engine/vision/ControlFrames.h"
#include "engine/vision/FaceLabel.h"
#include "engine/vision/FieldCaptions.h"
#include "engine/vision/LabelText.h"
#include "engine/vision/LineCuts.h"
#include "engine/vision/ListRows.h"
#include "engine/vision/LoneGlyphs.h"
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

// The areas around a click are read enlarged twice: three times costs twice
// the time there and parts an icon from the caption it touches less well.
constexpr int aroundScale = 2;
// Cut lines read whole, at most, when each one read moves away from the click.
constexpr int maxWholeReads = 3;

// What lies under a click outside a control's face.
struct ClickSpot {
    // Nothing is drawn there: the click names only text on its line.
    bool blank = false;
    // A mark is: the click names its caption.
    std::optional<QRectF> mark;

    void apply(QList<TextBox>& lines, QPointF clickPixel, const QImage& image) const
    {
        const QSize imageSize = image.size();
        // A mark under a glyph of a phrase is that glyph.
        const QPointF click(clickPixel.x() / imageSize.width(), clickPixel.y() / imageSize.height());
        if (mark && std::none_of(lines.begin(), lines.end(), [&](const TextBox& line) {
                return !line.text.isEmpty() && boxContains(line.box, click);
            }))
            lendMark(lines, *mark, imageSize);
        if (blank)
            keepClickLine(lines, image, clickPixel);
    }
};

// A label settled by a reading: an empty text settles that the click names nothing.
std::optional<QString> named(const QString& label) { return label.isEmpty() ? std::nullopt : std::optional(label); }

struct ClickAreaLabel {
    QString label;
    // Whether the phrase holds the click, which no other phrase can beat.
    bool holdsClick = false;
    // The phrase's box, in fractions of the image.
    QRectF box;
};

// The label read from the small area around the click, when that reading settles
// which phrase wins: one that holds the click, or a nearest one when no phrase
// could lie nearer outside the area. Its phrase counts only when the area leaves
// it whole from top to bottom.
// `holding` is called once the phrase holding the click is found, before its
// line is read whole. `cutAtClick` tells, when the reading settles nothing,
// whether that is because the area cuts the line nearest the click.
std::optional<ClickAreaLabel> labelOfClickArea(const WordReader& reader, const QImage& image, QPointF clickPixel,
    const ClickSpot& spot, Contrast& contrast, bool& cutAtClick, const std::atomic_bool* stop = nullptr,
    const std::function<void()>& holding = {})
{
    cutAtClick = false;
    const QSize size = image.size();
    const QPointF click(clickPixel.x() / size.width(), clickPixel.y() / size.height());
    const QRect near = clickArea(size, clickPixel);
    QList<QRectF> leftOut;
    std::optional<QList<TextBox>> lines = readPhrases(
        reader, image, near, contrast, Layout::Sparse, aroundScale, cutRemainsAround(clickPixel, &leftOut), stop);
    if (!lines)
        return std::nullopt;
    // Remains left unread that a phrase of theirs would have been kept count as
    // cut lines: one nearer than every phrase leaves the reading unsettled.
    for (const QRectF& box : leftOut)
        if (box.height() >= minimumTextHeight)
            lines->append({ box, QString() });
    clearLoneLetters(*lines, size);
    spot.apply(*lines, clickPixel, image);
    const std::optional<qsizetype> best = nearestTextBox(*lines, clickPixel, size);
    if (!best)
        return std::nullopt;
    const QRectF box = (*lines)[*best].box;
    const Cut cut = cutSides(near, (*lines)[*best], size);
    cutAtClick = cut.any();
    if (cut.top || cut.bottom)
        return std::nullopt;
    std::optional<QString> label;
    if (boxContains(box, click)) {
        if (holding)
            holding();
        // A click on an icon names nothing.
        if ((*lines)[*best].text.isEmpty())
            return ClickAreaLabel { QString(), true, box };
        // A shortcut names the item on its left, which may lie beyond the area:
        // the row is read whole from the area's left side on.
        QRectF row = box;
        if (isShortcut((*lines)[*best].text))
            row.setLeft(double(near.left()) / size.width());
        readWholeLine(reader, image, near, row, *lines, contrast, stop);
        if (stop && *stop)
            return std::nullopt;
        // The line read whole no longer holds the mark it was lent.
        spot.apply(*lines, clickPixel, image);
        const std::optional<qsizetype> whole = nearestTextBox(*lines, clickPixel, size);
        if (!whole || !boxContains((*lines)[*whole].box, click))
            return std::nullopt;
        label = labelOfChosenBox(*lines, *whole);
        return label ? std::optional(ClickAreaLabel { *label, true, box }) : std::nullopt;
    }
    const double distance = centreDistance(box, click);
    if (cut.any() || !nothingNearerOutside(near, *lines, clickPixel, distance, size))
        return std::nullopt;
    label = labelOfChosenBox(*lines, *best);
    return label ? std::optional(ClickAreaLabel { *label, false, box }) : std::nullopt;
}

// Grey text, a disabled item's, is lost to a reading of an area when darker
// text shares it. The label of the phrase holding the click on the line of
// ink under it (`inkLineAt`), read alone across the area around the click
// and on beyond it where the area cuts it, when that line lies apart from
// the phrase `won` (fractions of the image) that a reading named the click
// by, or, where no phrase did, when its ink is faint, as grey text's is; no
// value otherwise.
std::optional<QString> labelOfLineApart(const WordReader& reader, const QImage& image, QPointF clickPixel,
    const std::optional<QRectF>& won, Contrast contrast)
{
    // Grey text on a grey face stands out from it by less than this; dark
    // text, and most icons, by more.
    constexpr int faintInk = 100;
    const QRect line = inkLineAt(image, clickPixel);
    if (line.isNull())
        return std::nullopt;
    if (won) {
        const QRectF wonPixels = inPixels(*won, image.size());
        if (wonPixels.bottom() >= line.top() && wonPixels.top() <= line.bottom() + 1)
            return std::nullopt;
    } else if (inkContrast(image, line) >= faintInk) {
        return std::nullopt;
    }
    constexpr int pad = 3;
    const QRect near = clickArea(image.size(), clickPixel);
    const QRect band
        = QRect(near.left(), line.top() - pad, near.width(), line.height() + 2 * pad).intersected(image.rect());
    std::optional<QList<TextBox>> phrases = readPhrases(reader, image, band, contrast, Layout::Sparse, aroundScale);
    if (!phrases)
        return std::nullopt;
    const QPointF click(clickPixel.x() / image.width(), clickPixel.y() / image.height());
    const auto holding = [&]() -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < phrases->size(); ++i) {
            const TextBox& phrase = (*phrases)[i];
            if (boxContains(phrase.box, click) && holdsWordCharacter(phrase.text)
                && phrase.confidence >= leastWordConfidence)
                return i;
        }
        return std::nullopt;
    };
    std::optional<qsizetype> found = holding();
    if (!found)
        return std::nullopt;
    readWholeLine(reader, image, band, (*phrases)[*found].box, *phrases, contrast);
    found = holding();
    return found ? labelOfChosenBox(*phrases, *found) : std::nullopt;
}

} // namespace

std::optional<QString> LabelReader::read(QPointF clickPixel, const QImage& image) const
{
    const WordReader reader(m_pool, m_deadline);
    std::optional<QString> label = read(reader, clickPixel, image);
    // What the rules made of readings cut short may name the wrong thing.
    if (reader.gaveUp()) {
        qCInfo(lcVision) << "Gave up reading the label of a click at its deadline";
        return std::nullopt;
    }
    return label;
}

std::optional<QString> LabelReader::read(const WordReader& reader, QPointF clickPixel, const QImage& image) const
{
    if (image.width() < 1 || image.height() < 1 || !std::isfinite(clickPixel.x()) || !std::isfinite(clickPixel.y()))
        return std::nullopt;
    if (std::optional<QString> label = labelOfFace(reader, image, clickPixel))
        return named(*label);
    const ClickSpot spot { !inkAtClick(image, clickPixel), markAtClick(image, clickPixel) };
    // A phrase holding the click beats every other, so a small area is read
    // first. Where that finds no phrase on the click, the area is read again
    // telling text by local contrast, which light text on a dark face needs.
    // That reading starts at once on the other engine and stops as soon as a
    // phrase holds the click, leaving the engine to the reading of the phrase's
    // whole line; it is done again only should that reading lose the click.
    std::optional<ClickAreaLabel> local;
    const auto readLocally = [&](const std::atomic_bool* stop) {
        Contrast localContrast = Contrast::Local;
        bool localCut = false;
        local = labelOfClickArea(reader, image, clickPixel, spot, localContrast, localCut, stop);
    };
    SideTask readLocal(m_pool, [&](const std::atomic_bool& stop) { readLocally(&stop); });
    bool dropped = false;
    bool cutAtClick = false;
    Contrast contrast = Contrast::Global;
    const std::optional<ClickAreaLabel> near
        = labelOfClickArea(reader, image, clickPixel, spot, contrast, cutAtClick, nullptr, [&] {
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
    if (near) {
        if (std::optional<QString> label = labelOfLineApart(reader, image, clickPixel, near->box, contrast))
            return named(*label);
        return named(near->label);
    }
    // A check box with no caption on its right may stand in a form, named by
    // the caption on its left that ends in a colon, however far.
    if (spot.mark) {
        const QRect mark = inPixels(*spot.mark, image.size()).toAlignedRect();
        const QRect row = rowBeforeMark(mark, image.rect());
        if (!row.isEmpty()) {
            Contrast rowContrast = contrast;
            const std::optional<QList<TextBox>> phrases
                = readPhrases(reader, image, row, rowContrast, Layout::Sparse, aroundScale);
            if (phrases)
                if (const std::optional<TextBox> caption = captionBeforeMark(mark, *phrases, image.size()))
                    return formatLabel(caption->text);
        }
    }

    // A control on a row of a boxed list is named by the caption at the row's start.
    if (const std::optional<QRect> area = rowCaptionArea(image, clickPixel)) {
        Contrast rowContrast = contrast;
        const std::optional<QList<TextBox>> phrases
            = readPhrases(reader, image, *area, rowContrast, Layout::Sparse, aroundScale);
        if (!phrases)
            return std::nullopt;
        // The caption's words, left to right, however they were grouped. A row
        // that starts with an icon, as a toolbar does, holds no caption there.
        QList<TextBox> words = *phrases;
        std::sort(
            words.begin(), words.end(), [](const TextBox& a, const TextBox& b) { return a.box.left() < b.box.left(); });
        const bool icon = !words.isEmpty() && (words.front().leadingGlyph || !holdsWordCharacter(words.front().text));
        words.removeIf([](const TextBox& phrase) {
            return !holdsWordCharacter(phrase.text) || phrase.confidence < leastWordConfidence;
        });
        QStringList caption;
        for (const TextBox& word : words)
            caption.append(word.text.trimmed());
        if (!icon && !caption.isEmpty())
            return formatLabel(caption.join(QLatin1Char(' ')));
    }
    // A click on something drawn that no text around it holds nor names, and
    // that is no mark beside a caption, is a click on an icon: it names
    // nothing, unless it lies on text the area cut, or on grey text the
    // readings lost.
    if (!spot.blank && !cutAtClick)
        return labelOfLineApart(reader, image, clickPixel, std::nullopt, contrast);
    // Otherwise every line within reach of the click competes: on a blank
    // spot, only the lines by the click's own.
    QRect region = proximityArea(image.size(), clickPixel);
    if (spot.blank)
        region &= clickLineBand(image.size(), clickPixel);
    std::optional<QList<TextBox>> lines
        = readPhrases(reader, image, region, contrast, Layout::Sparse, aroundScale, cutRemainsAround(clickPixel));
    if (!lines)
        return std::nullopt;
    clearLoneLetters(*lines, image.size());
    spot.apply(*lines, clickPixel, image);
    if (lines->isEmpty())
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
    if (!best)
        return std::nullopt;
    if (!boxContains((*lines)[*best].box, click))
        if (std::optional<QString> label = labelOfLineApart(reader, image, clickPixel, (*lines)[*best].box, contrast))
            return label;
    return labelOfChosenBox(*lines, *best);
}

} // namespace zova::vision
