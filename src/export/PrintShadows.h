#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>

namespace zova {

// The page's blurred box shadows, made light for the PDF printer, which would
// otherwise rasterise each one at print resolution: the shadows of the page's
// elements (step card, step number, screenshot, hotspot) are pictures of the same
// Gaussian blur, made once and laid around each element as background layers, each
// file drawn whole, which the printer decodes once for the whole page. (A border
// image would do the same in one rule, but the printer decodes its picture and cuts
// each part from it again for every element it borders: three times the print at a
// hundred steps.) The marks and their glows come drawn on a picture of their own.
// Appended after the page's stylesheet, the rules replace the blurred shadows and
// keep the sharp ones as they are.
QString printShadowStylesheet();

// One element's blurred shadow as a picture: the shadow of a rounded box, with the
// box itself left clear, since an outer shadow only shows outside its element.
struct ShadowPicture {
    QString fileName; // the element's; its files beside the page are named after it
    QImage image; // premultiplied ARGB, `scale` pixels to a CSS px
    int scale = 2;
    // CSS px the picture reaches beyond the element on each side: as far as the
    // blur shows, and no further (a box reaching past the page would make the
    // printer shrink the page to fit it).
    QMargins outset;
    // CSS px of the edge parts on each side (outset included); the middle stretches.
    QMargins slice;
    bool stretches = true; // false: laid whole at the element's fixed size
};

// A file written beside the printed page.
struct PrintFile {
    QString fileName;
    QImage image;
};

// The files a picture is laid out of: the whole picture for an element of fixed
// size; for one that stretches, its four corners and its four edges between them,
// as deep as its slices (the middle is the element's own, and clear).
QList<PrintFile> pictureFiles(const ShadowPicture& picture);

// A blurred shadow as CSS gives it: offset, blur radius (twice the deviation).
struct BlurredShadow {
    double x = 0;
    double y = 0;
    double blur = 0;
};

// The element an outer shadow picture is made for: its size in CSS px as made (the
// middle parts stretch to the element's real size), corner radius, shadow and colour.
struct ShadowedBox {
    QString fileName;
    double width = 0;
    double height = 0;
    double radius = 0;
    BlurredShadow shadow;
    QColor colour; // with the shadow's alpha
    bool stretches = true; // false: made at the element's own, fixed size
};

// The page's four shadowed elements, and the picture of one of them.
QList<ShadowedBox> printShadowBoxes();
ShadowPicture shadowPicture(const ShadowedBox& box);
// The page's four shadow pictures.
QList<ShadowPicture> printShadowPictures();
// The files printShadowStylesheet() refers to, to be written beside the page.
QList<PrintFile> printShadowFiles();

} // namespace zova
