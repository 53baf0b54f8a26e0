/*
 * Checks two functions. isShortcut tells an accelerator's text from a menu item's.
 * labelOfChosenBox names a click on a chosen box. A shortcut is named by the nearest item to its
 * left on the same row, an item names itself, and a shortcut that trails an item's own text is cut
 * from the label.
 */
#include "engine/vision/MenuShortcuts.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

QString quoted(const QString& text) { return QStringLiteral("Click ") + QChar(0x2018) + text + QChar(0x2019); }

struct ShortcutCase {
    const char* text;
    bool shortcut;
};

class IsShortcutTest : public ::testing::TestWithParam<ShortcutCase> { };

TEST_P(IsShortcutTest, TellsAcceleratorsFromItems)
{
    EXPECT_EQ(isShortcut(QString::fromUtf8(GetParam().text)), GetParam().shortcut) << GetParam().text;
}

// Shortcuts are a modifier joined to a key by "+" or "-" whatever the spacing or case, misread
// forms such as "Ctri" or "Cctril", F1 to F12, and "Fl". Not shortcuts: a bare modifier, a
// separator with no key, a two-word key, F13, or words that merely start with F or hold a hyphen.
INSTANTIATE_TEST_SUITE_P(Texts, IsShortcutTest,
    ::testing::Values(ShortcutCase { "Ctrl+S", true }, ShortcutCase { "Ctri+S", true },
        ShortcutCase { "Ctrl+Shift+S", true }, ShortcutCase { "Alt+Shift+G", true }, ShortcutCase { "ctrl + F4", true },
        ShortcutCase { "Ctri+?", true }, ShortcutCase { "Cctril+O", true }, ShortcutCase { "Save", false },
        ShortcutCase { "C++", false }, ShortcutCase { "Shift", false }, ShortcutCase { "Alt+", false },
        ShortcutCase { "Ctrl+Page Down", false }, ShortcutCase { "F1", true }, ShortcutCase { "Fl", true },
        ShortcutCase { "F12", true }, ShortcutCase { "F", false }, ShortcutCase { "Fly", false },
        ShortcutCase { "F13", false }, ShortcutCase { "Fix", false }, ShortcutCase { "Ctrl-I", true },
        ShortcutCase { "Shift-Ctrl-G", true }, ShortcutCase { "Alt-", false }, ShortcutCase { "Well-known", false }));

// Boxes of a menu row in fractions of the image: an item and its shortcut at the same height.
TextBox at(double x, double y, double w, const char* text)
{
    // Every box is 0.02 high, so boxes given the same y lie on one row.
    return { QRectF(x, y, w, 0.02), QString::fromUtf8(text) };
}

struct MenuCase {
    const char* name;
    QList<TextBox> boxes;
    qsizetype chosen;
    std::optional<QString> label;
};

class MenuItemTest : public ::testing::TestWithParam<MenuCase> { };

TEST_P(MenuItemTest, AClickOnTheShortcutColumnNamesTheItem)
{
    const MenuCase& c = GetParam();
    EXPECT_EQ(labelOfChosenBox(c.boxes, c.chosen), c.label);
}

// Rows lie at y 0.10, 0.13 and 0.16, with shortcuts in a column at x 0.4. Index 3 is "Ctri+S" on
// the Save row, and the Quit row has no shortcut.
const QList<TextBox> menu = { at(0.1, 0.10, 0.1, "Open..."), at(0.4, 0.10, 0.08, "Ctrl+O"), at(0.1, 0.13, 0.1, "Save"),
    at(0.4, 0.13, 0.08, "Ctri+S"), at(0.1, 0.16, 0.1, "Quit") };

// Index 9 lies past the five boxes and gives no label.
INSTANTIATE_TEST_SUITE_P(Rows, MenuItemTest,
    ::testing::Values(MenuCase { "shortcutNamesItsRowsItem", menu, 3, quoted("Save") },
        MenuCase { "itemNamesItself", menu, 4, quoted("Quit") },
        MenuCase { "shortcutWithoutItemStays", { at(0.4, 0.1, 0.08, "Ctrl+W") }, 0, quoted("Ctrl+W") },
        MenuCase { "itemOnTheRightIsNoItem", { at(0.4, 0.1, 0.08, "Ctrl+W"), at(0.6, 0.1, 0.1, "Close") }, 0,
            quoted("Ctrl+W") },
        MenuCase { "nearestItemOnTheLeftWins",
            { at(0.05, 0.1, 0.05, "File"), at(0.15, 0.1, 0.1, "Close"), at(0.4, 0.1, 0.08, "Ctrl+W") }, 2,
            quoted("Close") },
        MenuCase { "trailingShortcutCut", { at(0.1, 0.1, 0.5, "Global Settings... Alt+Shift+G") }, 0,
            quoted("Global Settings...") },
        MenuCase { "trailingHyphenedShortcutCut", { at(0.1, 0.1, 0.5, "Invert selection Ctrl-I") }, 0,
            quoted("Invert selection") },
        MenuCase { "outOfRange", menu, 9, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision
