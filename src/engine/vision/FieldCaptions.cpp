#include "engine/vision/FieldCaptions.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace zova::vision {

namespace {

// A field is at least this many times as wide as it is high; keys and most
// buttons are not.
constexpr double fieldShape = 3.0;
// A field holds one line: it is no higher than this many pixels; an entry as
// wide as a field's shape may be padded higher by a roomy theme.
constexpr int highestField = 44;
constexpr int highestPaddedField = 52;
// A caption beside a field lies within this many of the field's heights of its
// left side; one above it, within this many of them of its top.
constexpr double besideReach = 6.0;
constexpr double aboveReach = 1.5;
// Pixels by which a caption may overlap the field's side (anti-aliasing).
constexpr double touching = 2.0;

} // namespace

bool holdsWordCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool isFieldFace(const QRect& face, const QList<TextBox>& phrases, QSize imageSize)
{
    if (face.isEmpty() || face.width() < fieldShape * face.height() || face.height() > highestPaddedField)
        return false;
    QRectF text;
    int texts = 0;
    for (const TextBox& phrase : phrases) {
        const QRectF box = inPixels(phrase.box, imageSize);
        // One glyph at the right end is the field's drop-down arrow or clear icon.
        const bool atEnd = box.left() >= face.left() + 0.75 * face.width();
        const bool icon = phrase.text.trimmed().size() <= 1 && atEnd;
        // Icons across the face, after its start and before its end, are a
        // toolbar's: a field shows none there.
        if (!holdsWordCharacter(phrase.text) && !atEnd && box.left() > face.left() + face.height())
            return false;
        if (holdsWordCharacter(phrase.text) && !icon) {
            // Text ending in a colon is a caption, never what a field shows:
            // the face is the space the lines of other controls close around it.
            if (phrase.endsCaption)
                return false;
            text = text.isNull() ? box : text.united(box);
            ++texts;
        }
    }
    // A field shows one value; a menu row shows an item and its shortcut.
    if (texts > 1)
        return false;
    if (text.isNull())
        return true;
    // Text set against the left side, as typed into an entry or chosen in a
    // combo box; a button's caption stands in its middle.
    const double left = text.left() - face.left();
    const double right = face.left() + face.width() - text.right();
    return 3 * left < right;
}

bool onFieldIcon(const QRect& face, const QList<TextBox>& phrases, QPointF clickPixel, QSize imageSize)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](const TextBox& phrase) {
        const QRectF box = inPixels(phrase.box, imageSize);
        // One glyph there is an icon, as `isFieldFace` takes it, whatever it was read as.
        const bool glyph = !holdsWordCharacter(phrase.text) || phrase.text.trimmed().size() <= 1;
        return !phrase.arrow && glyph && box.left() >= face.left() + 0.75 * face.width() && box.contains(clickPixel);
    });
}

std::optional<QRectF> narrowFieldValue(const QRect& face, const QList<TextBox>& phrases, QSize imageSize)
{
    // An indicator is at least this many of the face's heights wide with its margins.
    constexpr double indicatorRoom = 0.6;
    if (face.isEmpty() || face.height() > highestField || face.width() >= fieldShape * face.height())
        return std::nullopt;
    std::optional<QRectF> value;
    for (const TextBox& phrase : phrases) {
        if (!holdsWordCharacter(phrase.text))
            continue;
        if (value)
            return std::nullopt;
        value = inPixels(phrase.box, imageSize);
    }
    if (!value)
        return std::nullopt;
    const double left = value->left() - face.left();
    const double right = face.left() + face.width() - value->right();
    if (3 * left >= right || right < indicatorRoom * face.height())
        return std::nullopt;
    return value;
}

QRect captionArea(const QRect& face, const QRect& image)
{
    const int beside = int(std::ceil(besideReach * face.height()));
    const int above = int(std::ceil(2 * face.height()));
    return QRect(face.left() - beside, face.top() - above, face.width() + beside, face.height() + above)
        .intersected(image);
}

QRect captionAreaBeside(const QRect& face, const QRect& image)
{
    const int beside = int(std::ceil(besideReach * face.height()));
    const int pad = face.height() / 2;
    return QRect(face.left() - beside, face.top() - pad, face.width() + beside, face.height() + 2 * pad)
        .intersected(image);
}

std::optional<TextBox> fieldCaption(const QRect& face, const QList<TextBox>& phrases, QSize imageSize,
    const std::function<bool(const TextBox&)>& insideControl)
{
    const QRectF field(face);
    std::optional<TextBox> beside, above;
    double besideGap = besideReach * field.height();
    double aboveGap = aboveReach * field.height();
    for (const TextBox& phrase : phrases) {
        const QRectF box = inPixels(phrase.box, imageSize);
        if (!holdsWordCharacter(phrase.text)
            || box.intersects(field.adjusted(touching, touching, -touching, -touching)))
            continue;
        const double middle = box.center().y();
        if (box.right() <= field.left() + touching && middle >= field.top() && middle <= field.bottom()) {
            const double gap = field.left() - box.right();
            if (gap <= besideGap && !(insideControl && insideControl(phrase))) {
                besideGap = gap;
                beside = phrase;
            }
        } else if (box.bottom() <= field.top() + touching && box.left() >= field.left() - field.height()
            && box.left() <= field.left() + field.width() / 2) {
            const double gap = field.top() - box.bottom();
            if (gap <= aboveGap && !(insideControl && insideControl(phrase))) {
                aboveGap = gap;
                above = phrase;
            }
        }
    }
    return beside ? beside : above;
}

QRect rowBeforeMark(const QRect& mark, const QRect& image)
{
    const int pad = std::max(4, mark.height() / 2);
    return QRect(QPoint(mark.left() - formCaptionReach, mark.top() - pad), QPoint(mark.left() - 1, mark.bottom() + pad))
        .intersected(image);
}

std::optional<TextBox> captionBeforeMark(const QRect& mark, const QList<TextBox>& phrases, QSize imageSize)
{
    std::optional<TextBox> nearest;
    for (const TextBox& phrase : phrases) {
        const QRectF box = inPixels(phrase.box, imageSize);
        const double middle = box.center().y();
        if (!holdsWordCharacter(phrase.text) || box.right() > mark.left() + touching || middle < mark.top()
            || middle > mark.bottom() + 1)
            continue;
        if (!nearest || box.right() > inPixels(nearest->box, imageSize).right())
            nearest = phrase;
    }
    if (!nearest || !nearest->endsCaption)
        return std::nullopt;
    return nearest;
}

} // namespace zova::vision
