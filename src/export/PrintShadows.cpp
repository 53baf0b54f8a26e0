#include "export/PrintShadows.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zova {

namespace {

// A shadow picture reaches three deviations out, where less than a 700th is left.
constexpr double pictureReach = 3;
constexpr int pictureScale = 2;

// The coverage of a rounded box, antialiased, `scale` pixels to a CSS px.
std::vector<float> coverage(QSize pixels, const QRectF& box, double radius)
{
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(pictureScale, pictureScale);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        p.fillPath(path, Qt::black);
    }
    std::vector<float> out(size_t(pixels.width()) * size_t(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            out[size_t(y) * size_t(pixels.width()) + size_t(x)] = line[x] / 255.0f;
    }
    return out;
}

// A Gaussian blur of deviation sigma (pixels) along rows, then columns; outside is 0.
void gaussianBlur(std::vector<float>& values, QSize pixels, double sigma)
{
    const int radius = int(std::ceil(pictureReach * sigma)) + 1;
    std::vector<float> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& k : kernel)
        k = float(k / sum);
    const int w = pixels.width();
    const int h = pixels.height();
    std::vector<float> scratch(values.size());
    auto pass = [&](const std::vector<float>& from, std::vector<float>& to, int n, int lines, int step, int stride) {
        for (int line = 0; line < lines; ++line) {
            const size_t base = size_t(line) * size_t(stride);
            for (int i = 0; i < n; ++i) {
                float acc = 0;
                for (int k = std::max(-radius, -i); k <= std::min(radius, n - 1 - i); ++k)
                    acc += kernel[size_t(k + radius)] * from[base + size_t(i + k) * size_t(step)];
                to[base + size_t(i) * size_t(step)] = acc;
            }
        }
    };
    pass(values, scratch, w, h, 1, w);
    pass(scratch, values, h, w, w, 1);
}

QString px(double value) { return QString::number(value) + QStringLiteral("px"); }

// One file of a picture and the background layer that lays it in place over a box
// reaching the picture's outset past its element.
struct Part {
    PrintFile file;
    QString layer;
};

QList<Part> partsOf(const ShadowPicture& picture)
{
    const auto layer = [](const QString& fileName, const QString& place, const QString& size) {
        return QStringLiteral("url(\"%1\") %2 / %3 no-repeat").arg(fileName, place, size);
    };
    if (!picture.stretches)
        return { { { picture.fileName, picture.image }, layer(picture.fileName, "0 0", "100% 100%") } };
    const QMargins cut = picture.slice * picture.scale; // pixels
    const int w = picture.image.width();
    const int h = picture.image.height();
    const int midW = w - cut.left() - cut.right();
    const int midH = h - cut.top() - cut.bottom();
    const QMargins s = picture.slice;
    const QString across = QStringLiteral("calc(100% - %1)").arg(px(s.left() + s.right()));
    const QString down = QStringLiteral("calc(100% - %1)").arg(px(s.top() + s.bottom()));
    struct Cut {
        const char* name;
        QRect pixels;
        QString place;
        QString size;
    };
    const Cut cuts[] = {
        { "top-left", { 0, 0, cut.left(), cut.top() }, "left top", px(s.left()) + ' ' + px(s.top()) },
        { "top", { cut.left(), 0, midW, cut.top() }, "left " + px(s.left()) + " top 0", across + ' ' + px(s.top()) },
        { "top-right", { w - cut.right(), 0, cut.right(), cut.top() }, "right top", px(s.right()) + ' ' + px(s.top()) },
        { "left", { 0, cut.top(), cut.left(), midH }, "left 0 top " + px(s.top()), px(s.left()) + ' ' + down },
        { "right", { w - cut.right(), cut.top(), cut.right(), midH }, "right 0 top " + px(s.top()),
            px(s.right()) + ' ' + down },
        { "bottom-left", { 0, h - cut.bottom(), cut.left(), cut.bottom() }, "left bottom",
            px(s.left()) + ' ' + px(s.bottom()) },
        { "bottom", { cut.left(), h - cut.bottom(), midW, cut.bottom() }, "left " + px(s.left()) + " bottom 0",
            across + ' ' + px(s.bottom()) },
        { "bottom-right", { w - cut.right(), h - cut.bottom(), cut.right(), cut.bottom() }, "right bottom",
            px(s.right()) + ' ' + px(s.bottom()) },
    };
    QList<Part> parts;
    const QString stem = picture.fileName.chopped(4); // the ".png"
    for (const Cut& c : cuts) {
        const QString name = stem + QLatin1Char('-') + QLatin1String(c.name) + QStringLiteral(".png");
        parts.append({ { name, picture.image.copy(c.pixels) }, layer(name, c.place, c.size) });
    }
    return parts;
}

