/*
 * Exercises the step editor's canvas side through EditorController: hotspot drags, descriptions,
 * focus rules, cropping, adding and replacing step screenshots from a chosen file, and handing a
 * copy to an outside image editor. The fixture swaps the file picker and the editor launcher for
 * hooks, so tests set m_choice, m_chosenPath or m_openSucceeds before acting and then read m_asked
 * and m_opened. open() must run before any controller call; calling it again replaces the guide
 * and the controller. File reads finish apart from the call that starts them, so tests call
 * finishFileReads() before checking. Failures are read from the controller's fileOpError alert,
 * and StoreLock makes saves fail by holding the database's write lock.
 */
#include "EditorFixture.h"

#include "editor/EditorController.h"
#include "editor/files/StepImages.h"
#include "model/ImageReading.h"
#include "support/SmallDisk.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>

#include <sqlite3.h>

using namespace zova;

namespace {

class CanvasControllerTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The chosen image as a file of its own; a null one as a file that is no image.
        hooks.chooseImageFile = [this]() -> std::optional<QString> {
            // m_asked counts every pick, cancelled ones too. It also numbers the written files
            // chosen-1.png, chosen-2.png and so on, so no pick overwrites an earlier one.
            ++m_asked;
            // A set path wins over m_choice and is handed back unchanged, with no file written.
            if (m_chosenPath)
                return m_chosenPath;
            // No choice stands for the user cancelling the picker.
            if (!m_choice)
                return std::nullopt;
            const QString path = m_picks.filePath(QStringLiteral("chosen-%1.png").arg(m_asked));
            // A null image is written as plain text, so the file exists but cannot be read as an
            // image.
            EXPECT_TRUE(m_choice->isNull() ? test::writeFile(path, "not an image") : m_choice->save(path, "png"));
            return path;
        };
        // Copies go into a Z.O.V.A folder under a temporary directory; the launcher hook logs each
        // URL and answers with m_openSucceeds.
        hooks.imageEditor = ImageEditorHandOff(m_handOff.path() + "/Z.O.V.A", [this](const QUrl& url) {
            m_opened.append(url);
            return m_openSucceeds;
        });
    }
    void open(const QList<qint64>& orders, bool withFiles = true)
    {
        // Builds a guide whose steps have the given orders, with screenshot files unless withFiles
        // is false, then a controller on it with the test file hooks, and runs the step list's
        // appear step.
        m_guide = makeGuide(orders, withFiles);
        m_controller = std::make_unique<EditorController>(m_guide, context(), withTestFiles(hooks));
        m_controller->list().appear();
    }
    QList<Step*> steps() const { return m_guide->orderedSteps(); }
    Step* focused() const { return m_controller->focusedStep(); }
    static QImage picture(QSize size = QSize(64, 48))
    {
        // A solid RGB32 image, 64×48 unless another size is asked for.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    static QStringList screenshotFiles()
    {
        // Names in the real screenshot folder; comparing them before and after an action shows
        // that no file was left behind or lost.
        return QDir(zova::test::storage().screenshotsDirectory()).entryList(QDir::Files);
    }
    std::optional<QString> fileError() const { return m_controller->state().alerts.fileOpError; }

    // Another connection holds the write lock while this lives: saves fail.
    struct StoreLock {
        explicit StoreLock(const QString& path, ModelContext* context)
        {
            // The app's busy timeout is set to 0 first, so its saves fail at once against the held
            // lock instead of waiting.
            context->setBusyTimeout(0);
            sqlite3_open(path.toUtf8().constData(), &db);
            // BEGIN EXCLUSIVE on a second connection takes the write lock; locked tells whether it
            // was taken, and tests assert it before acting.
            locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        ~StoreLock()
        {
            // Rolling back and closing gives the lock up, so saves made after the scope succeed
            // again.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        sqlite3* db = nullptr;
        bool locked = false;
    };

    EditorController::Hooks hooks;
    // By default each pick is a valid picture; tests set nullopt to cancel or QImage() for an
    // unreadable file.
    std::optional<QImage> m_choice = picture();
    // Chosen as it is, instead of a file of m_choice.
    std::optional<QString> m_chosenPath;
    QTemporaryDir m_picks;
    int m_asked = 0;
    QTemporaryDir m_handOff;
    QList<QUrl> m_opened;
    bool m_openSucceeds = true;
    Guide* m_guide = nullptr;
    std::unique_ptr<EditorController> m_controller;
};

TEST_F(CanvasControllerTest, MarkerDragMovesOnlyThePendingHotspotUntilItEnds)
{
    open({ 0, 1 });
    Step* step = focused();
    step->setClickX(0.5);
    step->setClickY(0.5);
    QSignalSpy canvas(m_controller.get(), &EditorController::canvasChanged);
    const QSizeF displayed(400, 300);
    // With the hotspot at (0.5, 0.5) on a 400×300 display, 200 pixels across add 200/400 = 0.5 to
    // x, giving 1.0.
    m_controller->canvas().dragHotspot({ 200, 0 }, displayed);
    EXPECT_EQ(m_controller->state().pendingClick, QPointF(1.0, 0.5));
    // 600 more pixels would pass the edge, so x is held at 1.0, while 30 of 300 pixels put y at
    // 0.6.
    m_controller->canvas().dragHotspot({ 600, 30 }, displayed);
    EXPECT_EQ(m_controller->state().pendingClick, QPointF(1.0, 0.6));
    EXPECT_EQ(step->clickX(), 0.5) << "the stored hotspot moved during the drag";
    EXPECT_EQ(step->clickY(), 0.5);
    // A zero-width display would mean dividing by zero, so the drag is ignored and the pending
    // point stays.
    m_controller->canvas().dragHotspot({ 5, 5 }, QSizeF(0, 300));
    EXPECT_EQ(m_controller->state().pendingClick, QPointF(1.0, 0.6)) << "a zero-width image takes no drag";
    // Ending writes the pending point into the step and clears it; until then the step keeps its
    // stored hotspot.
    m_controller->canvas().endHotspotDrag();
    EXPECT_EQ(step->clickX(), 1.0);
    EXPECT_DOUBLE_EQ(step->clickY(), 0.6);
    EXPECT_FALSE(m_controller->state().pendingClick);
    // Three canvasChanged signals: the two accepted drags and the end; the ignored drag emits
    // none.
    EXPECT_EQ(canvas.count(), 3);

    // A press and release without movement writes nothing.
    QSignalSpy writes(step, &Step::clickXChanged);
    // With no pending point left, ending again writes nothing.
    m_controller->canvas().endHotspotDrag();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(step->clickX(), 1.0);
}

TEST_F(CanvasControllerTest, FocusChangeDropsThePendingHotspot)
{
    open({ 0, 1 });
    m_controller->canvas().dragHotspot({ 10, 10 }, { 100, 100 });
    ASSERT_TRUE(m_controller->state().pendingClick);
    const QUuid other = steps()[1]->id();
    // Clicking another row moves the focus, which must drop the pending point so a later end
    // cannot write it into the newly focused step.
    m_controller->list().clickRow(other, selection::Click::Plain);
    EXPECT_FALSE(m_controller->state().pendingClick);
    m_controller->canvas().endHotspotDrag();
    // The newly focused step must keep the initial x of 0.
    EXPECT_EQ(steps()[1]->clickX(), 0) << "the drag of one step wrote into another";
}

TEST_F(CanvasControllerTest, DescriptionFieldTextAndEdits)
{
    open({ 0 });
    Step* step = focused();
    // With no description the field falls back to the label text "Step with order N".
    EXPECT_EQ(StepCanvasController::descriptionText(*step), "Step with order 0")
        << "the label shows when no description";
    EXPECT_FALSE(step->userDescription());
    m_controller->canvas().setDescription(step->id(), "Step with order 0!");
    EXPECT_EQ(step->userDescription(), "Step with order 0!");
    // Clearing the field stores an empty text, which differs from having no description: the label
    // falls back only when none is stored.
    m_controller->canvas().setDescription(step->id(), QString());
    EXPECT_EQ(step->userDescription(), QString()) << "a cleared field stores the empty text, not none";
    EXPECT_EQ(StepCanvasController::descriptionText(*step), QString()) << "an empty description hides the label";
}

TEST_F(CanvasControllerTest, WithStepsLeftOneIsAlwaysFocused)
{
    open({ 0, 1, 2 });
    const QUuid first = steps()[0]->id(), third = steps()[2]->id();
    // Ctrl-click takes the only selected (and focused) step out of the selection.
    m_controller->list().clickRow(third, selection::Click::Plain);
    // Toggling takes out the only selected step, leaving the selection empty; the focus still has
    // to land on a step, and it lands on the first.
    m_controller->list().clickRow(third, selection::Click::Toggle);
    EXPECT_TRUE(m_controller->state().selection.selected.isEmpty());
    EXPECT_EQ(m_controller->state().selection.focused, first);

    // The focused step removed elsewhere.
    context()->remove(steps()[0]);
    ASSERT_TRUE(test::waitUntil([&] { return focused() == steps().first(); }));
}

TEST_F(CanvasControllerTest, StepsArrivingInAnEmptyGuideGetTheFocus)
{
    open({});
    EXPECT_EQ(focused(), nullptr);
    auto* recorded = new Step(0, saveShot(1));
    // Joined to the guide directly through setGuide, not through the controller, which must still
    // pick it up and focus it.
    recorded->setGuide(m_guide);
    ASSERT_TRUE(test::waitUntil([&] { return focused() == recorded; }));
}

TEST_F(CanvasControllerTest, CropStartsOnlyForAReadableScreenshot)
{
    open({ 0, 1 });
    // Deletes the focused step's file so its screenshot cannot be read.
    QFile::remove(QDir(zova::test::storage().screenshotsDirectory()).filePath(steps()[0]->screenshotFilename()));
    m_controller->canvas().requestCrop();
    EXPECT_FALSE(m_controller->state().sheets.cropping) << "cropping began on a screenshot that cannot be read";

    const QUuid second = steps()[1]->id();
    // Takes the first step out of the selection; cropStep must then make the second step both the
    // only selected and the focused one.
    m_controller->list().clickRow(steps()[0]->id(), selection::Click::Toggle);
    m_controller->canvas().cropStep(second);
    EXPECT_TRUE(m_controller->state().sheets.cropping);
    EXPECT_EQ(m_controller->state().selection, (Selection { { second }, second }));
    m_controller->canvas().endCropping();
    EXPECT_FALSE(m_controller->state().sheets.cropping);
}

// name becomes the test's name suffix; orders are those of the existing steps, and expected is the
// order the new step must get.
struct AddCase {
    const char* name;
    QList<qint64> orders;
    qint64 expected;
};

class AddStepOrder : public CanvasControllerTest, public ::testing::WithParamInterface<AddCase> { };

TEST_P(AddStepOrder, FollowsTheLargestOrderAndIsFocusedAlone)
{
    open(GetParam().orders);
    QSet<QUuid> before;
    for (const Step* s : m_guide->steps())
        before.insert(s->id());
    // A two-step selection is made first, so the test shows that adding replaces it with the new
    // step alone.
    if (steps().size() > 1) {
        m_controller->list().clickRow(steps()[0]->id(), selection::Click::Plain);
        m_controller->list().clickRow(steps()[1]->id(), selection::Click::Toggle);
    }
    // Uses the fixture's default picture as the chosen file.
    m_controller->canvas().addStepFromImageFile();
    finishFileReads();
    ASSERT_EQ(steps().size(), GetParam().orders.size() + 1);
    Step* added = nullptr;
    for (Step* s : m_guide->steps())
        if (!before.contains(s->id()))
            added = s;
    ASSERT_NE(added, nullptr);
    // The new order is the largest existing order plus one, or 0 in an empty guide: {0, 1, 5}
    // gives 6, not 3, and {4, 0} gives 5, not 2.
    EXPECT_EQ(added->order(), GetParam().expected);
    // A new step starts with its hotspot at the centre and with no OCR label, description,
    // annotations or video background.
    EXPECT_EQ(added->clickX(), 0.5);
    EXPECT_EQ(added->clickY(), 0.5);
    EXPECT_FALSE(added->ocrLabel());
    EXPECT_FALSE(added->userDescription());
    EXPECT_FALSE(added->annotationsData());
    EXPECT_FALSE(added->videoBackgroundHex());
    EXPECT_TRUE(fileExists(added->screenshotFilename()));
    EXPECT_EQ(m_controller->state().selection, (Selection { { added->id() }, added->id() }));
    // Read back from the store, with -1 meaning the step was never written.
    EXPECT_EQ(storedOrders().value(added->id(), -1), GetParam().expected) << "the new step was not saved";
    EXPECT_FALSE(fileError());
}

INSTANTIATE_TEST_SUITE_P(Orders, AddStepOrder,
    ::testing::Values(AddCase { "empty_guide", {}, 0 }, AddCase { "dense", { 0, 1, 2 }, 3 },
        AddCase { "gap_stays", { 0, 1, 5 }, 6 }, AddCase { "largest_not_count", { 4, 0 }, 5 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasControllerTest, CancelledOrUnreadableImageAddsNothing)
{
    open({ 0 });
    const QStringList files = screenshotFiles();
    // The first pick is cancelled; the second gives a file that is not an image.
    m_choice = std::nullopt;
    m_controller->canvas().addStepFromImageFile();
    finishFileReads();
    m_choice = QImage();
    m_controller->canvas().addStepFromImageFile();
    finishFileReads();
    // The picker was asked both times, yet neither answer added a step, a file or an alert.
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(steps().size(), 1);
    EXPECT_EQ(screenshotFiles(), files);
    EXPECT_FALSE(fileError());
}

TEST_F(CanvasControllerTest, AddedStepThatCannotBeSavedLeavesNoStepAndNoFile)
{
    open({ 0, 1 });
    const QStringList files = screenshotFiles();
    const Selection before = m_controller->state().selection;
    {
        // The lock lives only in this scope, so everything checked after it runs with the store
        // free again.
        StoreLock lock(storePath(), context());
        ASSERT_TRUE(lock.locked);
        m_controller->canvas().addStepFromImageFile();
        finishFileReads();
    }
    // Nothing of the failed add remains: the step count, the screenshot files and the selection
    // are as before.
    EXPECT_EQ(steps().size(), 2);
    EXPECT_EQ(screenshotFiles(), files) << "the new file stayed behind";
    ASSERT_TRUE(fileError());
    EXPECT_TRUE(fileError()->startsWith("Couldn't add that image: ")) << fileError()->toStdString();
    EXPECT_EQ(m_controller->state().selection, before);
    // With the lock gone a save succeeds and the store still holds two orders, so the rejected
    // step did not linger as an unsaved insert.
    ASSERT_TRUE(context()->save().hasValue());
    EXPECT_EQ(storedOrders().size(), 2);
}

TEST_F(CanvasControllerTest, ReplacedScreenshotIsCommittedBeforeTheOldFileGoes)
{
    open({ 0, 1 });
    Step* step = steps()[1];
    step->setClickX(0.25);
    step->setClickY(0.75);
    // Saved first so the context starts clean; the final hasChanges check then shows the
    // replacement itself was saved.
    ASSERT_TRUE(context()->save().hasValue());
    const QString old = step->screenshotFilename();
    const QSet<QUuid> selected = m_controller->state().selection.selected;
    // The old file still exists when the record is written.
    bool oldPresentAtSave = false;
    // Records, at the moment of saving, whether the old file still exists: the new name must be
    // committed before the old file is removed.
    QObject::connect(context(), &ModelContext::didSave, context(), [&] { oldPresentAtSave = fileExists(old); });
    m_choice = picture(QSize(200, 100));
    m_controller->canvas().replaceScreenshot(step->id());
    finishFileReads();
    EXPECT_TRUE(oldPresentAtSave) << "the old file went before the new name was stored";
    EXPECT_FALSE(fileExists(old));
    EXPECT_NE(step->screenshotFilename(), old);
    // The new file is named by an uppercase UUID followed by .png.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$")
                    .match(step->screenshotFilename())
                    .hasMatch())
        << step->screenshotFilename().toStdString();
    // The stored screenshot is the chosen 200×100 picture.
    EXPECT_EQ(zova::test::storage().loadScreenshot(step->screenshotFilename()).size(), QSize(200, 100));
    EXPECT_EQ(step->clickX(), 0.25);
    EXPECT_EQ(step->clickY(), 0.75);
    EXPECT_EQ(m_controller->state().selection.selected, selected);
    EXPECT_FALSE(context()->hasChanges()) << "the replacement was not saved";
    EXPECT_FALSE(fileError());
}

TEST_F(CanvasControllerTest, ReplacementThatCannotBeSavedRestoresTheStepAndRemovesTheNewFile)
{
    open({ 0 });
    Step* step = steps()[0];
    const QString old = step->screenshotFilename();
    const QStringList files = screenshotFiles();
    {
        StoreLock lock(storePath(), context());
        ASSERT_TRUE(lock.locked);
        m_controller->canvas().replaceScreenshot(step->id());
        finishFileReads();
    }
    // After the failed save the old name is put back, the old file kept and the newly written file
    // removed.
    EXPECT_EQ(step->screenshotFilename(), old);
    EXPECT_TRUE(fileExists(old));
    EXPECT_EQ(screenshotFiles(), files) << "the new file stayed behind";
    ASSERT_TRUE(fileError());
    EXPECT_TRUE(fileError()->startsWith("Couldn't replace the screenshot: ")) << fileError()->toStdString();
}

TEST_F(CanvasControllerTest, ReplacementThatCannotBeWrittenKeepsTheOldFile)
{
    open({ 0 });
    Step* step = steps()[0];
    const QString old = step->screenshotFilename();
    // A file where the screenshot folder must be: nothing can be written into it.
    const QString folder = zova::test::storage().screenshotsDirectory();
    // Moves the screenshot folder aside and writes a plain file under its name, so no screenshot
    // can be written.
    ASSERT_TRUE(QDir().rename(folder, folder + ".away"));
    ASSERT_TRUE(test::writeFile(folder, "not a folder"));
    m_controller->canvas().replaceScreenshot(step->id());
    finishFileReads();
    // The real folder is brought back before the checks, so fileExists looks in it.
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + ".away", folder));
    EXPECT_EQ(step->screenshotFilename(), old);
    EXPECT_TRUE(fileExists(old));
    ASSERT_TRUE(fileError());
    EXPECT_TRUE(fileError()->startsWith("Couldn't replace the screenshot: ")) << fileError()->toStdString();
}

TEST_F(CanvasControllerTest, CancelledReplacementChangesNothing)
{
    open({ 0 });
    const QString old = steps()[0]->screenshotFilename();
    // The picker is cancelled: no name change, no pending change and no alert.
    m_choice = std::nullopt;
    m_controller->canvas().replaceScreenshot(steps()[0]->id());
    finishFileReads();
    EXPECT_EQ(steps()[0]->screenshotFilename(), old);
    EXPECT_TRUE(fileExists(old));
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_FALSE(fileError());
}

TEST_F(CanvasControllerTest, ImageEditorGetsANamedCopyOfTheFocusedScreenshot)
{
    open({ 0 });
    // Full path of the focused step's own screenshot, for comparing bytes with the copy.
    const QString own = QDir(zova::test::storage().screenshotsDirectory()).filePath(focused()->screenshotFilename());
    m_controller->canvas().editInImageEditor();
    ASSERT_EQ(m_opened.size(), 1);
    const QString path = m_opened.first().toLocalFile();
    // Copies land in the hand-off folder, named ZOVA_ followed by an uppercase UUID and .png.
    EXPECT_EQ(QFileInfo(path).absolutePath(), m_handOff.path() + "/Z.O.V.A");
    EXPECT_TRUE(QRegularExpression("^ZOVA_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$")
                    .match(QFileInfo(path).fileName())
                    .hasMatch())
        << path.toStdString();
    // The copy matches the screenshot byte for byte, and the screenshot itself stays in place.
    EXPECT_EQ(test::readFile(path), test::readFile(own)) << "the copy is not the screenshot";
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_FALSE(fileError());

    // A second hand-off gets a fresh name instead of reusing the first copy's.
    m_controller->canvas().editInImageEditor();
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_NE(m_opened[0], m_opened[1]) << "a second hand-off overwrote the first copy";
}

TEST_F(CanvasControllerTest, ImageEditorFailuresAreReported)
{
    open({ 0 });
    // The launcher hook now reports failure, which must become a "Could not open the image editor"
    // alert.
    m_openSucceeds = false;
    m_controller->canvas().editInImageEditor();
    ASSERT_TRUE(fileError());
    EXPECT_TRUE(fileError()->startsWith("Could not open the image editor: ")) << fileError()->toStdString();
    // Cleared so the next check sees only the new alert.
    m_controller->clearFileError();

    // A file where the folder must be.
    ASSERT_TRUE(QDir(m_handOff.path() + "/Z.O.V.A").removeRecursively());
    // A plain file takes the folder's place, so the copy cannot be written.
    ASSERT_TRUE(test::writeFile(m_handOff.path() + "/Z.O.V.A", "in the way"));
    m_controller->canvas().editInImageEditor();
    ASSERT_TRUE(fileError());
    EXPECT_TRUE(fileError()->startsWith("Failed to write temporary image: ")) << fileError()->toStdString();
    // The failed copy never reaches the launcher; only the earlier attempt did.
    EXPECT_EQ(m_opened.size(), 1);
}

// A full disk: the copy is not made and the user is told in the system's words;
// nothing is opened and nothing is left, not even an empty copy.
TEST_F(CanvasControllerTest, ImageEditorCopyOnAFullDiskIsSaidAndLeavesNothing)
{
    if (!test::SmallDisk::canMount())
        GTEST_SKIP() << "a small file system of its own needs root (mount -t tmpfs)";
    const QString folder = m_handOff.path() + "/Z.O.V.A";
    // Mounts a 256k tmpfs on the hand-off folder and fills it, so no copy fits.
    test::SmallDisk disk(folder, QStringLiteral("256k"));
    ASSERT_TRUE(disk.mounted()) << disk.why().toStdString();
    ASSERT_TRUE(disk.fill());
    open({ 0 });
    m_controller->canvas().editInImageEditor();
    ASSERT_TRUE(fileError());
    // The alert ends with the system's own full-disk message.
    EXPECT_EQ(*fileError(), "Failed to write temporary image: " + test::SmallDisk::fullText());
    EXPECT_TRUE(m_opened.isEmpty());
    // Only the filler remains, hidden files included, so no partial or empty copy is left.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "filler" });
}

TEST_F(CanvasControllerTest, ImageEditorDoesNothingWithoutAReadableScreenshot)
{
    // First a guide whose steps have no files, then a guide with no steps; neither may write a
    // copy or open anything.
    open({ 0 }, false);
    m_controller->canvas().editInImageEditor();
    open({});
    m_controller->canvas().editInImageEditor();
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_FALSE(fileError());
    // The hand-off folder must not even be created.
    EXPECT_FALSE(QFileInfo::exists(m_handOff.path() + "/Z.O.V.A")) << "a file was written";
}

// A file that is no image changes nothing and says nothing; one too large to read
// (or claiming to be, as a decompression bomb does) is refused and named.
TEST_F(CanvasControllerTest, RefusedImagesSayWhyOnlyWhenTooLarge)
{
    // A text file, a PNG header claiming 100000×100000 pixels, and a real image one pixel wider
    // than imageMaxSide.
    ASSERT_TRUE(test::writeFile(m_picks.filePath("note.png"), "not an image"));
    ASSERT_TRUE(test::writeFile(m_picks.filePath("bomb.png"), test::pngClaiming(QSize(100000, 100000))));
    QImage wide(imageMaxSide + 1, 2, QImage::Format_RGB32);
    wide.fill(Qt::darkRed);
    ASSERT_TRUE(wide.save(m_picks.filePath("wide.png")));
    // The size limit as the alert phrases it.
    const QString tooLarge = QStringLiteral("The image is larger than 16384 × 16384 pixels.");
    struct Row {
        const char* file;
        step_images::Change change;
        std::optional<QString> alert;
    };
    const QList<Row> rows = {
        { "note.png", step_images::Change::Add, std::nullopt },
        { "note.png", step_images::Change::Replace, std::nullopt },
        { "bomb.png", step_images::Change::Add, "Couldn't add that image: " + tooLarge },
        { "bomb.png", step_images::Change::Replace, "Couldn't replace the screenshot: " + tooLarge },
        { "wide.png", step_images::Change::Add, "Couldn't add that image: " + tooLarge },
    };
    open({ 0 });
    const QString old = steps()[0]->screenshotFilename();
    const QStringList files = screenshotFiles();
    for (const Row& row : rows) {
        const std::string name = std::string(row.file) + (row.change == step_images::Change::Add ? " add" : " replace");
        // Each row picks its file as it is, through m_chosenPath.
        m_chosenPath = m_picks.filePath(QString::fromLatin1(row.file));
        if (row.change == step_images::Change::Add)
            m_controller->canvas().addStepFromImageFile();
        else
            m_controller->canvas().replaceScreenshot(steps()[0]->id());
        finishFileReads();
        EXPECT_EQ(fileError(), row.alert) << name;
        // The alert is cleared after each row, so every row is judged alone.
        m_controller->clearFileError();
        // Whatever the row, the guide keeps its one step, that step keeps its file name, and the
        // screenshot folder is unchanged.
        EXPECT_EQ(steps().size(), 1) << name;
        EXPECT_EQ(steps()[0]->screenshotFilename(), old) << name;
        EXPECT_EQ(screenshotFiles(), files) << name;
    }
}

// A write that fails (a full disk) reaches the user in the system's words and
// leaves the guide, its files and the store as they were.
TEST_F(CanvasControllerTest, WritesThatFailChangeNothing)
{
    QStringList removed;
    // Every save fails as a full disk would; removals are only logged.
    hooks.files.save = [](const QImage&) -> Expected<QString, StorageError> {
        return unexpected(StorageError { StorageError::Kind::WriteFailed, QStringLiteral("No space left on device") });
    };
    hooks.files.remove = [&removed](const QString& name) { removed << name; };
    for (const step_images::Change change : { step_images::Change::Add, step_images::Change::Replace }) {
        // A fresh guide and controller for each kind of change.
        open({ 0, 1 });
        const QStringList names = { steps()[0]->screenshotFilename(), steps()[1]->screenshotFilename() };
        if (change == step_images::Change::Add)
            m_controller->canvas().addStepFromImageFile();
        else
            m_controller->canvas().replaceScreenshot(steps()[1]->id());
        finishFileReads();
        ASSERT_TRUE(fileError());
        // The alert joins the change's prefix, "The screenshot could not be written: ", and the
        // system's message.
        EXPECT_EQ(*fileError(),
            (change == step_images::Change::Add ? "Couldn't add that image: " : "Couldn't replace the screenshot: ")
                + QStringLiteral("The screenshot could not be written: No space left on device"));
        EXPECT_EQ(steps().size(), 2);
        EXPECT_EQ((QStringList { steps()[0]->screenshotFilename(), steps()[1]->screenshotFilename() }), names);
        // No removal is asked for: the failed write left nothing to clean up, and the old
        // screenshots stay.
        EXPECT_TRUE(removed.isEmpty()) << removed.join(", ").toStdString();
        EXPECT_FALSE(context()->hasChanges());
        for (const QString& name : names)
            EXPECT_TRUE(fileExists(name));
    }
}

// Every file the editor reads, writes, removes or hands over is reached through
// its hook, never through a folder of its own choosing.
TEST_F(CanvasControllerTest, EveryFileOperationGoesThroughTheHook)
{
    QStringList calls;
    const ScreenshotFiles folder = ScreenshotFiles::of(zova::test::storage());
    // Each hook logs "verb name" and then passes the call on to the real screenshot folder.
    hooks.files.load = [&calls, folder](const QString& name) {
        calls << "load " + name;
        return folder.load(name);
    };
    hooks.files.save = [&calls, folder](const QImage& image) {
        auto saved = folder.save(image);
        calls << "save " + (saved ? saved.value() : QString());
        return saved;
    };
    hooks.files.remove = [&calls, folder](const QString& name) {
        calls << "remove " + name;
        folder.remove(name);
    };
    hooks.files.path = [&calls, folder](const QString& name) {
        calls << "path " + name;
        return folder.path(name);
    };
    open({ 0, 1 });
    // Returns the rest of the first logged call with the given verb, or an empty text when there
    // is none; the crop row uses it for the cropped file's name.
    const auto newName = [&calls](const QString& verb) {
        for (const QString& call : calls)
            if (call.startsWith(verb + ' '))
                return call.mid(verb.size() + 1);
        return QString();
    };

    struct Row {
        const char* name;
        std::function<QStringList()> run; // the calls it must make
    };
    // Rows run in order on one guide, so each sees the steps left by the rows before: the add
    // makes a third step, and the delete removes the first.
    const QList<Row> rows = {
        { "add",
            [&] {
                m_controller->canvas().addStepFromImageFile();
                finishFileReads();
                return QStringList { "save " + steps().last()->screenshotFilename() };
            } },
        { "replace",
            [&] {
                const QString old = steps()[0]->screenshotFilename();
                m_controller->canvas().replaceScreenshot(steps()[0]->id());
                finishFileReads();
                return QStringList { "save " + steps()[0]->screenshotFilename(), "remove " + old };
            } },
        { "crop",
            [&] {
                const QString old = steps()[1]->screenshotFilename();
                // Crops to the top-left quarter; the crop finishes without finishFileReads.
                m_controller->canvas().applyCrop(steps()[1]->id(), QRectF(0, 0, 0.5, 0.5));
                return QStringList { "load " + old, "save " + newName("save"), "remove " + old };
            } },
        { "image editor",
            [&] {
                // The image editor works on the focused step, so that step is selected alone
                // first.
                m_controller->list().selectOnly(steps()[0]->id());
                m_controller->canvas().editInImageEditor();
                return QStringList { "path " + steps()[0]->screenshotFilename() };
            } },
        { "delete",
            [&] {
                const QString doomed = steps()[0]->screenshotFilename();
                m_controller->list().performDelete({ steps()[0]->id() });
                return QStringList { "remove " + doomed };
            } },
    };
    for (const Row& row : rows) {
        calls.clear();
        const QStringList expected = row.run();
        // Only the presence of each expected call is checked; other calls are allowed.
        for (const QString& call : expected)
            EXPECT_TRUE(calls.contains(call))
                << row.name << ": no " << call.toStdString() << " in " << calls.join(", ").toStdString();
        EXPECT_FALSE(fileError()) << row.name << ": " << fileError().value_or(QString()).toStdString();
    }
    // Only the image-editor row reached the launcher.
    EXPECT_EQ(m_opened.size(), 1);
}

// The copies show what blur marks hide: only the user may read them, and none
// stays once its step is gone.
TEST_F(CanvasControllerTest, ImageEditorCopiesAreTheUsersAloneAndGoWithTheirStep)
{
    const QString folder = m_handOff.path() + "/Z.O.V.A";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is made beforehand with the permissions given here, which the hand-off must
    // tighten.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755))) << "an older, open folder";
    open({ 0, 1 });
    const QUuid first = steps()[0]->id(), second = steps()[1]->id();
    // Three hand-offs: one of the first step and two of the second.
    for (const QUuid& id : { first, second, second }) {
        m_controller->list().selectOnly(id);
        m_controller->canvas().editInImageEditor();
    }
    ASSERT_EQ(m_opened.size(), 3);
    // The folder ends owner-only (0700), and each copy is readable and writable by its owner alone
    // (0600).
    EXPECT_EQ(test::modeOf(folder), 0700);
    for (const QUrl& copy : m_opened)
        EXPECT_EQ(test::modeOf(copy.toLocalFile()), 0600) << copy.toLocalFile().toStdString();

    // Deleting the second step removes both of its copies, while the first step's copy stays.
    m_controller->list().performDelete({ second });
    EXPECT_TRUE(QFile::exists(m_opened[0].toLocalFile())) << "the copy of a step that stays";
    EXPECT_FALSE(QFile::exists(m_opened[1].toLocalFile()));
    EXPECT_FALSE(QFile::exists(m_opened[2].toLocalFile()));
}

// At start-up no hand-off of an earlier run is running: its copies go, and only they.
TEST(ImageEditorHandOffTest, EarlierRunsCopiesGoAtStartUp)
{
    QTemporaryDir home;
    const QString folder = home.filePath("Z.O.V.A");
    // The sweep's start time; each file's age below is measured back from it.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    struct Row {
        const char* name;
        qint64 ageSeconds; // before the start
        bool stays;
    };
    // A ZOVA_ file named by a UUID goes if it is older than the start, even by 5 seconds; one
    // written after the start stays. Names outside that pattern stay whatever their age.
    const QList<Row> rows = {
        { "ZOVA_0F8E5B3C-1D2A-4C6B-9E7F-0A1B2C3D4E5F.png", 3600, false },
        { "ZOVA_1F8E5B3C-1D2A-4C6B-9E7F-0A1B2C3D4E5F.png", 5, false },
        // Written by this run's first hand-off while the sweep ran.
        { "ZOVA_2F8E5B3C-1D2A-4C6B-9E7F-0A1B2C3D4E5F.png", -5, true },
        { "ZOVA_edited.png", 3600, true },
        { "holiday.png", 3600, true },
    };
    for (const Row& row : rows) {
        const QString path = folder + '/' + QString::fromLatin1(row.name);
        ASSERT_TRUE(test::writeFile(path, "png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Opened only to set its modification time to the start minus the row's age; a negative
        // age puts it after the start.
        ASSERT_TRUE(file.setFileTime(start.addSecs(-row.ageSeconds), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
    // The sweep removes the earlier run's copies and also tightens the folder to 0700.
    ImageEditorHandOff::removeEveryCopy(folder, start);
    for (const Row& row : rows)
        EXPECT_EQ(QFile::exists(folder + '/' + QString::fromLatin1(row.name)), row.stays) << row.name;
    EXPECT_EQ(test::modeOf(folder), 0700);
}

} // namespace
