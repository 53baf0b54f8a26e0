/*
 * Exercises the guide editor's canvas column through a real GuideEditorView: the title bar's items
 * and title, which content shows (empty state, step or crop overlay), the description field, the
 * hotspot marker and its drag, screenshot decoding off the GUI thread, the empty state's
 * permission poll, the add-step menu and the screenshot's backdrop. The fixture's open builds a
 * guide from step orders and wires the view with a counting file hook, an image chooser fed by
 * m_choice, a shared screenshot cache, a manual delay clock, a permissions service that counts its
 * reads, and an optional crop overlay factory. open reads these fields once, so a test must set
 * them before calling it.
 */
#include "EditorFixture.h"
#include "model/Settings.h"

#include "editor/GuideEditorView.h"
#include "editor/canvas/CanvasColumn.h"
#include "editor/canvas/CanvasFit.h"
#include "editor/canvas/CanvasTitleBar.h"
#include "editor/canvas/DescriptionCard.h"
#include "editor/canvas/EmptyStateView.h"
#include "editor/canvas/HotspotMarker.h"
#include "editor/canvas/ScreenshotView.h"
#include "editor/list/StepListView.h"
#include "editor/list/StepsSidebar.h"
#include "editor/marks/AnnotationToolbar.h"
#include "engine/PermissionsService.h"
#include "model/ScreenshotCache.h"
#include "style/PillButton.h"
#include "style/StepBadge.h"
#include "style/TextLine.h"
#include "support/ManualDelays.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace zova;

namespace {

class CanvasViewTest : public EditorFixture {
protected:
    // Builds the guide and its view, then waits for the cache so the focused step's screenshot is
    // already decoded. Passing false for withFiles makes a guide whose screenshots are absent;
    // AMissingScreenshotShowsNoMarker then expects the canvas to report its screenshot as missing
    // rather than loading.
    void open(const QList<qint64>& orders, bool withFiles = true)
    {
        m_guide = makeGuide(orders, withFiles);
        EditorController::Hooks hooks;
        // The editor's own reads of a screenshot, counted.
        hooks.files.load = [this](const QString& name) {
            // Every read through the editor's own file hook is counted, so
            // ScreenshotsAreDecodedOffTheGuiThread can require that none happened.
            ++m_loads;
            return zova::test::storage().loadScreenshot(name);
        };
        // The chosen image as a file of its own.
        hooks.chooseImageFile = [this]() -> std::optional<QString> {
            // With no image prepared, the chooser answers as if the user cancelled.
            if (!m_choice)
                return std::nullopt;
            // The counter is bumped before use, so the first pick is chosen-1.png and a later pick
            // never overwrites an earlier file the editor may still be reading.
            const QString path = m_picks.filePath(QStringLiteral("chosen-%1.png").arg(++m_chosen));
            // The hook hands back only a path, so the image must really be written there before
            // the editor reads it.
            EXPECT_TRUE(m_choice->save(path, "png"));
            return path;
        };
        GuideEditorView::Dependencies deps;
        deps.thumbnails = &m_thumbnails;
        deps.storage = &zova::test::storage();
        deps.settings = &m_settings;
        deps.permissions = &m_permissions;
        // Copied at open, so a test that installs a factory (as the crop overlay test does) must
        // do so before calling open; left empty, the canvas uses its own overlay.
        deps.makeCropOverlay = m_makeOverlay;
        // Timed work, such as the empty state's poll, runs only when the test advances m_clock,
        // which makes the poll counts exact.
        deps.delay = m_clock.delay();
        m_view = std::make_unique<GuideEditorView>(m_guide, context(), std::move(hooks), std::move(deps));
        ASSERT_TRUE(showActive(m_view.get()));
        // The first step's screenshot is decoded on the cache's threads; without this wait the
        // canvas would still be loading when the test starts checking.
        m_thumbnails.waitForIdle();
    }
    EditorController* controller() const { return m_view->controller(); }
    CanvasColumn* canvas() const { return m_view->canvas(); }
    CanvasTitleBar* bar() const { return canvas()->titleBar(); }
    ScreenshotView* shot() const { return canvas()->screenshot(); }
    QPlainTextEdit* field() const { return canvas()->description()->field(); }
    // Indexes the guide's steps in order, so position is the row position, not the step's order
    // value.
    Step* step(int position) const { return m_guide->orderedSteps()[position]; }
    void clickRow(int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        StepListView* list = m_view->sidebar()->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->rowRect(position).center());
        m_thumbnails.waitForIdle(); // the canvas's screenshot
    }
    // The title bar's items that are shown, left to right.
    QStringList shownItems() const
    {
        // Each entry pairs a widget with the label the expectations use, in the bar's
        // left-to-right order, so a hidden item simply drops out of the list.
        QStringList out;
        const std::pair<QWidget*, const char*> items[] = { { bar()->badge(), "badge" }, { bar()->toolSlot(), "tools" },
            { bar()->backgroundButton(), "Background" }, { bar()->addStepButton(), "Add step" },
            { bar()->cropButton(), "Crop" }, { bar()->imageEditorButton(), "Edit in Image Editor" },
            { bar()->rewriteButton(), "AI Rewrite" }, { bar()->exportButton(), "Export" } };
        for (const auto& [widget, name] : items)
            if (widget->isVisibleTo(bar()))
                out << QString::fromLatin1(name);
        return out;
    }

