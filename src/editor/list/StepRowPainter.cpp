/*
 * Lays out, measures and paints the rows of the step list, plus the picture shown under the
 * pointer while a row is dragged. labelLines wraps a label into at most two lines through layOut
 * and memoizes the result by width and text. height() and paint() both work from those lines, so a
 * row's measured height and its drawn text agree. Measuring always uses the semibold font, while
 * drawing uses semibold or medium depending on focus. paint builds a key from every field that
 * changes the picture and hands the drawing to CachedPaint, with draw as the callback.
 */
#include "editor/list/StepRowPainter.h"

#include "style/CachedPaint.h"
#include "style/Shapes.h"
#include "style/StepBadge.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace zova::step_row {

namespace {

constexpr qreal labelSize = 12;
constexpr int labelGap = 3;

// Semibold is the wider weight: measuring with it keeps a row's height when its focus changes.
QFont measureFont() { return Typography::font(labelSize, QFont::DemiBold); }
QFont labelFont(bool focused) { return Typography::font(labelSize, focused ? QFont::DemiBold : QFont::Medium); }

// Only the first QTextLine is wrapped at `width`; everything after it is trimmed and squeezed into
// one elided line, so a label gives one or two lines.
QStringList layOut(const QString& label, int width)
{
    const QFont font = measureFont();
    QTextLayout layout(label, font);
    layout.beginLayout();
    QStringList lines;
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(width);
        lines << label.mid(first.textStart(), first.textLength()).trimmed();
        // The rest starts right after the first line's text range.
        const QString rest = label.mid(first.textStart() + first.textLength()).trimmed();
        if (!rest.isEmpty())
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    }
    layout.endLayout();
    // If no line could be created, one empty line is returned so every row still counts one line
    // of height.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

void draw(QPainter& painter, const QRect& rect, const Look& look, const QStringList& lines)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect);
    // Focused rows get a stronger fill and stroke (0.18 and 0.40) than selected ones (0.10 and
    // 0.22); focus wins when both are set.
    if (look.focused || look.selected) {
        const QColor accent = ZOVAColor::accent();
        const QPainterPath shape = Shapes::roundedRect(box, cornerRadius);
        painter.fillPath(shape, Shapes::withAlpha(accent, look.focused ? 0.18 : 0.10));
        Shapes::strokeInside(painter, box, cornerRadius, Shapes::withAlpha(accent, look.focused ? 0.40 : 0.22), 0.5);
    }
    StepBadge::paint(painter, QPointF(rect.left() + padding, rect.top() + padding), look.number, look.hue, badgeSize);

    const int x = rect.left() + padding + badgeSize + spacing;
    const int width = textWidth(rect.width());
    const QFont font = labelFont(look.focused);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(ZOVAColor::label());
    int y = rect.top() + padding;
    // Lines advance by the measuring font's spacing, not the drawn font's, so they land where
    // height() counted them.
    const int lineSpacing = QFontMetrics(measureFont()).lineSpacing();
    for (const QString& line : lines) {
        // Each line is elided again against the font actually drawn.
        painter.drawText(QRect(x, y, width, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(line, Qt::ElideRight, width));
        y += lineSpacing;
    }
    // A step with a thumbnail whose image has not loaded yet leaves the reserved space blank.
    if (look.hasThumbnail && !look.thumbnail.isNull()) {
        const QRectF target(x, y + labelGap, width, thumbnailHeight);
        // Fill the box: the middle of the image in the box's proportions.
        const QSizeF source = QSizeF(look.thumbnail.size());
        // For a 200x64 target and a 1600x900 image, scale is max(0.125, 0.071) = 0.125, cut is
        // 1600x512, and the source rect is (0, 194, 1600, 512).
        const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
        const QSizeF cut(target.width() / scale, target.height() / scale);
        const QRectF from(
            (source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2, cut.width(), cut.height());
        painter.save();
        painter.setClipPath(Shapes::roundedRect(target, 6));
        painter.drawImage(target, look.thumbnail, from);
        painter.restore();
        Shapes::strokeInside(painter, target, 6, ZOVAColor::separator(), 0.5);
    }
    painter.restore();
}

} // namespace

