/*
 * Blanks single-letter readings that have no text close beside them on their line. Every phrase is
 * tested before any text is cleared, so clearing one never changes whether another counts as
 * alone.
 */
#include "engine/vision/LoneGlyphs.h"

#include <algorithm>

namespace zova::vision {

void clearLoneLetters(QList<TextBox>& phrases, QSize imageSize)
{
    // One letter, or one read twice in both cases ("oO").
    const auto letters = [](const QString& text) {
        const QString t = text.trimmed();
        return (t.size() == 1 && t[0].isLetter())
            || (t.size() == 2 && t[0].isLetter() && t[0].toLower() == t[1].toLower());
    };
    QList<qsizetype> lone;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        if (!letters(phrases[i].text))
            continue;
        const QRectF& box = phrases[i].box;
        // The reach is `loneReach` glyph heights expressed as a fraction of the width. A box 0.02
        // high in a 1000-by-2000 image gives 2.5 × 0.02 × 1000 / 2000 = 0.025, which is 50 pixels.
        const double reach = loneReach * box.height() * imageSize.height() / imageSize.width();
        const bool beside = std::any_of(phrases.begin(), phrases.end(), [&](const TextBox& other) {
            if (&other == &phrases[i] || other.text.trimmed().isEmpty())
                return false;
            const double shared = std::min(box.bottom(), other.box.bottom()) - std::max(box.top(), other.box.top());
            const double gap = std::max(other.box.left() - box.right(), box.left() - other.box.right());
            // A phrase shares the line when the vertical overlap exceeds half the shorter height.
            // A negative gap, meaning the boxes overlap sideways, also counts as beside.
            return 2 * shared > std::min(box.height(), other.box.height()) && gap < reach;
        });
        if (!beside)
            lone.append(i);
    }
    for (const qsizetype i : lone)
        phrases[i].text.clear();
}

} // namespace zova::vision
