/*
 * Shows the focused step's screenshot in a rounded card on its backdrop colour, with an optional
 * layer widget and the hotspot marker over it. setImage, setHotspot, setLayer and resizes all go
 * through relayout(). relayout() fits the image's logical size into the card with canvas_fit,
 * signals the fitted rect when it changes, lays the layer over it and centres the marker on the
 * hotspot. paintEvent draws the card and shadow from a cached picture, then the image clipped to
 * rounded corners from a pixmap kept at the current device size. Marker drags are forwarded with
 * the displayed size so that a controller can turn them into image coordinates.
 */
#include "editor/canvas/ScreenshotView.h"

#include "editor/canvas/CanvasFit.h"
#include "editor/canvas/HotspotMarker.h"
#include "style/CachedPaint.h"
#include "style/Shapes.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zova {

namespace {
// Corner radii of the card and the image, and the height of the band that stands in for a missing
// screenshot.
constexpr qreal cardRadius = 16;
constexpr qreal imageRadius = 10;
constexpr qreal missingBandHeight = 240;
} // namespace

ScreenshotView::ScreenshotView(QWidget* parent)
    : QWidget(parent)
    , m_marker(new HotspotMarker(this))
{
    setObjectName(QStringLiteral("screenshotView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_marker->hide();
    // Each drag is forwarded with the current displayed size of the image, which the receiver
    // needs in order to scale the translation.
    connect(m_marker, &HotspotMarker::dragged, this,
        [this](QPointF translation) { emit hotspotDragged(translation, m_fitted.size()); });
    connect(m_marker, &HotspotMarker::released, this, &ScreenshotView::hotspotReleased);
}

void ScreenshotView::setImage(const QImage& image, bool loading)
{
    // Loading only matters for a null image, so a real image always clears it.
    loading = loading && image.isNull();
    // Compares by cacheKey, so setting the same QImage again keeps the scaled pixmap and does no
    // relayout.
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull() && loading == m_loading)
        return;
    m_image = image;
    m_loading = loading;
    // Dropping the scaled pixmap makes the next paint rescale from the new image.
    m_scaled = QPixmap();
    relayout();
    update();
}

void ScreenshotView::setBackdrop(const QColor& color)
{
    if (color == m_backdrop)
        return;
    m_backdrop = color;
    update();
}

void ScreenshotView::setHotspot(QPointF hotspot)
{
    if (hotspot == m_hotspot)
        return;
    m_hotspot = hotspot;
    // relayout() both moves the marker and schedules a repaint.
    relayout();
}

QRectF ScreenshotView::cardRect() const
{
    return QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

QRectF ScreenshotView::fittedRect() const { return m_fitted; }

void ScreenshotView::setLayer(QWidget* layer)
{
    if (layer == m_layer)
        return;
    // The old layer is deleted later, not at once.
    if (m_layer)
        m_layer->deleteLater();
    m_layer = layer;
    if (layer) {
        layer->setParent(this);
        // The marker stays stacked above the layer, so it can still be grabbed.
        layer->stackUnder(m_marker);
    }
    relayout();
}

void ScreenshotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ScreenshotView::relayout()
{
    const QRectF card = cardRect();
    QRectF fitted;
    if (!m_image.isNull() && !card.isEmpty()) {
        // Fits the logical size: an image of 2880 x 1800 at a device pixel ratio of 2 is fitted as
        // 1440 x 900.
        const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        fitted = canvas_fit::fittedRect(imageSize, card.size()).translated(card.topLeft());
    }
    // Nothing shows when there is no image or the card has no room.
    const bool shown = !fitted.isEmpty();
    // Emitted only when the rect changes, so listeners are not woken on every resize that keeps
    // the same fit.
    if (fitted != m_fitted) {
        m_fitted = fitted;
        emit fittedRectChanged(m_fitted);
    }
    if (m_layer) {
        // toAlignedRect rounds outward to whole pixels, so the layer covers the fractional fitted
        // rect.
        m_layer->setGeometry(m_fitted.toAlignedRect());
        m_layer->setVisible(shown);
    }
    m_marker->setVisible(shown);
    if (shown) {
        m_marker->setCentre(canvas_fit::hotspotPoint(m_fitted, m_hotspot));
        // Raised again after the layer may have been restacked, so the marker stays on top.
        m_marker->raise();
    }
    update();
}

const QPixmap& ScreenshotView::scaledImage(QSize deviceSize)
{
    // Rescales only when the device size differs. After setImage the pixmap is null, with size 0 x
    // 0, which never equals the size of at least 1 x 1 asked for here, so the first paint always
    // rescales.
    if (m_scaled.size() != deviceSize) {
        m_scaled = QPixmap::fromImage(
            m_image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), Qt::NoFormatConversion);
        // With the ratio set, the pixmap maps onto the fitted rect at logical size without a
        // second scaling.
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    return m_scaled;
}

void ScreenshotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    if (card.isEmpty())
        return;
    // A null image that is loading skips this band and falls through to the card alone.
    if (m_fitted.isEmpty() && !m_loading) {
        // The band of the missing screenshot, centred where the image would be.
        painter.setFont(Typography::font(13));
        const QString text = QStringLiteral("Screenshot missing");
        const qreal textHeight = painter.fontMetrics().height();
        // The band is 240 px tall unless the font's line is taller.
        const qreal height = std::max(missingBandHeight, textHeight);
        const QRectF band(card.left(), card.center().y() - height / 2, card.width(), height);
        painter.fillPath(Shapes::roundedRect(band, cardRadius), m_backdrop);
        painter.setPen(ZOVAColor::secondaryLabel());
        painter.drawText(band, Qt::AlignCenter, text);
        return;
    }
    const QPainterPath cardPath = Shapes::roundedRect(card, cardRadius);
    // The card's wide shadow and long outline cost several times a blend of their
    // picture. The image lies inside the card, clear of the outline.
    CachedPaint::paint(painter, QRectF(rect()), QStringLiteral("screenshotCard/") + m_backdrop.name(QColor::HexArgb),
        [&](QPainter& p) {
            Shapes::paintShadow(p, cardPath, QColor(0, 0, 0, int(0.08 * 255)), 14, QPointF(0, 6));
            p.fillPath(cardPath, m_backdrop);
            Shapes::strokeInside(p, card, cardRadius, QColor(0, 0, 0, int(0.07 * 255)), 0.5);
        });
    // Empty when loading, so only the card is drawn until the image arrives.
    if (!m_fitted.isEmpty()) {
        painter.save();
        painter.setClipPath(Shapes::roundedRect(m_fitted, imageRadius));
        const qreal dpr = devicePixelRatioF();
        // Rounds the device size to whole pixels with a minimum of 1: a fitted width of 300.4 at a
        // ratio of 1.5 gives 451.
        const QSize device(std::max(1, int(std::lround(m_fitted.width() * dpr))),
            std::max(1, int(std::lround(m_fitted.height() * dpr))));
        painter.drawPixmap(m_fitted, scaledImage(device), QRectF(QPointF(), QSizeF(device)));
        painter.restore();
    }
}

} // namespace zova