// The background that lays a picture out of its files.
QString backgroundOf(const ShadowPicture& picture)
{
    QStringList layers;
    for (const Part& part : partsOf(picture))
        layers.append(part.layer);
    return QStringLiteral("background: ") + layers.join(QStringLiteral(", "));
}

} // namespace

QList<ShadowedBox> printShadowBoxes()
{
    // The page's blurred shadows on its own elements; the sizes of the step number and
    // the hotspot are fixed by the page, the card and the screenshot stretch.
    const auto colour = [](int r, int g, int b, double a) {
        QColor c(r, g, b);
        c.setAlphaF(float(a));
        return c;
    };
    return {
        { QStringLiteral("shadow-step.png"), 0, 0, 18, { 0, 4, 20 }, colour(0, 0, 0, 0.05), true },
        { QStringLiteral("shadow-step-number.png"), 36, 36, 18, { 0, 4, 12 }, colour(168, 85, 247, 0.35), false },
        { QStringLiteral("shadow-screenshot.png"), 0, 0, 12, { 0, 2, 12 }, colour(0, 0, 0, 0.1), true },
        { QStringLiteral("shadow-hotspot.png"), 28, 28, 14, { 0, 0, 20 }, colour(255, 61, 138, 0.4), false },
    };
}

ShadowPicture shadowPicture(const ShadowedBox& box)
{
    const double sigma = box.shadow.blur / 2;
    const double reach = pictureReach * sigma;
    // As far as the offset blur shows on each side.
    const auto side = [reach](double toward) { return std::max(0, int(std::ceil(reach + toward))); };
    const QMargins outset(side(-box.shadow.x), side(-box.shadow.y), side(box.shadow.x), side(box.shadow.y));
    // A stretching picture is made for a box just big enough that each corner's
    // shadow stays within its corner part, so the middle rows and columns that
    // stretch are plain edge.
    const int inner = int(std::ceil(box.radius)) + int(std::ceil(reach))
        + int(std::ceil(std::max(std::abs(box.shadow.x), std::abs(box.shadow.y))));
    const double width = box.stretches ? 2.0 * inner + 2 : box.width;
    const double height = box.stretches ? 2.0 * inner + 2 : box.height;
    const QSize css(int(std::ceil(width)) + outset.left() + outset.right(),
        int(std::ceil(height)) + outset.top() + outset.bottom());
    const QSize pixels = css * pictureScale;

    std::vector<float> shadow = coverage(
        pixels, QRectF(outset.left() + box.shadow.x, outset.top() + box.shadow.y, width, height), box.radius);
    gaussianBlur(shadow, pixels, sigma * pictureScale);
    const std::vector<float> clear = coverage(pixels, QRectF(outset.left(), outset.top(), width, height), box.radius);

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const double alpha = box.colour.alphaF();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const size_t i = size_t(y) * size_t(pixels.width()) + size_t(x);
            const double a = std::clamp(alpha * shadow[i] * (1.0 - clear[i]), 0.0, 1.0);
            line[x] = qPremultiply(
                qRgba(box.colour.red(), box.colour.green(), box.colour.blue(), int(std::lround(a * 255))));
        }
    }
    ShadowPicture picture;
    picture.fileName = box.fileName;
    picture.image = image;
    picture.scale = pictureScale;
    picture.outset = outset;
    picture.slice = box.stretches ? outset + QMargins(inner, inner, inner, inner) : outset;
    picture.stretches = box.stretches;
    return picture;
}

