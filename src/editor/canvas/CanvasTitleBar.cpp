/*
 * Builds the 44 px bar above the step canvas, which holds the focused step's badge and title, a
 * slot for the annotation toolbar, a background swatch and pill buttons for adding, cropping,
 * image editing, rewriting and exporting. The constructor wires the buttons to the
 * EditorController and its canvas controller, and wires four controller signals to refresh().
 * refresh() reads the focused step, the guide and the editor state to choose what shows, then
 * opens or closes the add-step menu and refits the titles. fitTitles() asks rowWidth() how wide
 * the row would be at each compaction step, and compact() drops button titles until the row fits.
 * Resizes and layout requests run the fit again.
 */
#include "editor/canvas/CanvasTitleBar.h"

#include "editor/EditorController.h"
#include "editor/marks/AnnotationToolbar.h"
#include "model/AccentHue.h"
#include "model/Guide.h"
#include "model/Step.h"
#include "model/VideoBackground.h"
#include "style/CachedPaint.h"
#include "style/PillButton.h"
#include "style/Shapes.h"
#include "style/StepBadge.h"
#include "style/Symbols.h"
#include "style/TextLine.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

namespace zova {

namespace {

// A swatch of the step's video background and "Background" on a white capsule.
class BackgroundButton : public QAbstractButton {
public:
    // The fixed 28 px height matches the height that sizeHintWithTitle returns, and NoFocus means
    // a click never moves keyboard focus to this button.
    explicit BackgroundButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("backgroundColorButton"));
        setText(QStringLiteral("Background"));
        setToolTip(QStringLiteral("Pick the background color shown around the screenshot in exported video"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(28);
    }

    // Repaints only when the colour really changes, so refresh() can call this on every model
    // signal at little cost.
    void setSwatch(const QColor& color)
    {
        if (color == m_swatch)
            return;
        m_swatch = color;
        update();
    }
    QColor swatch() const { return m_swatch; }

    // Without its title only the swatch shows.
    void setTitleShown(bool shown)
    {
        // updateGeometry is needed because the title changes the width in sizeHint, so the row
        // layout must ask for it again.
        if (shown == m_titleShown)
            return;
        m_titleShown = shown;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return sizeHintWithTitle(m_titleShown); }
    // The width is 10 px of padding, the 14 px swatch, an optional 5 px gap plus the title's
    // advance, and 10 px of padding: without the title that gives 34 x 28.
    QSize sizeHintWithTitle(bool shown) const
    {
        const int title = shown ? 5 + QFontMetrics(Typography::semibold(11)).horizontalAdvance(text()) : 0;
        return QSize(10 + 14 + title + 10, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        // The capsule is inset 1 px on each side and 2 px at the bottom, which leaves room for the
        // shadow drawn 2 px lower.
        const QPainterPath capsule = Shapes::capsule(r.adjusted(1, 0, -1, -2));
        const QRectF body = capsule.boundingRect();
        // The capsule and its shadow from a picture kept for each state and size.
        CachedPaint::paint(painter, r, QStringLiteral("backgroundButton/%1").arg(int(isDown())), [&](QPainter& p) {
            Shapes::paintShadow(p, capsule, QColor(0, 0, 0, int(0.04 * 255)), 4, QPointF(0, 2));
            // A pressed button gets a more opaque fill, 0.75 against 0.55.
            p.fillPath(capsule, Shapes::withAlpha(Qt::white, isDown() ? 0.75 : 0.55));
            Shapes::strokeInside(p, body, body.height() / 2, Shapes::withAlpha(Qt::white, 0.7), 0.5);
        });
        // The body starts 1 px in, so the swatch lies 10 px from the widget's edge, the same 10 +
        // 14 that sizeHintWithTitle counts.
        const QRectF swatch(body.left() + 9, body.center().y() - 7, 14, 14);
        painter.fillPath(Shapes::roundedRect(swatch, 4), m_swatch);
        Shapes::strokeInside(painter, swatch, 4, QColor(0, 0, 0, int(0.15 * 255)), 0.5);
        if (!m_titleShown)
            return;
        painter.setFont(Typography::semibold(11));
        painter.setPen(ZOVAColor::ink2());
        // The title fills the space from 5 px past the swatch to the capsule's right edge.
        painter.drawText(QRectF(swatch.right() + 5, body.top(), body.right() - swatch.right() - 5, body.height()),
            Qt::AlignVCenter, text());
    }

private:
    // White until refresh() sets the focused step's colour.
    QColor m_swatch = Qt::white;
    bool m_titleShown = true;
};

// Builds a medium pill with a symbol that never takes keyboard focus, as used for every action
// button in the bar.
PillButton* toolbarButton(
    const QString& name, const QString& symbol, const QString& text, PillStyle::Variant variant, QWidget* parent)
{
    auto* b = new PillButton(text, parent);
    b->setObjectName(name);
    b->setSymbol(symbol);
    b->setFocusPolicy(Qt::NoFocus);
    pill(b, variant, PillStyle::Size::Md);
    return b;
}

} // namespace

// The order of the row's items matters, because rowWidth() walks them in this order and skips any
// entry that has no widget, such as the stretch.
CanvasTitleBar::CanvasTitleBar(EditorController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("canvasTitleBar"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(10);
    // The number and hue are placeholders until refresh() sets the focused step's number.
    m_badge = new StepBadge(1, AccentHue::Pink, 26, this);
    row->addWidget(m_badge);
    m_title = new TextLine({}, Typography::bold(14), ZOVAColor::label, this);
    m_title->setObjectName(QStringLiteral("canvasTitle"));
    row->addWidget(m_title);
    // The stretch pushes the tool slot and all buttons to the right edge.
    row->addStretch(1);

    // Holds at most one AnnotationToolbar, the one given to setToolbar(). Zero margins keep the
    // slot exactly as wide as the toolbar.
    m_toolSlot = new QWidget(this);
    m_toolSlot->setObjectName(QStringLiteral("annotationToolSlot"));
    auto* slot = new QHBoxLayout(m_toolSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_toolSlot);
    // Stored as a plain QWidget, and later static_casts back to BackgroundButton rely on this
    // being the object kept in m_background.
    auto* background = new BackgroundButton(this);
    m_background = background;
    row->addWidget(m_background);

    m_addStep = toolbarButton(QStringLiteral("addStepButton"), QStringLiteral("plus"), QStringLiteral("Add step"),
        PillStyle::Variant::glass(false), this);
    m_addStep->setToolTip(QStringLiteral("Add a new step from an image or by recording (Ctrl+Shift+N)"));
    connect(m_addStep, &QAbstractButton::clicked, controller, &EditorController::toggleAddStepMenu);
    row->addWidget(m_addStep);
    m_crop = toolbarButton(QStringLiteral("cropButton"), QStringLiteral("crop"), QStringLiteral("Crop"),
        PillStyle::Variant::glass(false), this);
    m_crop->setToolTip(QStringLiteral("Crop the current step's screenshot"));
    // Crop goes through the canvas controller's requestCrop, which opens the crop sheet only if
    // the screenshot's header can be read.
    connect(m_crop, &QAbstractButton::clicked, &controller->canvas(), &StepCanvasController::requestCrop);
    row->addWidget(m_crop);
    m_imageEditor = toolbarButton(QStringLiteral("imageEditorButton"), QStringLiteral("sparkles.rectangle.stack"),
        QStringLiteral("Edit in Image Editor"), PillStyle::Variant::glass(false), this);
    m_imageEditor->setToolTip(QStringLiteral("Open this screenshot in your default image editor"));
    connect(m_imageEditor, &QAbstractButton::clicked, &controller->canvas(), &StepCanvasController::editInImageEditor);
    row->addWidget(m_imageEditor);
    m_rewrite = toolbarButton(QStringLiteral("aiRewriteButton"), QStringLiteral("sparkles"),
        QStringLiteral("AI Rewrite"), PillStyle::Variant::ai(), this);
    row->addWidget(m_rewrite);
    m_export = toolbarButton(QStringLiteral("editorExportButton"), QStringLiteral("square.and.arrow.up"),
        QStringLiteral("Export"), PillStyle::Variant::glass(false), this);
    // Ctrl+E clicks the button, so it reaches openExportPanel through the same connection as a
    // mouse click.
    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_export, &QAbstractButton::clicked, controller, &EditorController::openExportPanel);
    row->addWidget(m_export);

    // A separate window-wide shortcut, so Ctrl+Shift+N toggles the menu whichever child has focus,
    // just as the button does.
    auto* addShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
    addShortcut->setContext(Qt::WindowShortcut);
    connect(addShortcut, &QShortcut::activated, controller, &EditorController::toggleAddStepMenu);

    // Any of these four signals brings the bar up to date, and the call at the end sets the first
    // state before any signal arrives.
    connect(controller, &EditorController::selectionChanged, this, &CanvasTitleBar::refresh);
    connect(controller, &EditorController::stepsChanged, this, &CanvasTitleBar::refresh);
    connect(controller, &EditorController::sheetsChanged, this, &CanvasTitleBar::refresh);
    connect(controller, &EditorController::canvasChanged, this, &CanvasTitleBar::refresh);
    refresh();
}

// Setting the same toolbar again does nothing, null removes the current one, and a replaced
// toolbar is deleted later rather than at once.
void CanvasTitleBar::setToolbar(AnnotationToolbar* toolbar)
{
    if (toolbar == m_toolbar)
        return;
    if (m_toolbar)
        m_toolbar->deleteLater();
    m_toolbar = toolbar;
    if (toolbar)
        m_toolSlot->layout()->addWidget(toolbar);
    refresh();
}

void CanvasTitleBar::refresh()
{
    if (!m_controller)
        return;
    const Step* focused = m_controller->focusedStep();
    const Guide* guide = m_controller->guide();
    const EditorState& state = m_controller->state();
    // The step pointer converts to bool, so the badge shows only while a step is focused.
    m_badge->setVisible(focused);
    if (focused) {
        // order() counts from zero, so the step at order 0 reads "Step 1".
        m_badge->setNumber(int(focused->order() + 1));
        m_title->setText(QStringLiteral("Step %1").arg(focused->order() + 1));
    } else {
        m_title->setText(QStringLiteral("Guide editor"));
    }
    // During cropping the tools, background, crop and image-editor buttons hide, while AI Rewrite
    // stays as long as a step is focused.
    const bool editing = focused && !state.sheets.cropping;
    m_toolSlot->setVisible(editing && m_toolbar);
    m_background->setVisible(editing);
    // The swatch shows the colour of the step's effective hex, as returned by
    // video_background::effectiveHex.
    if (focused)
        static_cast<BackgroundButton*>(m_background)
            ->setSwatch(video_background::color(video_background::effectiveHex(*focused)));
    m_crop->setVisible(editing);
    m_imageEditor->setVisible(editing);
    m_rewrite->setVisible(focused);
    // Whether export is enabled comes from canExport(), while the tooltip depends only on whether
    // the guide has steps, so the two are decided separately.
    const bool canExport = m_controller->canExport();
    m_export->setEnabled(canExport);
    m_export->setToolTip(guide && !guide->steps().isEmpty()
            ? QStringLiteral("Export as HTML, PDF, or narrated MP4 (Ctrl+E)")
            : QStringLiteral("Add at least one step before exporting"));
    // Titles are fitted last, because the visibility changes above change the widths that
    // rowWidth() counts.
    refreshMenu();
    fitTitles();
}

namespace {
// The compaction step at which each item loses its title: the longest first, the tools soon after.
constexpr int imageEditorStep = 1, toolsStep = 2, cropAndAddStep = 3, backgroundStep = 4, rewriteAndExportStep = 5;
} // namespace

// With steps = 3, for example, the image editor, tool, crop and add titles are gone while
// background, rewrite and export keep theirs. The toolbar is relaid out only when its title state
// actually flips, and invalidate plus updateGeometry let the slot's width follow.
void CanvasTitleBar::compact(int steps)
{
    if (m_toolbar && m_toolbar->titlesShown() != (steps < toolsStep)) {
        m_toolbar->setTitlesShown(steps < toolsStep);
        m_toolSlot->layout()->invalidate();
        m_toolSlot->updateGeometry();
    }
    m_imageEditor->setTitleShown(steps < imageEditorStep);
    m_crop->setTitleShown(steps < cropAndAddStep);
    m_addStep->setTitleShown(steps < cropAndAddStep);
    static_cast<BackgroundButton*>(m_background)->setTitleShown(steps < backgroundStep);
    m_rewrite->setTitleShown(steps < rewriteAndExportStep);
    m_export->setTitleShown(steps < rewriteAndExportStep);
}

int CanvasTitleBar::rowWidth(int steps) const
{
    // Mirrors the thresholds in compact(), so the estimate matches the row that compact(steps)
    // would produce. Other widgets, such as the badge and title, count their current sizeHint.
    const auto widthOf = [&](QWidget* w) {
        if (w == m_toolSlot)
            return m_toolbar ? m_toolbar->naturalWidth(steps < toolsStep) : 0;
        if (w == m_background)
            return static_cast<BackgroundButton*>(m_background)->sizeHintWithTitle(steps < backgroundStep).width();
        if (w == m_imageEditor)
            return m_imageEditor->sizeHintWithTitle(steps < imageEditorStep).width();
        if (w == m_crop || w == m_addStep)
            return static_cast<PillButton*>(w)->sizeHintWithTitle(steps < cropAndAddStep).width();
        if (w == m_rewrite || w == m_export)
            return static_cast<PillButton*>(w)->sizeHintWithTitle(steps < rewriteAndExportStep).width();
        return w->sizeHint().width();
    };
    const auto* row = static_cast<QHBoxLayout*>(layout());
    int width = row->contentsMargins().left() + row->contentsMargins().right();
    int items = 0;
    // Hidden widgets are skipped, so a bar with no focused step measures only the title and the
    // buttons still showing.
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (!w || w->isHidden())
            continue;
        width += widthOf(w);
        ++items;
    }
    // Adds spacing between the visible items only: three items at spacing 10 add 20, and max()
    // keeps an empty row from adding a negative amount.
    return width + row->spacing() * std::max(items - 1, 0);
}

// Tries steps 0, 1, 2 and so on, and stops at the first that fits. It gives up at step 5, where
// every title that can go is gone, even if the row still overflows.
void CanvasTitleBar::fitTitles()
{
    int steps = 0;
    while (steps < rewriteAndExportStep && rowWidth(steps) > width())
        ++steps;
    compact(steps);
}

bool CanvasTitleBar::event(QEvent* event)
{
    // A title that changed (the rewrite's progress) may need room the bar lacks.
    if (event->type() == QEvent::LayoutRequest)
        fitTitles();
    return QWidget::event(event);
}

// Each resize fits the titles to the new width.
void CanvasTitleBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitles();
}