// A 280 px row gives 280 - 10 - 24 - 10 - 10 = 226; the result is never below 1.
int textWidth(int rowWidth) { return std::max(1, rowWidth - padding - badgeSize - spacing - padding); }

QSize thumbnailBox(int rowWidth, qreal devicePixelRatio)
{
    // A 280 px row at ratio 2 asks for 452x128.
    return QSize(qRound(textWidth(rowWidth) * devicePixelRatio), qRound(thumbnailHeight * devicePixelRatio));
}

QStringList labelLines(const QString& label, int width)
{
    // Labels are short and a guide has a few hundred: a few guides' worth is kept.
    static QCache<QString, QStringList> laidOut(2048);
    // The width comes first and is numeric, so the first '|' always separates it from the label.
    const QString key = QString::number(width) + QLatin1Char('|') + label;
    if (const QStringList* lines = laidOut.object(key))
        return *lines;
    const QStringList lines = layOut(label, width);
    // QCache owns the heap copy; with the default cost of 1, at most 2048 layouts are kept.
    laidOut.insert(key, new QStringList(lines));
    return lines;
}

int height(const QStringList& lines, bool hasThumbnail)
{
    const int column = int(lines.size()) * QFontMetrics(measureFont()).lineSpacing()
        + (hasThumbnail ? labelGap + thumbnailHeight : 0);
    // The badge sets the minimum; two lines with a thumbnail give 10 + max(24, 2 * spacing + 3 +
    // 64) + 10.
    return padding + std::max(badgeSize, column) + padding;
}

int height(const QString& label, bool hasThumbnail, int rowWidth)
{
    return height(labelLines(label, textWidth(rowWidth)), hasThumbnail);
}

void paint(QPainter& painter, const QRect& rect, const Look& look)
{
    // Lines passed in the look are used as given, without checking them against this width.
    const QStringList lines = look.lines.isEmpty() ? labelLines(look.label, textWidth(rect.width())) : look.lines;
    // The thumbnail's cacheKey makes a newly loaded image produce a new picture; `dragged` stays
    // out of the key because its opacity is applied outside the cached picture.
    const QString key = QStringLiteral("stepRow/%1/%2/%3%4%5/%6/")
                            .arg(look.number)
                            .arg(accent_hue::rawValue(look.hue))
                            .arg(int(look.focused))
                            .arg(int(look.selected))
                            .arg(int(look.hasThumbnail))
                            .arg(look.thumbnail.cacheKey())
        + lines.join(QLatin1Char('\n'));
    // A faded row is drawn directly (CachedPaint passes painters with an opacity through).
    painter.save();
    if (look.dragged)
        painter.setOpacity(0.35);
    CachedPaint::paint(painter, QRectF(rect), key, [&](QPainter& p) { draw(p, rect, look, lines); });
    painter.restore();
}

QPixmap dragPreview(int number, AccentHue hue, const QString& label, qreal devicePixelRatio)
{
    constexpr int badge = 22;
    const QFont font = Typography::font(12, QFont::Medium);
    const QFontMetrics metrics(font);
    const QString text = metrics.elidedText(label, Qt::ElideRight, 220);
    // Margins of 10, a 22 px badge, an 8 px gap and text elided to at most 220 px.
    const QSize size(10 + badge + 8 + metrics.horizontalAdvance(text) + 10, 6 + std::max(badge, metrics.height()) + 6);
    // The pixmap is allocated in device pixels and tagged with the ratio, so its logical size is
    // `size`.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::roundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8), Shapes::windowBackground());
    StepBadge::paint(painter, QPointF(10, (size.height() - badge) / 2.0), number, hue, badge);
    painter.setFont(font);
    painter.setPen(ZOVAColor::label());
    // size.width() - 50 equals the elided text's advance, so the text rect is just wide enough for
    // it.
    painter.drawText(QRect(10 + badge + 8, 0, size.width() - badge - 28, size.height()), Qt::AlignVCenter, text);
    return pixmap;
}

} // namespace zova::step_row
