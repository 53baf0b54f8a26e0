/*
 * Fills in the TargetCard frame for one desktop window. The base class calls requestPreview to
 * start a fetch and previewArrived with the answer. previewArrived keeps only non-null images and
 * builds the scaled icon and its shadow right away, so painting only blends stored images. state()
 * is derived from the thumbnail and the base's finished flag, and it drives three things: the
 * spinner child's visibility, which preview paintPreview draws, and whether paintText adds the
 * workspace or minimised badge.
 */
#include "recording_ui/WindowCard.h"

#include "annotation/SoftShadow.h"
#include "recording_ui/RecordingFeed.h"
#include "style/Shapes.h"
#include "style/Spinner.h"
#include "style/Symbols.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zova {

namespace {

// The icon shadow's blur radius and its downward shift, in device-independent pixels. prepareIcon
// scales the radius by the device pixel ratio, and paintIcon applies the offset.
constexpr qreal iconShadowRadius = 8;
constexpr QPointF iconShadowOffset { 0, 3 };

} // namespace

WindowCard::WindowCard(DesktopWindow window, RecordingFeed* feed, QWidget* parent)
    : TargetCard(feed, parent)
    , m_window(std::move(window))
{
    // The spinner is placed and shown at once because state() reads Fetching until a fetch
    // finishes. The thumbnailFetchFinished connection then re-syncs it, hiding it once an answer
    // has counted.
    m_spinner = new Spinner(16, this);
    m_spinner->setOpacity(0.6);
    syncSpinner();
    connect(this, &TargetCard::thumbnailFetchFinished, this, &WindowCard::syncSpinner);
}

// The spinner is centred on the preview and is visible only in Fetching. The geometry is redone on
// resize because previewRect moves with the card's width.
void WindowCard::syncSpinner()
{
    QRect spin(QPoint(0, 0), m_spinner->size());
    spin.moveCenter(previewRect().center().toPoint());
    m_spinner->setGeometry(spin);
    m_spinner->setVisible(state() == State::Fetching);
}

void WindowCard::resizeEvent(QResizeEvent*) { syncSpinner(); }

// The fallback order is the window's own non-empty title, then the application's non-empty name,
// then "Untitled". For example, an empty title in an application named "Mail" gives "Mail".
QString WindowCard::displayTitle(const DesktopWindow& window)
{
    if (window.title && !window.title->isEmpty())
        return *window.title;
    if (window.owningApplication && !window.owningApplication->applicationName.isEmpty())
        return window.owningApplication->applicationName;
    return QStringLiteral("Untitled");
}

std::optional<QString> WindowCard::applicationLine(const DesktopWindow& window)
{
    // The name goes below only when the title line shows the window's own title. Otherwise the
    // title line already fell back to the name, or there is no application. The name returned here
    // may be empty.
    if (window.title && !window.title->isEmpty() && window.owningApplication)
        return window.owningApplication->applicationName;
    return std::nullopt;
}

QString WindowCard::anotherWorkspaceText() { return QStringLiteral("On another workspace"); }

QString WindowCard::minimizedText() { return QStringLiteral("Minimised"); }

QString WindowCard::unavailableBadgeText() const
{
    // A window without a thumbnail counts as minimised when flagged so, and as on another
    // workspace in every other case.
    return m_window.isMinimized ? minimizedText() : anotherWorkspaceText();
}

WindowCard::State WindowCard::state() const
{
    // A stored thumbnail means Shown even while a later fetch runs, because neither coming on
    // screen nor leaving it clears what the card shows.
    if (m_thumbnail)
        return State::Shown;
    return didFinishThumbnailFetch() ? State::Unavailable : State::Fetching;
}

QColor WindowCard::previewBackground() const
{
    // A thumbnail sits on a lighter control-coloured backdrop. The icon, the symbol and the
    // spinner sit on the window colour.
    return m_thumbnail ? Shapes::withAlpha(Shapes::controlBackground(), 0.5)
                       : Shapes::withAlpha(Shapes::windowBackground(), 0.55);
}

quint64 WindowCard::requestPreview(RecordingFeed& feed, RecordingFeed::PreviewHandler done)
{
    // The icon is asked for in device pixels. For example, 56 at ratio 1.5 gives 84, and at ratio
    // 1.25 gives 70.
    const int iconPixels = int(std::ceil(iconSide * devicePixelRatioF()));
    return feed.requestPreview(m_window, thumbnailMaxDimension, iconPixels, this, std::move(done));
}

void WindowCard::previewArrived(const RecordingFeed::Preview& preview)
{
    // Null images are stored as missing, so state() and the painters see only usable images. Each
    // answer replaces both fields, so an icon from an earlier fetch doesn't linger.
    m_thumbnail = preview.thumbnail && !preview.thumbnail->isNull() ? preview.thumbnail : std::nullopt;
    m_icon = preview.icon && !preview.icon->isNull() ? preview.icon : std::nullopt;
    prepareIcon();
}

void WindowCard::paintPreview(QPainter& painter, const QRectF& rect)
{
    // The rounded backdrop is filled in every state, so during Fetching the spinner shows over it.
    painter.fillPath(Shapes::roundedRect(rect, previewCornerRadius), previewBackground());
    switch (state()) {
    case State::Shown: paintThumbnail(painter, rect, *m_thumbnail); break;
    case State::Unavailable:
        if (m_icon)
            paintIcon(painter, rect);
        else
            Symbols::paint(painter, rect, QStringLiteral("macwindow"), 32, ZOVAColor::secondaryLabel());
        break;
    case State::Fetching: break; // the spinner child shows the fetch
    }
}