// The controller's addStepMenu flag drives the menu. A menu is created when the flag is set and
// none is open, and the open one is closed when the flag is cleared.
void CanvasTitleBar::refreshMenu()
{
    const bool open = m_controller && m_controller->state().sheets.addStepMenu;
    if (open && !m_menu) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("addStepMenu"));
        // The menu is deleted once closed, so aboutToHide clears m_menu before that can leave it
        // dangling.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A click on the button that closes the menu does not reach the button and reopen it.
        menu->setAttribute(Qt::WA_NoMouseReplay);
        menu->setMinimumWidth(220);
        // Guarded pointer, so the queued lambdas do nothing if the controller is destroyed before
        // they run.
        QPointer<EditorController> controller = m_controller;
        QAction* fromFile = menu->addAction(Symbols::icon(QStringLiteral("photo.on.rectangle"), ZOVAColor::label()),
            QStringLiteral("From image file…"));
        fromFile->setObjectName(QStringLiteral("addStepFromFileAction"));
        // Queued: the dialog opens once the menu has closed.
        connect(
            fromFile, &QAction::triggered, this,
            [controller] {
                if (controller)
                    controller->canvas().addStepFromImageFile();
            },
            Qt::QueuedConnection);
        menu->addSeparator();
        QAction* capture = menu->addAction(
            Symbols::icon(QStringLiteral("record.circle"), ZOVAColor::label()), QStringLiteral("Capture from window…"));
        capture->setObjectName(QStringLiteral("addStepCaptureAction"));
        connect(
            capture, &QAction::triggered, this,
            [controller] {
                if (controller)
                    controller->requestAppendRecording();
            },
            Qt::QueuedConnection);
        // Any way of closing (a choice, Escape, a click outside) clears m_menu first and then
        // resets the flag. If resetting the flag comes back into refreshMenu, it finds no menu and
        // does not close it a second time.
        connect(menu, &QMenu::aboutToHide, this, [this, controller] {
            m_menu.clear();
            if (controller)
                controller->setAddStepMenu(false);
        });
        m_menu = menu;
        // Under its button, whether it was opened there, by the key or from the empty state.
        menu->popup(m_addStep->mapToGlobal(QPoint(0, m_addStep->height() + 4)));
    } else if (!open && m_menu) {
        // Closing fires aboutToHide, which clears m_menu and the controller's flag.
        m_menu->close();
    }
}

// A 60 % control-coloured fill with a half-pixel separator along the bottom edge.
void CanvasTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::withAlpha(Shapes::controlBackground(), 0.6));
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), ZOVAColor::separator());
}

} // namespace zova
