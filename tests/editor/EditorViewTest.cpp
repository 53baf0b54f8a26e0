/*
 * Drives a full GuideEditorView over a fixture guide to check the sidebar list and the canvas
 * together: step order and focus, selection by modifier clicks and the delete footer, which keys
 * reach deletion, the delete alert, the row menu and Move to Step, drag-and-drop gaps and their
 * repaints, auto-scroll, the export panel's sheet transition, title editing and commit, error
 * alerts and thumbnails. open builds the guide, counts calls to the close hook and records the
 * title at that moment, and injects an export panel built on fake exporters and a fake picker.
 * Tests act through real input events or controller calls and read the controller's state
 * alongside the widgets.
 */
#include "EditorFixture.h"
#include "export/PanelFakes.h"
#include "model/Settings.h"

#include "editor/GuideEditorView.h"
#include "editor/canvas/CanvasColumn.h"
#include "editor/canvas/DescriptionCard.h"
#include "editor/list/StepDragPayload.h"
#include "editor/list/StepListView.h"
#include "editor/list/StepRowMenu.h"
#include "editor/list/StepRowPainter.h"
#include "editor/list/StepsSidebar.h"
#include "export/panel/ExportPanel.h"
#include "model/ScreenshotCache.h"
#include "style/CloseButton.h"
#include "style/ConfirmDialog.h"
#include "style/PillButton.h"
#include "style/SheetTransition.h"
#include "style/TextLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace zova;

namespace {

// Gathers the regions a widget is asked to paint.
class PaintWatch : public QObject {
public:
    // Regions accumulate across paint events until the test resets painted; the filter returns
    // false, so the widget still paints.
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class EditorViewTest : public EditorFixture {
protected:
    // An empty title leaves the guide's own title, which the tests read as "Original".
    void open(const QList<qint64>& orders, const QString& title = {})
    {
        m_guide = makeGuide(orders);
        if (!title.isEmpty())
            m_guide->setTitle(title);
        EditorController::Hooks hooks;
        hooks.close = [this] {
            ++m_closed;
            // The title is read when close runs, which shows whether the typed title was committed
            // before the editor closed.
            m_titleAtClose = m_guide->title();
        };
        GuideEditorView::Dependencies deps;
        deps.thumbnails = &m_thumbnails;
        deps.storage = &zova::test::storage();
        deps.makeExportPanel = [this](Guide* guide, std::function<void()> onDismiss, QWidget* host) {
            // Each panel gets fresh fake exporters, and m_calls shares their call log with the
            // test.
            auto exporters = std::make_unique<FakeExporters>();
            m_calls = exporters->calls;
            ExportPanel::Dependencies panelDeps { m_picker, std::move(exporters), {} };
            return new ExportPanel(
                guide, std::move(onDismiss), m_settings, zova::test::storage(), std::move(panelDeps), host);
        };
        m_view = std::make_unique<GuideEditorView>(m_guide, context(), std::move(hooks), std::move(deps));
        ASSERT_TRUE(showActive(m_view.get()));
    }
    EditorController* controller() const { return m_view->controller(); }
    static QAction* entry(QMenu* menu, const QString& title)
    {
        for (QAction* a : menu->actions())
            if (a->text() == title)
                return a;
        // A missing entry is recorded as a failure, and a spare action parented to the menu is
        // returned so the caller can go on without a null pointer.
        ADD_FAILURE() << "no entry " << title.toStdString();
        return new QAction(menu);
    }
    StepListView* list() const { return m_view->sidebar()->list(); }
    QUuid id(int position) const { return m_guide->orderedSteps()[position]->id(); }
    QPoint rowCenter(int position) const { return list()->rowRect(position).center(); }
    void clickRow(int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowCenter(position));
    }

