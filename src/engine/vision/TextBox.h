#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace zova::vision {

// Text lower than this fraction of the image's height is not read as a label.
constexpr double minimumTextHeight = 0.008;

// Text read from a screenshot with its bounding box in fractions of the whole
// image, origin top left, y down: a line, or a phrase of one.
struct TextBox {
    QRectF box;
    QString text;
    // The recogniser's least confidence in a word of the text, 0 to 100.
    double confidence = 100;
    // Whether the text ended in a colon, as a caption does ("Name:").
    bool endsCaption = false;
    // The height of the text alone (a fraction of the image's height) where an
    // icon set above it lent it a taller box; 0 where the box is the text's.
    double textHeight = 0;
    // Whether an icon's or a mark's glyph before the text was left out of it;
    // the box still holds it.
    bool leadingGlyph = false;
    // Whether it is a solid arrowhead, a drop-down's or a submenu's.
    bool arrow = false;
};

// One word read from a screenshot.
struct Word {
    // Bounding box in fractions of the whole image, origin top left, y down.
    QRectF box;
    QString text;
    // The recogniser's confidence in the reading, 0 to 100.
    double confidence = 0;
    // Words read as one line share the number.
    int line = 0;
    // Whether a frame or separator stands between this word and the one before
    // it on its line.
    bool afterFrame = false;
    // The share of its box that its ink covers (a letter's strokes cover less
    // than half of it, an icon's or a check box's shape more), and the ink's
    // mean colour; no colour when it was not measured.
    double inkCover = 0;
    QColor ink {};
    // Whether its ink is a solid arrowhead, a drop-down's or a submenu's.
    bool arrow = false;
    // Whether its first glyph stands clearly taller than the small letters
    // after it, as a capital does.
    bool tallFirstGlyph = false;
    // Whether one of its glyphs is underlined alone, as a control's keyboard
    // mnemonic is; a control shows one mnemonic at most.
    bool mnemonic = false;
    // The image pixels, from its box's left side, of an icon glued before its
    // text with the blank columns after it; 0 where none is.
    int leadingIcon = 0;
};

// A box in fractions of the image, in the image's pixels.
inline QRectF inPixels(const QRectF& box, QSize imageSize)
{
    return QRectF(box.x() * imageSize.width(), box.y() * imageSize.height(), box.width() * imageSize.width(),
        box.height() * imageSize.height());
}

// The half-open containment of a box: its top and left edges are inside, the
// bottom and right edges are not.
inline bool boxContains(const QRectF& box, QPointF p)
{
    return p.x() >= box.left() && p.x() < box.right() && p.y() >= box.top() && p.y() < box.bottom();
}

} // namespace zova::vision
