#pragma once

#include "engine/vision/TextBox.h"

#include <QImage>
#include <QRect>

namespace zova::vision {

// Measures the ink of `word` (its text read), whose box is `box` (pixels of `image`): the
// share of the box that ink covers and the ink's mean colour, and whether it
// is a solid arrowhead (`Word::arrow`), a drop-down's or a submenu's, shrinking
// steadily from one side to a point, and whether its first glyph stands
// taller than the small letters after it (`Word::tallFirstGlyph`), and whether
// one glyph is underlined alone (`Word::mnemonic`), and how wide an icon glued
// before its text is (`Word::leadingIcon`). Ink is what differs from the commonest
// colour around the box.
void measureInk(const QImage& image, const QRect& box, Word& word);

} // namespace zova::vision
