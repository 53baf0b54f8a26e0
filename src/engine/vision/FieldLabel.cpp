#include "engine/vision/FieldLabel.h"

#include "engine/vision/ControlFrames.h"
#include "engine/vision/FieldCaptions.h"
#include "engine/vision/LabelText.h"
#include "engine/vision/LineCuts.h"
#include "engine/vision/PhraseReader.h"
#include "engine/vision/SideTask.h"
#include "engine/vision/WholeLineReading.h"
#include "engine/vision/WordReader.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace zova::vision {

namespace {

// Captions are read enlarged twice, as the areas around a click are.
constexpr int captionScale = 2;
// Pixels between the insides of two frames that share a frame line.
constexpr int frameGap = 4;

// The commonest colour of `area` of `image`, leaving out `without`.
QRgb commonestColour(const QImage& image, const QRect& area, const QRect& without = {})
{
    QHash<QRgb, int> counts;
    QRgb commonest = 0;
    int most = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (without.contains(x, y))
                continue;
            const QRgb c = image.pixel(x, y);
            if (const int n = ++counts[c]; n > most) {
                most = n;
                commonest = c;
            }
        }
    return commonest;
}

QRgb colourOf(const QImage& image, const QRect& face) { return commonestColour(image, face); }

// The colour a text `box` (fractions of `image`) lies on.
QRgb colourAround(const QImage& image, const QRectF& box)
{
    return commonestColour(image,
        QRect(int(box.x() * image.width()), int(box.y() * image.height()), int(box.width() * image.width()) + 1,
            int(box.height() * image.height()) + 1));
}

// The phrases of `area` (pixels of `image`) with the face `face` and its frame
// painted in the window's commonest colour around it: a field's face of
// another shade than the window would hide its caption from a reading by level.
// Boxes are fractions of `image`.
std::optional<QList<TextBox>> readBesideFace(const WordReader& reader, const QImage& image, const QRect& area,
    const QRect& face, Contrast& contrast, const std::atomic_bool* stop = nullptr)
{
    constexpr int frameWidth = 3;
    QImage piece = image.copy(area).convertToFormat(QImage::Format_RGB32);
    if (piece.isNull())
        return std::nullopt;
    const QRect covered = face.adjusted(-frameWidth, -frameWidth, frameWidth, frameWidth).translated(-area.topLeft());
    QPainter(&piece).fillRect(covered, QColor::fromRgb(commonestColour(piece, piece.rect(), covered)));
    std::optional<QList<TextBox>> phrases
        = readPhrases(reader, piece, piece.rect(), contrast, Layout::Sparse, captionScale, std::nullopt, stop);
    if (!phrases)
        return std::nullopt;
    for (TextBox& phrase : *phrases) {
        const QRectF& b = phrase.box;
        phrase.box = QRectF((b.x() * piece.width() + area.x()) / image.width(),
            (b.y() * piece.height() + area.y()) / image.height(), b.width() * piece.width() / image.width(),
            b.height() * piece.height() / image.height());
    }
    // Text too low to read in the whole image is no caption in its piece either.
    phrases->removeIf([](const TextBox& phrase) { return phrase.box.height() < minimumTextHeight; });
    return phrases;
}

// Whether the frame whose inside is `face` shares a side with another as
// high, wide enough to show text, not an icon button's.
bool inRowOfCells(const QImage& image, const QRect& face)
{
    constexpr double textCell = 2.0;
    for (const int step : { -1, 1 }) {
        const QRect other = adjoiningFrame(image, face, step);
        if (!other.isNull() && other.width() >= textCell * other.height())
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> fieldLabel(
    const WordReader& reader, const QImage& image, const QRect& face, bool framed, const QList<TextBox>& phrases)
{
    // A plain face with text set on its left is as likely a highlighted row
    // named by that text: it takes a caption only when it is empty, or when
    // the caption beside it ends in a colon, as no row's neighbour does. Such a
    // face's caption can only lie beside it: nothing above it is read.
    const bool empty
        = std::none_of(phrases.begin(), phrases.end(), [](const TextBox& p) { return holdsWordCharacter(p.text); });
    const bool plainRow = !framed && !empty;
    const QRect area = plainRow ? captionAreaBeside(face, image.rect()) : captionArea(face, image.rect());
    // A caption beside the field beats one above it: the rows beside it and
    // those above it are read at once, and the reading above is dropped once a
    // caption beside is found. Each reading keeps only the phrases whose
    // middle lies in its own rows, not the cut remains of the other's.
    const auto middle = [&](const TextBox& phrase) { return phrase.box.center().y() * image.height(); };
    Contrast aboveContrast = Contrast::Global;
    std::optional<QList<TextBox>> above;
    SideTask readAbove(reader.pool(), [&](const std::atomic_bool& stop) {
        if (plainRow || area.top() >= face.top())
            return;
        const QRect rows(area.topLeft(), QPoint(area.right(), face.top()));
        above = readBesideFace(reader, image, rows, face, aboveContrast, &stop);
        if (above)
            above->removeIf([&](const TextBox& phrase) { return middle(phrase) >= face.top(); });
    });
    Contrast around = Contrast::Global;
    std::optional<QList<TextBox>> near
        = readBesideFace(reader, image, captionAreaBeside(face, image.rect()), face, around);
    if (near)
        near->removeIf(
            [&](const TextBox& phrase) { return middle(phrase) < face.top() || middle(phrase) > face.bottom(); });
    const auto insideControl = [&](const TextBox& phrase) {
        // Text ending in a colon is a caption, never what a control shows,
        // whatever lines around it look like a frame.
        if (phrase.endsCaption)
            return false;
        const QPoint middle(
            int(phrase.box.center().x() * image.width()), int(phrase.box.center().y() * image.height()));
        const QRect other = frameAround(image, middle, largestField);
        // A frame that ends on the field's top line is the space above the
        // field, bounded by the field's own frame.
        const bool above = other.bottom() < face.top() && other.bottom() >= face.top() - frameGap;
        return !other.isNull() && other != face && !above;
    };
    std::optional<TextBox> caption = near ? fieldCaption(face, *near, image.size(), insideControl) : std::nullopt;
    if (caption || !near) {
        readAbove.drop();
    } else {
        readAbove.finish();
        if (!above)
            return std::nullopt;
        near->append(*above);
        caption = fieldCaption(face, *near, image.size(), insideControl);
        if (caption && middle(*caption) < face.top())
            around = aboveContrast;
    }
    // A long caption beside the field may start beyond the area read; a row's
    // is read on only when it ends in a colon.
    if (caption && cutSides(area, caption->box, image.size()).left && (!plainRow || caption->endsCaption)) {
        // A caption beside the field is read on no farther than the field's side.
        const QRect leftOfFace(0, 0, face.left() - 1, image.height());
        readWholeLine(reader, image, area, caption->box, *near, around, nullptr,
            caption->box.bottom() * image.height() <= face.top() ? QRect() : leftOfFace);
        caption = fieldCaption(face, *near, image.size(), insideControl);
    }
    const bool beside = caption && caption->box.right() * image.width() <= face.left() + 2;
    if (!caption || !(framed || empty || (beside && caption->endsCaption)))
        return std::nullopt;
    // A cell of a row of text cells that share their sides, a list's column
    // header or linked fields, is named by its own text, not by text above the row.
    if (!beside && framed && !empty && inRowOfCells(image, face))
        return std::nullopt;
    if (!beside && sameFaceColour(colourOf(image, face), colourAround(image, caption->box)))
        return std::nullopt;
    return formatLabel(caption->text);
}

} // namespace zova::vision
