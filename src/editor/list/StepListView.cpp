/*
 * Paints a scrolling list of guide steps straight onto the viewport, with no child widget per row.
 * rebuild() snapshots the controller's ordered steps into m_rows and wraps each label to the
 * current row width. It then turns the row heights into m_layout, whose row tops, heights and gap
 * positions serve painting, hit testing and drop targets. Presses, releases, the context menu and
 * drags are mapped from viewport points to rows or gaps and passed to the controller's list
 * actions. Changes reported by the controller to the steps, the selection or the drag state
 * trigger a rebuild or a repaint. A thumbnail's arrival from the cache either repaints or
 * rebuilds, depending on whether a row's height must change.
 */
#include "editor/list/StepListView.h"

#include "editor/EditorController.h"
#include "editor/list/SelectionRules.h"
#include "editor/list/StepDragPayload.h"
#include "editor/list/StepRowMenu.h"
#include "model/Guide.h"
#include "model/ScreenshotCache.h"
#include "model/Step.h"
#include "style/ZOVAColor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace zova {

StepListView::StepListView(EditorController* controller, ScreenshotCache* thumbnails, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_controller(controller)
    , m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("stepList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(20);
    // Animates the scroll bar during drag auto-scrolling, rather than jumping to the target.
    m_scrollAnimation.setDuration(150);
    m_scrollAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    // Each animated value goes to the scroll bar, which leads to scrollContentsBy and a repaint.
    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });

    connect(controller, &EditorController::stepsChanged, this, &StepListView::rebuild);
    // A selection change only alters how rows look, so a repaint is enough.
    connect(controller, &EditorController::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    connect(controller, &EditorController::dragChanged, this, &StepListView::dragStateChanged);
    connect(controller, &EditorController::autoScrollRequested, this, &StepListView::scrollToGap);
    if (thumbnails)
        connect(thumbnails, &ScreenshotCache::loaded, this, &StepListView::thumbnailLoaded);
    // The rows are laid out at the first resize, once the column's width is known:
    // labels are laid out once, not first for a width the list never has.
}

// At least 1, so labels are never wrapped to a zero or negative width.
int StepListView::rowWidth() const { return std::max(1, viewport()->width() - 2 * step_list::sidePadding); }

QSize StepListView::thumbnailBox() const
{
    // The same box is passed to every lookup here, so the cache is always asked for one size per
    // widget width and pixel ratio.
    return step_row::thumbnailBox(width() - 2 * step_list::sidePadding, devicePixelRatioF());
}

int StepListView::offset() const { return verticalScrollBar()->value(); }

std::optional<ScrollDirection> StepListView::edgeAt(QPoint viewportPoint) const
{
    const QScrollBar* bar = verticalScrollBar();
    // A direction is reported only when scrolling that way is possible: Up needs the bar above its
    // minimum, Down below its maximum.
    return step_list::edgeZoneAt(
        viewportPoint.y(), viewport()->height(), bar->value() > bar->minimum(), bar->value() < bar->maximum());
}

void StepListView::rebuild()
{
    m_rows.clear();
    QList<int> heights;
    const int width = rowWidth();
    if (m_controller) {
        for (const Step* s : m_controller->orderedSteps()) {
            Row row;
            row.id = s->id();
            // The step's order counts from zero, while the shown number counts from one.
            row.number = int(s->order() + 1);
            row.label = s->displayLabel();
            row.filename = s->screenshotFilename();
            // The space stays while the image loads, so rows do not jump when it arrives.
            const std::optional<QString> path = m_controller->files().path(row.filename);
            const bool missing = m_thumbnails && m_thumbnails->isMissing(row.filename);
            // A row keeps thumbnail space only when its file resolves to a path, the cache has not
            // marked it missing and the file exists.
            row.hasThumbnail = path && !missing && QFileInfo::exists(*path);
            // A miss old enough is looked for again; a file found makes the row grow.
            if (missing)
                m_thumbnails->lookup(row.filename, thumbnailBox());
            // Labels are wrapped for the current width, which is why resizeEvent rebuilds when
            // that width changes.
            row.lines = step_row::labelLines(row.label, step_row::textWidth(width));
            heights.append(step_row::height(row.lines, row.hasThumbnail));
            m_rows.append(row);
        }
    }
    m_layout = step_list::layout(heights);
    // Remembered so that a resize keeping the same width only updates the scroll range.
    m_layoutWidth = width;
    updateScrollRange();
    viewport()->update();
}

