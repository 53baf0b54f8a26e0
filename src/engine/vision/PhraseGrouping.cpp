#include "engine/vision/PhraseGrouping.h"

#include <algorithm>
#include <optional>

namespace zova::vision {

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber(); }

} // namespace

std::optional<qsizetype> phraseAfterMark(const QList<TextBox>& phrases, const QRectF& mark, QSize imageSize)
{
    // A mark this many times as wide as high is a row of icons, each a button
    // of its own (a pane's title-bar buttons), not one phrase's check box or icon.
    constexpr double widestMark = 1.8;
    const double height = mark.height() * imageSize.height();
    if (mark.width() * imageSize.width() > widestMark * height)
        return std::nullopt;
    std::optional<qsizetype> owner;
    double nearest = markReach * height;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QRectF& box = phrases[i].box;
        const double shared
            = (std::min(box.bottom(), mark.bottom()) - std::max(box.top(), mark.top())) * imageSize.height();
        const double gap = (box.left() - mark.right()) * imageSize.width();
        if (phrases[i].text.isEmpty() || 2 * shared < height || gap < -1 || gap > nearest)
            continue;
        nearest = gap;
        owner = i;
    }
    return owner;
}

bool isMark(const Word& word)
{
    const QString text = word.text.trimmed();
    return text.size() <= 3 && std::none_of(text.begin(), text.end(), isWordCharacter);
}

QString withoutLeadingMarks(const QString& word)
{
    // The glyphs a box's remains are read as: the last mark within the first
    // three characters. Brackets, and signs that start a word ("%CPU", "#tag",
    // "$HOME"), are no remains.
    constexpr qsizetype longestRemains = 3;
    static const QString wordStarts = QStringLiteral("([%#$");
    const auto isMarkCharacter = [](QChar c) { return !c.isLetterOrNumber() && !wordStarts.contains(c); };
    if (word.isEmpty() || !isMarkCharacter(word[0]))
        return word;
    qsizetype start = 0;
    for (qsizetype i = 0; i < std::min(longestRemains, word.size()); ++i)
        if (isMarkCharacter(word[i]))
            start = i + 1;
    if (start == word.size() || !word[start].isLetter())
        return word;
    return word.mid(start);
}

bool isNoise(const TextBox& phrase)
{
    // An icon read as four characters holds brackets or marks ("(FE)").
    constexpr qsizetype longestMarkedIcon = 4;
    const QString text = phrase.text.trimmed();
    if (text.size() == longestMarkedIcon && !std::all_of(text.begin(), text.end(), isWordCharacter))
        return phrase.confidence < leastWordConfidence;
    if (text.size() > 3)
        return false;
    // A key's digits are read with little confidence, and icons are seldom read
    // as digits, but for an arrow's or a spinner's read with hardly any.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return phrase.confidence < leastDigitConfidence;
    const bool word = std::any_of(text.begin(), text.end(), isWordCharacter);
    return phrase.confidence < (word ? leastWordConfidence : leastGlyphConfidence);
}

bool isColouredIcon(const Word& word)
{
    constexpr int colourful = 40;
    const QString text = word.text.trimmed();
    if (text.size() > 3 || std::all_of(text.begin(), text.end(), isWordCharacter) || !word.ink.isValid())
        return false;
    const QColor& c = word.ink;
    return std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() }) > colourful;
}

bool isCapitalI(const Word& bar, const Word& next, QSize imageSize)
{
    // A capital's height is this share of a word's box at least: more where
    // the word has no descender, less where it has one.
    constexpr double leastCapitalShare = 0.6;
    const QString text = bar.text.trimmed();
    if (text != QLatin1String("|") || bar.line != next.line || bar.confidence < leastGlyphConfidence
        || next.text.trimmed().isEmpty() || !next.text.trimmed()[0].isLetter())
        return false;
    const double height = bar.box.height() * imageSize.height();
    if (3 * bar.box.width() * imageSize.width() > height)
        return false;
    const double nextHeight = next.box.height() * imageSize.height();
    const double topApart = std::abs(bar.box.top() - next.box.top()) * imageSize.height();
    const double gap = (next.box.left() - bar.box.right()) * imageSize.width();
    const double characterWidth
        = next.box.width() * imageSize.width() / std::max<qsizetype>(1, next.text.trimmed().size());
    return height <= nextHeight && height >= leastCapitalShare * nextHeight && topApart <= 0.1 * nextHeight && gap >= 0
        && gap <= phraseGap * characterWidth;
}

bool isCaptionEnd(const Word& word)
{
    const QString text = word.text.trimmed();
    return text.size() > 1 && text.endsWith(QLatin1Char(':'));
}

