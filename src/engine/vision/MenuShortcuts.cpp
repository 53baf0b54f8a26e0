/*
 * Recognises keyboard-shortcut text. When the chosen box holds only a shortcut, the choice moves
 * to the menu item on its row, so the label names the item. `labelOfChosenBox` resolves that item,
 * strips a shortcut read at the end of its text, and formats the result.
 */
#include "engine/vision/MenuShortcuts.h"

#include "engine/vision/LabelText.h"

#include <QRegularExpression>

#include <algorithm>

namespace zova::vision {

namespace {

const QRegularExpression& shortcutPattern()
{
    // One or more modifiers, each followed by "+" (or "-", as some toolkits
    // write them: "Ctrl-A"), then a key of up to five characters; or a
    // function key alone, its "1" often read as "l" or "I".
    static const QRegularExpression pattern(
        QStringLiteral("^(?:(?:(?:c{1,2}tr[l1i]{1,2}|alt|shift|meta|super|cmd)\\s*[+-]\\s*)+\\S{1,5}"
                       "|f(?:[1-9]|[1li][0-2]?))$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

// The pattern is anchored, so the whole trimmed text must be a shortcut, not merely contain one.
bool isShortcut(const QString& text) { return shortcutPattern().match(text.trimmed()).hasMatch(); }

QString withoutTrailingShortcut(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only the last space-separated word is tested. "Save Ctrl+S" gives "Save", while "Save Ctrl +
    // S" keeps its text because "S" alone is no shortcut.
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0 || !isShortcut(trimmed.mid(space + 1)))
        return text;
    return trimmed.left(space).trimmed();
}

qsizetype menuItemOf(const QList<TextBox>& boxes, qsizetype chosen)
{
    if (chosen < 0 || chosen >= boxes.size() || !isShortcut(boxes[chosen].text))
        return chosen;
    const QRectF shortcut = boxes[chosen].box;
    std::optional<qsizetype> item;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QRectF& box = boxes[i].box;
        const double shared = std::min(box.bottom(), shortcut.bottom()) - std::max(box.top(), shortcut.top());
        // A candidate must lie wholly left of the shortcut, share more than half the shorter
        // height with it, and hold non-blank text that is no shortcut. Among candidates, the one
        // ending furthest right, nearest the shortcut, wins.
        if (i == chosen || box.right() > shortcut.left() || 2 * shared <= std::min(box.height(), shortcut.height())
            || isShortcut(boxes[i].text) || boxes[i].text.trimmed().isEmpty())
            continue;
        if (!item || box.right() > boxes[*item].box.right())
            item = i;
    }
    // When no box qualifies, the shortcut itself stays chosen.
    return item.value_or(chosen);
}

std::optional<QString> labelOfChosenBox(const QList<TextBox>& boxes, qsizetype chosen)
{
    if (chosen < 0 || chosen >= boxes.size())
        return std::nullopt;
    return formatLabel(withoutTrailingShortcut(boxes[menuItemOf(boxes, chosen)].text));
}

} // namespace zova::vision