void StepListView::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content height less the viewport; content 1000 high in a viewport of 400 scrolls 0..600, and
    // content shorter than the viewport gets 0..0.
    bar->setRange(0, std::max(0, m_layout.height - viewport()->height()));
}

void StepListView::thumbnailLoaded(const QString& filename)
{
    if (!m_thumbnails)
        return;
    for (const Row& row : m_rows) {
        if (row.filename != filename)
            continue;
        // Equal values mean the row's space disagrees with the cache: a row with space whose file
        // is now missing, or a row without space whose file turned up. Heights then change and the
        // list is rebuilt; otherwise the image fills the space already kept, and a repaint is
        // enough.
        if (row.hasThumbnail == m_thumbnails->isMissing(filename))
            rebuild();
        else
            viewport()->update();
        // Only the first matching row is examined, since a rebuild or a full repaint covers any
        // others.
        return;
    }
}

QRect StepListView::rowRect(int index) const
{
    // An index outside the layout gives an empty rectangle.
    if (index < 0 || index >= m_layout.count())
        return {};
    // Content position less the scroll offset gives the row's place in the viewport.
    return QRect(step_list::sidePadding, m_layout.rowTops[index] - offset(), rowWidth(), m_layout.rowHeights[index]);
}

int StepListView::rowAt(QPoint viewportPoint) const
{
    // Points in the side padding hit no row.
    if (viewportPoint.x() < step_list::sidePadding || viewportPoint.x() >= step_list::sidePadding + rowWidth())
        return -1;
    // Adding the offset turns a viewport y into a content y.
    return m_layout.rowIndexAt(viewportPoint.y() + offset());
}

QVariantList StepListView::dumpItems() const
{
    QVariantList items;
    const QRect visible = viewport()->rect();
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect rect = rowRect(i);
        if (!rect.intersects(visible))
            continue;
        QVariantMap item;
        item.insert(QStringLiteral("name"), QStringLiteral("stepRow"));
        // Visible rows only, clipped to the viewport and moved into the scroll area's own
        // coordinates.
        item.insert(QStringLiteral("rect"), rect.intersected(visible).translated(viewport()->pos()));
        item.insert(QStringLiteral("text"), m_rows[i].label);
        items.append(item);
    }
    return items;
}

QRect StepListView::dropIndicatorRect(int gap) const
{
    if (gap < 0 || gap >= m_layout.gapTops.size())
        return {};
    // A 3-unit bar centred vertically in its gap, starting at twice the side padding.
    const int top = m_layout.gapTops[gap] - offset() + (step_list::gapHeight - 3) / 2;
    return QRect(step_list::sidePadding * 2, top, rowWidth() - step_list::sidePadding * 2, 3);
}

void StepListView::dragStateChanged()
{
    if (!m_controller)
        return;
    const DragState& now = m_controller->state().drag;
    // A gap counts as shown only while a drag is in progress.
    const auto indicator = [](const DragState& drag) { return drag.dragging ? drag.dropGap : std::nullopt; };
    if (now.dragging != m_shownDrag.dragging) {
        // Drag start and end change a row's look, so the whole viewport is repainted.
        viewport()->update(); // the dragged row fades in or out
    } else if (indicator(now) != indicator(m_shownDrag)) {
        // Only the two drop indicators change, and the rows under them.
        for (const std::optional<int> gap : { indicator(m_shownDrag), indicator(now) })
            if (gap)
                viewport()->update(dropIndicatorRect(*gap).adjusted(-1, -1, 1, 1));
    }
    // Kept for comparison with the next drag state.
    m_shownDrag = now;
}

