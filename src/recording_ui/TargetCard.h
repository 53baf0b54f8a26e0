#pragma once

#include "recording_ui/RecordingFeed.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPainter;

namespace zova {

// The frame shared by the window and screen cards: a light glass card holding
// a 16:10 preview and a two-line text block. A left click anywhere on the card
// (its margins included) emits `clicked`; a double click emits it once. The
// preview is fetched from a feed, which may go before the card.
class TargetCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal previewCornerRadius = 8;
    static constexpr qreal previewAspect = 1.6;
    static constexpr int textBlockHeight = 34;

    explicit TargetCard(RecordingFeed* feed, QWidget* parent = nullptr);
    ~TargetCard() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightForCardWidth(width); }
    static int heightForCardWidth(int width);
    QSize sizeHint() const override;
    QRectF previewRect() const;
    QRectF textRect() const;

    // The grid reports whether the card lies in the visible part of the list:
    // coming on screen starts a fetch of the preview, leaving it cancels the
    // fetch under way. Neither clears what the card shows.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return m_onScreen; }
    // The fetch asked for and not yet answered; none while no fetch runs.
    std::optional<quint64> fetchTicket() const { return m_ticket; }
    bool didFinishThumbnailFetch() const { return m_didFinishThumbnailFetch; }

signals:
    void clicked();
    void thumbnailFetchFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Asks the feed for this card's preview, answered through `done`; the ticket.
    virtual quint64 requestPreview(RecordingFeed& feed, RecordingFeed::PreviewHandler done) = 0;
    // The answer to the latest fetch, before it counts as finished.
    virtual void previewArrived(const RecordingFeed::Preview& preview) = 0;
    virtual void paintPreview(QPainter& painter, const QRectF& rect) = 0;
    // A thumbnail inset by 6 in the preview, fitted and rounded.
    static void paintThumbnail(QPainter& painter, const QRectF& rect, const QImage& thumbnail);
    // The title line and the line below it.
    virtual void paintText(QPainter& painter, const QRectF& titleLine, const QRectF& secondLine) = 0;

private:
    void cancelFetch();
    void fetched(quint64 ticket, const RecordingFeed::Preview& preview);

    QPointer<RecordingFeed> m_feed;
    bool m_pressed = false;
    bool m_onScreen = false;
    bool m_didFinishThumbnailFetch = false;
    std::optional<quint64> m_ticket;
};

} // namespace zova
