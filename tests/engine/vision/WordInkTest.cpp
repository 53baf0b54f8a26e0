#include "engine/vision/WordInk.h"

#include "ScreenImages.h"
#include "WordArt.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zova::vision {
namespace {

struct InkCase {
    const char* name;
    // Draws one shape in the box (10, 10, 12, 12) on white.
    void (*draw)(QPainter&);
    bool arrow;
    double leastCover, mostCover;
};

class WordInkTest : public ::testing::TestWithParam<InkCase> { };

TEST_P(WordInkTest, MeasuresTheInkOfAWordsBox)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 50));
        GetParam().draw(p);
    }
    Word word;
    measureInk(image, QRect(10, 10, 12, 12), word);
    EXPECT_EQ(word.arrow, GetParam().arrow);
    EXPECT_GE(word.inkCover, GetParam().leastCover);
    EXPECT_LE(word.inkCover, GetParam().mostCover);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WordInkTest,
    ::testing::Values(InkCase { "dropDownArrow",
                          [](QPainter& p) {
                              p.drawPolygon(QPolygon({ QPoint(10, 13), QPoint(22, 13), QPoint(16, 19) }));
                          },
                          true, 0.2, 0.5 },
        InkCase { "submenuArrow",
            [](QPainter& p) {
                p.drawPolygon(QPolygon({ QPoint(13, 10), QPoint(13, 22), QPoint(19, 16) }));
            },
            true, 0.2, 0.5 },
        InkCase { "solidSquare", [](QPainter& p) { p.drawRect(QRect(10, 10, 12, 12)); }, false, 0.9, 1.0 },
        InkCase { "letterV",
            [](QPainter& p) {
                p.setPen(QPen(QColor(50, 50, 50), 1.5));
                p.drawLine(11, 11, 16, 21);
                p.drawLine(16, 21, 21, 11);
            },
            false, 0.05, 0.5 }),
    [](const auto& info) { return std::string(info.param.name); });

struct FirstGlyphCase {
    const char* text;
    bool dark;
    bool tall;
};

class FirstGlyphTest : public ::testing::TestWithParam<FirstGlyphCase> { };

// A capital "O" and a small "o" differ only in size: the ink tells them apart
// where the recogniser may not, in light text on dark as in dark on light.
TEST_P(FirstGlyphTest, TellsACapitalFirstGlyphByItsHeight)
{
    const FirstGlyphCase& c = GetParam();
    const QColor face = c.dark ? QColor(43, 43, 43) : QColor(246, 245, 244);
    const QImage image = test::imageWithTexts(QSize(120, 40), 14, { { QPoint(10, 26), QString::fromUtf8(c.text) } },
        face, c.dark ? QColor(230, 230, 230) : QColor(46, 52, 54));
    // The word's box as the recogniser gives it: tight around its ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face.rgb())
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    Word word;
    word.text = QString::fromUtf8(c.text);
    measureInk(image, box, word);
    EXPECT_EQ(word.tallFirstGlyph, c.tall) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Words, FirstGlyphTest,
    ::testing::Values(FirstGlyphCase { "Open", false, true }, FirstGlyphCase { "open", false, false },
        FirstGlyphCase { "Open", true, true }, FirstGlyphCase { "open", true, false },
        FirstGlyphCase { "Save", false, true }, FirstGlyphCase { "start", true, false },
        FirstGlyphCase { "offsets", false, false }, FirstGlyphCase { "docs", false, true },
        FirstGlyphCase { "O", false, false }, FirstGlyphCase { "@Open", false, true },
        FirstGlyphCase { "@open", false, false }),
    [](const auto& info) {
        std::string name = info.param.text;
        std::replace(name.begin(), name.end(), '@', 'A');
        return name + (info.param.dark ? "OnDark" : "OnLight") + "_" + std::to_string(info.index);
    });

struct MnemonicCase {
    const char* name;
    const char* text;
    // Pixels of the underline drawn under the text (from its left, as wide), none when 0 wide.
    int underlineLeft, underlineWidth;
    bool dark;
    bool mnemonic;
    int pixelSize = 15;
};

class MnemonicTest : public ::testing::TestWithParam<MnemonicCase> { };