void StepListView::paintEvent(QPaintEvent* event)
{
    if (!m_controller)
        return;
    QPainter painter(viewport());
    const EditorState& state = m_controller->state();
    const QRegion dirty = event->region();
    const Guide* guide = m_controller->guide();
    // Pink is used when there is no guide or its raw hue value is not recognised.
    const AccentHue hue
        = guide ? accent_hue::fromRawValue(guide->themeHueRaw()).value_or(AccentHue::Pink) : AccentHue::Pink;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect rect = rowRect(i);
        // Rows outside the dirty region are skipped, so the small updates from dragStateChanged
        // repaint only their rows.
        if (!dirty.intersects(rect))
            continue;
        const Row& row = m_rows[i];
        step_row::Look look;
        look.number = row.number;
        look.hue = hue;
        look.label = row.label;
        look.lines = row.lines;
        look.focused = state.selection.focused == row.id;
        look.selected = state.selection.selected.contains(row.id);
        look.dragged = state.drag.dragging == row.id;
        look.hasThumbnail = row.hasThumbnail;
        if (row.hasThumbnail && m_thumbnails)
            look.thumbnail = m_thumbnails->lookup(row.filename, thumbnailBox()).image;
        step_row::paint(painter, rect, look);
    }
    // Drawn after the rows, so the indicator stays on top of them.
    if (state.drag.dragging && state.drag.dropGap) {
        if (const QRect indicator = dropIndicatorRect(*state.drag.dropGap); !indicator.isEmpty()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ZOVAColor::accent());
            painter.drawRoundedRect(QRectF(indicator), 1.5, 1.5);
        }
    }
}

void StepListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only a width change alters the label wrapping; a change in height alone only resizes the
    // scroll range.
    if (rowWidth() != m_layoutWidth)
        rebuild();
    else
        updateScrollRange();
}

// rowRect reads the offset at paint time, so repainting the viewport is all a scroll needs.
void StepListView::scrollContentsBy(int, int) { viewport()->update(); }