bool isTrailingGlyph(const Word& word, const Word& previous, QSize imageSize)
{
    // Small letters lower than the word before them ("as", "on") fill their
    // box as an icon does, yet a sure reading of them is the caption's last word.
    constexpr double smallLetters = 0.8;
    const QString text = word.text.trimmed();
    if (text.size() == 2 && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLower(); })
        && word.confidence >= sureGlyphConfidence && word.box.height() < smallLetters * previous.box.height())
        return false;
    return std::all_of(text.begin(), text.end(), isWordCharacter) && isLeadingGlyph(word, previous, imageSize);
}

bool isLeadingGlyph(const Word& word, const Word& next, QSize imageSize)
{
    // Colours apart by more than this, summed over red, green and blue, and
    // colourful by more than this (the spread of its channels); a grey glyph
    // stands apart by more than words of one caption differ in their
    // anti-aliasing (a check mark drawn in full white beside grey text).
    constexpr int otherColour = 96;
    constexpr int otherShade = 144;
    constexpr int colourful = 40;
    const QString text = word.text.trimmed();
    // An icon read as three characters holds a mark and is read unsurely ("(Pj").
    if (text.size() == 3)
        return word.confidence < leastWordConfidence && !std::all_of(text.begin(), text.end(), isWordCharacter);
    if (text.size() > 2)
        return false;
    // A glyph of one upright stroke ("I", "l") fills its narrow box whatever it is.
    const bool stroke
        = text.size() == 1 && 3 * word.box.width() * imageSize.width() <= word.box.height() * imageSize.height();
    if (word.confidence < leastGlyphConfidence || !std::all_of(text.begin(), text.end(), isWordCharacter)
        || (word.inkCover > solidCover && !stroke))
        return true;
    const auto spread = [](const QColor& c) {
        return std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() });
    };
    if (word.ink.isValid() && next.ink.isValid()) {
        const int apart = std::abs(word.ink.red() - next.ink.red()) + std::abs(word.ink.green() - next.ink.green())
            + std::abs(word.ink.blue() - next.ink.blue());
        if (apart > (spread(word.ink) > colourful ? otherColour : otherShade))
            return true;
    }
    const double gap = (next.box.left() - word.box.right()) * imageSize.width();
    const double characterWidth
        = next.box.width() * imageSize.width() / std::max<qsizetype>(1, next.text.trimmed().size());
    return gap > glyphGap * characterWidth;
}

QString withCapitalOfItsSize(const Word& word)
{
    // Letters whose capital is their small letter enlarged.
    static const QString sameShape = QStringLiteral("cosuvwxz");
    QString text = word.text.trimmed();
    const qsizetype first
        = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }) - text.begin();
    if (word.tallFirstGlyph && first + 1 < text.size() && sameShape.contains(text[first]) && text[first + 1].isLower())
        text[first] = text[first].toUpper();
    return text;
}

QString singleGlyph(const Word& word, QSize imageSize)
{
    const QString text = withCapitalOfItsSize(word);
    const double width = word.box.width() * imageSize.width();
    const double height = word.box.height() * imageSize.height();
    if (text.size() == 2 && text[0] != text[1] && text[0].toLower() == text[1].toLower() && width < height)
        return text.left(1);
    return text;
}

bool isIconReading(const TextBox& phrase)
{
    const QString text = phrase.text.trimmed();
    return text.isEmpty()
        || (text.size() <= 3 && phrase.confidence < leastGlyphConfidence
            && !std::all_of(text.begin(), text.end(), isWordCharacter));
}

void lendIconsToCaptionsBelow(QList<TextBox>& phrases, QSize imageSize)
{
    // The caption starts at most this many of the icon's heights below it, and
    // their middles lie within this share of the wider one's width.
    constexpr double captionGap = 0.5;
    constexpr double centred = 0.25;
    constexpr double touching = 2.0;
    QList<qsizetype> lent;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        if (!isIconReading(phrases[i]))
            continue;
        const QRectF icon = inPixels(phrases[i].box, imageSize);
        std::optional<qsizetype> caption;
        for (qsizetype j = 0; j < phrases.size(); ++j) {
            const TextBox& p = phrases[j];
            const QRectF box = inPixels(p.box, imageSize);
            const double gap = box.top() - icon.bottom();
            if (j == i || isIconReading(p) || p.confidence < leastGlyphConfidence
                || !std::any_of(p.text.begin(), p.text.end(), isWordCharacter) || box.height() > icon.height()
                || gap < -touching || gap > captionGap * icon.height()
                || std::abs(box.center().x() - icon.center().x()) > centred * std::max(box.width(), icon.width()))
                continue;
            if (!caption || box.top() < phrases[*caption].box.top() * imageSize.height())
                caption = j;
        }
        if (!caption)
            continue;
        TextBox& captionBox = phrases[*caption];
        if (captionBox.textHeight <= 0)
            captionBox.textHeight = captionBox.box.height();
        captionBox.box = captionBox.box.united(phrases[i].box);
        lent.append(i);
    }
    for (qsizetype k = lent.size() - 1; k >= 0; --k)
        phrases.removeAt(lent[k]);
}