    // Shared by the view and the tests, which wait on it and clear it to force fresh decodes.
    ScreenshotCache m_thumbnails { zova::test::storage() };
    test::ManualDelays m_clock;
    Settings m_settings;
    // Handed out by the probe below on every read; EmptyStatePollsClickTrackingEverySecond flips
    // the second member to show and hide the permission-missing panel.
    SessionGrants m_grants { true, true };
    int m_probes = 0;
    // Each read of the session's capabilities bumps m_probes and returns whatever m_grants holds
    // at that moment, so changing m_grants changes what the next poll finds.
    PermissionsService m_permissions { m_settings, [this](bool) {
                                          ++m_probes;
                                          return m_grants;
                                      } };
    int m_loads = 0;
    // The image the chooser hook saves when asked; nullopt means the chooser is cancelled.
    std::optional<QImage> m_choice;
    QTemporaryDir m_picks;
    int m_chosen = 0;
    CanvasColumn::CropOverlayFactory m_makeOverlay;
    Guide* m_guide = nullptr;
    std::unique_ptr<GuideEditorView> m_view;
};

// With no steps, the bar shows only Add step and Export and the canvas shows the empty state; with
// steps, all eight items show; while cropping, the step-editing items hide and the content
// switches to the overlay.
TEST_F(CanvasViewTest, TitleBarAndContentFollowTheState)
{
    open({});
    EXPECT_EQ(bar()->titleLabel()->text(), "Guide editor");
    EXPECT_EQ(shownItems(), (QStringList { "Add step", "Export" }));
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Empty);
    // The first view is destroyed before the second open replaces the guide, so the two views
    // never exist together.
    m_view.reset();

    open({ 0, 1 });
    EXPECT_EQ(bar()->titleLabel()->text(), "Step 1");
    EXPECT_EQ(shownItems(),
        (QStringList {
            "badge", "tools", "Background", "Add step", "Crop", "Edit in Image Editor", "AI Rewrite", "Export" }));
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
    EXPECT_EQ(bar()->toolbar(), static_cast<QWidget*>(canvas()->annotationToolbar()));

    QTest::mouseClick(bar()->cropButton(), Qt::LeftButton);
    ASSERT_TRUE(controller()->state().sheets.cropping);
    EXPECT_EQ(bar()->titleLabel()->text(), "Step 1");
    // Cropping hides the tools, Background, Crop and Edit in Image Editor, and keeps the badge,
    // Add step, AI Rewrite and Export.
    EXPECT_EQ(shownItems(), (QStringList { "badge", "Add step", "AI Rewrite", "Export" }));
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::CropOverlay);
    ASSERT_NE(canvas()->cropOverlay(), nullptr);
    // The overlay's Cancel ends cropping.
    auto* cancel = canvas()->cropOverlay()->findChild<QAbstractButton*>("cropCancelButton");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(controller()->state().sheets.cropping);
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
}

TEST_F(CanvasViewTest, CropOfAMissingScreenshotKeepsTheStepAndItsTools)
{
    open({ 0 });
    // The file is removed after open, so the step is listed and shown, but the crop request finds
    // no screenshot on disk.
    QFile::remove(QDir(zova::test::storage().screenshotsDirectory()).filePath(step(0)->screenshotFilename()));
    QTest::mouseClick(bar()->cropButton(), Qt::LeftButton);
    // The failed crop does not enter cropping, and the canvas keeps the step and its Crop button
    // rather than switching to the overlay.
    EXPECT_FALSE(controller()->state().sheets.cropping);
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
    EXPECT_TRUE(bar()->cropButton()->isVisible());
}

