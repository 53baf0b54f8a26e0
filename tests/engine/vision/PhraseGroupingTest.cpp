/*
 * Checks groupPhrases, which turns recognized words into phrases the way a person reads the labels
 * of controls. Each word has a box in fractions of the image, a confidence and a line number.
 * Words are taken by line, then from the left, and join across a narrow space. A wide gap, another
 * line, a frame, a mark between words, a caption's colon or a second mnemonic parts them. Glyphs
 * that look like icons, check marks, arrows or noise lose their text, yet may lend their box to
 * the caption after or below them, and leadingGlyph records that.
 */
#include "engine/vision/PhraseGrouping.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// Boxes are fractions of this size, so x in pixels is divided by 1000 and height by 100.
const QSize imageSize(1000, 100);

// A word 20 pixels high from `x`, `width` wide (pixels of a 1000 x 100 image).
Word word(double x, double width, const char* text, int line = 1, bool afterFrame = false, double height = 20,
    double confidence = 90)
{
    return { QRectF(x / 1000, 0.4, width / 1000, height / 100), QString::fromUtf8(text), confidence, line, afterFrame };
}

// A word whose ink covers `cover` of its box in `ink`.
Word inked(double x, double width, const char* text, double cover, QColor ink)
{
    Word w = word(x, width, text);
    // inkCover is the share of the box the ink covers. Together with the ink colour it tells a
    // solid or coloured icon from text: in solidIconLeftOut a pale "B" covering 0.95 of its box is
    // left out.
    w.inkCover = cover;
    w.ink = ink;
    return w;
}

// Small letters 12 pixels high, as low as a caption's letters without
// ascenders, whose ink covers `cover` of their box, read with `confidence`.
Word smallLetters(double x, double width, const char* text, double cover, double confidence)
{
    // The letters are 12 pixels high against the 20 of a plain word.
    // smallLettersEndingACaptionKept keeps such an "as" at confidence 92, and
    // unsureSmallLettersLeftOut drops it at 60.
    Word w = word(x, width, text, 1, false, 12, confidence);
    w.inkCover = cover;
    w.ink = QColor(72, 72, 72);
    return w;
}

// An arrowhead read as a letter.
Word arrowhead(double x, double width)
{
    Word w = word(x, width, "v");
    // With the arrow flag set, the glyph joins no phrase and stays as an empty phrase of its own,
    // as dropDownArrowJoinsNoPhrase expects.
    w.arrow = true;
    return w;
}

// A word whose first glyph stands as tall as a capital beside the letters after it.
Word capitalSized(double x, double width, const char* text)
{
    Word w = word(x, width, text);
    // With tallFirstGlyph, "open" comes back as "Open", and so does "@open" once its mark is cut.
    // "docs" keeps its small d.
    w.tallFirstGlyph = true;
    return w;
}

// A word with a glyph underlined alone, as a control's mnemonic.
Word withMnemonic(double x, double width, const char* text)
{
    Word w = word(x, width, text);
    // A second mnemonic in a row starts a new item, so "View" and "Tabs", only 3 pixels apart,
    // stay apart. A single mnemonic inside a phrase parts nothing.
    w.mnemonic = true;
    return w;
}

// A word at a box given in pixels, on its own line of the reading.
Word placed(double x, double y, double width, double height, const char* text, double confidence, int line)
{
    // Takes y and height in pixels so words can sit one above another, each on its own line
    // number. afterFrame is left out of the braces and keeps the Word's default.
    return { QRectF(x / 1000, y / 100, width / 1000, height / 100), QString::fromUtf8(text), confidence, line };
}

// A word read with the confidence given.
Word unsure(double x, double width, const char* text, double confidence)
{
    // Differs from a plain word only in its confidence.
    return word(x, width, text, 1, false, 20, confidence);
}

struct GroupCase {
    const char* name;
    QList<Word> words;
    // Expected phrase texts in order. An empty one is a phrase whose text was cleared but which
    // still stays in the list.
    QStringList phrases;
};

class PhraseGroupingTest : public ::testing::TestWithParam<GroupCase> { };

