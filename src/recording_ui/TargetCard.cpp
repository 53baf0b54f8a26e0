/*
 * Holds what every target card shares: its geometry, glass background, click handling, and a
 * preview fetch tied to visibility. setOnScreen starts a fetch through the subclass's
 * requestPreview when the card comes on screen, and cancels it when the card leaves or is
 * destroyed. The answer reaches fetched, which accepts it only for the current ticket, passes it
 * to previewArrived, repaints and emits a signal. paintEvent lays out the preview and two text
 * lines and leaves their drawing to paintPreview and paintText.
 */
#include "recording_ui/TargetCard.h"

#include "base/NotifyingProperty.h"
#include "style/GlassCard.h"
#include "style/Shapes.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <memory>

namespace zova {

namespace {
constexpr qreal margin = 10;
constexpr qreal stackSpacing = 6;
constexpr qreal titleHeight = 16;
constexpr qreal lineSpacing = 2;
} // namespace

TargetCard::TargetCard(RecordingFeed* feed, QWidget* parent)
    : QWidget(parent)
    , m_feed(feed)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A fixed vertical policy with height-for-width lets a layout give the card a height derived
    // from its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

// Destroying the card cancels any pending fetch, so no work is left running for it.
TargetCard::~TargetCard() { cancelFetch(); }

void TargetCard::setOnScreen(bool onScreen)
{
    // A call that does not change visibility returns here, so a card that stays visible is not
    // fetched again.
    if (!assignIfChanged(m_onScreen, onScreen))
        return;
    // Every change cancels the pending fetch first, so leaving the screen stops it and returning
    // starts a fresh one.
    cancelFetch();
    if (!onScreen || !m_feed)
        return;
    QPointer<TargetCard> self(this);
    // The answer may come for a ticket given out just now: it is matched once known.
    auto ticket = std::make_shared<quint64>(0);
    *ticket = requestPreview(*m_feed, [self, ticket](const RecordingFeed::Preview& preview) {
        if (self)
            self->fetched(*ticket, preview);
    });
    // m_ticket gets the same value the handler reads, so the matching answer passes the check in
    // fetched.
    m_ticket = *ticket;
}

void TargetCard::cancelFetch()
{
    if (m_ticket && m_feed)
        m_feed->cancelPreview(*m_ticket);
    m_ticket.reset();
}

void TargetCard::fetched(quint64 ticket, const RecordingFeed::Preview& preview)
{
    // An answer for a cancelled or superseded fetch carries a ticket other than m_ticket and is
    // dropped. Ticket 0 from a feed without previews still matches, because m_ticket holds 0.
    if (m_ticket != ticket)
        return;
    // The ticket is cleared first, so a later cancelFetch does not cancel a fetch that has already
    // finished.
    m_ticket.reset();
    previewArrived(preview);
    m_didFinishThumbnailFetch = true;
    update();
    emit thumbnailFetchFinished();
}

int TargetCard::heightForCardWidth(int width)
{
    const qreal previewHeight = (width - 2 * margin) / previewAspect;
    // The sum is margin, preview, margin, stack spacing, text block and margin, the same order
    // previewRect and textRect use. It is rounded up so the text block is not cut off.
    return int(std::ceil(margin + previewHeight + margin + stackSpacing + textBlockHeight + margin));
}

QSize TargetCard::sizeHint() const { return { 237, heightForWidth(237) }; }

QRectF TargetCard::previewRect() const
{
    const qreal w = width() - 2 * margin;
    return { margin, margin, w, w / previewAspect };
}

QRectF TargetCard::textRect() const
{
    const QRectF preview = previewRect();
    const qreal top = preview.bottom() + margin + stackSpacing;
    return { margin, top, width() - 2 * margin, qreal(textBlockHeight) };
}

void TargetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    GlassCard::paint(painter, QRectF(rect()), GlassCard::Tone::light(), cornerRadius);
    paintPreview(painter, previewRect());
    const QRectF text = textRect();
    const QRectF title(text.left(), text.top(), text.width(), titleHeight);
    const QRectF second(
        text.left(), title.bottom() + lineSpacing, text.width(), text.height() - titleHeight - lineSpacing);
    paintText(painter, title, second);
}

void TargetCard::paintThumbnail(QPainter& painter, const QRectF& rect, const QImage& thumbnail)
{
    const QRectF inner = rect.adjusted(6, 6, -6, -6);
    // The thumbnail keeps its aspect inside the preview inset by 6: a 400×200 image in a 200×120
    // inner area becomes 200×100, centred with 10 above and below.
    QRectF target(QPointF(0, 0), QSizeF(thumbnail.size()).scaled(inner.size(), Qt::KeepAspectRatio));
    target.moveCenter(inner.center());
    painter.save();
    // The clip rounds the corners of the image itself, not just of the preview area.
    painter.setClipPath(Shapes::roundedRect(target, previewCornerRadius));
    painter.drawImage(target, thumbnail);
    painter.restore();
}

void TargetCard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Only a left press arms a click; a press with any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
}

void TargetCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair already fired; the second is swallowed.
    event->accept();
    m_pressed = false;
}

void TargetCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A click fires only on a left release inside the card, so dragging off the card before
    // release cancels it.
    const bool fire = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (fire)
        emit clicked();
}

} // namespace zova