QList<TextBox> groupPhrases(QList<Word> words, QSize imageSize)
{
    std::stable_sort(words.begin(), words.end(),
        [](const Word& a, const Word& b) { return a.line != b.line ? a.line < b.line : a.box.left() < b.box.left(); });
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (isCapitalI(words[i], words[i + 1], imageSize))
            words[i].text = QStringLiteral("I");
    // Arrowheads are read as letters ("v" for a drop-down's): they join no phrase.
    QList<QRectF> arrows;
    for (const Word& word : words)
        if (word.arrow)
            arrows.append(word.box);
    words.removeIf([](const Word& word) { return word.arrow; });
    QList<QList<Word>> groups;
    for (const Word& word : words) {
        if (word.text.trimmed().isEmpty())
            continue;
        if (!groups.isEmpty()) {
            const Word& last = groups.last().last();
            const double gap = (word.box.left() - last.box.right()) * imageSize.width();
            const double characterWidth = (word.box.width() + last.box.width()) * imageSize.width()
                / double(word.text.trimmed().size() + last.text.trimmed().size());
            // A control shows one mnemonic: a second one starts the next control.
            const bool secondMnemonic = word.mnemonic
                && std::any_of(groups.last().begin(), groups.last().end(), [](const Word& w) { return w.mnemonic; });
            if (last.line == word.line && !word.afterFrame && gap <= phraseGap * characterWidth && !isCaptionEnd(last)
                && !secondMnemonic) {
                groups.last().append(word);
                continue;
            }
        }
        groups.append({ word });
    }
    QList<QList<Word>> parted;
    // Marks parted from the words, and icons: each may be the check box or icon
    // of the phrase right after it.
    QList<QRectF> marks;
    for (const QList<Word>& group : groups) {
        if (std::all_of(group.begin(), group.end(), isMark)) {
            parted.append(group);
            continue;
        }
        parted.append(QList<Word>());
        for (const Word& word : group) {
            if (!isMark(word)) {
                parted.last().append(word);
                continue;
            }
            marks.append(word.box);
            if (!parted.last().isEmpty())
                parted.append(QList<Word>());
        }
        if (parted.last().isEmpty())
            parted.removeLast();
    }
    QList<TextBox> phrases;
    for (const QList<Word>& group : parted) {
        TextBox phrase { group.first().box, QString() };
        for (qsizetype i = 0; i < group.size(); ++i) {
            const Word& w = group[i];
            phrase.box = phrase.box.united(w.box);
            if (i == 0 && group.size() > 1 && isLeadingGlyph(w, group[1], imageSize)) {
                phrase.leadingGlyph = true;
                continue;
            }
            if (i > 0 && i == group.size() - 1 && isTrailingGlyph(w, group[i - 1], imageSize))
                continue;
            const QString text = singleGlyph(w, imageSize);
            phrase.text += phrase.text.isEmpty() ? withoutLeadingMarks(text) : QStringLiteral(" ") + text;
            phrase.confidence = std::min(phrase.confidence, w.confidence);
        }
        // Noise names nothing, yet a click on it named it: its box stays.
        if (isNoise(phrase) || (group.size() == 1 && isColouredIcon(group.first())))
            phrase.text.clear();
        // A caption's colon is no part of what a person calls it.
        if (phrase.text.size() > 1 && phrase.text.endsWith(QLatin1Char(':'))) {
            phrase.text.chop(1);
            phrase.endsCaption = true;
        }
        // A sure reading of a glyph lower than a line of text (an operator) counts.
        if (phrase.box.height() >= minimumTextHeight
            || (!phrase.text.isEmpty() && phrase.confidence >= sureGlyphConfidence
                && phrase.box.height() * imageSize.height() >= lowestGlyphPixels))
            phrases.append(phrase);
    }
    for (const TextBox& phrase : phrases)
        if (!std::any_of(phrase.text.begin(), phrase.text.end(), isWordCharacter))
            marks.append(phrase.box);
    for (const QRectF& mark : marks) {
        const std::optional<qsizetype> owner = phraseAfterMark(phrases, mark, imageSize);
        if (!owner)
            continue;
        phrases[*owner].box = phrases[*owner].box.united(mark);
        phrases[*owner].leadingGlyph = true;
        phrases.removeIf([&](const TextBox& p) {
            return p.box == mark && !std::any_of(p.text.begin(), p.text.end(), isWordCharacter);
        });
    }
    lendIconsToCaptionsBelow(phrases, imageSize);
    // An arrowhead is an icon that names nothing.
    for (const QRectF& arrow : arrows)
        if (arrow.height() >= minimumTextHeight) {
            TextBox arrowhead { arrow, QString() };
            arrowhead.arrow = true;
            phrases.append(arrowhead);
        }
    return phrases;
}

} // namespace zova::vision