QList<PrintFile> pictureFiles(const ShadowPicture& picture)
{
    QList<PrintFile> files;
    for (const Part& part : partsOf(picture))
        files.append(part.file);
    return files;
}

QList<ShadowPicture> printShadowPictures()
{
    // Made once: the same four pictures serve every page.
    static const QList<ShadowPicture> pictures = [] {
        QList<ShadowPicture> made;
        for (const ShadowedBox& box : printShadowBoxes())
            made.append(shadowPicture(box));
        return made;
    }();
    return pictures;
}

QList<PrintFile> printShadowFiles()
{
    static const QList<PrintFile> files = [] {
        QList<PrintFile> made;
        for (const ShadowPicture& picture : printShadowPictures())
            made.append(pictureFiles(picture));
        return made;
    }();
    return files;
}

QString printShadowStylesheet()
{
    const QList<ShadowPicture> pictures = printShadowPictures();
    auto picture = [&](const char* fileName) {
        for (const ShadowPicture& p : pictures)
            if (p.fileName == QLatin1String(fileName))
                return p;
        return ShadowPicture {};
    };
    // A box laid over the element's border box reaching the outset past it carries
    // the picture: the card, the step number and the hotspot get a pseudo-element
    // (placed against their padding box: the card's half-pixel border and the
    // hotspot's 3 px one are reached over). The screenshot's frame clips what lies
    // inside it, so it carries the picture itself on a transparent border as wide as
    // the outset, its margin taking that width back and its corners rounded so far
    // more that its inside keeps its own radius.
    const auto around = [&](const ShadowPicture& p, double border) {
        return QStringLiteral("::before { content: \"\"; position: absolute; top: %1; right: %2; bottom: %3; "
                              "left: %4; pointer-events: none; %5; }\n")
            .arg(px(-(p.outset.top() + border)), px(-(p.outset.right() + border)), px(-(p.outset.bottom() + border)),
                px(-(p.outset.left() + border)), backgroundOf(p));
    };
    const ShadowPicture step = picture("shadow-step.png");
    const ShadowPicture number = picture("shadow-step-number.png");
    const ShadowPicture screenshot = picture("shadow-screenshot.png");
    const ShadowPicture hotspot = picture("shadow-hotspot.png");
    double r = 0; // the screenshot's corner radius
    for (const ShadowedBox& box : printShadowBoxes())
        if (box.fileName == screenshot.fileName)
            r = box.radius;
    const QMargins o = screenshot.outset;
    QString css;
    css += QStringLiteral(".step { position: relative; box-shadow: 0 1px 0 rgba(255,255,255,0.6) inset; }\n");
    css += QStringLiteral(".step") + around(step, 0.5);
    css += QStringLiteral(".step-number { position: relative; box-shadow: inset 0 1px 0 rgba(255,255,255,0.4); }\n");
    css += QStringLiteral(".step-number") + around(number, 0);
    css += QStringLiteral(
        ".screenshot-wrapper { box-shadow: none; border: solid transparent; border-width: %1 %2 %3 %4; "
        "margin: %5 %6 %7 %8; border-radius: %9 %10 %10 %9 / %11 %11 %12 %12; %13; "
        "background-origin: border-box; }\n")
               .arg(px(o.top()), px(o.right()), px(o.bottom()), px(o.left()), px(-o.top()), px(-o.right()),
                   px(-o.bottom()), px(-o.left()))
               .arg(px(r + o.left()), px(r + o.right()), px(r + o.top()), px(r + o.bottom()), backgroundOf(screenshot));
    css += QStringLiteral(".hotspot { box-shadow: 0 0 0 5px rgba(255,61,138,0.22); }\n");
    css += QStringLiteral(".hotspot") + around(hotspot, 3);
    return css;
}

} // namespace zova