    ScreenshotCache m_thumbnails { zova::test::storage() };
    Settings m_settings;
    std::shared_ptr<FakePicker> m_picker = std::make_shared<FakePicker>();
    std::shared_ptr<QList<FakeExporters::Call>> m_calls;
    Guide* m_guide = nullptr;
    std::unique_ptr<GuideEditorView> m_view;
    int m_closed = 0;
    QString m_titleAtClose;
};

TEST_F(EditorViewTest, ShowsTheStepsInOrderWithTheFirstFocused)
{
    // The rows follow the order values, not the order passed in, so row 0 is the step with order
    // 0.
    open({ 1, 0, 2 });
    EXPECT_EQ(m_view->sidebar()->countLabel()->text(), "3 steps");
    ASSERT_EQ(list()->rowLayout().count(), 3);
    const QVariantList items = list()->dumpItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].toMap().value("text").toString(), "Step with order 0");
    EXPECT_EQ(items[2].toMap().value("text").toString(), "Step with order 2");
    EXPECT_EQ(controller()->state().selection.focused, id(0));
    EXPECT_EQ(m_view->canvas()->titleLabel()->text(), "Step 1");
    EXPECT_EQ(m_view->sidebar()->titleField()->text(), "Original");
}

// A live switch of the appearance, dark to light and back, recolours the title and
// the step's description (its typed text and its placeholder) while the guide is open.
TEST_F(EditorViewTest, TheTitleAndTheDescriptionFollowTheAppearance)
{
    open({ 0, 1 });
    const QPalette before = QApplication::palette();
    QLineEdit* title = m_view->sidebar()->titleField();
    QPlainTextEdit* description = m_view->canvas()->description()->field();
    ASSERT_FALSE(description->toPlainText().isEmpty());
    // Alternating light and dark twice makes every switch a real change of colour.
    for (const QColor text : { QColor(Qt::white), QColor(20, 20, 20), QColor(Qt::white), QColor(20, 20, 20) }) {
        QPalette palette = before;
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        EXPECT_EQ(title->palette().color(QPalette::Text), text);
        EXPECT_EQ(title->palette().color(QPalette::Base).alpha(), 0) << "the field keeps its clear fill";
        EXPECT_EQ(description->palette().color(QPalette::Text), text);
        EXPECT_EQ(description->palette().color(QPalette::PlaceholderText).rgb(), text.rgb());
        EXPECT_EQ(description->palette().color(QPalette::Base).alpha(), 0);
        // What the user sees: the description's letters are drawn in the new colour.
        const QImage shown = description->viewport()->grab().toImage();
        // Counts pixels drawn in exactly the text colour; more than 5 shows that letters were
        // painted in it.
        int inText = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inText += shown.pixelColor(x, y).rgb() == text.rgb();
        EXPECT_GT(inText, 5) << "no letter in " << qPrintable(text.name());
    }
    // A step shown after the switch starts in the current colours too.
    clickRow(1);
    EXPECT_EQ(description->palette().color(QPalette::Text), QColor(20, 20, 20));
    // Restores the application palette so later tests are not affected.
    QApplication::setPalette(before);
}

TEST_F(EditorViewTest, ClicksSelectAndTheFooterCounts)
{
    open({ 0, 1, 2, 3 });
    // Row 0 is selected on opening, so Ctrl-clicking row 2 adds it and moves the focus there, and
    // the canvas shows Step 3.
    clickRow(2, Qt::ControlModifier);
    EXPECT_EQ(controller()->state().selection.selected, (QSet<QUuid> { id(0), id(2) }));
    EXPECT_EQ(controller()->state().selection.focused, id(2));
    EXPECT_TRUE(m_view->sidebar()->footer()->isVisible());
    EXPECT_EQ(m_view->sidebar()->deleteButton()->text(), "2 selected · Delete");
    EXPECT_EQ(m_view->canvas()->titleLabel()->text(), "Step 3");
    // Shift-click selects from the focused row 2 through row 3, replacing the earlier selection.
    clickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(controller()->state().selection.selected, (QSet<QUuid> { id(2), id(3) }));
    clickRow(1);
    EXPECT_EQ(controller()->state().selection.selected, QSet<QUuid> { id(1) });
    EXPECT_EQ(m_view->sidebar()->deleteButton()->text(), "1 selected · Delete");
    // Ctrl-clicking the only selected row removes it, leaving nothing selected, so the footer
    // hides.
    clickRow(1, Qt::ControlModifier);
    EXPECT_FALSE(m_view->sidebar()->footer()->isVisible());
    // Nothing selected, but the guide has steps: the canvas shows the first, not the empty state.
    EXPECT_EQ(m_view->canvas()->titleLabel()->text(), "Step 1");
    EXPECT_EQ(m_view->canvas()->content(), CanvasColumn::Content::Step);
}

TEST_F(EditorViewTest, KeysReachTheDeletionOnlyWhenNoTextFieldHasThem)
{
    const struct {
        const char* name;
        bool focusTitle;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool openExport;
        // Only a plain Backspace or Delete with the list focused and no export panel open asks to
        // delete; in the title field, with a modifier, or under the panel, nothing is asked.
        bool asks;
    } cases[] = {
        { "backspace_in_the_list", false, Qt::Key_Backspace, Qt::NoModifier, false, true },
        { "delete_in_the_list", false, Qt::Key_Delete, Qt::NoModifier, false, true },
        { "backspace_in_the_title_field", true, Qt::Key_Backspace, Qt::NoModifier, false, false },
        { "delete_in_the_title_field", true, Qt::Key_Delete, Qt::NoModifier, false, false },
        { "ctrl_backspace", false, Qt::Key_Backspace, Qt::ControlModifier, false, false },
        { "shift_delete", false, Qt::Key_Delete, Qt::ShiftModifier, false, false },
        { "backspace_under_the_export_panel", false, Qt::Key_Backspace, Qt::NoModifier, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly opened editor.
        m_view.reset();
        open({ 0, 1, 2 });
        QLineEdit* title = m_view->sidebar()->titleField();
        if (c.openExport)
            controller()->openExportPanel();
        QWidget* target = c.openExport ? static_cast<QWidget*>(m_view->exportPanel()) : list();
        if (c.focusTitle) {
            title->setFocus();
            // The caret goes where the key removes a character: at the start for Delete and at the
            // end for Backspace, so "Original" becomes "riginal" or "Origina".
            title->setCursorPosition(c.key == Qt::Key_Delete ? 0 : int(title->text().size()));
            target = title;
        } else if (!c.openExport) {
            list()->setFocus();
        }
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(controller()->state().sheets.pendingDelete.has_value(), c.asks);
        EXPECT_EQ(m_view->deleteAlert() != nullptr, c.asks);
        if (c.focusTitle) {
            EXPECT_EQ(title->text(), c.key == Qt::Key_Delete ? "riginal" : "Origina") << "the field lost the key";
        }
        // Even when asked, nothing is deleted until the alert is answered.
        EXPECT_EQ(m_guide->steps().size(), 3);
    }
}

TEST_F(EditorViewTest, TheAlertDeletesTheSelection)
{
    open({ 0, 1, 2, 3 });
    // Row 0 is selected on opening, so Ctrl-clicking row 1 makes two selected.
    clickRow(1, Qt::ControlModifier);
    m_view->sidebar()->deleteButton()->click();
    ConfirmDialog* alert = m_view->deleteAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->title(), "Delete 2 steps?");
    EXPECT_EQ(alert->windowTitle(), "Delete 2 steps?");
    EXPECT_EQ(alert->message(), "This will remove the steps and their screenshots. This can't be undone.");
    EXPECT_EQ(alert->defaultButton()->text(), "Delete");
    // Taken before deletion: once rows 0 and 1 go, this step is first and its order is renumbered
    // to 0.
    const QUuid kept = id(2);
    // Return presses the alert's default Delete button; the alert closes afterwards, so the test
    // waits for it.
    QTest::keyClick(alert, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return !m_view->deleteAlert(); }));
    ASSERT_EQ(m_guide->steps().size(), 2);
    EXPECT_EQ(m_guide->orderedSteps()[0]->id(), kept);
    EXPECT_EQ(m_guide->orderedSteps()[0]->order(), 0);
    EXPECT_EQ(m_view->sidebar()->countLabel()->text(), "2 steps");
    EXPECT_FALSE(m_view->sidebar()->footer()->isVisible());
    EXPECT_EQ(list()->rowLayout().count(), 2);
}

TEST_F(EditorViewTest, CancelInTheAlertKeepsTheSteps)
{
    open({ 0, 1 });
    QTest::keyClick(list(), Qt::Key_Backspace);
    ASSERT_NE(m_view->deleteAlert(), nullptr);
    EXPECT_EQ(m_view->deleteAlert()->title(), "Delete 1 step?");
    EXPECT_EQ(
        m_view->deleteAlert()->message(), "This will remove the step and their screenshot. This can't be undone.");
    QTest::keyClick(m_view->deleteAlert(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return !m_view->deleteAlert(); }));
    EXPECT_FALSE(controller()->state().sheets.pendingDelete);
    EXPECT_EQ(m_guide->steps().size(), 2);
}