void StepListView::mousePressEvent(QMouseEvent* event)
{
    // Cleared on every press, so a press with another button or outside the rows starts neither a
    // click nor a drag.
    m_pressedId.reset();
    const int index = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        m_pressedId = m_rows[index].id;
        m_pressPos = event->position().toPoint();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void StepListView::mouseMoveEvent(QMouseEvent* event)
{
    // Movement reaching the platform's drag distance starts a drag; the pressed id is cleared
    // first, so the later release does not also click.
    if (m_pressedId && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const QUuid id = *m_pressedId;
        m_pressedId.reset();
        startDrag(id);
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void StepListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressedId && m_controller) {
        const int index = rowAt(event->position().toPoint());
        if (index >= 0 && m_rows[index].id == *m_pressedId)
            m_controller->list().clickRow(*m_pressedId, selection::clickKind(event->modifiers()));
    }
    m_pressedId.reset();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void StepListView::contextMenuEvent(QContextMenuEvent* event)
{
    // Through the viewport, so the position is the viewport's.
    const int index = rowAt(event->pos());
    if (index < 0 || !m_controller)
        return;
    QMenu* menu = buildStepRowMenu(m_controller, m_rows[index].id, this);
    // The menu deletes itself when closed, and popup does not block.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void StepListView::startDrag(const QUuid& id)
{
    if (!m_controller)
        return;
    const int index = m_controller->positionOf(id);
    if (index < 0)
        return;
    // value() gives an empty Row when the controller's position lies outside m_rows.
    const Row row = m_rows.value(index);
    auto* mime = new QMimeData;
    mime->setData(step_drag::mimeType(), step_drag::encode(id));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Guide* guide = m_controller->guide();
    drag->setPixmap(step_row::dragPreview(row.number,
        guide ? accent_hue::fromRawValue(guide->themeHueRaw()).value_or(AccentHue::Pink) : AccentHue::Pink, row.label,
        devicePixelRatioF()));
    // exec runs its own event loop, and a QPointer becomes null if the controller is destroyed
    // meanwhile.
    QPointer<EditorController> controller(m_controller);
    controller->list().beginDrag(id);
    drag->exec(Qt::MoveAction);
    // However the drag ended (a drop anywhere, Escape, a release outside), its state goes.
    if (controller)
        controller->list().endDrag();
}

void StepListView::scrollToGap(int gap, ScrollDirection direction)
{
    // The animation restarts from the current offset, so a new request interrupts an unfinished
    // scroll smoothly.
    const int target
        = step_list::scrollOffsetFor(m_layout, gap, direction, viewport()->height(), verticalScrollBar()->maximum());
    m_scrollAnimation.stop();
    m_scrollAnimation.setStartValue(verticalScrollBar()->value());
    m_scrollAnimation.setEndValue(target);
    m_scrollAnimation.start();
}

bool StepListView::acceptsPayload(const QMimeData* mime) const
{
    // Accepts only data in the step format that also decodes.
    return mime && mime->hasFormat(step_drag::mimeType()) && step_drag::decode(mime->data(step_drag::mimeType()));
}

void StepListView::dragMovedTo(QPoint viewportPoint)
{
    if (!m_controller)
        return;
    const std::optional<ScrollDirection> edge = edgeAt(viewportPoint);
    // Both edges are set on every move, so moving off an edge clears its hover.
    m_controller->list().setEdgeHover(ScrollDirection::Up, edge == ScrollDirection::Up);
    m_controller->list().setEdgeHover(ScrollDirection::Down, edge == ScrollDirection::Down);
    const std::optional<int> current = m_controller->state().drag.dropGap;
    if (edge) {
        // The strips lie over the list: the gaps under them are not targets.
        if (current)
            m_controller->list().leaveDropGap(*current);
        return;
    }
    const std::optional<QUuid> dragging = m_controller->state().drag.dragging;
    const int dragged = dragging ? m_controller->positionOf(*dragging) : -1;
    const std::optional<int> gap = step_list::gapAt(
        m_layout, viewportPoint.y() + offset(), dragged >= 0 ? std::optional<int>(dragged) : std::nullopt);
    // Enters the gap under the point, or leaves the current gap when there is none.
    if (gap)
        m_controller->list().enterDropGap(*gap);
    else if (current)
        m_controller->list().leaveDropGap(*current);
}

void StepListView::dragLeft()
{
    if (!m_controller)
        return;
    m_controller->list().setEdgeHover(ScrollDirection::Up, false);
    m_controller->list().setEdgeHover(ScrollDirection::Down, false);
    if (const std::optional<int> current = m_controller->state().drag.dropGap)
        m_controller->list().leaveDropGap(*current);
}

bool StepListView::dropAt(QPoint viewportPoint, const QMimeData* mime)
{
    if (!m_controller)
        return false;
    std::optional<int> gap;
    // A drop over an edge strip passes no gap, leaving the outcome to the controller's drop.
    if (!edgeAt(viewportPoint)) {
        const std::optional<QUuid> dragging = m_controller->state().drag.dragging;
        const int dragged = dragging ? m_controller->positionOf(*dragging) : -1;
        gap = step_list::gapAt(
            m_layout, viewportPoint.y() + offset(), dragged >= 0 ? std::optional<int>(dragged) : std::nullopt);
    }
    // Passes empty bytes when there is no mime data.
    return m_controller->list().drop(mime ? mime->data(step_drag::mimeType()) : QByteArray(), gap);
}

void StepListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsPayload(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Entering runs the same targeting as moving, so edge hover and the indicator respond at once.
    dragMovedTo(event->position().toPoint());
}

void StepListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsPayload(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dragMovedTo(event->position().toPoint());
}

void StepListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    dragLeft();
    // Clears edge hover and the current gap whenever the drag leaves the view.
    event->accept();
}

void StepListView::dropEvent(QDropEvent* event)
{
    // The proposed action is accepted only when the controller's drop succeeds.
    if (dropAt(event->position().toPoint(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace zova
