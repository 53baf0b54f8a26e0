/*
 * Draws a screen's card inside the shared card frame. The base class calls requestPreview while
 * the card is on screen, hands the answer to previewArrived and repaints; paintPreview and
 * paintText then fill the preview area and the two text lines. The thumbnail is kept only when the
 * answer carries a non-null image, so a screen that could not be captured falls back to the symbol
 * and size line. A click runs the start action with the stored screen.
 */
#include "recording_ui/DisplayCard.h"

#include "style/Shapes.h"
#include "style/Symbols.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zova {

DisplayCard::DisplayCard(DesktopScreen display, StartAction onStart, RecordingFeed* feed, QWidget* parent)
    : TargetCard(feed, parent)
    , m_display(std::move(display))
    , m_onStart(std::move(onStart))
{
    setObjectName(QStringLiteral("displayCard"));
    setAccessibleDescription(displayName(m_display));
    // The action is checked on each click, so a card built with an empty action ignores clicks.
    connect(this, &TargetCard::clicked, this, [this] {
        if (m_onStart)
            m_onStart(m_display);
    });
}

QString DisplayCard::displayName(const DesktopScreen& display)
{
    if (display.isPrimary)
        return QStringLiteral("Main Display");
    // For example, a 1920 by 1080 screen that is not primary reads "Display (1920 × 1080)".
    return QStringLiteral("Display (%1)").arg(sizeLine(display));
}

QString DisplayCard::sizeLine(const DesktopScreen& display)
{
    return QStringLiteral("%1 \u00d7 %2").arg(display.width).arg(display.height);
}

quint64 DisplayCard::requestPreview(RecordingFeed& feed, RecordingFeed::PreviewHandler done)
{
    // The card is passed as the receiver, so the answer is dropped if the card is destroyed before
    // it arrives.
    return feed.requestDisplayPreview(m_display, thumbnailMaxDimension, this, std::move(done));
}

void DisplayCard::previewArrived(const RecordingFeed::Preview& preview)
{
    // An answer with no image, or with a null one, clears any earlier thumbnail and sends the next
    // paint back to the placeholder.
    m_thumbnail = preview.thumbnail && !preview.thumbnail->isNull() ? preview.thumbnail : std::nullopt;
}

void DisplayCard::paintPreview(QPainter& painter, const QRectF& rect)
{
    if (m_thumbnail) {
        // A half-opaque control background lies under the thumbnail and shows in the bands its
        // aspect ratio leaves.
        painter.fillPath(
            Shapes::roundedRect(rect, previewCornerRadius), Shapes::withAlpha(Shapes::controlBackground(), 0.5));
        paintThumbnail(painter, rect, *m_thumbnail);
        return;
    }
    painter.fillPath(
        Shapes::roundedRect(rect, previewCornerRadius), Shapes::withAlpha(Shapes::windowBackground(), 0.55));
    const QFont sizeFont = Typography::font(11, QFont::Normal, Typography::Design::Monospaced);
    const qreal symbolHeight = 40;
    const qreal textHeight = QFontMetricsF(sizeFont).height();
    // The symbol, an 8-pixel gap and one text line are centred as one block: with a text height of
    // 14 the block is 62 high and starts 31 above the preview's centre.
    const qreal top = rect.center().y() - (symbolHeight + 8 + textHeight) / 2;
    Symbols::paint(painter, QRectF(rect.left(), top, rect.width(), symbolHeight), QStringLiteral("desktopcomputer"), 40,
        ZOVAColor::secondaryLabel());
    painter.setFont(sizeFont);
    painter.setPen(ZOVAColor::tertiaryLabel());
    painter.drawText(
        QRectF(rect.left(), top + symbolHeight + 8, rect.width(), textHeight), Qt::AlignCenter, sizeLine(m_display));
}

void DisplayCard::paintText(QPainter& painter, const QRectF& titleLine, const QRectF& secondLine)
{
    const QFont titleFont = Typography::semibold(12.5);
    painter.setFont(titleFont);
    painter.setPen(ZOVAColor::label());
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titleFont).elidedText(displayName(m_display), Qt::ElideRight, titleLine.width()));
    painter.setFont(Typography::font(10.5));
    painter.setPen(ZOVAColor::secondaryLabel());
    // The subtitle may wrap within the second-line rectangle.
    painter.drawText(secondLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, subtitle());
}

} // namespace zova
