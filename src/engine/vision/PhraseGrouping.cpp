#include "engine/vision/PhraseGrouping.h"

#include <algorithm>
#include <optional>

namespace zova::vision {

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber(); }

// The phrase with text that starts just right of `mark` on its line: within a
// gap of `markReach` of the mark's heights, sharing most of its rows.
std::optional<qsizetype> phraseAfterMark(const QList<TextBox>& phrases, const QRectF& mark, QSize imageSize)
{
    const double height = mark.height() * imageSize.height();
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

} // namespace

bool isMark(const Word& word)
{
    const QString text = word.text.trimmed();
    return text.size() <= 3 && std::none_of(text.begin(), text.end(), isWordCharacter);
}

QString withoutLeadingMarks(const QString& word)
{
    qsizetype start = 0;
    while (start < word.size() && !word[start].isLetterOrNumber() && word[start] != QLatin1Char('(')
        && word[start] != QLatin1Char('['))
        ++start;
    if (start == 0 || start > 2 || start == word.size() || !word[start].isLetter())
        return word;
    return word.mid(start);
}

bool isNoise(const TextBox& phrase)
{
    const QString text = phrase.text.trimmed();
    if (text.size() > 3)
        return false;
    // A key's digits are read with little confidence, and icons are seldom read as digits.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const bool word = std::any_of(text.begin(), text.end(), isWordCharacter);
    return phrase.confidence < (word ? leastWordConfidence : leastGlyphConfidence);
}

bool isCaptionEnd(const Word& word)
{
    const QString text = word.text.trimmed();
    return text.size() > 1 && text.endsWith(QLatin1Char(':'));
}

bool isLeadingGlyph(const Word& word)
{
    const QString text = word.text.trimmed();
    return text.size() <= 2
        && (word.confidence < leastGlyphConfidence || !std::all_of(text.begin(), text.end(), isWordCharacter));
}

QString singleGlyph(const Word& word, QSize imageSize)
{
    const QString text = word.text.trimmed();
    const double width = word.box.width() * imageSize.width();
    const double height = word.box.height() * imageSize.height();
    if (text.size() == 2 && text[0] != text[1] && text[0].toLower() == text[1].toLower() && width < height)
        return text.left(1);
    return text;
}

QList<TextBox> groupPhrases(QList<Word> words, QSize imageSize)
{
    std::stable_sort(words.begin(), words.end(),
        [](const Word& a, const Word& b) { return a.line != b.line ? a.line < b.line : a.box.left() < b.box.left(); });
    QList<QList<Word>> groups;
    for (const Word& word : words) {
        if (word.text.trimmed().isEmpty())
            continue;
        if (!groups.isEmpty()) {
            const Word& last = groups.last().last();
            const double gap = (word.box.left() - last.box.right()) * imageSize.width();
            const double characterWidth = (word.box.width() + last.box.width()) * imageSize.width()
                / double(word.text.trimmed().size() + last.text.trimmed().size());
            if (last.line == word.line && !word.afterFrame && gap <= phraseGap * characterWidth
                && !isCaptionEnd(last)) {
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
            if (i == 0 && group.size() > 1 && isLeadingGlyph(w))
                continue;
            const QString text = singleGlyph(w, imageSize);
            phrase.text += phrase.text.isEmpty() ? withoutLeadingMarks(text) : QStringLiteral(" ") + text;
            phrase.confidence = std::min(phrase.confidence, w.confidence);
        }
        // Noise names nothing, yet a click on it named it: its box stays.
        if (isNoise(phrase))
            phrase.text.clear();
        // A caption's colon is no part of what a person calls it.
        if (phrase.text.size() > 1 && phrase.text.endsWith(QLatin1Char(':')))
            phrase.text.chop(1);
        if (phrase.box.height() >= minimumTextHeight)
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
        phrases.removeIf([&](const TextBox& p) {
            return p.box == mark && !std::any_of(p.text.begin(), p.text.end(), isWordCharacter);
        });
    }
    return phrases;
}

} // namespace zova::vision
