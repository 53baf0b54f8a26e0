/*
 * Draws one string in a fixed font, either as a single line cut off with an ellipsis or as
 * word-wrapped lines inside the contents margins. The colour is fetched from the colour source on
 * every paint. Wrapped heights are cached by inner width in heightForWidth, and the wrapped
 * sizeHint relies on that cache. setText, setAlignment and setWrapping clear the cache because
 * each of them changes the layout.
 */
#include "style/TextLine.h"

#include "base/NotifyingProperty.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zova {

namespace {
// Caps the wrapped sizeHint width; for example, text 700 px wide gives a hint of 480 plus the side
// margins.
constexpr int maximumWrapWidth = 480;
}

TextLine::TextLine(QString text, QFont font, ColorSource color, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color))
{
    // Clicks reach whatever lies beneath the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLine::setText(const QString& text)
{
    // Unchanged text keeps the cached heights and skips the relayout.
    if (!assignIfChanged(m_text, text))
        return;
    m_wrappedHeights.clear();
    updateGeometry();
    update();
}

void TextLine::setColor(ColorSource color)
{
    m_color = std::move(color);
    update();
}

void TextLine::setAlignment(Qt::Alignment alignment)
{
    if (!assignIfChanged(m_alignment, alignment))
        return;
    // The alignment is passed to boundingRect, so heights cached under the old alignment are
    // stale.
    m_wrappedHeights.clear();
    update();
}

void TextLine::setWrapping(Qt::Alignment alignment)
{
    m_wrap = true;
    m_alignment = alignment;
    m_wrappedHeights.clear();
    // A height-for-width policy makes layouts call heightForWidth instead of using a fixed
    // single-line height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
}

QSize TextLine::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right();
    const QFontMetricsF metrics(m_font);
    const int width = int(std::ceil(metrics.horizontalAdvance(m_text)));
    if (m_wrap) {
        const int wrapped = std::min(width, maximumWrapWidth) + extra;
        return { wrapped, heightForWidth(wrapped) };
    }
    return { width + extra, int(std::ceil(metrics.height())) + margins.top() + margins.bottom() };
}

QSize TextLine::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const QFontMetricsF metrics(m_font);
    // When wrapping, the widget keeps at least 40 px of width for words.
    return { (m_wrap ? 40 : 0) + margins.left() + margins.right(),
        int(std::ceil(metrics.height())) + margins.top() + margins.bottom() };
}

int TextLine::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QFontMetricsF metrics(m_font);
    if (!m_wrap)
        return int(std::ceil(metrics.height())) + margins.top() + margins.bottom();
    // The cache is keyed by inner width, so changing the margins does not invalidate its entries.
    const int inner = std::max(0, width - margins.left() - margins.right());
    auto known = m_wrappedHeights.constFind(inner);
    if (known == m_wrappedHeights.cend()) {
        // The 10000 px tall rectangle lets the wrapped text take whatever height it needs.
        const QRectF bounds
            = metrics.boundingRect(QRectF(0, 0, inner, 10000), int(m_alignment) | Qt::TextWordWrap, m_text);
        known = m_wrappedHeights.insert(inner, int(std::ceil(bounds.height())));
    }
    return *known + margins.top() + margins.bottom();
}

void TextLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color());
    const QRect area = contentsRect();
    if (m_wrap) {
        painter.drawText(area, int(m_alignment) | Qt::TextWordWrap, m_text);
        return;
    }
    // The single line is elided at the right when it is wider than the contents area.
    const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, area.width());
    painter.drawText(area, int(m_alignment), shown);
}

} // namespace zova
