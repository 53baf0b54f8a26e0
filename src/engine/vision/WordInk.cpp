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

// Whether the first letter of `box` (the first run of columns with ink after
// one run for each of the `marks` read before it) is
// taller than the small letters after it by more than a small letter's height
// and a round letter's overshoot vary: its height over theirs, from the lowest
// top among the glyphs after it down to the first glyph's bottom, reaches
// `capitalRatio`, and by two pixels at least, and it rises above every glyph
// after it, and it is no wider than one glyph of the word's text. A capital is
// about 1.35 times a small letter's height.
template <typename InkAt>
bool firstGlyphIsTall(const QRect& box, qsizetype characters, qsizetype marks, const InkAt& inkAt)
{
    constexpr double capitalRatio = 1.25;
    // A run of columns wider than this many of the word's mean character widths
    // is more than one glyph ("of" in "offsets"), however tall.
    constexpr double widestGlyph = 1.6;
    const auto columnInk = [&](int x, int& top, int& bottom) {
        top = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (inkAt(x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return top >= 0;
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
    for (int y = box.top() + box.height() / 2; y <= box.bottom(); ++y) {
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
    word.tallFirstGlyph = firstGlyphIsTall(inside, text.size(), letter - text.begin(), isInk);
    word.mnemonic = hasMnemonic(inside, text.size(), isInk);
}

} // namespace zova::vision
