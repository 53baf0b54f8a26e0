// Drives the real application binary under Xvfb + openbox through the canvas:
// drags the hotspot of step 2, types its description, adds a step from an image
// file and replaces step 1's screenshot through the file dialog; then starts the
// application again and checks that all of it is there, in the store and the
// screenshot folder.
#include <QImageReader>
#include <QPainter>

#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/Step.h"

// Xlib last: it defines None, Bool and the like.
#include "AppSession.h"

#include <X11/keysym.h>

#include <sys/stat.h>

using namespace zova;

namespace {

class CanvasSession : public AppSession {
protected:
    // Lower-case letters, digits, dots and spaces.
    void typeText(const QString& text) const
    {
        for (const QChar c : text) {
            const KeySym sym = c == ' ' ? XK_space : c == '.' ? XK_period : XStringToKeysym(QString(c).toLatin1());
            key(sym);
        }
    }
    // Chooses a file of the working folder in the image dialog.
    void chooseInDialog(const QString& fileName) const
    {
        ASSERT_TRUE(waitForWidget("imageFileDialog")) << "no image dialog";
        QTest::qWait(500);
        typeText(fileName);
        key(XK_Return);
        ASSERT_TRUE(test::waitUntil([&] { return !widget("imageFileDialog"); }, 10000)) << "the dialog stayed";
    }
    // The empty guide, then (created strictly later) the canvas guide of `steps`
    // steps labelled "Open A", "Open B", …, each screenshot painted by `paint`.
    void storeGuides(int steps, QSize size, const std::function<void(int index, QImage& shot)>& paint = {})
    {
        storeGuide(QStringLiteral("Empty guide"), 0, QSize());
        ASSERT_FALSE(HasFatalFailure());
        QThread::msleep(20);
        storeGuide(QStringLiteral("Canvas Guide"), steps, size, [this, paint](int i, QImage& shot, Step& step) {
            if (paint)
                paint(i, shot);
            step.setOcrLabel(QStringLiteral("Open ") + QChar('A' + i));
            m_files.insert(step.ocrLabel().value_or(QString()), step.screenshotFilename());
        });
    }
    // "Replace screenshot…" from the row's menu, with a file of the working folder.
    void replaceFromRowMenu(const QString& label, const QString& fileName) const
    {
        rightClick(rowRect(label).center());
        ASSERT_TRUE(waitForWidget("stepRowMenu")) << "no row menu";
        QTest::qWait(200);
        key(XK_Down);
        key(XK_Return);
        chooseInDialog(fileName);
    }
    // The library shows the newest guide first: the canvas guide, then the empty one.
    QRect guideCard(const QString& title) const
    {
        if (!test::waitUntil([&] { return widgets("guideCard").size() == 2; })) {
            ADD_FAILURE() << "not two cards";
            return {};
        }
        QList<DumpEntry> cards = widgets("guideCard");
        std::sort(cards.begin(), cards.end(), [](const DumpEntry& a, const DumpEntry& b) {
            return std::pair(a.rect.y(), a.rect.x()) < std::pair(b.rect.y(), b.rect.x());
        });
        return cards[title == "Canvas Guide" ? 0 : 1].rect;
    }
    void openGuide(const QString& title) const
    {
        const QRect card = guideCard(title);
        ASSERT_FALSE(card.isEmpty());
        click(card.center());
        ASSERT_TRUE(waitForWidget("guideEditor")) << "the guide did not open in the editor";
    }
    static QSize imageSize(const QString& path) { return QImageReader(path).size(); }
    // Pixels near black (text on a light ground) or near white (text on a dark ground,
    // or a light ground) in a picture.
    static int letterPixels(const QImage& picture, bool dark)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                count += dark ? grey < 70 : grey > 215;
            }
        return count;
    }

    QTemporaryDir m_images;
    QHash<QString, QString> m_files; // label -> screenshot file
};