TEST_F(EditorViewTest, RowMenuEntriesAndTheirStates)
{
    open({ 0, 1, 2, 3 });
    // The menu for the last row lists Step 1 to Step 4, with the row's own position turned off.
    std::unique_ptr<QMenu> menu(buildStepRowMenu(controller(), id(3), nullptr));
    QStringList titles;
    for (QAction* a : menu->actions())
        titles << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(titles, (QStringList { "Replace screenshot…", "Crop…", "—", "Move to Step", "—", "Delete step" }));
    QMenu* move = entry(menu.get(), "Move to Step")->menu();
    ASSERT_NE(move, nullptr);
    QStringList entries;
    for (QAction* a : move->actions())
        entries << a->text() + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(entries, (QStringList { "Step 1", "Step 2", "Step 3", "Step 4 (off)" }));

    const QUuid last = id(3);
    move->actions()[0]->trigger();
    // Choosing Step 1 moves the last step to position 0.
    EXPECT_EQ(controller()->positionOf(last), 0);

    // Deleting from the menu of an unselected row is about that row alone.
    clickRow(2, Qt::ControlModifier);
    std::unique_ptr<QMenu> other(buildStepRowMenu(controller(), id(1), nullptr));
    entry(other.get(), "Delete step")->trigger();
    EXPECT_EQ(controller()->state().sheets.pendingDelete, QSet<QUuid> { id(1) });
}

// With orders 0, 5, 9 and 12, the entries still go by row position: four entries, the last turned
// off, and the second moves the step to position 1.
TEST_F(EditorViewTest, MoveToStepGoesByRowPositionWhenOrdersHaveGaps)
{
    open({ 0, 5, 9, 12 });
    const QUuid last = id(3);
    std::unique_ptr<QMenu> menu(buildStepRowMenu(controller(), last, nullptr));
    QMenu* move = entry(menu.get(), "Move to Step")->menu();
    ASSERT_NE(move, nullptr);
    QList<bool> enabled;
    for (QAction* a : move->actions())
        enabled << a->isEnabled();
    EXPECT_EQ(enabled, (QList<bool> { true, true, true, false }));
    move->actions()[1]->trigger();
    EXPECT_EQ(controller()->positionOf(last), 1);
}

TEST_F(EditorViewTest, DragOverRowHalvesAndDrop)
{
    open({ 0, 1, 2, 3 });
    const QUuid first = id(0), second = id(1);
    QMimeData mime;
    mime.setData(step_drag::mimeType(), step_drag::encode(first));
    ASSERT_TRUE(list()->acceptsPayload(&mime));
    controller()->list().beginDrag(first);
    const QRect row = list()->rowRect(1);
    // The upper quarter of row 1 gives gap 1 (before it) and the lower quarter gives gap 2 (after
    // it).
    list()->dragMovedTo(QPoint(row.center().x(), row.top() + row.height() / 4));
    EXPECT_EQ(controller()->state().drag.dropGap, 1);
    list()->dragMovedTo(QPoint(row.center().x(), row.bottom() - row.height() / 4));
    EXPECT_EQ(controller()->state().drag.dropGap, 2);
    // Dropping at gap 2 moves the first step after the second, so the two swap, and the drag state
    // is cleared.
    EXPECT_TRUE(list()->dropAt(QPoint(row.center().x(), row.bottom() - row.height() / 4), &mime));
    EXPECT_EQ(id(0), second);
    EXPECT_EQ(id(1), first);
    EXPECT_FALSE(controller()->state().drag.dragging);

    QMimeData foreign;
    foreign.setData(QStringLiteral("text/plain"), "hello");
    // A payload without the step drag type is refused.
    EXPECT_FALSE(list()->acceptsPayload(&foreign));
}