// "Save" ends at 140 and "as" starts at 146, a 6-pixel gap that joins them. "Edit" starts 30
// pixels after "File" ends and stands apart.
TEST_P(PhraseGroupingTest, GroupsWordsAsAPersonReadsControls)
{
    QStringList texts;
    for (const TextBox& phrase : groupPhrases(GetParam().words, imageSize))
        texts << phrase.text;
    // Joining both sides with '|' makes a failure print the whole list. tooLowDropped, a word half
    // a pixel high, expects no phrase at all rather than an empty one.
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), GetParam().phrases.join(QLatin1Char('|')).toStdString());
}

// Character widths are 10 pixels: a space up to 14.5 joins two words.
INSTANTIATE_TEST_SUITE_P(Words, PhraseGroupingTest,
    ::testing::Values(GroupCase { "spaceJoins", { word(100, 40, "Save"), word(146, 20, "as") }, { "Save as" } },
        GroupCase { "wideSpaceParts", { word(100, 40, "File"), word(170, 40, "Edit") }, { "File", "Edit" } },
        GroupCase { "readingOrderByLineThenLeft", { word(146, 20, "as"), word(100, 40, "Save") }, { "Save as" } },
        GroupCase { "frameParts", { word(100, 40, "sin"), word(146, 30, "cos", 1, true) }, { "sin", "cos" } },
        GroupCase { "otherLineParts", { word(100, 40, "Open"), word(146, 40, "Quit", 2) }, { "Open", "Quit" } },
        GroupCase { "leadingMarkLeftOut", { word(80, 10, "»"), word(94, 40, "Undo") }, { "Undo" } },
        GroupCase { "markAmidWordsParts", { word(100, 30, "Cut"), word(134, 10, "|"), word(148, 40, "Copy") },
            { "Cut", "Copy" } },
        GroupCase { "loneMarkStays", { word(100, 10, "+") }, { "+" } },
        GroupCase { "boxRemainsBeforeAWordLeftOut", { word(100, 50, "|Open") }, { "Open" } },
        GroupCase { "signStartingAWordKept", { word(100, 48, "%CPU") }, { "%CPU" } },
        GroupCase { "hashStartingAWordKept", { word(100, 48, "#general") }, { "#general" } },
        GroupCase { "rowOfIconsBeforeAWordStaysApart",
            { word(229, 25, "@®&", 1, false, 11, 56), word(267, 54, "Strings", 1, false, 15) }, { "", "Strings" } },
        GroupCase { "squareIconBeforeAWordLent",
            { word(229, 11, "@", 1, false, 11, 56), word(250, 54, "Strings", 1, false, 15) }, { "Strings" } },
        GroupCase { "doubledGlyphMadeSingle", { word(100, 10, "Cc") }, { "C" } },
        GroupCase { "twoLettersOfAWideBoxKept", { word(100, 24, "Cc") }, { "Cc" } },
        GroupCase { "blankWordSkipped", { word(100, 40, "Help"), word(146, 10, " ") }, { "Help" } },
        GroupCase { "unsureCheckMarkLeftOut", { unsure(80, 10, "lM", 50), word(94, 60, "Remember") }, { "Remember" } },
        GroupCase { "checkMarkWithASymbolLeftOut", { unsure(80, 10, "I¥", 90), word(94, 40, "Show") }, { "Show" } },
        GroupCase { "confidentShortWordKept", { word(80, 10, "A"), word(94, 40, "note") }, { "A note" } },
        GroupCase { "solidIconLeftOut",
            { inked(80, 10, "B", 0.95, QColor(215, 211, 172)), inked(94, 40, "New", 0.3, QColor(200, 224, 240)) },
            { "New" } },
        GroupCase { "colourfulIconLeftOut",
            { inked(80, 10, "w", 0.5, QColor(200, 160, 40)), inked(94, 40, "Open", 0.3, QColor(40, 40, 40)) },
            { "Open" } },
        GroupCase { "glyphSetApartLeftOut", { word(58, 20, "b"), word(94, 50, "Entry") }, { "Entry" } },
        GroupCase { "checkMarkInAnotherShadeLeftOut",
            { inked(80, 10, "v", 0.43, QColor(230, 230, 230)), inked(94, 40, "Auto", 0.44, QColor(168, 168, 168)) },
            { "Auto" } },
        GroupCase { "letterInANearShadeKept",
            { inked(80, 10, "A", 0.4, QColor(70, 70, 70)), inked(94, 40, "note", 0.3, QColor(40, 40, 40)) },
            { "A note" } },
        GroupCase {
            "strokeBeforeAWordIsCapitalI", { word(80, 3, "|", 1, false, 15), word(90, 50, "Agree") }, { "I Agree" } },
        GroupCase { "solidCapitalIKept",
            { inked(80, 3, "I", 1.0, QColor(40, 40, 40)), inked(90, 50, "Agree", 0.3, QColor(40, 40, 40)) },
            { "I Agree" } },
        GroupCase {
            "squareBeforeAWordStaysAMark", { word(80, 11, "|", 1, false, 11), word(95, 50, "Agree") }, { "Agree" } },
        GroupCase {
            "barTallerThanTheWordStaysAMark", { word(80, 3, "|", 1, false, 30), word(90, 50, "Agree") }, { "Agree" } },
        GroupCase { "unsureBarStaysAMark", { word(80, 3, "|", 1, false, 15, 60), word(90, 50, "Agree") }, { "Agree" } },
        GroupCase { "smallLetterAsTallAsACapitalMadeCapital", { capitalSized(100, 40, "open") }, { "Open" } },
        GroupCase { "capitalAfterAnIconsMark", { capitalSized(100, 50, "@open") }, { "Open" } },
        GroupCase {
            "unsureThreeCharacterIconLeftOut", { unsure(60, 30, "(Pj", 30), word(94, 60, "config") }, { "config" } },
        GroupCase { "sureBracketedNumberKept", { word(60, 30, "(1)"), word(94, 50, "Intro") }, { "(1) Intro" } },
        GroupCase { "smallLetterOfItsOwnShapeKept", { capitalSized(100, 40, "docs") }, { "docs" } },
        GroupCase { "smallLetterOfSmallSizeKept", { word(100, 40, "open") }, { "open" } },
        GroupCase { "letterInTheTextsColourKept",
            { inked(80, 10, "A", 0.4, QColor(40, 40, 40)), inked(94, 40, "note", 0.3, QColor(40, 40, 40)) },
            { "A note" } },
        GroupCase { "unsureGlyphAloneKept", { unsure(100, 10, "8", 40) }, { "8" } },
        GroupCase { "digitReadWithHardlyAnyConfidenceIsNoise", { unsure(100, 10, "4", 30) }, { "" } },
        GroupCase {
            "unsureTrailingGlyphLeftOut", { word(100, 90, "notes.txt"), unsure(196, 10, "X", 35) }, { "notes.txt" } },
        GroupCase { "trailingDigitKept", { word(100, 40, "Page"), word(146, 10, "3") }, { "Page 3" } },
        GroupCase { "smallLettersEndingACaptionKept",
            { inked(100, 40, "data", 0.39, QColor(72, 72, 72)), smallLetters(146, 20, "as", 0.67, 92) },
            { "data as" } },
        GroupCase { "unsureSmallLettersLeftOut",
            { inked(100, 40, "data", 0.39, QColor(72, 72, 72)), smallLetters(146, 20, "as", 0.67, 60) }, { "data" } },
        GroupCase { "solidGlyphsAsTallAsTheCaptionLeftOut",
            { inked(100, 40, "data", 0.39, QColor(72, 72, 72)), inked(146, 20, "as", 0.8, QColor(72, 72, 72)) },
            { "data" } },
        GroupCase { "boxRemainsGluedBeforeTheWord", { word(100, 60, "_J|Use"), word(166, 80, "external") },
            { "Use external" } },
        GroupCase { "dropDownArrowJoinsNoPhrase", { word(100, 50, "Basic"), arrowhead(156, 10) }, { "Basic", "" } },
        GroupCase { "loneArrowNamesNothing", { arrowhead(156, 10) }, { "" } },
        GroupCase { "colouredIconsNameNothing", { inked(100, 60, "e>@", 0.4, QColor(168, 148, 67)) }, { "" } },
        GroupCase { "greyOperatorKept", { inked(100, 10, "+", 0.3, QColor(40, 40, 40)) }, { "+" } },
        GroupCase { "unsureLongerFirstWordKept", { unsure(60, 30, "New", 50), word(94, 40, "file") }, { "New file" } },
        GroupCase { "secondMnemonicStartsTheNextItem",
            { withMnemonic(100, 40, "View"), withMnemonic(143, 40, "Tabs"), withMnemonic(196, 90, "Bookmarks") },
            { "View", "Tabs", "Bookmarks" } },
        GroupCase { "oneMnemonicInAPhrase",
            { word(100, 40, "Show"), withMnemonic(146, 70, "offsets"), word(222, 60, "column") },
            { "Show offsets column" } },
        GroupCase { "tooLowDropped", { word(100, 40, "tiny", 1, false, 0.5) }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct LeadingCase {
    const char* name;
    QList<Word> words;
    bool leadingGlyph;
};

class LeadingGlyphTest : public ::testing::TestWithParam<LeadingCase> { };

// A phrase tells whether an icon's or a mark's glyph was left out before its text.
TEST_P(LeadingGlyphTest, TellsAPhraseThatFollowsAGlyph)
{
    const QList<TextBox> phrases = groupPhrases(GetParam().words, imageSize);
    // Each case must group into a single phrase, so the left-out glyph leaves no phrase of its
    // own.
    ASSERT_EQ(phrases.size(), 1);
    EXPECT_EQ(phrases.front().leadingGlyph, GetParam().leadingGlyph);
}

// Plain words report no glyph. A pale "B" covering 0.95 of its box counts as a leading glyph, and
// so does a "»" that ends 4 pixels before "Undo".
INSTANTIATE_TEST_SUITE_P(Words, LeadingGlyphTest,
    ::testing::Values(LeadingCase { "wordsAlone", { word(100, 40, "Save"), word(146, 20, "as") }, false },
        LeadingCase { "solidIcon",
            { inked(80, 10, "B", 0.95, QColor(215, 211, 172)), inked(94, 40, "New", 0.3, QColor(40, 40, 40)) }, true },
        LeadingCase { "markLentItsBox", { word(80, 10, "»"), word(94, 40, "Undo") }, true }),
    [](const auto& info) { return std::string(info.param.name); });

struct NoiseCase {
    const char* name;
    QList<Word> words;
    // Each phrase as its text, "@", and its box's left side in pixels.
    QStringList phrases;
};

class NoiseAndMarksTest : public ::testing::TestWithParam<NoiseCase> { };

// Icons read as a few unsure characters name nothing yet keep their box; marks
// glued to a word, and a caption's colon, are no part of its name; a check
// box's mark just before its caption lends the caption its box.
TEST_P(NoiseAndMarksTest, NoiseNeverBecomesOrStartsALabel)
{
    // Marks and colons are cut from the text, and a colon ends its phrase. So "Name:" reads "Name"
    // from 100, and "Port:" stays apart from the "21" after it.
    QStringList phrases;
    // Each phrase becomes its text, "@" and its left side rounded to pixels, so a case can see
    // whether a glyph lent its box. "Gift wrap@80" starts at the check box's mark, not at "Gift"
    // at 100.
    for (const TextBox& phrase : groupPhrases(GetParam().words, imageSize))
        phrases << phrase.text + QStringLiteral("@") + QString::number(qRound(phrase.box.left() * 1000));
    EXPECT_EQ(phrases.join(QLatin1Char('|')).toStdString(), GetParam().phrases.join(QLatin1Char('|')).toStdString());
}

// The icon at y 20 to 44 and "Copy" 2 pixels under it, its left side within the icon, make one
// phrase starting at 100. "Copy" at y 70, or at x 160, stays apart, and the icon keeps "Q-0". A
// sure word above another lends nothing. A noise icon read as "AY" at confidence 42 lends its box
// to "Scale" just below.
INSTANTIATE_TEST_SUITE_P(Words, NoiseAndMarksTest,
    ::testing::Values(NoiseCase { "unsureIconNamesNothing", { unsure(100, 8, "oO", 45) }, { "@100" } },
        NoiseCase { "unsureMarkNamesNothing", { unsure(100, 8, "|", 51) }, { "@100" } },
        NoiseCase {
            "iconFarFromWordsStaysApart", { unsure(100, 8, "oO", 45), word(300, 40, "Save") }, { "@100", "Save@300" } },
        NoiseCase {
            "marksGluedToAWordLeftOut", { word(100, 60, "|/Show"), word(166, 40, "Tips") }, { "Show Tips@100" } },
        NoiseCase { "quoteGluedToAWordLeftOut",
            { word(100, 60,
                "\xe2\x80\x98"
                "Default") },
            { "Default@100" } },
        NoiseCase { "openingBracketStays", { word(100, 60, "(None)") }, { "(None)@100" } },
        NoiseCase { "captionColonLeftOut", { word(100, 50, "Name:") }, { "Name@100" } },
        NoiseCase {
            "captionColonEndsThePhrase", { word(100, 50, "Port:"), word(156, 20, "21") }, { "Port@100", "21@156" } },
        NoiseCase { "checkBoxMarkLendsItsBox", { word(80, 10, "[_]"), word(100, 40, "Gift"), word(146, 30, "wrap") },
            { "Gift wrap@80" } },
        NoiseCase { "markApartLendsItsBox", { word(60, 12, "_!"), word(90, 60, "Regular") }, { "Regular@60" } },
        NoiseCase { "iconApartLendsItsBox", { unsure(60, 12, "lM", 40), word(90, 80, "Remember") }, { "Remember@60" } },
        NoiseCase { "unsureBracketedIconNamesNothing", { unsure(100, 40, "(FE)", 36) }, { "@100" } },
        NoiseCase { "sureBracketedWordKept", { word(100, 40, "(OK)") }, { "(OK)@100" } },
        NoiseCase { "iconLendsItsBoxToTheCaptionBelow",
            { placed(100, 20, 28, 24, "Q-0", 66, 1), placed(102, 46, 24, 10, "Copy", 96, 2) }, { "Copy@100" } },
        NoiseCase { "noiseIconLendsItsBoxToo",
            { placed(100, 20, 31, 18, "AY", 42, 1), placed(100, 39, 27, 9, "Scale", 96, 2) }, { "Scale@100" } },
        NoiseCase { "captionFarBelowStaysApart",
            { placed(100, 20, 28, 24, "Q-0", 66, 1), placed(102, 70, 24, 10, "Copy", 96, 2) },
            { "Q-0@100", "Copy@102" } },
        NoiseCase { "captionAsideStaysApart",
            { placed(100, 20, 28, 24, "Q-0", 66, 1), placed(160, 46, 24, 10, "Copy", 96, 2) },
            { "Q-0@100", "Copy@160" } },
        NoiseCase { "wordAboveAWordStays",
            { placed(100, 20, 40, 14, "Name", 96, 1), placed(100, 36, 40, 10, "Email", 96, 2) },
            { "Name@100", "Email@100" } },
        NoiseCase { "keyMarkFarFromWordsStays", { word(100, 10, "+"), word(200, 30, "mod") }, { "+@100", "mod@200" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhraseGrouping, APhraseBoxHoldsItsWords)
{
    const QList<TextBox> phrases = groupPhrases({ word(100, 40, "Save"), word(146, 20, "as") }, imageSize);
    ASSERT_EQ(phrases.size(), 1);
    // "Save" spans 100 to 140 and "as" spans 146 to 166. So the phrase box starts at 0.1, is 0.066
    // wide, and sits at y 0.4 with a height of 0.2.
    EXPECT_EQ(phrases[0].box, QRectF(0.1, 0.4, 0.066, 0.2));
}

TEST(PhraseGrouping, ALeadingGlyphsBoxStaysInThePhrase)
{
    // A click on a check box's mark names the caption beside it.
    const QList<TextBox> phrases = groupPhrases({ unsure(80, 10, "T", 5), word(94, 40, "Open") }, imageSize);
    ASSERT_EQ(phrases.size(), 1);
    EXPECT_EQ(phrases[0].text, QStringLiteral("Open"));
    // The "T" read at confidence 5 names nothing, yet the phrase starts at its left side: 80
    // pixels, or 0.08.
    EXPECT_DOUBLE_EQ(phrases[0].box.left(), 0.08);
}

} // namespace
} // namespace zova::vision