TEST_F(CanvasViewTest, TheInstalledCropOverlayGetsTheFocusedScreenshotAndGoesWithTheCrop)
{
    QList<std::pair<QUuid, QSize>> made;
    // The factory records which step and what image size it was given, and returns a plain child
    // widget in place of the real overlay.
    m_makeOverlay = [&made](const QUuid& id, const QImage& image, QWidget* parent) {
        made.append({ id, image.size() });
        return new QWidget(parent);
    };
    open({ 0, 1 });
    // Focusing the second row first shows that the overlay receives the focused step's image, not
    // the first step's.
    clickRow(1);
    controller()->canvas().requestCrop();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().first, step(1)->id());
    // 320 by 200 is the size of the fixture's screenshots, also expected in
    // ScreenshotsAreDecodedOffTheGuiThread.
    EXPECT_EQ(made.first().second, QSize(320, 200));
    QPointer<QWidget> overlay = canvas()->cropOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    controller()->canvas().endCropping();
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
    // The overlay is released through deferred deletion, so the QPointer turns null only once
    // DeferredDelete events are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "the overlay outlived the crop";
    controller()->canvas().requestCrop();
    EXPECT_EQ(made.size(), 2) << "each crop gets a fresh overlay";
}

TEST_F(CanvasViewTest, LoadingStepsIntoTheDescriptionWritesNothing)
{
    open({ 0, 1, 2 });
    step(2)->setUserDescription(QStringLiteral("Typed before"));
    // Saving here gives a clean baseline, so hasChanges below reports only what showing the steps
    // wrote.
    ASSERT_TRUE(context()->save().hasValue());
    // The visit order 1, 2, 0, 1 passes through step 2, whose field shows its typed text, and
    // through steps showing their labels, ending on row 1.
    for (int position : { 1, 2, 0, 1 }) {
        clickRow(position);
        EXPECT_EQ(field()->toPlainText(), StepCanvasController::descriptionText(*step(position)));
    }
    EXPECT_EQ(field()->toPlainText(), "Step with order 1");
    for (int position : { 0, 1 })
        EXPECT_FALSE(step(position)->userDescription()) << "the label was copied into the description";
    EXPECT_FALSE(context()->hasChanges());

    field()->setFocus();
    field()->moveCursor(QTextCursor::End);
    QTest::keyClick(field(), Qt::Key_X);
    // The first keystroke stores the whole field, label included, as the user's description.
    EXPECT_EQ(step(1)->userDescription(), "Step with order 1x");
    field()->selectAll();
    QTest::keyClick(field(), Qt::Key_Backspace);
    // An empty string is stored, which differs from having no description; the field is then empty
    // and shows its placeholder.
    EXPECT_EQ(step(1)->userDescription(), QString()) << "a cleared field stores the empty text";
    EXPECT_TRUE(field()->toPlainText().isEmpty()) << "the placeholder shows, not the label";
}

TEST_F(CanvasViewTest, TheMarkerSitsOnTheHotspotAndItsDragIsClamped)
{
    open({ 0 });
    // The hotspot is in fractions of the image: 0.5 across and 0.25 down.
    step(0)->setClickX(0.5);
    step(0)->setClickY(0.25);
    // Lets the screenshot view react to the changed step before its geometry is read.
    QApplication::processEvents();
    const QRectF fitted = shot()->fittedRect();
    ASSERT_FALSE(fitted.isEmpty());
    HotspotMarker* marker = shot()->marker();
    ASSERT_TRUE(marker->isVisible());
    const QPointF expected = canvas_fit::hotspotPoint(fitted, { 0.5, 0.25 });
    // A tolerance of 1.5 pixels allows for the marker's integer geometry around a fractional
    // point.
    EXPECT_NEAR(marker->geometry().center().x(), expected.x(), 1.5);
    EXPECT_NEAR(marker->geometry().center().y(), expected.y(), 1.5);

    // Pressing at the marker's middle means the later moves are measured from its centre.
    const QPoint grab(HotspotMarker::side / 2, HotspotMarker::side / 2);
    QTest::mousePress(marker, Qt::LeftButton, {}, grab);
    // Half the displayed width to the right reaches the edge; the marker moves under the pointer.
    QTest::mouseMove(marker, grab + QPoint(int(fitted.width() / 2), 0));
    // During the drag the position lives only in pendingClick; the step keeps 0.5 until release.
    ASSERT_TRUE(controller()->state().pendingClick);
    EXPECT_NEAR(controller()->state().pendingClick->x(), 1.0, 0.01);
    EXPECT_EQ(step(0)->clickX(), 0.5) << "the stored hotspot moved before the release";
    // Measured from the press, not from where the moved marker now is.
    const QPoint far = marker->mapFromGlobal(shot()->mapToGlobal(expected.toPoint()) + QPoint(2000, 0));
    QTest::mouseMove(marker, far);
    // The x is clamped to exactly 1.0, while y stays at 0.25 because the move was horizontal.
    EXPECT_EQ(controller()->state().pendingClick->x(), 1.0);
    EXPECT_NEAR(controller()->state().pendingClick->y(), 0.25, 0.01);
    // Release writes the clamped value to the step, clears pendingClick and leaves the marker
    // centred on the fitted image's right edge.
    QTest::mouseRelease(marker, Qt::LeftButton, {}, far);
    EXPECT_EQ(step(0)->clickX(), 1.0);
    EXPECT_FALSE(controller()->state().pendingClick);
    EXPECT_NEAR(marker->geometry().center().x(), fitted.right(), 1.5);
}

