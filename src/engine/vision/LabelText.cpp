/*
 * Turns recognised text into a click label and counts its user-perceived characters. Both
 * functions walk grapheme boundaries, so a letter with combining marks, or an emoji, counts as one
 * character.
 */
#include "engine/vision/LabelText.h"

#include <QTextBoundaryFinder>

namespace zova::vision {

std::optional<QString> formatLabel(const QString& text)
{
    QString line = text.trimmed();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (line.isEmpty())
        return std::nullopt;

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    int count = 0;
    qsizetype cut = -1;
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        // `cut` records where the 37th grapheme ends. It is read only when the count exceeds 40,
        // so it is always set by then: a text of 45 graphemes keeps 37 of them, then the ellipsis.
        if (count == cutLabelCharacters)
            cut = graphemes.position();
    }
    if (count > maxLabelCharacters)
        line = line.left(cut) + QChar(0x2026);
    return QStringLiteral("Click ") + QChar(0x2018) + line + QChar(0x2019);
}

int characterCount(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace zova::vision