// A drag over a long list repaints, as the drop gap changes, the indicator that
// goes and the one that comes, not the rows: the whole list each time took more
// than a frame.
TEST_F(EditorViewTest, AGapChangeRepaintsOnlyTheDropIndicators)
{
    open({ 0, 1, 2, 3, 4, 5 });
    // Thumbnails and the screenshot in, and painted: nothing else repaints meanwhile.
    m_thumbnails.waitForIdle();
    QCoreApplication::processEvents();
    QWidget* viewport = list()->viewport();
    PaintWatch watch(viewport);
    QRegion& painted = watch.painted;
    controller()->list().beginDrag(id(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(painted.contains(list()->rowRect(0))) << "the dragged row fades";

    // Each move clears the gathered region first, so painted holds only that move's repaint.
    const auto moveTo = [&](int row, bool upperHalf) {
        const QRect r = list()->rowRect(row);
        painted = QRegion();
        list()->dragMovedTo(QPoint(r.center().x(), upperHalf ? r.top() + r.height() / 4 : r.bottom() - r.height() / 4));
        QCoreApplication::processEvents();
    };
    const auto area = [](const QRegion& region) {
        qint64 sum = 0;
        for (const QRect& r : region)
            sum += qint64(r.width()) * r.height();
        return sum;
    };
    // One indicator grown by a pixel on each side is the most a single indicator's repaint may
    // cover.
    const qint64 indicator = area(list()->dropIndicatorRect(2).adjusted(-1, -1, 1, 1));
    // The upper half of row 2 gives gap 2; only its indicator is repainted.
    moveTo(2, true);
    ASSERT_EQ(controller()->state().drag.dropGap, 2);
    EXPECT_TRUE(painted.contains(list()->dropIndicatorRect(2)));
    EXPECT_LE(area(painted), indicator);
    // The lower half of row 4 gives gap 5; both the old indicator at gap 2 and the new one are
    // repainted, and nothing more than two indicators' area.
    moveTo(4, false);
    ASSERT_EQ(controller()->state().drag.dropGap, 5);
    EXPECT_TRUE(painted.contains(list()->dropIndicatorRect(2))) << "the old indicator stays on screen";
    EXPECT_TRUE(painted.contains(list()->dropIndicatorRect(5)));
    EXPECT_LE(area(painted), 2 * indicator);
    controller()->list().endDrag();
}

TEST_F(EditorViewTest, ACancelledDragLeavesNoDragState)
{
    open({ 0, 1, 2 });
    const QUuid dragged = id(2);
    QWidget* viewport = list()->viewport();
    const QPoint start = rowCenter(2);
    std::optional<QUuid> during;
    // Records the dragged step's id whenever a drag state change reports one in progress.
    QObject::connect(controller(), &EditorController::dragChanged, viewport, [&] {
        if (controller()->state().drag.dragging)
            during = controller()->state().drag.dragging;
    });
    // Should the platform run the drag in a loop of its own, give it up with Escape.
    QTimer::singleShot(200, viewport, [&] { QTest::keyClick(viewport, Qt::Key_Escape); });
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    const QPoint to = start - QPoint(0, 40);
    // The move carries the left button as held, so the view treats it as the start of a drag from
    // row 2.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(test::waitUntil([&] { return during.has_value(); }, 10000)) << "no drag started";
    EXPECT_EQ(during, dragged);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 40));
    // After the release the drag is gone, no gap remains, and the step stays at position 2.
    EXPECT_FALSE(controller()->state().drag.dragging) << "the row stays dimmed";
    EXPECT_FALSE(controller()->state().drag.dropGap);
    EXPECT_EQ(controller()->positionOf(dragged), 2);
}

TEST_F(EditorViewTest, AutoScrollShowsTheNextGap)
{
    // Thirty rows make the list scroll, which auto-scroll needs.
    QList<qint64> orders;
    for (int i = 0; i < 30; ++i)
        orders << i;
    open(orders);
    QScrollBar* bar = list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    controller()->list().beginDrag(id(20));
    // 10 pixels above the viewport's bottom is the hover-bottom zone: no gap is chosen, and the
    // last active index is 21.
    list()->dragMovedTo(QPoint(100, list()->viewport()->height() - 10));
    EXPECT_TRUE(controller()->state().drag.hoverBottom);
    EXPECT_FALSE(controller()->state().drag.dropGap);
    EXPECT_EQ(controller()->state().drag.lastActiveIndex, 21);
    ASSERT_TRUE(test::waitUntil([&] { return bar->value() > 0; }, 10000));
    // Leaving and ending the drag must stop auto-scrolling.
    list()->dragLeft();
    controller()->list().endDrag();
    EXPECT_FALSE(controller()->list().autoScrolling());
}