TEST_F(CanvasViewTest, AMissingScreenshotShowsNoMarker)
{
    // The guide is built without its screenshot files.
    open({ 0 }, false);
    EXPECT_TRUE(shot()->fittedRect().isEmpty());
    EXPECT_FALSE(shot()->marker()->isVisible());
    // Once the screenshot is known to be absent the view stops loading, yet the canvas still shows
    // the step rather than the empty state.
    EXPECT_FALSE(shot()->isLoading()) << "a missing screenshot is said to be missing";
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
}

// A step's screenshot is decoded on the screenshot cache's threads: the click that
// focuses a step returns before its image is there (the step shows without it, not
// as missing), and neither showing nor starting a crop reads through the editor's
// own file hook on the GUI thread.
TEST_F(CanvasViewTest, ScreenshotsAreDecodedOffTheGuiThread)
{
    open({ 0, 1 });
    // The first step's image was decoded during open's wait.
    EXPECT_EQ(shot()->image().size(), QSize(320, 200));
    StepListView* list = m_view->sidebar()->list();
    // The showing pass clicks row 1; the cropping pass clicks row 0, whose image the clear at the
    // end of the first pass has dropped, so both passes start from an image not yet in memory.
    for (const bool crop : { false, true }) {
        SCOPED_TRACE(crop ? "cropping" : "showing");
        const int position = crop ? 0 : 1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(position).center());
        if (crop)
            controller()->canvas().requestCrop();
        EXPECT_TRUE(shot()->image().isNull()) << "decoded while the click was handled";
        EXPECT_TRUE(shot()->isLoading());
        EXPECT_TRUE(shot()->fittedRect().isEmpty());
        EXPECT_FALSE(shot()->marker()->isVisible());
        // A crop requested before the image arrives does not create the overlay yet; it appears
        // only once decoding finishes.
        EXPECT_EQ(canvas()->cropOverlay(), nullptr);
        m_thumbnails.waitForIdle();
        if (crop) {
            EXPECT_EQ(canvas()->content(), CanvasColumn::Content::CropOverlay);
            EXPECT_NE(canvas()->cropOverlay(), nullptr);
        } else {
            EXPECT_EQ(shot()->image().size(), QSize(320, 200));
            EXPECT_FALSE(shot()->isLoading());
            EXPECT_TRUE(shot()->marker()->isVisible());
        }
        m_thumbnails.clear(); // the next step's screenshot is not kept
    }
    // Neither pass read through the editor's own file hook.
    EXPECT_EQ(m_loads, 0);
}

TEST_F(CanvasViewTest, AiLabeledBadgeNeedsARecognisedLabelAndTheModel)
{
    // Each row sets the step's recognised label and the model's availability, then waits for the
    // badge to match; an empty string still counts as a label, but no label at all does not.
    const struct {
        const char* name;
        std::optional<QString> label;
        bool model;
        bool shown;
    } rows[] = {
        { "label_and_model", QStringLiteral("Open"), true, true },
        { "empty_label_counts", QString(), true, true },
        { "no_label", std::nullopt, true, false },
        { "model_unavailable", QStringLiteral("Open"), false, false },
    };
    open({ 0 });
    QWidget* badge = canvas()->description()->aiBadge();
    for (const auto& row : rows) {
        step(0)->setOcrLabel(row.label);
        controller()->setModelAvailable(row.model);
        // Waited for, not checked at once, since the badge may follow the change later; the row's
        // name labels a failure.
        ASSERT_TRUE(test::waitUntil([&] { return badge->isVisible() == row.shown; })) << row.name;
    }
}

