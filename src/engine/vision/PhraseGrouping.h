#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QSize>

#include <optional>

namespace zova::vision {

// Words of one line are one phrase, as a person reads one control, while the
// space between them stays below this many of their average character widths
// (a space in monospaced text takes about 1.2); a wider space parts two menu
// items, a caption from the next control, a key from a key. Widths hold where
// heights mislead: a mnemonic's underline makes a word's box taller.
constexpr double phraseGap = 1.45;

// A mark or an icon before a phrase is its check box, radio button or icon
// while the gap between them stays within this many of the mark's heights.
constexpr double markReach = 1.5;

// The phrase with text that starts just right of `mark` (fractions of an image
// of `imageSize`) on its line: within a gap of `markReach` of the mark's
// heights, sharing most of its rows. It is the caption of that check box,
// radio button or icon.
std::optional<qsizetype> phraseAfterMark(const QList<TextBox>& phrases, const QRectF& mark, QSize imageSize);

// Whether a word is a reading of a radio mark, a check box or a frame's remains:
// up to three marks without a letter or digit.
bool isMark(const Word& word);

// The word's text, its first letter made a capital where the recogniser read
// a small one of the capital's shape ("open" for "Open": c, o, s, u, v, w, x,
// z) while its glyph stands as tall as a capital beside the small letters
// after it (`Word::tallFirstGlyph`).
QString withCapitalOfItsSize(const Word& word);

// The word's text as `withCapitalOfItsSize` gives it, with a doubled reading of one glyph ("Cc" for a key's "C")
// made single: two letters that differ only in case, in a box narrower than tall.
QString singleGlyph(const Word& word, QSize imageSize);

// Below this confidence (0 to 100) a short reading is more likely an icon, a
// check mark or a frame's remains than text.
constexpr double leastGlyphConfidence = 70;

// Whether `word`, the first of a phrase of several and followed by `next`, is
// an icon or a check mark read as text ("lM Remember", "I¥ Show", "[5 Save",
// "w Open..."): three characters holding a mark, read with less than
// `leastWordConfidence` ("(Pj config"), or one or two characters, read with low confidence, holding a
// character that is neither letter nor digit, of a solid shape that covers
// most of its box, in a colour of its own beside the text's or a shade far
// from it (a white check mark beside grey text), or set apart from the text by
// more than `glyphGap` of its character widths. Such a glyph never starts a
// label.
bool isLeadingGlyph(const Word& word, const Word& next, QSize imageSize);

// Whether `word`, the last of a phrase of several after `previous`, is an
// icon read as letters or digits ("notes.txt X" for a tab's close icon): as
// `isLeadingGlyph` tells one, the text beside it being `previous`. Such a glyph
// never ends a label.
bool isTrailingGlyph(const Word& word, const Word& previous, QSize imageSize);

// Wider than the widest space in a line of monospaced text, in its character widths.
constexpr double glyphGap = 1.5;
// Ink that covers more of its box than this is a shape, not a letter.
constexpr double solidCover = 0.65;

// Below this confidence a short reading with a letter or digit is more likely
// an icon than text; a key's digit is read with more.
constexpr double leastWordConfidence = 50;

// A reading this sure of a glyph lower than a line of text is of an operator
// ("=", "-"), at least this many pixels high, not of a frame's remains.
constexpr double sureGlyphConfidence = 90;
constexpr int lowestGlyphPixels = 3;

// Below this confidence even digits alone are an icon's reading.
constexpr double leastDigitConfidence = 35;

// Whether a phrase is the recogniser's reading of an icon, a frame's remains or
// a mark rather than text: at most three characters, read with less than
// `leastGlyphConfidence` when none is a letter or digit, else with less than
// `leastWordConfidence`; digits alone are text when read with at least
// `leastDigitConfidence`; four characters, one of them a mark, read with less
// than `leastWordConfidence` ("(FE)") are an icon too. Icon-only buttons are named by
// no text at all.
bool isNoise(const TextBox& phrase);

// Whether `word`, read alone, is a coloured icon read as text ("e>@" for a
// toolbar's arrows): at most three characters, one of them neither letter nor
// digit, in ink whose channels spread apart as text's seldom do. It names nothing.
bool isColouredIcon(const Word& word);

// Whether `bar`, read as "|" just before `next` on its line, is a capital "I"
// ("I Agree"): one upright stroke, read with at least `leastGlyphConfidence`, its top level with
// the next word's, no taller than that word and as tall as a capital in it,
// and no further from it than a space between words. A frame's side or a
// separator reaches above and below the text beside it.
bool isCapitalI(const Word& bar, const Word& next, QSize imageSize);

// Whether `word` ends a caption ("Name:"): what follows it is the control it
// names, never part of its phrase.
bool isCaptionEnd(const Word& word);

// `word` without the marks glued before its first letter ("|/Show",
// "‘Default", "_J|Use"): a check box's or an icon's remains read as part of
// the word, up to its last mark within the first three characters. Opening
// brackets stay.
QString withoutLeadingMarks(const QString& word);

// Whether a phrase is the reading of an icon: noise with no text left, or up
// to three characters holding a mark read with less than `leastGlyphConfidence`
// ("Q-0").
bool isIconReading(const TextBox& phrase);

// Lends each icon among `phrases` (`isIconReading`) to the caption set right
// under it, as a toolbar button that shows both sets them (fractions of an
// image of `imageSize`): a sure phrase no taller than the icon, starting
// within half the icon's height below it, their middles in line. The caption's
// box then holds the icon, whose phrase goes: a click on the icon names the
// caption.
void lendIconsToCaptionsBelow(QList<TextBox>& phrases, QSize imageSize);

// The words (of an image of `imageSize`) grouped into phrases, each with the box
// around its words: words on one line join while no frame stands between them
// and their space is within `phraseGap`, and no second word with a mnemonic
// joins (menu items set close in a bar). A mark beside words parts them and is
// left out; a mark alone (a key's "+") stays. A leading glyph's text is left
// out while its box stays in the phrase's: a click on a check box's mark names
// the caption beside it. A caption's closing colon is left out. Phrases lower
// than `minimumTextHeight` are dropped, but for a glyph read with at least
// `sureGlyphConfidence` and `lowestGlyphPixels` high (a key's "=" on a whole
// screen); noise keeps its box with no text. A mark,
// alone or beside words, or a noise just before a phrase on its line
// (`markReach`) lends it its box and goes: a click on a check box names the
// caption beside it. An icon lends its box to a caption right under it
// (`lendIconsToCaptionsBelow`).
QList<TextBox> groupPhrases(QList<Word> words, QSize imageSize);

} // namespace zova::vision