TEST_F(EditorViewTest, ExportPanelLiesOverTheEditorUntilDismissed)
{
    open({ 0, 1 });
    PillButton* button = m_view->canvas()->exportButton();
    EXPECT_TRUE(button->isEnabled());
    button->click();
    ExportPanel* panel = m_view->exportPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The panel covers the whole editor view.
    EXPECT_EQ(panel->geometry(), m_view->rect());
    // It fades in while it scales up from 0.96, and is drawn plainly once in.
    auto* in = qobject_cast<SheetTransition*>(panel->graphicsEffect());
    ASSERT_NE(in, nullptr);
    // Pausing and rewinding to 0 shows the starting state: transparent and at the start scale.
    in->animation()->pause();
    in->animation()->setCurrentTime(0);
    EXPECT_EQ(in->opacity(), 0);
    EXPECT_EQ(in->scale(), SheetTransition::startScale);
    in->animation()->resume();
    // Once the fade-in finishes, the effect is removed and the panel draws plainly.
    EXPECT_TRUE(test::waitUntil([&] { return !panel->graphicsEffect(); }, 10000));
    QPointer<ExportPanel> leaving(panel);
    panel->closeButton()->click();
    // On close, the controller and the view let go of the panel at once, while the widget itself
    // lives on to fade out.
    EXPECT_FALSE(controller()->state().sheets.exportPanel);
    EXPECT_EQ(m_view->exportPanel(), nullptr);
    // It goes the same way, taking no clicks.
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto* out = qobject_cast<SheetTransition*>(leaving->graphicsEffect());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->animation()->endValue().toReal(), 0);
    // The leaving panel is deleted when its fade ends.
    EXPECT_TRUE(test::waitUntil([&] { return !leaving; }, 10000));
}

TEST_F(EditorViewTest, ExportNeedsSteps)
{
    open({});
    // With no steps, Export is turned off, with a tooltip saying why.
    EXPECT_FALSE(m_view->canvas()->exportButton()->isEnabled());
    EXPECT_EQ(m_view->canvas()->exportButton()->toolTip(), "Add at least one step before exporting");
    EXPECT_EQ(m_view->sidebar()->countLabel()->text(), "0 steps");
}

TEST_F(EditorViewTest, BackCommitsTheTypedTitleThoughItTakesNoFocus)
{
    open({ 0 });
    QLineEdit* title = m_view->sidebar()->titleField();
    title->setFocus();
    title->selectAll();
    // The typed title has surrounding spaces, which the commit trims.
    QTest::keyClicks(title, QStringLiteral("  Renamed guide "));
    // The back button takes no focus, so the field never loses it; the title must still be
    // committed before the close hook records it, and saved, since no changes remain.
    QTest::mouseClick(m_view->sidebar()->backButton(), Qt::LeftButton);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_titleAtClose, "Renamed guide");
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(EditorViewTest, ReturnCommitsTheTitleAndLetsGoOfTheField)
{
    open({ 0 });
    QLineEdit* title = m_view->sidebar()->titleField();
    title->setFocus();
    title->selectAll();
    // A title of only spaces is refused: both the guide and the field return to "Original", and
    // Return moves the focus out of the field.
    QTest::keyClicks(title, QStringLiteral("   "));
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(m_guide->title(), "Original");
    EXPECT_EQ(title->text(), "Original");
    EXPECT_FALSE(title->hasFocus());
}

