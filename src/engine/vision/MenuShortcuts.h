#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QString>

#include <optional>

namespace zova::vision {

// Whether `text` is a keyboard shortcut as menus show one beside an item:
// modifiers joined by "+" to a key ("Ctrl+S", "Alt+Shift+G", "Ctrl+F4"), with
// the recogniser's usual misreadings of "Ctrl" ("Ctri", "Ctr1", "Cctril").
bool isShortcut(const QString& text);

// `text` without a shortcut at its end ("Settings... Alt+Shift+G" gives
// "Settings..."); text that is a shortcut alone, or holds none, comes back as it is.
QString withoutTrailingShortcut(const QString& text);

// The box that names a click on `boxes[chosen]`: when that box is a shortcut, the
// item it belongs to, the nearest box on its left on the same row (sharing more
// than half the lower one's height) that is no shortcut; otherwise, or when the
// row holds no such box, `chosen` itself. A click on a menu row's shortcut
// column names the item, never the accelerator.
qsizetype menuItemOf(const QList<TextBox>& boxes, qsizetype chosen);

// The label of `boxes[chosen]` as a click on it names it: the menu item for a
// shortcut, without a trailing shortcut, formed by `formatLabel`.
std::optional<QString> labelOfChosenBox(const QList<TextBox>& boxes, qsizetype chosen);

} // namespace zova::vision
