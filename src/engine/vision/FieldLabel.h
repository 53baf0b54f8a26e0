#pragma once

#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace zova::vision {

class WordReader;

// A field (an entry or a combo box) may run across a whole dialog.
constexpr QSize largestField(1000, 64);

// The label of a click on the field `face` (image pixels) that shows
// `phrases`: "Click ‘<caption>’" for its caption beside or above it, whatever
// was typed into it, or no value when it has none. A plain `framed` == false
// face with text set on its left is as likely a highlighted row named by that
// text: it takes a caption only when it is empty, or when the caption beside
// it ends in a colon, as no row's neighbour does. Text above a face of the
// colour it lies on is a row above a row, not a caption, as is text above a
// face that shares a side with a cell of text, a list's column header.
std::optional<QString> fieldLabel(
    const WordReader& reader, const QImage& image, const QRect& face, bool framed, const QList<TextBox>& phrases);

} // namespace zova::vision