// A title longer than its field shows its start whenever the user is not typing in
// it: on opening, and again once the field lets go after an edit at the end.
TEST_F(EditorViewTest, ALongTitleShowsItsStartOutsideEditing)
{
    const QString longTitle
        = QStringLiteral("Set up the office printer on the third floor, then share it with the whole team");
    open({ 0 }, longTitle);
    QLineEdit* title = m_view->sidebar()->titleField();
    ASSERT_EQ(title->text(), longTitle);
    ASSERT_GT(title->fontMetrics().horizontalAdvance(longTitle), 2 * title->width()) << "the title must not fit";
    // The caret's place as drawn: at the field's left edge only when the text is not
    // scrolled; the field is painted first, which is where it settles its scroll.
    const auto showsStart = [title] {
        // Grabbing paints the field, which settles its horizontal scroll before the caret's place
        // is read.
        title->grab();
        return title->cursorPosition() == 0
            && title->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < title->width() / 4;
    };
    EXPECT_TRUE(showsStart()) << "on opening";

    title->setFocus();
    title->end(false);
    QTest::keyClicks(title, QStringLiteral(" today"));
    EXPECT_FALSE(showsStart()) << "while typing at the end the end shows";
    // Clicking a row takes the focus from the field, which commits the longer title and scrolls
    // back to its start.
    clickRow(0);
    ASSERT_FALSE(title->hasFocus());
    EXPECT_EQ(m_guide->title(), longTitle + QStringLiteral(" today"));
    EXPECT_TRUE(showsStart()) << "after the edit";
}

TEST_F(EditorViewTest, FailureAlertsOpenAndClearTheirText)
{
    open({ 0 });
    // The alert has a fixed heading, with the message passed in as its informative text.
    controller()->reportFileError(QStringLiteral("Couldn't add that image: disk full"));
    QMessageBox* alert = m_view->fileErrorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Something went wrong");
    EXPECT_EQ(alert->informativeText(), "Couldn't add that image: disk full");
    controller()->reportAiError(QStringLiteral("The on-device language model isn't available right now."));
    ASSERT_NE(m_view->aiErrorAlert(), nullptr);
    EXPECT_EQ(m_view->aiErrorAlert()->text(), "On-device AI");
    // Dismissing the AI alert clears only the AI error; the file error and its alert remain.
    m_view->aiErrorAlert()->defaultButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !m_view->aiErrorAlert(); }));
    EXPECT_FALSE(controller()->state().alerts.aiError);
    EXPECT_TRUE(controller()->state().alerts.fileOpError);
    EXPECT_NE(m_view->fileErrorAlert(), nullptr);
}

TEST_F(EditorViewTest, ThumbnailsFillInAndAMissingFileShowsNone)
{
    QList<qint64> orders { 0, 1, 2 };
    m_guide = makeGuide(orders);
    const QString missing = m_guide->orderedSteps()[1]->screenshotFilename();
    // Row 1's file is removed and the cache cleared, so nothing about it is cached before the list
    // asks.
    QFile::remove(QDir(zova::test::storage().screenshotsDirectory()).filePath(missing));
    m_thumbnails.clear();
    // A bare controller and list view, without the full editor, so the cache's state can be read
    // before anything else asks it.
    EditorController controller(m_guide, context(), withTestFiles({}));
    StepListView view(&controller, &m_thumbnails);
    view.resize(280, 600);
    const QSize box = view.thumbnailBox();
    const QString present = m_guide->orderedSteps()[0]->screenshotFilename();
    // The first lookups start decoding and report Loading for both files, present or missing.
    EXPECT_EQ(m_thumbnails.lookup(present, box).status, ScreenshotCache::Status::Loading);
    EXPECT_EQ(m_thumbnails.lookup(missing, box).status, ScreenshotCache::Status::Loading);
    m_thumbnails.waitForIdle();
    const ScreenshotCache::Entry ready = m_thumbnails.lookup(present, box);
    EXPECT_EQ(ready.status, ScreenshotCache::Status::Ready);
    // It covers the row's box, one side exactly: the row shows its middle unscaled.
    EXPECT_GE(ready.image.width(), box.width());
    EXPECT_GE(ready.image.height(), box.height());
    EXPECT_TRUE(ready.image.width() == box.width() || ready.image.height() == box.height());
    // Once idle, the missing file is reported Missing instead of staying in Loading.
    EXPECT_EQ(m_thumbnails.lookup(missing, box).status, ScreenshotCache::Status::Missing);

    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.rowLayout().count() == 3; }));
    // The row whose screenshot is missing is drawn shorter than a row with a thumbnail.
    EXPECT_LT(view.rowLayout().rowHeights[1], view.rowLayout().rowHeights[0]);
}

} // namespace