// While shown, the empty state reads the session's capabilities every second (on
// the test's clock), and the panel follows what a read finds.
TEST_F(CanvasViewTest, EmptyStatePollsClickTrackingEverySecond)
{
    m_grants = { true, false };
    // The service learns of the missing grant before the view opens, so the empty state starts on
    // the permission-missing panel.
    m_permissions.refreshSync();
    open({});
    EmptyStateView* empty = canvas()->emptyState();
    ASSERT_TRUE(empty->isVisible());
    EXPECT_TRUE(empty->showsPermissionMissing());
    EXPECT_TRUE(empty->isPolling());
    // Exactly one delay is pending, of one poll interval.
    EXPECT_EQ(m_clock.pendingDelays(), std::vector<long long> { EmptyStateView::pollIntervalMs });
    // An X11 session always offers XInput, so the binary cannot show this panel; the
    // documentation's picture of it comes from here.
    if (const QString folder = qEnvironmentVariable("ZOVA_DOCS_SHOTS"); !folder.isEmpty()) {
        // Only when the environment variable names a folder, the view is painted after a short
        // wait and saved at half its width.
        QTest::qWait(200);
        m_view->grab()
            .scaledToWidth(m_view->width() / 2, Qt::SmoothTransformation)
            .save(folder + "/editor-empty-input-missing.png");
    }
    QSignalSpy changes(&m_permissions, &PermissionsService::inputMonitoringChanged);
    const int probes = m_probes;
    // Firing the pending delay makes exactly one read; the grants are unchanged, so no change is
    // signalled and the next delay is scheduled.
    ASSERT_TRUE(m_clock.runNext());
    EXPECT_EQ(m_probes, probes + 1) << "one read a second";
    EXPECT_EQ(changes.count(), 0) << "a poll without a change notified";
    EXPECT_EQ(m_clock.pendingDelays(), std::vector<long long> { EmptyStateView::pollIntervalMs });

    m_grants = { true, true };
    // With the grant now present, the next read switches the panel to the no-steps view and
    // signals one change.
    ASSERT_TRUE(m_clock.runNext());
    EXPECT_FALSE(empty->showsPermissionMissing());
    EXPECT_TRUE(empty->noStepsPanel()->isVisible());
    EXPECT_EQ(changes.count(), 1);
    m_grants = { true, false };
    ASSERT_TRUE(m_clock.runNext());
    EXPECT_TRUE(empty->showsPermissionMissing());
    // Three polls have run, each advancing the clock by one interval, so the clock stands at three
    // intervals.
    EXPECT_EQ(m_clock.now(), 3 * EmptyStateView::pollIntervalMs);

    // A step leaves the empty state and its poll: the wait under way reads nothing and asks for no other.
    m_choice = QImage(QSize(40, 30), QImage::Format_RGB32);
    m_choice->fill(Qt::red);
    controller()->canvas().addStepFromImageFile();
    finishFileReads();
    EXPECT_EQ(canvas()->content(), CanvasColumn::Content::Step);
    EXPECT_FALSE(empty->isPolling());
    const int before = m_probes;
    // Running ten intervals ahead makes no read and leaves nothing pending.
    m_clock.runUntil(m_clock.now() + 10 * EmptyStateView::pollIntervalMs);
    EXPECT_EQ(m_probes, before);
    EXPECT_EQ(m_clock.pending(), 0);
    EXPECT_EQ(bar()->titleLabel()->text(), "Step 1");
}

