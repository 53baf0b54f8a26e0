#pragma once

#include "platform/DesktopSnapshot.h"
#include "recording_ui/TargetCard.h"

#include <QImage>

#include <functional>
#include <optional>

namespace zova {

// A screen offered for recording, shown by name and size, with a thumbnail of
// what a recording of it would show, fetched off the GUI thread each time the
// card comes on screen. A click calls `onStart` with the screen.
class DisplayCard final : public TargetCard {
    Q_OBJECT
public:
    using StartAction = std::function<void(const DesktopScreen& display)>;

    static constexpr double thumbnailMaxDimension = 240;

    // The thumbnail comes from `feed` (none without one).
    DisplayCard(DesktopScreen display, StartAction onStart, RecordingFeed* feed = nullptr, QWidget* parent = nullptr);

    const DesktopScreen& display() const { return m_display; }
    // "Main Display" for the primary screen, else "Display (W × H)".
    static QString displayName(const DesktopScreen& display);
    // "W × H".
    static QString sizeLine(const DesktopScreen& display);
    static QString subtitle() { return QStringLiteral("Entire Screen"); }
    // Until it comes, and when the screen cannot be captured, the preview shows
    // a screen symbol and the size line.
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }

protected:
    quint64 requestPreview(RecordingFeed& feed, RecordingFeed::PreviewHandler done) override;
    void previewArrived(const RecordingFeed::Preview& preview) override;
    void paintPreview(QPainter& painter, const QRectF& rect) override;
    void paintText(QPainter& painter, const QRectF& titleLine, const QRectF& secondLine) override;

private:
    DesktopScreen m_display;
    StartAction m_onStart;
    std::optional<QImage> m_thumbnail;
};

} // namespace zova
