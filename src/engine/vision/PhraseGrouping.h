#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QSize>

namespace zova::vision {

// Words of one line are one phrase, as a person reads one control, while the
// space between them stays below this many of their average character widths
// (a space in monospaced text takes about 1.2); a wider space parts two menu
// items, a caption from the next control, a key from a key. Widths hold where
// heights mislead: a mnemonic's underline makes a word's box taller.
constexpr double phraseGap = 1.45;

// Whether a word is a reading of a radio mark, a check box or a frame's remains:
// one or two marks without a letter or digit.
bool isMark(const Word& word);

// The word's text, with a doubled reading of one glyph ("Cc" for a key's "C")
// made single: two letters that differ only in case, in a box narrower than tall.
QString singleGlyph(const Word& word, QSize imageSize);

// Below this confidence (0 to 100) a short reading is more likely an icon, a
// check mark or a frame's remains than text.
constexpr double leastGlyphConfidence = 70;

// Whether `word`, the first of a phrase of several, is an icon or a check mark
// read as text ("lM Remember", "I¥ Show", "[5 Save"): one or two characters,
// read with low confidence or holding a character that is neither letter nor
// digit. Such a glyph never starts a label.
bool isLeadingGlyph(const Word& word);

// The words (of an image of `imageSize`) grouped into phrases, each with the box
// around its words: words on one line join while no frame stands between them
// and their space is within `phraseGap`. A mark beside words parts them and is
// left out; a mark alone (a key's "+") stays. A leading glyph's text is left
// out while its box stays in the phrase's: a click on a check box's mark names
// the caption beside it. Phrases lower than `minimumTextHeight` are dropped.
QList<TextBox> groupPhrases(QList<Word> words, QSize imageSize);

} // namespace zova::vision