TEST_F(CanvasViewTest, AddStepMenuOpensUnderItsButtonFromEveryWay)
{
    open({});
    // The empty state's own Add step button opens the same menu as the title bar's button.
    auto* add = canvas()->emptyState()->findChild<QAbstractButton*>("emptyStateAddStepButton");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    QMenu* menu = bar()->addStepMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The menu's top is expected within 8 pixels of the Add step button's bottom edge, in global
    // coordinates.
    const QPoint under = bar()->addStepButton()->mapToGlobal(QPoint(0, bar()->addStepButton()->height()));
    EXPECT_NEAR(menu->geometry().top(), under.y(), 8);
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(entries, (QStringList { "From image file…", "—", "Capture from window…" }));
    menu->close();
    // Closing the menu must also clear the controller's addStepMenu flag.
    EXPECT_FALSE(controller()->state().sheets.addStepMenu) << "closing the menu left its flag";

    // Ctrl+Shift+N opens the same menu through the keyboard.
    QTest::keyClick(m_view.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(controller()->state().sheets.addStepMenu);
    ASSERT_NE(bar()->addStepMenu(), nullptr);

    // Choosing "From image file…" closes the menu, then adds the chosen image.
    m_choice = QImage(QSize(40, 30), QImage::Format_RGB32);
    m_choice->fill(Qt::blue);
    bar()->addStepMenu()->actions().first()->trigger();
    bar()->addStepMenu()->close();
    // The step is added asynchronously after the choice, so the test waits for it.
    ASSERT_TRUE(test::waitUntil([&] { return m_guide->steps().size() == 1; }));
    EXPECT_EQ(bar()->titleLabel()->text(), "Step 1");
}

TEST_F(CanvasViewTest, ScreenshotFollowsItsStepsBackdropAndReplacement)
{
    open({ 0 });
    // With no background colour set, the backdrop is this default.
    EXPECT_EQ(shot()->backdrop(), QColor(0xf5, 0xf3, 0xef));
    // The hex value has no leading '#': 102030 gives red 0x10, green 0x20 and blue 0x30.
    m_guide->setVideoBackgroundHex(QStringLiteral("102030"));
    ASSERT_TRUE(test::waitUntil([&] { return shot()->backdrop() == QColor(0x10, 0x20, 0x30); }));
    // An unreadable colour on the step gives a white backdrop instead of the guide's colour, so
    // the step's setting takes precedence even when it cannot be read.
    step(0)->setVideoBackgroundHex(QStringLiteral("not a colour"));
    ASSERT_TRUE(test::waitUntil([&] { return shot()->backdrop() == QColor(Qt::white); }));

    m_choice = QImage(QSize(100, 400), QImage::Format_RGB32);
    m_choice->fill(Qt::green);
    // Replacing goes through the chooser hook, which writes the 100 by 400 image prepared above.
    controller()->canvas().replaceScreenshot(step(0)->id());
    ASSERT_TRUE(test::waitUntil([&] { return shot()->image().size() == QSize(100, 400); }));
    // A tall image is fitted to 0.92 of the card's height.
    EXPECT_NEAR(shot()->fittedRect().height(), 0.92 * shot()->cardRect().height(), 0.5)
        << "a tall image fills the height";
}

} // namespace

TEST_F(CanvasViewTest, TheTitleBarFitsFromTheSmallestWindowWidthOn)
{
    // At each window width, every title bar item, the four annotation tool buttons included, must
    // show inside the bar at no less than its size hint, with the bar's direct children in order
    // and not overlapping.
    open({ 0 });
    QList<QWidget*> items
        = { bar()->badge(), bar()->titleLabel(), bar()->toolSlot(), bar()->backgroundButton(), bar()->addStepButton(),
              bar()->cropButton(), bar()->imageEditorButton(), bar()->rewriteButton(), bar()->exportButton() };
    const QList<AnnotationToolButton*> tools = canvas()->annotationToolbar()->findChildren<AnnotationToolButton*>();
    ASSERT_EQ(tools.size(), 4);
    for (AnnotationToolButton* b : tools)
        items.append(b);
    const struct {
        int width;
        bool toolTitles;
        bool allTitles;
    } rows[] = { { 1100, false, false }, { 1280, true, false }, { 1700, true, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        m_view->resize(row.width, 820);
        QTest::qWait(50);
        // Checks that the window really took the width, so the row tests what it claims.
        ASSERT_EQ(m_view->width(), row.width);
        QRect previous;
        for (QWidget* item : items) {
            const std::string name = item->objectName().toStdString();
            ASSERT_TRUE(item->isVisibleTo(bar())) << name;
            const QRect r(item->mapTo(bar(), QPoint()), item->size());
            EXPECT_TRUE(bar()->rect().contains(r)) << name;
            EXPECT_GE(r.width(), item->sizeHint().width()) << name << " is squeezed";
            // The tool buttons sit inside the toolbar, not directly in the bar, so they are left
            // out of the neighbour comparison.
            if (item->parentWidget() != bar())
                continue;
            if (!previous.isNull()) {
                EXPECT_GT(r.left(), previous.right()) << name << " overlaps its neighbour";
            }
            previous = r;
        }
        for (AnnotationToolButton* b : tools)
            EXPECT_EQ(b->titleShown(), row.toolTitles);
        EXPECT_EQ(bar()->imageEditorButton()->titleShown(), row.allTitles);
        EXPECT_TRUE(bar()->exportButton()->titleShown());
    }
}