void WindowCard::prepareIcon()
{
    // Both images are cleared first, so an answer without an icon leaves paintIcon nothing to
    // draw.
    m_iconPicture = QImage();
    m_iconShadow = QImage();
    if (!m_icon)
        return;
    const qreal ratio = devicePixelRatioF();
    // The icon fits a square of iconSide device pixels, for example 112×112 at ratio 2.
    // KeepAspectRatio leaves a non-square icon smaller on one side.
    const QSize side(int(std::ceil(iconSide * ratio)), int(std::ceil(iconSide * ratio)));
    m_iconPicture = m_icon->scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_iconPicture.setDevicePixelRatio(ratio);
    // Black at 0.15 under the icon's own shape, blurred by 8.
    const int blur = int(std::ceil(iconShadowRadius * ratio));
    // The alpha canvas is padded by the blur on every side so the blur can spread past the icon.
    // At ratio 2, blur is 16 and a 112 icon gets a 144 canvas.
    QImage alpha(m_iconPicture.size() + QSize(2 * blur, 2 * blur), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter shape(&alpha);
        shape.drawImage(QPoint(blur, blur), m_iconPicture.convertToFormat(QImage::Format_Alpha8));
    }
    // The box blur radius is a third of the shadow radius and never below 1. At ratio 2 that is 16
    // / 3 = 5.
    annotation::boxBlurAlpha(alpha, std::max(1, blur / 3));
    m_iconShadow = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    m_iconShadow.fill(Qt::transparent);
    {
        QPainter tint(&m_iconShadow);
        tint.drawImage(0, 0, alpha);
        // SourceIn keeps the blurred alpha as a mask and paints the translucent black only where
        // that mask has coverage.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(m_iconShadow.rect(), Shapes::withAlpha(Qt::black, 0.15));
    }
    // The ratio is set so that deviceIndependentSize in paintIcon returns the logical size,
    // matching the icon picture.
    m_iconShadow.setDevicePixelRatio(ratio);
}

void WindowCard::paintIcon(QPainter& painter, const QRectF& rect)
{
    if (m_iconPicture.isNull())
        return;
    // The icon is centred in the preview. The larger shadow is centred on the same point shifted
    // down by 3 and is drawn first, so the icon covers it.
    const QSizeF size = m_iconPicture.deviceIndependentSize();
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(rect.center());
    const QSizeF shadowSize = m_iconShadow.deviceIndependentSize();
    QRectF shadow(QPointF(0, 0), shadowSize);
    shadow.moveCenter(target.center() + iconShadowOffset);
    painter.drawImage(shadow, m_iconShadow);
    painter.drawImage(target, m_iconPicture);
}

void WindowCard::paintText(QPainter& painter, const QRectF& titleLine, const QRectF& secondLine)
{
    const QFont titleFont = Typography::semibold(12.5);
    painter.setFont(titleFont);
    painter.setPen(ZOVAColor::label());
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titleFont).elidedText(displayTitle(), Qt::ElideRight, titleLine.width()));

    qreal x = secondLine.left();
    const QFont badgeFont = Typography::semibold(9);
    // The badge exists only in Unavailable. Its width is the text's advance plus 12, and a width
    // of 0 means no badge.
    const qreal badgeWidth
        = showsAnotherWorkspaceBadge() ? QFontMetricsF(badgeFont).horizontalAdvance(unavailableBadgeText()) + 12 : 0;
    if (const auto app = applicationLine(m_window)) {
        const QFont appFont = Typography::font(10.5);
        painter.setFont(appFont);
        painter.setPen(ZOVAColor::secondaryLabel());
        // The application name gets the line width less the badge and a 6 gap. For example, a 200
        // line with an 80 badge leaves 114. The room is clamped at 0 so eliding never gets a
        // negative width.
        const qreal room = secondLine.width() - (badgeWidth > 0 ? badgeWidth + 6 : 0);
        const QString shown = QFontMetricsF(appFont).elidedText(*app, Qt::ElideRight, std::max<qreal>(room, 0));
        const qreal w = QFontMetricsF(appFont).horizontalAdvance(shown);
        painter.drawText(
            QRectF(x, secondLine.top(), w + 1, secondLine.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        // x moves past the drawn name plus the gap, so the badge follows the name instead of
        // sitting at the line's end.
        x += w + 6;
    }
    if (badgeWidth > 0) {
        // The badge height is the font height plus 4, centred on the second line. The capsule and
        // its inner stroke share the radius h/2.
        const qreal h = QFontMetricsF(badgeFont).height() + 4;
        const QRectF badge(x, secondLine.center().y() - h / 2, badgeWidth, h);
        painter.fillPath(Shapes::capsule(badge), Shapes::withAlpha(Shapes::controlBackground(), 0.7));
        Shapes::strokeInside(painter, badge, h / 2, ZOVAColor::separator(), 0.5);
        painter.setFont(badgeFont);
        painter.setPen(ZOVAColor::secondaryLabel());
        painter.drawText(badge, Qt::AlignCenter, unavailableBadgeText());
    }
}

} // namespace zova
