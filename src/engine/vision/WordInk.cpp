#include "engine/vision/WordInk.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zova::vision {

namespace {

// Pixels whose red, green and blue differ from the background's by more than
// this, summed, are ink.
constexpr int inkDifference = 96;

// Whether the ink of `box` is a solid arrowhead, as a drop-down or a submenu
// shows: lines of ink (rows, or columns) each one run, shrinking steadily from
// one side of the box to the other to a point.
template <typename InkAt> bool isArrowhead(const QRect& box, const InkAt& inkAt)
{
    constexpr int fewestLines = 3;
    constexpr int widestPoint = 3;
    const auto shrinks = [&](bool rows) {
        std::vector<int> runs;
        const int lines = rows ? box.height() : box.width();
        const int length = rows ? box.width() : box.height();
        for (int i = 0; i < lines; ++i) {
            int first = -1, last = -1, count = 0;
            for (int j = 0; j < length; ++j) {
                const bool ink = rows ? inkAt(box.left() + j, box.top() + i) : inkAt(box.left() + i, box.top() + j);
                if (!ink)
                    continue;
                if (first < 0)
                    first = j;
                last = j;
                ++count;
            }
            if (count == 0)
                continue;
            // One run: a solid shape across the line.
            if (last - first + 1 != count)
                return false;
            runs.push_back(count);
        }
        if (int(runs.size()) < fewestLines)
            return false;
        const bool down = runs.front() > runs.back();
        if (!down)
            std::reverse(runs.begin(), runs.end());
        for (size_t i = 1; i < runs.size(); ++i)
            if (runs[i] >= runs[i - 1])
                return false;
        return runs.back() <= widestPoint && runs.front() >= 2 * fewestLines - 1;
    };
    return shrinks(true) || shrinks(false);
}

// The ink of one column of a box: its topmost and bottommost rows, -1 where
// the column has none.
struct InkColumn {
    int top = -1;
    int bottom = -1;
    bool hasInk() const { return top >= 0; }
};

// The columns of `box`, left to right.
template <typename InkAt> std::vector<InkColumn> inkColumns(const QRect& box, const InkAt& inkAt)
{
    std::vector<InkColumn> columns(size_t(std::max(0, box.width())));
    for (int x = 0; x < box.width(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (inkAt(box.left() + x, y)) {
                if (columns[size_t(x)].top < 0)
                    columns[size_t(x)].top = y;
                columns[size_t(x)].bottom = y;
            }
    return columns;
}

// Whether the first letter of `box` (the first run of columns with ink after
// one run for each of the `marks` read before it) is
// taller than the small letters after it by more than a small letter's height
// and a round letter's overshoot vary: its height over theirs, from the lowest
// top among the glyphs after it down to the first glyph's bottom, reaches
// `capitalRatio`, and by two pixels at least, and it rises above every glyph
// after it, and it is no wider than one glyph of the word's text. A capital is
// about 1.35 times a small letter's height.
bool firstGlyphIsTall(const QRect& box, const std::vector<InkColumn>& columns, qsizetype characters, qsizetype marks)
{
    constexpr double capitalRatio = 1.25;
    // A run of columns wider than this many of the word's mean character widths
    // is more than one glyph ("of" in "offsets"), however tall.
    constexpr double widestGlyph = 1.6;
    const auto columnInk = [&](int x, int& top, int& bottom) {
        const InkColumn& column = columns[size_t(x - box.left())];
        top = column.top;
        bottom = column.bottom;
        return column.hasInk();
    };
    int x = box.left();
    int top = 0, bottom = 0;
    // Marks before the letter ("@open" for an icon and its caption): one run each.
    for (qsizetype skipped = 0;; ++skipped) {
        while (x <= box.right() && !columnInk(x, top, bottom))
            ++x;
        if (x > box.right())
            return false;
        if (skipped == marks)
            break;
        while (x <= box.right() && columnInk(x, top, bottom))
            ++x;
    }
    int firstTop = top, firstBottom = bottom;
    const int firstLeft = x;
    for (++x; x <= box.right() && columnInk(x, top, bottom); ++x) {
        firstTop = std::min(firstTop, top);
        firstBottom = std::max(firstBottom, bottom);
    }
    if (characters < 2 || double(x - firstLeft) > widestGlyph * double(box.width()) / double(characters))
        return false;
    // The glyphs after it, each a run of columns: the lowest of their tops, and
    // the highest, which the first glyph must rise above (two glyphs that touch,
    // "st", are as tall as their taller one).
    std::optional<int> smallTop, tallTop, glyphTop;
    const auto endGlyph = [&] {
        smallTop = std::max(smallTop.value_or(*glyphTop), *glyphTop);
        tallTop = std::min(tallTop.value_or(*glyphTop), *glyphTop);
        glyphTop.reset();
    };
    for (; x <= box.right(); ++x) {
        if (columnInk(x, top, bottom))
            glyphTop = std::min(glyphTop.value_or(top), top);
        else if (glyphTop)
            endGlyph();
    }
    if (glyphTop)
        endGlyph();
    if (!smallTop || *smallTop >= firstBottom || firstTop >= *tallTop)
        return false;
    const int tall = firstBottom - firstTop + 1;
    const int small = firstBottom - *smallTop + 1;
    return double(tall) >= capitalRatio * double(small) && tall - small >= 2;
}

// Whether a row of `box` holds a mnemonic's underline: one straight run of ink
// one or two rows thick, as wide as one glyph (at least `shortestStroke` pixels,
// `leastGlyph` to `widestGlyph` of the word's mean character widths, and short
// of the word's width), with a blank row right above it reaching past both
// its ends and a glyph's ink above that. An underscore has no glyph above it, a
// descender's bowl curves up into the row above, and a link's underline runs
// under the whole word.
template <typename InkAt> bool hasMnemonic(const QRect& box, qsizetype characters, const InkAt& inkAt)
{
    constexpr int shortestStroke = 3;
    constexpr double widestGlyph = 1.6;
    constexpr double leastGlyph = 0.7;
    if (characters < 2)
        return false;
    const double characterWidth = double(box.width()) / double(characters);
    const auto blank = [&](int y, int left, int right) {
        for (int x = left; x <= right; ++x)
            if (inkAt(x, y))
                return false;
        return true;
    };
    // The underline lies below the text's middle, with room above it for a blank row and a glyph.
    for (int y = std::max(box.top() + box.height() / 2, box.top() + 2); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right();) {
            if (!inkAt(x, y)) {
                ++x;
                continue;
            }
            const int left = x;
            while (x <= box.right() && inkAt(x, y))
                ++x;
            const int right = x - 1;
            const int length = right - left + 1;
            if (length < shortestStroke || double(length) < leastGlyph * characterWidth
                || double(length) > widestGlyph * characterWidth || 4 * length > 3 * box.width())
                continue;
            // One or two rows thick: the rows below it are blank within two.
            const bool thin = y + 1 > box.bottom() || blank(y + 1, left, right)
                || (y + 2 > box.bottom() || blank(y + 2, left, right));
            // A round glyph's bottom is narrower than the curve above it: the
            // blank row reaches past both ends.
            if (!thin || !blank(y - 1, std::max(box.left(), left - 2), std::min(box.right(), right + 2)))
                continue;
            // A glyph above the blank row covers most of the run's columns.
            int covered = 0;
            for (int cx = left; cx <= right; ++cx)
                for (int cy = box.top(); cy < y - 1; ++cy)
                    if (inkAt(cx, cy)) {
                        ++covered;
                        break;
                    }
            if (2 * covered > length)
                return true;
        }
    }
    return false;
}

// The columns of `box` that an icon glued before a word's text takes, with the
// blank columns after it, or 0: its first run of columns with ink is set apart
// from the rest by a blank column (or, touching the first glyph, ends where
// its columns stop reaching below the baseline), is about as wide as high (at least
// `squareShare` of its height) and as tall as the text after it with its
// ascenders and descenders (within a pixel), reaching below the bottom of most
// of the text's columns over most of its width, more than an underline's
// thin stroke, where no glyph as wide as high reaches; and the text after it
// is at least as wide as the icon.
template <typename InkAt>
int leadingIconWidth(const QRect& box, const std::vector<InkColumn>& columns, const InkAt& inkAt)
{
    constexpr double squareShare = 0.8;
    constexpr double belowShare = 0.6;
    int x = 0;
    while (x < box.width() && columns[size_t(x)].top < 0)
        ++x;
    const int iconLeft = x;
    int iconTop = box.bottom(), iconBottom = box.top();
    for (; x < box.width() && columns[size_t(x)].top >= 0; ++x) {
        iconTop = std::min(iconTop, columns[size_t(x)].top);
        iconBottom = std::max(iconBottom, columns[size_t(x)].bottom);
    }
    int iconRight = x;
    while (x < box.width() && columns[size_t(x)].top < 0)
        ++x;
    int textLeft = x;
    if (textLeft == iconRight || textLeft >= box.width())
        return 0;
    int textTop = box.bottom(), textBottom = box.top();
    // The commonest bottom among the text's columns: its baseline.
    QHash<int, int> bottoms;
    int baseline = box.top(), most = 0;
    int textRight = textLeft;
    for (int c = textLeft; c < box.width(); ++c) {
        if (columns[size_t(c)].top < 0)
            continue;
        textRight = c + 1;
        textTop = std::min(textTop, columns[size_t(c)].top);
        textBottom = std::max(textBottom, columns[size_t(c)].bottom);
        if (const int n = ++bottoms[columns[size_t(c)].bottom]; n > most) {
            most = n;
            baseline = columns[size_t(c)].bottom;
        }
    }
    // An icon touching the first glyph ends where its columns stop reaching
    // below the baseline, when they are as wide as high by then; the column
    // there still holds the icon's edge blended with the glyph's.
    int reach = 0;
    while (iconLeft + reach < iconRight && columns[size_t(iconLeft + reach)].bottom > baseline)
        ++reach;
    if (reach > 0 && reach < iconRight - iconLeft) {
        int top = box.bottom(), bottom = box.top();
        for (int c = iconLeft; c < iconLeft + reach; ++c) {
            top = std::min(top, columns[size_t(c)].top);
            bottom = std::max(bottom, columns[size_t(c)].bottom);
        }
        if (double(reach) >= squareShare * (bottom - top + 1)) {
            iconRight = textLeft = iconLeft + reach + 1;
            iconTop = top;
            iconBottom = bottom;
        }
    }
    const int width = iconRight - iconLeft;
    const int height = iconBottom - iconTop + 1;
    if (double(width) < squareShare * height || iconTop > textTop + 1 || iconBottom < textBottom - 1
        || iconBottom <= baseline + 1 || textRight - textLeft < width)
        return 0;
    // Below the baseline an icon spans most of its width: a descender (two
    // glyphs touching, "Ag") does not, and a mnemonic's underline is one row
    // with a blank row above it.
    int below = 0;
    for (int c = iconLeft; c < iconRight; ++c)
        below += columns[size_t(c)].bottom > baseline + 1 ? 1 : 0;
    if (double(below) < belowShare * width)
        return 0;
    const auto blankRow = [&](int y) {
        for (int c = iconLeft; c < iconRight; ++c)
            if (inkAt(box.left() + c, y))
                return false;
        return true;
    };
    int firstBelow = baseline + 2;
    while (firstBelow <= iconBottom && blankRow(firstBelow))
        ++firstBelow;
    if (iconBottom == firstBelow && blankRow(firstBelow - 1))
        return 0;
    return textLeft;
}

} // namespace

void measureInk(const QImage& image, const QRect& box, Word& word)
{
    const QRect around = box.adjusted(-2, -2, 2, 2).intersected(image.rect());
    const QRect inside = box.intersected(image.rect());
    if (inside.isEmpty())
        return;
    QHash<QRgb, int> counts;
    QRgb background = image.pixel(around.topLeft());
    int most = 0;
    const auto count = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        if (const int n = ++counts[c]; n > most) {
            most = n;
            background = c;
        }
    };
    for (int x = around.left(); x <= around.right(); ++x) {
        count(x, around.top());
        count(x, around.bottom());
    }
    for (int y = around.top() + 1; y < around.bottom(); ++y) {
        count(around.left(), y);
        count(around.right(), y);
    }
    int ink = 0;
    qint64 red = 0, green = 0, blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                    + std::abs(qBlue(c) - qBlue(background))
                <= inkDifference)
                continue;
            ++ink;
            red += qRed(c);
            green += qGreen(c);
            blue += qBlue(c);
        }
    word.inkCover = double(ink) / (double(inside.width()) * inside.height());
    if (ink > 0)
        word.ink = QColor(int(red / ink), int(green / ink), int(blue / ink));
    const auto isInk = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
            + std::abs(qBlue(c) - qBlue(background))
            > inkDifference;
    };
    word.arrow = isArrowhead(inside, isInk);
    const QString text = word.text.trimmed();
    const auto letter = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    const std::vector<InkColumn> columns = inkColumns(inside, isInk);
    word.tallFirstGlyph = firstGlyphIsTall(inside, columns, text.size(), letter - text.begin());
    word.leadingIcon = leadingIconWidth(inside, columns, isInk);
    // An icon's parts may pass for an underline.
    word.mnemonic = hasMnemonic(inside.adjusted(word.leadingIcon, 0, 0, 0), text.size(), isInk);
}

} // namespace zova::vision