TEST_F(CanvasSession, DragDescribeAddAndReplaceSurviveARestart)
{
    ASSERT_TRUE(m_images.isValid());
    QImage added(640, 400, QImage::Format_RGB32);
    added.fill(QColor(230, 120, 60));
    ASSERT_TRUE(added.save(m_images.filePath("added.png")));
    QImage replacement(500, 500, QImage::Format_RGB32);
    replacement.fill(QColor(60, 120, 230));
    ASSERT_TRUE(replacement.save(m_images.filePath("replacement.png")));
    storeGuides(3, QSize(1600, 1000),
        [](int i, QImage& shot) { QPainter(&shot).fillRect(300, 250, 700, 140, QColor::fromHsv(i * 90, 200, 140)); });
    ASSERT_FALSE(HasFatalFailure());
    launchApp(m_images.path());
    ASSERT_FALSE(HasFatalFailure());

    openGuide("Empty guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForWidget("noStepsPanel")) << "no empty state";
    QTest::qWait(400);
    snapshot("editor-empty-light.png");
    clickWidget("backToLibraryButton");
    ASSERT_TRUE(waitForWidget("newGuideButton"));

    openGuide("Canvas Guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForRows({ "Open A", "Open B", "Open C" })) << rowLabels().join(", ").toStdString();
    click(rowRect("Open B").center());
    ASSERT_TRUE(waitForWidget("canvasTitle"));

    // Drag the marker 120 px right and 60 px down.
    ASSERT_TRUE(waitForWidget("hotspotMarker"));
    const QPoint from = widget("hotspotMarker")->rect.center();
    moveTo(from);
    QThread::msleep(100);
    button(true);
    QThread::msleep(80);
    for (int i = 1; i <= 20; ++i) {
        moveTo(from + QPoint(120, 60) * i / 20);
        QThread::msleep(20);
    }
    button(false);
    QThread::msleep(200);

    // Type the description.
    clickWidget("descriptionField");
    key(XK_a, { XK_Control_L });
    typeText("typed in the editor");
    ASSERT_TRUE(waitForRows({ "Open A", "typed in the editor", "Open C" })) << rowLabels().join(", ").toStdString();
    QTest::qWait(300);
    snapshot("editor-canvas-light.png");

    // Add a step from an image file through the menu.
    key(XK_n, { XK_Control_L, XK_Shift_L });
    ASSERT_TRUE(waitForWidget("addStepMenu")) << "no add-step menu";
    QTest::qWait(200);
    key(XK_Down);
    key(XK_Return);
    chooseInDialog("added.png");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForRows({ "Open A", "typed in the editor", "Open C", "Step 4" }))
        << rowLabels().join(", ").toStdString();

    // Replace step 1's screenshot from its row's menu.
    replaceFromRowMenu("Open A", "replacement.png");
    ASSERT_FALSE(HasFatalFailure());
    const QString replaced = QDir(screenshotsDir()).filePath(m_files["Open A"]);
    ASSERT_TRUE(test::waitUntil([&] { return !QFile::exists(replaced); }, 5000)) << "the old screenshot stayed";
    QTest::qWait(300);
    quitApp();

    // Start again, in dark mode: everything is still there.
    storeSetting(settings::themeMode, ThemeMode::Dark);
    launchApp(m_images.path());
    ASSERT_FALSE(HasFatalFailure());
    openGuide("Canvas Guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForRows({ "Open A", "typed in the editor", "Open C", "Step 4" }))
        << rowLabels().join(", ").toStdString();
    click(rowRect("typed in the editor").center());
    QTest::qWait(500);
    snapshot("editor-canvas-dark.png");

    // Light from the keyboard while the guide stays open: the description's letters
    // turn dark on the now light card at once.
    const auto description = widget("descriptionField");
    ASSERT_TRUE(description);
    EXPECT_GT(letterPixels(screenPixels(description->rect), false), 30) << "no light letters in dark mode";
    key(XK_2, { XK_Control_L, XK_Alt_L });
    const int area = description->rect.width() * description->rect.height();
    ASSERT_TRUE(test::waitUntil([&] { return letterPixels(screenPixels(description->rect), false) > area / 2; }, 5000))
        << "the card did not turn light";
    QTest::qWait(200);
    EXPECT_GT(letterPixels(screenPixels(description->rect), true), 30)
        << "the description is not drawn dark after the switch to light";
    QTest::qWait(300);
    snapshot("editor-dark-to-light.png");
    key(XK_3, { XK_Control_L, XK_Alt_L });
    clickWidget("backToLibraryButton");
    ASSERT_TRUE(waitForWidget("newGuideButton"));
    openGuide("Empty guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForWidget("noStepsPanel")) << "no empty state";
    QTest::qWait(400);
    snapshot("editor-empty-dark.png");
    quitApp();

    auto store = ModelContainer::open(storePath());
    ASSERT_TRUE(store.hasValue());
    Guide* guide = nullptr;
    for (Guide* g : store.value()->mainContext()->guides())
        if (g->title() == "Canvas Guide")
            guide = g;
    ASSERT_NE(guide, nullptr);
    const QList<Step*> steps = guide->orderedSteps();
    ASSERT_EQ(steps.size(), 4);
    EXPECT_GT(steps[1]->clickX(), 0.35) << "the hotspot drag was not kept";
    EXPECT_LT(steps[1]->clickX(), 0.6);
    EXPECT_GT(steps[1]->clickY(), 0.42);
    EXPECT_LT(steps[1]->clickY(), 0.7);
    EXPECT_EQ(steps[1]->userDescription(), "typed in the editor");
    EXPECT_FALSE(steps[0]->userDescription()) << "showing a step wrote its label into its description";
    EXPECT_FALSE(steps[2]->userDescription());
    EXPECT_EQ(steps[3]->order(), 3);
    EXPECT_EQ(steps[3]->clickX(), 0.5);
    EXPECT_EQ(imageSize(QDir(screenshotsDir()).filePath(steps[3]->screenshotFilename())), QSize(640, 400));
    EXPECT_NE(steps[0]->screenshotFilename(), m_files["Open A"]);
    EXPECT_EQ(imageSize(QDir(screenshotsDir()).filePath(steps[0]->screenshotFilename())), QSize(500, 500));
    EXPECT_EQ(steps[0]->clickX(), 0.3) << "the replacement moved the hotspot";
    EXPECT_FALSE(QFile::exists(replaced));
    EXPECT_EQ(QDir(screenshotsDir()).entryList(QDir::Files).size(), 4) << "files left behind";
}

// A named pipe chosen as an image used to be read on the GUI thread, which waited
// for a writer that never came: no repaint, no autosave. Chosen to replace a
// screenshot, or through a link to add a step, it is refused without a word while
// the window goes on drawing.
TEST_F(CanvasSession, ANamedPipeChosenAsAnImageLeavesTheWindowWorking)
{
    ASSERT_TRUE(m_images.isValid());
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_images.filePath("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(m_images.filePath("pipe.png"), m_images.filePath("link.png")));
    storeGuides(2, QSize(800, 500));
    ASSERT_FALSE(HasFatalFailure());
    launchApp(m_images.path());
    ASSERT_FALSE(HasFatalFailure());
    openGuide("Canvas Guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForRows({ "Open A", "Open B" })) << rowLabels().join(", ").toStdString();

    // The window still draws (the widget dump is written by the GUI thread too):
    // the add-step menu appears on screen and goes again.
    const auto stillDraws = [this](const char* after) {
        key(XK_n, { XK_Control_L, XK_Shift_L });
        ASSERT_TRUE(waitForWidget("addStepMenu", {}, {}, 10000)) << "the window no longer answers after " << after;
        const QRect menu = widget("addStepMenu")->rect;
        QImage shown;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                shown = screenPixels(menu);
                return shown.pixelColor(shown.rect().center()) != QColor(Qt::black);
            },
            10000))
            << "the menu was never drawn after " << after;
        key(XK_Escape);
        ASSERT_TRUE(test::waitUntil([&] { return !widget("addStepMenu"); }, 10000)) << "the menu stayed";
        EXPECT_TRUE(test::waitUntil([&] { return screenPixels(menu) != shown; }, 10000))
            << "the place of the menu was not drawn again after " << after;
        EXPECT_FALSE(widget({}, "QMessageBox")) << "a pipe is refused without a word, as a file that is no image";
    };

    replaceFromRowMenu("Open A", "pipe.png");
    ASSERT_FALSE(HasFatalFailure());
    stillDraws("replacing with a pipe");
    ASSERT_FALSE(HasFatalFailure());

    key(XK_n, { XK_Control_L, XK_Shift_L });
    ASSERT_TRUE(waitForWidget("addStepMenu")) << "no add-step menu";
    QTest::qWait(200);
    key(XK_Down);
    key(XK_Return);
    chooseInDialog("link.png");
    ASSERT_FALSE(HasFatalFailure());
    stillDraws("adding a link to a pipe");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(rowLabels(), (QStringList { "Open A", "Open B" }));
    quitApp();

    auto store = ModelContainer::open(storePath());
    ASSERT_TRUE(store.hasValue());
    for (Guide* g : store.value()->mainContext()->guides())
        for (const Step* s : g->steps())
            EXPECT_EQ(s->screenshotFilename(), m_files.value(s->ocrLabel().value_or(QString())));
    EXPECT_EQ(QDir(screenshotsDir()).entryList(QDir::Files).size(), 2) << "a file was added";
}

// The copies handed to the image editor show what blur marks hide: only the user
// may read them, and each goes with its step, deleted in the editor or with its
// guide from the library.
TEST_F(CanvasSession, ImageEditorCopiesAreTheUsersAloneAndGoWithTheirSteps)
{
    const QString pictures = m_home.filePath("pictures");
    ASSERT_TRUE(test::writeFile(
        m_home.filePath("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures) + "\"\n"));
    const QString folder = pictures + "/Z.O.V.A";
    // The desktop's opener, which only notes what it was asked to open.
    const QString opened = m_home.filePath("opened.txt");
    const QString opener = m_home.filePath("bin/xdg-open");
    ASSERT_TRUE(test::writeFile(opener, "#!/bin/sh\necho \"$1\" >> '" + QFile::encodeName(opened) + "'\n"));
    ASSERT_TRUE(
        QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    m_appEnvironment.insert("PATH", m_home.filePath("bin") + ':' + qEnvironmentVariable("PATH"));
    storeGuides(3, QSize(800, 500));
    ASSERT_FALSE(HasFatalFailure());
    launchApp();
    ASSERT_FALSE(HasFatalFailure());
    openGuide("Canvas Guide");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitForRows({ "Open A", "Open B", "Open C" })) << rowLabels().join(", ").toStdString();

    const auto copies
        = [&folder] { return QDir(folder).entryList({ QStringLiteral("ZOVA_*.png") }, QDir::Files, QDir::Name); };
    QHash<QString, QString> copyOf; // label -> its copy
    for (const QString label : { "Open A", "Open B" }) {
        click(rowRect(label).center());
        ASSERT_TRUE(waitForWidget("imageEditorButton"));
        QTest::qWait(300);
        const QStringList before = copies();
        clickWidget("imageEditorButton");
        ASSERT_TRUE(test::waitUntil([&] { return copies().size() == before.size() + 1; }, 10000))
            << "no copy for " << label.toStdString();
        for (const QString& name : copies())
            if (!before.contains(name))
                copyOf.insert(label, name);
    }
    ASSERT_TRUE(test::waitUntil([&] { return test::readFile(opened).count('\n') == 2; }, 10000))
        << "the opener was not asked twice: " << test::readFile(opened).constData();
    EXPECT_EQ(test::modeOf(folder), 0700);
    for (const QString& name : copies())
        EXPECT_EQ(test::modeOf(folder + '/' + name), 0600) << name.toStdString();
    EXPECT_FALSE(widget({}, "QMessageBox")) << "the hand-off reported a failure";

    click(rowRect("Open A").center());
    key(XK_Delete);
    ASSERT_TRUE(waitForWidget("confirmDeleteButton")) << "no deletion alert";
    clickWidget("confirmDeleteButton");
    ASSERT_TRUE(waitForRows({ "Open B", "Open C" })) << rowLabels().join(", ").toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return copies() == QStringList { copyOf["Open B"] }; }, 10000))
        << "left: " << copies().join(", ").toStdString();

    clickWidget("backToLibraryButton");
    ASSERT_TRUE(waitForWidget("newGuideButton"));
    const QRect card = guideCard("Canvas Guide");
    ASSERT_FALSE(card.isEmpty());
    rightClick(card.center());
    QTest::qWait(300);
    key(XK_Up);
    key(XK_Return);
    ASSERT_TRUE(waitForWidget("confirmDeleteGuideButton")) << "no deletion alert";
    clickWidget("confirmDeleteGuideButton");
    ASSERT_TRUE(test::waitUntil([&] { return widgets("guideCard").size() == 1; })) << "the guide stayed";
    EXPECT_TRUE(test::waitUntil([&] { return copies().isEmpty(); }, 10000))
        << "left: " << copies().join(", ").toStdString();
    quitApp();
}

// No hand-off of an earlier run needs its copy any more: they go at start-up,
// and the folder becomes the user's alone.
TEST_F(CanvasSession, ImageEditorCopiesOfAnEarlierRunGoAtStartUp)
{
    const QString pictures = m_home.filePath("pictures");
    ASSERT_TRUE(test::writeFile(
        m_home.filePath("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures) + "\"\n"));
    const QString folder = pictures + "/Z.O.V.A";
    const QString copy = folder + "/ZOVA_0F8E5B3C-1D2A-4C6B-9E7F-0A1B2C3D4E5F.png";
    const QString own = folder + "/holiday.png";
    for (const QString& file : { copy, own }) {
        ASSERT_TRUE(test::writeFile(file, "png"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
    launchApp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(copy); }, 10000)) << "the earlier copy stayed";
    EXPECT_TRUE(QFile::exists(own)) << "a file that is no copy went";
    EXPECT_EQ(test::modeOf(folder), 0700);
    quitApp();
}

} // namespace