// A mnemonic underlines one glyph of a control's caption, a row below its
// baseline; round glyphs' bottoms, descenders, underscores and a link's
// underline under the whole word are none.
TEST_P(MnemonicTest, TellsAGlyphUnderlinedAlone)
{
    const MnemonicCase& c = GetParam();
    const QColor face = c.dark ? QColor(35, 35, 35) : QColor(246, 245, 244);
    const QColor ink = c.dark ? QColor(230, 230, 230) : QColor(46, 52, 54);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(face);
    {
        QPainter p(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.pixelSize);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QPoint(10, 24), QString::fromUtf8(c.text));
        if (c.underlineWidth > 0)
            p.fillRect(QRect(10 + c.underlineLeft, 26, c.underlineWidth, 1), ink);
    }
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face.rgb())
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    Word word;
    word.text = QString::fromUtf8(c.text);
    measureInk(image, box, word);
    EXPECT_EQ(word.mnemonic, c.mnemonic) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Words, MnemonicTest,
    ::testing::Values(MnemonicCase { "firstGlyphUnderlined", "View", 0, 10, false, true },
        MnemonicCase { "firstGlyphUnderlinedOnDark", "Tabs", 0, 10, true, true },
        MnemonicCase { "innerGlyphUnderlined", "Bookmarks", 10, 10, true, true },
        MnemonicCase { "noUnderline", "View", 0, 0, false, false },
        MnemonicCase { "roundBottoms", "Use system default", 0, 0, false, false },
        MnemonicCase { "roundBottomsOnDark", "Serif", 0, 0, true, false },
        MnemonicCase { "descenders", "Help gypsy", 0, 0, false, false },
        MnemonicCase { "underscore", "MathJax_Main", 0, 0, false, false },
        MnemonicCase { "linkUnderlinedWhole", "View", 0, 38, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

struct InkArtCase {
    const char* name;
    const char* text;
    // The word's pixels as a screen shows them: '#' ink, '.' background.
    std::vector<const char*> rows;
    bool mnemonic;
};

class MnemonicArtTest : public ::testing::TestWithParam<InkArtCase> { };

// Small text as a screen renders it: hinting leaves a round glyph's bottom row
// a straight run with nothing above its middle.
TEST_P(MnemonicArtTest, TellsAGlyphUnderlinedAloneInScreenText)
{
    const InkArtCase& c = GetParam();
    QRect box;
    const QImage image = test::imageOfArt(c.rows, box);
    Word word;
    word.text = QString::fromUtf8(c.text);
    measureInk(image, box, word);
    EXPECT_EQ(word.mnemonic, c.mnemonic);
}

INSTANTIATE_TEST_SUITE_P(Words, MnemonicArtTest,
    ::testing::Values(InkArtCase { "use", "Use", test::useText, false },
        InkArtCase { "serif", "Serif", test::serifText, false },
        InkArtCase { "view", "View", test::viewUnderlined, true }),
    [](const auto& info) { return std::string(info.param.name); });

struct LeadingIconCase {
    const char* name;
    std::vector<const char*> rows;
    int leadingIcon;
};

class LeadingIconTest : public ::testing::TestWithParam<LeadingIconCase> { };

// An icon glued before a caption is as wide as high and reaches below the
// text's baseline over most of its width, and one touching the first glyph
// ends where its columns stop reaching below; a capital with its mnemonic's
// underline, or plain text, is none.
TEST_P(LeadingIconTest, TellsAnIconGluedBeforeTheText)
{
    const LeadingIconCase& c = GetParam();
    QRect box;
    const QImage image = test::imageOfArt(c.rows, box);
    Word word;
    word.text = QStringLiteral("word");
    measureInk(image, box, word);
    EXPECT_EQ(word.leadingIcon, c.leadingIcon);
}

INSTANTIATE_TEST_SUITE_P(Words, LeadingIconTest,
    ::testing::Values(LeadingIconCase { "monitorBeforeDisplay", test::displayWithIcon, 16 },
        LeadingIconCase { "folderTouchingOpen", test::openWithTouchingIcon, 16 },
        LeadingIconCase { "underlinedCapital", test::viewUnderlined, 0 },
        LeadingIconCase { "plainText", test::useText, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision
