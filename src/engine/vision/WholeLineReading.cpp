#include "engine/vision/WholeLineReading.h"

#include "engine/vision/LabelText.h"
#include "engine/vision/LineCuts.h"
#include "engine/vision/PhraseReader.h"

#include <algorithm>
#include <cmath>

namespace zova::vision {

QRect readWholeLine(const WordReader& reader, const QImage& image, const QRect& region, const QRectF& box,
    QList<TextBox>& lines, Contrast contrast, const std::atomic_bool* stop, const QRect& within)
{
    Cut cut = cutSides(region, box, image.size());
    if (!cut.left && !cut.right)
        return {};
    const QRect bounds = within.isNull() ? image.rect() : within.intersected(image.rect());
    const int top = int(std::floor(box.top() * image.height()));
    const int bottom = int(std::ceil(box.bottom() * image.height()));
    const int pad = std::max(4, (bottom - top) / 4);
    QRect band = QRect(region.left(), top - pad, region.width(), bottom - top + 2 * pad).intersected(bounds);
    if (band.isEmpty())
        return {};
    const int step = 2 * region.width();
    // The line's height is known: it is enlarged no more than it needs.
    const int scale = int(std::lround(readingHeight / std::max(1, bottom - top)));
    std::optional<QList<TextBox>> whole;
    std::optional<TextBox> reading;
    while (cut.left || cut.right) {
        QRect wider = band;
        if (cut.left)
            wider.setLeft(std::max(bounds.left(), band.left() - step));
        if (cut.right)
            wider.setRight(std::min(bounds.right(), band.right() + step));
        // A band that can widen no more on its cut sides was read already.
        if (whole && wider == band)
            break;
        band = wider;
        // Neighbouring lines the band cuts through are left unread, as are the
        // remains of lines cut by a region's top or bottom.
        whole = readPhrases(reader, image, band, contrast, Layout::Sparse, scale,
            CutRemains { int(std::floor(box.center().y() * image.height())), unreadableRemains }, stop);
        if (!whole)
            return {};
        // The band's reading of the line: the phrase over the middle of its box.
        const auto line = std::find_if(whole->begin(), whole->end(), [&](const TextBox& l) {
            return l.box.intersects(box) && l.box.left() <= box.center().x() && l.box.right() >= box.center().x();
        });
        if (line == whole->end()) {
            reading.reset();
            break;
        }
        reading = *line;
        cut = cutSides(band, line->box, image.size());
        if (!cut.left && characterCount(line->text.trimmed()) > maxLabelCharacters)
            break;
    }
    // Besides the line, what reaches the band's top or bottom side away from the
    // line's middle is the part it shows of a neighbouring line, whose reading in
    // `lines` is kept; a phrase on the line's middle is on its row, however tall
    // a mark before it (a menu's edge, a check box) reaches.
    whole->removeIf([&](const TextBox& l) {
        const bool isLine = reading && l.box == reading->box && l.text == reading->text;
        const bool onRow = l.box.center().y() >= box.top() && l.box.center().y() <= box.bottom();
        return !isLine && !onRow
            && ((band.top() > 0 && l.box.top() * image.height() < band.top() + 1)
                || (band.bottom() < image.height() - 1 && l.box.bottom() * image.height() > band.bottom()));
    });
    // The band's phrases take the place of the lines they overlap.
    QList<TextBox> merged;
    bool inserted = false;
    for (const TextBox& line : lines) {
        const bool covered
            = std::any_of(whole->begin(), whole->end(), [&](const TextBox& l) { return l.box.intersects(line.box); });
        if (!covered) {
            merged.append(line);
        } else if (!inserted) {
            merged.append(*whole);
            inserted = true;
        }
    }
    if (!inserted)
        merged.append(*whole);
    lines = merged;
    return band;
}

} // namespace zova::vision
