/*
 * Assembles the canvas column and decides which of its three stacked pages shows. The constructor
 * builds the crop page, the focused-step page (the screenshot view with the annotation layer, then
 * the description card) and the empty state. It then routes controller signals and
 * screenshot-cache loads into refresh. refresh picks the page from the controller's state and the
 * cached image: cropping with a loaded image shows a crop overlay made by the factory, no focused
 * step shows the empty state, and anything else shows the step. The overlay is remembered by step
 * id and file so repeated refreshes keep it, and it is dropped whenever another page takes over.
 */
#include "editor/canvas/CanvasColumn.h"

#include "editor/EditorController.h"
#include "editor/canvas/CanvasRedaction.h"
#include "editor/canvas/CanvasTitleBar.h"
#include "editor/canvas/DescriptionCard.h"
#include "editor/canvas/EmptyStateView.h"
#include "editor/canvas/ScreenshotView.h"
#include "editor/crop/CropOverlayView.h"
#include "editor/marks/AnnotationToolbar.h"
#include "editor/marks/AnnotationsLayer.h"
#include "model/ScreenshotCache.h"
#include "model/Step.h"
#include "model/VideoBackground.h"
#include "style/TextLine.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace zova {

CanvasColumn::CanvasColumn(EditorController* controller, ScreenshotCache* screenshots, PermissionsService* permissions,
    Delay delay, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_screenshots(screenshots)
{
    setObjectName(QStringLiteral("canvasColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleBar = new CanvasTitleBar(controller, this);
    m_toolbar = new AnnotationToolbar(controller);
    m_titleBar->setToolbar(m_toolbar);
    column->addWidget(m_titleBar);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("canvasArea"));
    m_stack = new QStackedLayout(area);
    column->addWidget(area, 1);

    m_cropPage = new QWidget(area);
    m_cropPage->setObjectName(QStringLiteral("cropPage"));
    auto* cropLayout = new QVBoxLayout(m_cropPage);
    cropLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_cropPage);

    m_stepPage = new QWidget(area);
    m_stepPage->setObjectName(QStringLiteral("focusedStepPage"));
    auto* stepLayout = new QVBoxLayout(m_stepPage);
    // 20 around the content; the screenshot view keeps its shadow margin inside.
    const int m = 20 - ScreenshotView::shadowMargin;
    // The bottom keeps the full 20, since the description card below has no shadow margin to make
    // up.
    stepLayout->setContentsMargins(m, m, m, 20);
    // The visible gap between the screenshot and the card is likewise 14 once the view's shadow
    // margin is counted.
    stepLayout->setSpacing(14 - ScreenshotView::shadowMargin);
    m_screenshot = new ScreenshotView(m_stepPage);
    m_layer = new AnnotationsLayer(controller);
    m_screenshot->setLayer(m_layer);
    stepLayout->addWidget(m_screenshot, 1);
    m_description = new DescriptionCard(controller, m_stepPage);
    auto* descriptionRow = new QHBoxLayout;
    // Side margins equal to the shadow margin line the card up with the screenshot's visible edges
    // rather than with its shadow.
    descriptionRow->setContentsMargins(ScreenshotView::shadowMargin, 0, ScreenshotView::shadowMargin, 0);
    descriptionRow->addWidget(m_description);
    stepLayout->addLayout(descriptionRow);
    m_stack->addWidget(m_stepPage);

    m_empty = new EmptyStateView(controller, permissions, std::move(delay), area);
    m_stack->addWidget(m_empty);

    // Hotspot drags go straight to the canvas controller. The marker's new place comes back
    // through canvasChanged and refresh.
    connect(m_screenshot, &ScreenshotView::hotspotDragged, &controller->canvas(), &StepCanvasController::dragHotspot);
    connect(
        m_screenshot, &ScreenshotView::hotspotReleased, &controller->canvas(), &StepCanvasController::endHotspotDrag);
    // Each state change that can alter the focused step, its screenshot or the crop sheet re-runs
    // refresh.
    connect(controller, &EditorController::selectionChanged, this, &CanvasColumn::refresh);
    connect(controller, &EditorController::stepsChanged, this, &CanvasColumn::refresh);
    connect(controller, &EditorController::sheetsChanged, this, &CanvasColumn::refresh);
    connect(controller, &EditorController::canvasChanged, this, &CanvasColumn::refresh);
    // Without a cache no image ever arrives, and the step page shows with a null image.
    if (screenshots)
        connect(screenshots, &ScreenshotCache::loaded, this, &CanvasColumn::screenshotLoaded);
    // Made before the first refresh, which needs it if cropping is already on.
    m_makeOverlay = cropOverlayFactory(controller);
    refresh();
}

CanvasColumn::CropOverlayFactory CanvasColumn::cropOverlayFactory(EditorController* controller)
{
    // The overlay's handlers may fire after the editor is gone, hence the QPointer.
    QPointer<EditorController> editor = controller;
    return [editor](const QUuid& stepId, const QImage& image, QWidget* parent) -> QWidget* {
        auto* overlay = new CropOverlayView(image, true, parent);
        // The overlay is the context object, so these handlers are disconnected when it is
        // deleted.
        connect(overlay, &CropOverlayView::applied, overlay, [editor, stepId](const QRectF& rect) {
            if (!editor)
                return;
            // Cropping ends whatever the crop did.
            editor->canvas().applyCrop(stepId, rect);
            editor->canvas().endCropping();
        });
        connect(overlay, &CropOverlayView::cancelled, overlay, [editor] {
            if (editor)
                editor->canvas().endCropping();
        });
        connect(overlay, &CropOverlayView::imageEditorRequested, overlay, [editor] {
            if (!editor)
                return;
            editor->canvas().endCropping();
            editor->canvas().editInImageEditor();
        });
        return overlay;
    };
}

void CanvasColumn::setCropOverlayFactory(CropOverlayFactory factory)
{
    // Dropping the overlay and refreshing rebuilds any overlay on screen with the new factory.
    m_makeOverlay = factory ? std::move(factory) : cropOverlayFactory(m_controller);
    dropOverlay();
    refresh();
}

TextLine* CanvasColumn::titleLabel() const { return m_titleBar->titleLabel(); }

PillButton* CanvasColumn::exportButton() const { return m_titleBar->exportButton(); }

CanvasColumn::Content CanvasColumn::content() const
{
    QWidget* current = m_stack->currentWidget();
    if (current == m_cropPage)
        return Content::CropOverlay;
    // Any page other than the crop and step pages, namely the empty state, counts as Empty.
    return current == m_stepPage ? Content::Step : Content::Empty;
}

void CanvasColumn::screenshotLoaded(const QString& filename)
{
    // The cache is shared with the sidebar's thumbnails, so loads of other screenshots are ignored
    // here.
    const Step* focused = m_controller ? m_controller->focusedStep() : nullptr;
    if (focused && focused->screenshotFilename() == filename)
        refresh();
}

void CanvasColumn::showOverlay(
    const QUuid& stepId, const QString& filename, const QImage& image, const QList<StepAnnotation>& marks)
{
    // The same step and file keep the current overlay, so refreshes during cropping do not rebuild
    // it and lose its state.
    if (m_overlay && m_overlayStep == stepId && m_overlayFile == filename)
        return;
    dropOverlay();
    // What the blur marks hide stays hidden while cropping too; the layer's
    // redaction serves when it is of this screenshot and these marks.
    m_layer->setScreenshot(image);
    // A null result is allowed and shows nothing. The early return above needs a live overlay, so
    // the next refresh asks the factory again.
    m_overlay = m_makeOverlay(stepId, m_layer->redaction()->redactedFor(marks), m_cropPage);
    m_overlayStep = stepId;
    m_overlayFile = filename;
    if (m_overlay) {
        // A name the factory chose is kept; an unnamed overlay is called cropOverlay.
        m_overlay->setObjectName(
            m_overlay->objectName().isEmpty() ? QStringLiteral("cropOverlay") : m_overlay->objectName());
        m_cropPage->layout()->addWidget(m_overlay);
        m_overlay->show();
        m_overlay->setFocus(Qt::OtherFocusReason);
    }
}

void CanvasColumn::dropOverlay()
{
    // Later: the overlay may be ending the crop from one of its own handlers.
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    // Clearing the ids even without an overlay resets the reuse check in showOverlay.
    m_overlay = nullptr;
    m_overlayStep = QUuid();
    m_overlayFile.clear();
}

void CanvasColumn::refresh()
{
    if (!m_controller)
        return;
    const Step* focused = m_controller->focusedStep();
    const EditorState& state = m_controller->state();
    // The whole screenshot, kept or asked for: while it loads the step shows without it.
    const ScreenshotCache::Entry shot = focused && m_screenshots
        ? m_screenshots->lookup(focused->screenshotFilename(), QSize())
        : ScreenshotCache::Entry {};
    const QImage& image = shot.image;
    // While the image is still loading, cropping falls through to the step page. The cache's
    // loaded signal re-runs refresh, and the overlay appears then.
    if (state.sheets.cropping && focused && !image.isNull()) {
        showOverlay(focused->id(), focused->screenshotFilename(), image, focused->annotations());
        m_stack->setCurrentWidget(m_cropPage);
        return;
    }
    // Any other page ends the overlay, for example when cropping ends or the focused step changes.
    dropOverlay();
    if (!focused) {
        m_layer->setStep(std::nullopt);
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // The second argument passes the cache's loading status, so the view can treat a null image as
    // pending.
    m_screenshot->setImage(image, shot.status == ScreenshotCache::Status::Loading);
    m_layer->setStep(focused->id());
    m_layer->setScreenshot(image);
    m_screenshot->setBackdrop(video_background::color(video_background::effectiveHex(*focused)));
    // A click point still being dragged (pendingClick) takes precedence over the step's stored
    // click point.
    m_screenshot->setHotspot(state.pendingClick.value_or(QPointF(focused->clickX(), focused->clickY())));
    m_description->setStep(focused);
    m_stack->setCurrentWidget(m_stepPage);
}

} // namespace zova
