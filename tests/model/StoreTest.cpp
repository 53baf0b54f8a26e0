/*
 * Tests the SQLite-backed ModelContainer and its main ModelContext through StoreFixture's open()
 * and path(). Covered are the schema of a new file, exact round trips of Guide and Step fields,
 * step ordering, and steps made from their rows only when first reached. So are cascading removal,
 * automatic and retried saves, refusal of files that must not be opened, a save surviving a killed
 * process, and owner-only file modes. What reaches the disk is checked by the helpers here over
 * separate read-only connections, never through the context under test. Some tests start the
 * application binary or a writer program and check its exit and error text.
 */
#include "StoreFixture.h"

#include "model/Record.h"
#include "model/StorageService.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

#include <unistd.h>

using namespace zova;

namespace {

QStringList columns(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList names;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ")";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

// Runs a one-value query on its own read-only connection, so only committed data is seen. It
// returns the first column of the first row, or -1 when there is no row.
qint64 scalar(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

} // namespace

TEST_F(StoreFixture, NewFileHasBothTablesWithTheRecordFields)
{
    open();
    // The column names and their order must match the record fields exactly.
    EXPECT_EQ(columns(path(), "Guide"),
        QStringList({ "id", "title", "summary", "order", "createdAt", "updatedAt", "publishStatusRaw", "aiGenerated",
            "aiRewriteCount", "themeHueRaw", "ownerInitials", "videoBackgroundHex" }));
    EXPECT_EQ(columns(path(), "Step"),
        QStringList({ "id", "order", "screenshotFilename", "clickX", "clickY", "ocrLabel", "userDescription",
            "annotationsData", "capturedAt", "videoBackgroundHex", "guide" }));
    // user_version carries the schema version, and the index on Step.guide is created along with
    // the tables.
    EXPECT_EQ(scalar(path(), "PRAGMA user_version"), ModelContainer::schemaVersion);
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='Step_guide'"), 1);
}

TEST_F(StoreFixture, FieldsSurviveReopenExactly)
{
    QUuid guideId, stepId;
    QDateTime created;
    {
        auto c = open();
        // A non-ASCII title and a publish status that is no known value must both come back
        // verbatim.
        auto* g = new Guide(QStringLiteral("Ünïcode ‘title’"), AccentHue::Slate, QStringLiteral("ZV"));
        g->setSummary(QStringLiteral("sum"));
        g->setAiGenerated(true);
        g->setVideoBackgroundHex(QStringLiteral("112233"));
        g->setPublishStatusRaw(QStringLiteral("weird"));
        c->mainContext()->insert(g);
        // The step joins the context through its guide, with no insert of its own. The click value
        // of 1/3 checks that a double is stored without loss.
        auto* s = new Step(3, QStringLiteral("A.png"), 0.125, 1.0 / 3.0);
        s->setGuide(g);
        s->setOcrLabel(QStringLiteral("Click ‘OK’"));
        s->setAnnotationsData(QByteArray("[]"));
        guideId = g->id();
        stepId = s->id();
        created = g->createdAt();
        // Leaving the block destroys this container before the file is opened again.
        ASSERT_TRUE(c->mainContext()->save());
    }
    auto c = open();
    Guide* g = c->mainContext()->guide(guideId);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(), "Ünïcode ‘title’");
    EXPECT_EQ(g->summary(), QStringLiteral("sum"));
    // The accent hue is stored as its lower-case name.
    EXPECT_EQ(g->themeHueRaw(), "slate");
    EXPECT_EQ(g->ownerInitials(), "ZV");
    EXPECT_TRUE(g->aiGenerated());
    EXPECT_EQ(g->publishStatusRaw(), "weird");
    EXPECT_EQ(g->videoBackgroundHex(), QStringLiteral("112233"));
    EXPECT_EQ(g->createdAt(), created); // millisecond precision
    ASSERT_EQ(g->steps().size(), 1);
    Step* s = g->steps().first();
    EXPECT_EQ(s->id(), stepId);
    EXPECT_EQ(s->order(), 3);
    EXPECT_EQ(s->clickY(), 1.0 / 3.0);
    EXPECT_EQ(s->ocrLabel(), QStringLiteral("Click ‘OK’"));
    // A description that was never set comes back as no value, not as an empty string.
    EXPECT_FALSE(s->userDescription().has_value());
    EXPECT_EQ(s->annotationsData(), QByteArray("[]"));
    EXPECT_EQ(s->guide(), g);
    // Ids are written as 36-character upper-case text.
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE id = upper(id) AND length(id) = 36"), 1);
}

TEST_F(StoreFixture, OrderTiesKeepInsertionOrderAcrossReopen)
{
    QList<QUuid> ids;
    QUuid guideId;
    {
        auto c = open();
        auto* g = new Guide(QStringLiteral("t"));
        c->mainContext()->insert(g);
        guideId = g->id();
        // Orders 1, 0, 1, 1, 0, each saved on its own. Sorted by order with ties kept in insertion
        // order, the expected list is ids 1 and 4 (order 0), then ids 0, 2 and 3 (order 1).
        for (int order : { 1, 0, 1, 1, 0 }) {
            auto* s = new Step(order);
            s->setGuide(g);
            ids << s->id();
            ASSERT_TRUE(c->mainContext()->save()); // one save per step, as the recorder does
        }
    }
    auto c = open();
    QList<QUuid> ordered;
    for (Step* s : c->mainContext()->guide(guideId)->orderedSteps())
        ordered << s->id();
    EXPECT_EQ(ordered, QList<QUuid>({ ids[1], ids[4], ids[0], ids[2], ids[3] }));
}

// The records of a reopened store's steps are made when first reached; whichever
// way that is, each step is there once with its stored fields.
TEST_F(StoreFixture, StoredStepsAreTheSameWhicheverWayTheyAreFirstReached)
{
    QUuid a, b, orphan;
    QList<QUuid> stepsOfB;
    {
        auto c = open();
        for (const char* title : { "A", "B" }) {
            auto* g = new Guide(QString::fromLatin1(title));
            c->mainContext()->insert(g);
            (title[0] == 'A' ? a : b) = g->id();
            for (int i = 0; i < 3; ++i) {
                auto* s = new Step(i, QStringLiteral("%1%2.png").arg(QLatin1String(title)).arg(i));
                s->setGuide(g);
                if (title[0] == 'B')
                    stepsOfB << s->id();
            }
        }
        // A step inserted directly with no guide, to cover steps that belong to no guide.
        auto* loose = new Step(0, QStringLiteral("loose.png"));
        c->mainContext()->insert(loose);
        orphan = loose->id();
        ASSERT_TRUE(c->mainContext()->save());
    }
    // The orders of a guide's steps, in the sequence orderedSteps gives them.
    const auto orders = [](const Guide* g) {
        QList<qint64> list;
        for (const Step* s : g->orderedSteps())
            list << s->order();
        return list;
    };

    {
        // By id first: the guide's list then holds that very record, once.
        auto c = open();
        // Fetched by id while its guide's steps are still unread. The guide's list, made from the
        // file later, must reuse this record rather than make a second one.
        Step* middle = c->mainContext()->step(stepsOfB[1]);
        ASSERT_TRUE(middle);
        EXPECT_EQ(middle->screenshotFilename(), "B1.png");
        Guide* g = c->mainContext()->guide(b);
        EXPECT_EQ(middle->guide(), g);
        EXPECT_EQ(g->steps().size(), 3);
        EXPECT_EQ(g->steps().count(middle), 1);
        ASSERT_TRUE(c->mainContext()->step(orphan));
        EXPECT_EQ(c->mainContext()->step(orphan)->guide(), nullptr);
        EXPECT_EQ(c->mainContext()->step(QUuid::createUuid()), nullptr);
    }
    {
        // Every record at once, and the names of every stored step from the file.
        auto c = open();
        // Three steps for each guide, plus the loose one.
        EXPECT_EQ(c->mainContext()->allSteps().size(), 7);
        EXPECT_EQ(orders(c->mainContext()->guide(b)), QList<qint64>({ 0, 1, 2 }));
        // storedScreenshotNames reads the names straight from the file's Step rows, loose steps
        // included. For a path with no file it gives no value.
        std::optional<QStringList> names = ModelContainer::storedScreenshotNames(path());
        ASSERT_TRUE(names);
        names->sort();
        EXPECT_EQ(*names, QStringList({ "A0.png", "A1.png", "A2.png", "B0.png", "B1.png", "B2.png", "loose.png" }));
        EXPECT_FALSE(ModelContainer::storedScreenshotNames(m_dir.path() + "/missing.store"));
    }
    {
        // A step added to a guide whose stored steps were never asked for comes after them.
        auto c = open();
        Guide* g = c->mainContext()->guide(a);
        // nextStepOrder must count the stored steps even though none of them was loaded, so the
        // new step gets order 3.
        auto* added = new Step(g->nextStepOrder(), QStringLiteral("A3.png"));
        added->setGuide(g);
        EXPECT_EQ(orders(g), QList<qint64>({ 0, 1, 2, 3 }));
        // An edit of a stored step, and a guide removed with steps never asked for.
        g->orderedSteps()[1]->setOcrLabel(QStringLiteral("Click Save"));
        // Removing guide B takes its never-loaded steps with it, so one of them can no longer be
        // found by id.
        c->mainContext()->remove(c->mainContext()->guide(b));
        EXPECT_EQ(c->mainContext()->step(stepsOfB[0]), nullptr);
        ASSERT_TRUE(c->mainContext()->save());
    }
    // A's three stored steps, the added one and the loose one.
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 5);
    auto c = open();
    EXPECT_EQ(c->mainContext()->guide(b), nullptr);
    Guide* g = c->mainContext()->guide(a);
    ASSERT_TRUE(g);
    EXPECT_EQ(orders(g), QList<qint64>({ 0, 1, 2, 3 }));
    // The edit made to a step read from its row has been saved.
    EXPECT_EQ(g->orderedSteps()[1]->ocrLabel(), QStringLiteral("Click Save"));
}

TEST_F(StoreFixture, RemovingGuideCascadesButLeavesScreenshots)
{
    const auto png = zova::test::storage().saveScreenshot(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(png.hasValue());
    QUuid guideId, stepId;
    {
        auto c = open();
        auto* g = new Guide(QStringLiteral("t"));
        c->mainContext()->insert(g);
        auto* s = new Step(0, *png);
        s->setGuide(g);
        ASSERT_TRUE(c->mainContext()->save());
        guideId = g->id();
        stepId = s->id();

        // guidesChanged fires once for removing a guide together with its step.
        QSignalSpy changed(c->mainContext(), &ModelContext::guidesChanged);
        c->mainContext()->remove(g);
        EXPECT_EQ(changed.count(), 1);
        // Both records are marked deleted and vanish from lookups before the save writes anything.
        EXPECT_TRUE(g->isDeleted());
        EXPECT_TRUE(s->isDeleted());
        EXPECT_EQ(c->mainContext()->guide(guideId), nullptr);
        EXPECT_EQ(c->mainContext()->step(stepId), nullptr);
        EXPECT_TRUE(c->mainContext()->guides().isEmpty());
        ASSERT_TRUE(c->mainContext()->save());
    }
    // The step row went with its guide.
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 0);
    auto c = open();
    EXPECT_TRUE(c->mainContext()->guides().isEmpty());
    // The removal leaves the screenshot file in place.
    EXPECT_TRUE(QFile::exists(*zova::test::storage().pathFor(*png)));
}

TEST_F(StoreFixture, StepRemovalAndGuideEditsAreSaved)
{
    QUuid guideId;
    {
        auto c = open();
        auto* g = new Guide(QStringLiteral("t"));
        c->mainContext()->insert(g);
        for (int i = 0; i < 3; ++i)
            (new Step(i))->setGuide(g);
        ASSERT_TRUE(c->mainContext()->save());
        guideId = g->id();
        // Removes the middle one of orders 0, 1 and 2.
        c->mainContext()->remove(g->orderedSteps()[1]);
        EXPECT_EQ(g->steps().size(), 2);
        g->setTitle(QStringLiteral("renamed"));
        ASSERT_TRUE(c->mainContext()->save());
        // A successful save leaves nothing pending.
        EXPECT_FALSE(c->mainContext()->hasChanges());
    }
    auto c = open();
    Guide* g = c->mainContext()->guide(guideId);
    EXPECT_EQ(g->title(), "renamed");
    ASSERT_EQ(g->orderedSteps().size(), 2);
    // The remaining orders stay 0 and 2, because removal does not renumber.
    EXPECT_EQ(g->orderedSteps()[1]->order(), 2);
}

TEST_F(StoreFixture, SmallEditsAreSavedAutomatically)
{
    QUuid guideId;
    {
        auto c = open();
        // A 20 ms delay keeps the wait short, and no save() is called after the edit.
        c->mainContext()->setAutosaveDelay(20);
        auto* g = new Guide(QStringLiteral("t"));
        c->mainContext()->insert(g);
        ASSERT_TRUE(c->mainContext()->save());
        guideId = g->id();
        g->setTitle(QStringLiteral("typed"));
        // hasChanges turning false means the automatic save ran; the query then confirms the title
        // is on disk.
        ASSERT_TRUE(zova::test::waitUntil([&] { return !c->mainContext()->hasChanges(); }));
        EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'typed'"), 1);
    }
}

TEST_F(StoreFixture, FailedSaveLeavesFileAndKeepsChanges)
{
    auto c = open();
    // A 50 ms busy timeout makes the lock conflict fail quickly instead of waiting.
    c->mainContext()->setBusyTimeout(50);
    auto* g = new Guide(QStringLiteral("before"));
    c->mainContext()->insert(g);
    ASSERT_TRUE(c->mainContext()->save());

    // Another connection holds the write lock.
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path()).constData(), &other);
    // BEGIN IMMEDIATE takes the write lock on the other connection and holds it until the
    // rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    g->setTitle(QStringLiteral("after"));
    (new Step(0))->setGuide(g);
    // The title edit and the new step are written in one attempt, and both fail.
    const auto failed = c->mainContext()->save();
    EXPECT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().code, StoreError::Code::WriteFailed);
    // The failed changes stay pending for the next save.
    EXPECT_TRUE(c->mainContext()->hasChanges());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Neither change reached the file: the title is still the old one and there is no step.
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'before'"), 1);
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 0);

    // Once the lock is released, the same pending changes are saved whole.
    ASSERT_TRUE(c->mainContext()->save());
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'after'"), 1);
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 1);
}

TEST_F(StoreFixture, StepOfRemovedGuideIsRefused)
{
    auto c = open();
    auto* g = new Guide(QStringLiteral("t"));
    c->mainContext()->insert(g);
    // The guide is removed before it was ever saved.
    c->mainContext()->remove(g);
    auto* s = new Step(0);
    // With the context as its QObject parent, the step is still deleted along with the context
    // after insert refuses it.
    s->setParent(c->mainContext());
    s->setGuide(g);
    EXPECT_FALSE(c->mainContext()->insert(s));
    // The save still succeeds and writes no step.
    EXPECT_TRUE(c->mainContext()->save());
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 0);
}

namespace {

// A store file this version must not open: how to make it, and why it is refused.
struct BadFileCase {
    // The case name, which also labels the test instance.
    const char* name;
    // Creates the bad file at the given path.
    std::function<void(const QString& path)> make;
    // The error code that ModelContainer::open must report for this case.
    StoreError::Code code;
    const char* description; // how the fatal message goes on
};

// An ASSERT_TRUE here only returns from this helper, so SetUp checks HasFatalFailure afterwards.
void writeBytes(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(zova::test::writeFile(path, bytes)); }

// Executes SQL on a read-write connection, creating the file when it is absent, so the foreign
// case starts from a fresh database.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store of this version with a guide of many steps, spread over many pages.
void writeFullStore(const QString& path)
{
    // Sixty steps with 1000-character descriptions make a file well over eight 4096-byte pages,
    // which the truncated case relies on.
    auto opened = ModelContainer::open(path);
    ASSERT_TRUE(opened.hasValue());
    auto* guide = new Guide(QStringLiteral("kept"));
    opened.value()->mainContext()->insert(guide);
    for (int i = 0; i < 60; ++i) {
        auto* step = new Step(i, QStringLiteral("%1.png").arg(i));
        step->setUserDescription(QString(1000, QChar('a' + i % 26)));
        step->setGuide(guide);
    }
    ASSERT_TRUE(opened.value()->mainContext()->save());
}

// garbage and note are not SQLite files at all, and truncated is cut short. newer carries a higher
// user_version, while foreign is a valid database holding only a table of its own.
const QList<BadFileCase> badFiles = {
    { "garbage", [](const QString& path) { writeBytes(path, QByteArray(4096, 'x')); }, StoreError::Code::NotADatabase,
        "The store file is not a database." },
    { "note", [](const QString& path) { writeBytes(path, "this is not a database, it is a note\n"); },
        StoreError::Code::NotADatabase, "The store file is not a database." },
    { "truncated",
        [](const QString& path) {
            writeFullStore(path);
            const QByteArray whole = zova::test::readFile(path);
            ASSERT_GT(whole.size(), 8 * 4096);
            // Keeping only the first half leaves a file that SQLite reports as malformed.
            writeBytes(path, whole.left(whole.size() / 2));
        },
        StoreError::Code::NotADatabase, "The store file is not a database. (database disk image is malformed)" },
    { "newer",
        [](const QString& path) {
            writeFullStore(path);
            // A user_version above anything this version supports.
            runSql(path, "PRAGMA user_version = 10100");
        },
        StoreError::Code::UnsupportedVersion, "The store file has an unsupported schema version. (version 10100)" },
    { "foreign", [](const QString& path) { runSql(path, "CREATE TABLE notes(x); INSERT INTO notes VALUES (1);"); },
        StoreError::Code::ForeignFile, "The store file belongs to another application." },
};

} // namespace

// Each BadFileCase becomes a store fixture whose file is made before the test runs.
class BadStoreFile : public StoreFixture, public ::testing::WithParamInterface<BadFileCase> {
protected:
    void SetUp() override
    {
        GetParam().make(path());
        // A failed assertion inside make only returned from the helper, so it is caught here.
        ASSERT_FALSE(HasFatalFailure());
        // No WAL file may exist, so all content lives in the main file and the byte snapshot
        // covers it.
        ASSERT_FALSE(QFile::exists(path() + "-wal"));
        // The exact bytes, compared after the refusal to show that nothing was written.
        m_contents = zova::test::readFile(path());
    }
    QByteArray m_contents;
};

TEST_P(BadStoreFile, IsRefusedAndLeftUntouched)
{
    const auto opened = ModelContainer::open(path());
    ASSERT_FALSE(opened.hasValue());
    // The description is printed on failure to show why the codes differ.
    EXPECT_EQ(opened.error().code, GetParam().code) << opened.error().description().toStdString();
    EXPECT_EQ(zova::test::readFile(path()), m_contents);
    // The refusal must not switch the file to WAL or create its side file.
    EXPECT_FALSE(QFile::exists(path() + "-wal"));
}

TEST_P(BadStoreFile, StopsTheApplicationWithTheFatalMessage)
{
    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    // The store path is passed in ZOVA_STORE_PATH, and the offscreen platform lets the application
    // start without a display.
    env.insert("ZOVA_STORE_PATH", path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZOVA_BINARY), {});
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_NE(app.exitCode(), 0);
    const QByteArray err = app.readAllStandardError();
    // stderr must begin with the fatal prefix followed by the case's description.
    EXPECT_TRUE(err.startsWith(QByteArray("Could not create ModelContainer: ") + GetParam().description))
        << err.constData();
    EXPECT_EQ(zova::test::readFile(path()), m_contents);
    EXPECT_FALSE(QFile::exists(path() + "-wal"));
}

// The instances are labelled with their case names.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStoreFile, ::testing::ValuesIn(badFiles), [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFixture, SavedGuideSurvivesSigkillRightAfterSave)
{
    QProcess writer;
    // STORE_WRITER saves a guide, prints its id and is then killed, so a crash exit is expected.
    writer.start(QStringLiteral(STORE_WRITER), { path() });
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
    const QString guideId = QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
    // A UUID written without braces is 36 characters long.
    ASSERT_EQ(guideId.size(), 36);

    auto c = open();
    Guide* g = c->mainContext()->guide(QUuid::fromString(guideId));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->title(), "killed right after save");
    // All twenty steps saved before the kill are there, the last one with its label.
    ASSERT_EQ(g->steps().size(), 20);
    EXPECT_EQ(g->orderedSteps().last()->ocrLabel(), QStringLiteral("label 19"));
}

namespace {

// Runs SQL on the file through a connection of its own, as another program would.
bool execOn(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QFileDevice::Permissions mode(const QString& path)
{
    // In Qt, ReadUser, WriteUser and ExeUser describe the current user rather than fixed mode
    // bits, so they are masked out before comparing with owner modes.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Read and write for the owner only.
constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute bit before it can be entered.
constexpr QFileDevice::Permissions privateFolder = privateFile | QFileDevice::ExeOwner;

} // namespace

TEST_F(StoreFixture, FailedAutomaticSaveIsRetriedUntilItIsOnDisk)
{
    auto c = open();
    ModelContext* ctx = c->mainContext();
    // A short busy timeout and autosave delay make the failures repeat quickly.
    ctx->setBusyTimeout(20);
    ctx->setAutosaveDelay(20);
    auto* g = new Guide(QStringLiteral("before"));
    ctx->insert(g);
    ASSERT_TRUE(ctx->save());

    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path()).constData(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // saveFailed is emitted for each failed automatic save.
    QSignalSpy failed(ctx, &ModelContext::saveFailed);
    g->setTitle(QStringLiteral("after"));
    // Two failures after a single edit show that the save is retried on its own.
    ASSERT_TRUE(zova::test::waitUntil([&] { return failed.count() >= 2; })) << "the failed save is tried again";
    EXPECT_TRUE(ctx->hasChanges());

    // No new edit: the pending retry alone writes the change once the lock is gone.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Allows up to ten seconds for a retry to run after the lock is released.
    ASSERT_TRUE(zova::test::waitUntil([&] { return !ctx->hasChanges(); }, 10000));
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'after'"), 1);
}

TEST_F(StoreFixture, StepWhoseGuideRowIsGoneIsDroppedAndTheRestIsSaved)
{
    auto c = open();
    ModelContext* ctx = c->mainContext();
    auto* doomed = new Guide(QStringLiteral("deleted elsewhere"));
    ctx->insert(doomed);
    auto* orphan = new Step(0);
    orphan->setGuide(doomed);
    ASSERT_TRUE(ctx->save());
    const QByteArray del
        = "PRAGMA foreign_keys = ON; DELETE FROM Guide WHERE id = '" + uuidText(doomed->id()).toUtf8() + "'";
    ASSERT_TRUE(execOn(path(), del.constData()));

    // The step's guide row is gone from the file, so this edit has nowhere to go.
    orphan->setUserDescription(QStringLiteral("edited after the delete"));
    auto* fresh = new Guide(QStringLiteral("new"));
    ctx->insert(fresh);
    ASSERT_TRUE(ctx->save()) << "one record the file cannot take must not fail the save";
    EXPECT_FALSE(ctx->hasChanges());
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'new'"), 1);
    // The orphan's edit was dropped rather than written back as a row.
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 0);

    // A later save still succeeds, so the dropped record left nothing behind that blocks saving.
    fresh->setTitle(QStringLiteral("renamed later"));
    ASSERT_TRUE(ctx->save());
    EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'renamed later'"), 1);
}

TEST_F(StoreFixture, RowsWithIdsSpelledOtherwiseAreRenamedAndDeletedInPlace)
{
    open();
    // Lower-case text and braced upper-case text, two spellings other than the 36-character
    // upper-case form the store writes.
    const std::function<QByteArray(const QUuid&)> spellings[] = {
        [](const QUuid& id) { return uuidText(id).toLower().toUtf8(); },
        [](const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper().toUtf8(); },
    };
    for (const auto& spelled : spellings) {
        const QUuid guideId = QUuid::createUuid(), stepId = QUuid::createUuid();
        const QByteArray g = spelled(guideId), s = spelled(stepId);
        SCOPED_TRACE(g.constData());
        // Rows written directly, as another program would write them, with the step pointing at
        // its guide by the same spelling.
        const QByteArray insert = "INSERT INTO Guide (id, title, createdAt, updatedAt) VALUES ('" + g
            + "', 'old', 0, 0); INSERT INTO Step (id, capturedAt, guide) VALUES ('" + s + "', 0, '" + g + "');";
        ASSERT_TRUE(execOn(path(), insert.constData()));
        {
            // Asked for by id before its guide's steps: found by its row as spelled there.
            auto c = open();
            // The step is looked up before its guide's steps are read, and must still be tied to
            // that guide.
            Step* step = c->mainContext()->step(stepId);
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->guide(), c->mainContext()->guide(guideId));
        }
        {
            auto c = open();
            Guide* guide = c->mainContext()->guide(guideId);
            ASSERT_NE(guide, nullptr);
            guide->setTitle(QStringLiteral("new"));
            ASSERT_EQ(guide->steps().size(), 1);
            guide->steps().first()->setUserDescription(QStringLiteral("typed"));
            ASSERT_TRUE(c->mainContext()->save());
            // One guide row and one step row: the edits updated the rows as they were spelled,
            // instead of adding rows with the written form of the ids.
            EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide"), 1);
            EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide WHERE title = 'new'"), 1);
            EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step WHERE userDescription = 'typed'"), 1);
            EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 1);
        }
        {
            auto c = open();
            c->mainContext()->remove(c->mainContext()->guide(guideId));
            ASSERT_TRUE(c->mainContext()->save());
        }
        // Removal deleted the oddly spelled rows as well.
        EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Guide"), 0);
        EXPECT_EQ(scalar(path(), "SELECT count(*) FROM Step"), 0);
        // A fresh container sees no guide either.
        EXPECT_TRUE(open()->mainContext()->guides().isEmpty());
    }
}

TEST_F(StoreFixture, FarOutStoredOrdersAreClampedWhereTheyAreRead)
{
    open();
    // Orders at the int64 extremes are read as ±2^62, so 9223372036854775807 reads as
    // 4611686018427387904 and the label's order + 1 stays in range. An ordinary order is read as
    // stored.
    const struct {
        const char* stored;
        qint64 read;
    } rows[] = {
        { "9223372036854775807", qint64(1) << 62 },
        { "-9223372036854775808", -(qint64(1) << 62) },
        { "41", 41 },
    };
    for (const auto& row : rows) {
        const QUuid stepId = QUuid::createUuid();
        // order is quoted because it is an SQL keyword.
        const QByteArray insert = "INSERT INTO Step (id, \"order\", capturedAt) VALUES ('" + uuidText(stepId).toUtf8()
            + "', " + row.stored + ", 0)";
        ASSERT_TRUE(execOn(path(), insert.constData()));
        auto c = open();
        Step* step = c->mainContext()->step(stepId);
        ASSERT_NE(step, nullptr) << row.stored;
        EXPECT_EQ(step->order(), row.read) << row.stored;
        // The label counts steps from one.
        EXPECT_EQ(step->displayLabel(), QStringLiteral("Step ") + QString::number(row.read + 1)) << row.stored;
    }
}

TEST_F(StoreFixture, StoreWithAMissingColumnIsRefusedBeforeAnyWrite)
{
    // Both tables as this version makes them, except that Step lacks the guide column. The version
    // and application marks pass the earlier checks, as the IncompatibleSchema code shows.
    ASSERT_TRUE(execOn(path(),
        "CREATE TABLE Guide (id TEXT PRIMARY KEY, title TEXT, summary TEXT, \"order\" INTEGER, createdAt INTEGER, "
        "updatedAt INTEGER, publishStatusRaw TEXT, aiGenerated INTEGER, aiRewriteCount INTEGER, themeHueRaw TEXT, "
        "ownerInitials TEXT, videoBackgroundHex TEXT);"
        "CREATE TABLE Step (id TEXT PRIMARY KEY, \"order\" INTEGER, screenshotFilename TEXT, clickX REAL, "
        "clickY REAL, ocrLabel TEXT, userDescription TEXT, annotationsData BLOB, capturedAt INTEGER, "
        "videoBackgroundHex TEXT);"
        "PRAGMA user_version = 10000; PRAGMA application_id = 1515148865;"));
    // The bytes before opening, which show the refusal wrote nothing.
    const QByteArray before = zova::test::readFile(path());
    const auto opened = ModelContainer::open(path());
    ASSERT_FALSE(opened.hasValue());
    EXPECT_EQ(opened.error().code, StoreError::Code::IncompatibleSchema);
    EXPECT_EQ(opened.error().description(),
        QStringLiteral("The store file's tables do not match this version. (table Step has no column guide)"));
    EXPECT_EQ(zova::test::readFile(path()), before) << "the header was not switched to WAL";
    EXPECT_FALSE(QFile::exists(path() + "-wal"));
}

TEST_F(StoreFixture, StoreAndItsFolderAreForTheUserAlone)
{
    // A fresh start, then an installation from before, with open modes.
    const QString folder = m_dir.path() + "/ZOVA";
    const QString store = folder + "/ZOVA.store";
    // The second pass loosens the modes left by the first, and opening must take them back to
    // owner-only.
    for (bool older : { false, true }) {
        if (older) {
            QFile::setPermissions(folder, privateFolder | QFileDevice::ReadOther | QFileDevice::ExeOther);
            // The -wal and -shm files exist from the first pass's save, as its checks confirmed.
            for (const char* suffix : { "", "-wal", "-shm" })
                QFile::setPermissions(store + suffix, privateFile | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        auto opened = ModelContainer::open(store);
        ASSERT_TRUE(opened.hasValue()) << opened.error().description().toStdString();
        auto* g = new Guide(QStringLiteral("private"));
        opened.value()->mainContext()->insert(g);
        ASSERT_TRUE(opened.value()->mainContext()->save());
        // The folder is owner-only, including the execute bit.
        EXPECT_EQ(mode(folder), privateFolder) << older;
        for (const char* suffix : { "", "-wal", "-shm" }) {
            ASSERT_TRUE(QFile::exists(store + suffix)) << suffix;
            EXPECT_EQ(mode(store + suffix), privateFile) << suffix << " older " << older;
        }
    }
}

TEST_F(StoreFixture, ScreenshotsAreForTheUserAloneAfterAFreshAndAnOlderStart)
{
    StorageService& storage = zova::test::storage();
    const auto png = storage.saveScreenshot(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(png.hasValue());
    const QString file = *storage.pathFor(*png);
    const QString folder = storage.screenshotsDirectory();
    // A new screenshot, its folder and the folder above it all start owner-only.
    EXPECT_EQ(mode(file), privateFile);
    EXPECT_EQ(mode(folder), privateFolder);
    EXPECT_EQ(mode(QFileInfo(folder).absolutePath()), privateFolder);

    // Looser modes, as an older start may have left them.
    const auto open = privateFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(file, open);
    QFile::setPermissions(folder, privateFolder | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(QFileInfo(folder).absolutePath(), privateFolder | QFileDevice::ExeOther);
    // tightenPermissions must bring all three back to owner-only.
    storage.tightenPermissions();
    EXPECT_EQ(mode(file), privateFile);
    EXPECT_EQ(mode(folder), privateFolder);
    EXPECT_EQ(mode(QFileInfo(folder).absolutePath()), privateFolder);
}

TEST_F(StoreFixture, StoreThatCannotBeWrittenGetsTheFatalMessage)
{
    // root writes to any file whatever its mode, so as root the application runs as
    // the unprivileged user "nobody", which may read the store but not write it.
    QTemporaryDir dir(QDir::tempPath() + "/zova-read-only-XXXXXX");
    const QString store = dir.filePath("ZOVA.store");
    {
        auto opened = ModelContainer::open(store);
        ASSERT_TRUE(opened.hasValue());
        opened.value()->mainContext()->insert(new Guide(QStringLiteral("kept")));
        ASSERT_TRUE(opened.value()->mainContext()->save());
    }
    // DELETE journal mode leaves no -wal or -shm file, so the read-only store file is all there
    // is.
    ASSERT_TRUE(execOn(store, "PRAGMA journal_mode = DELETE"));
    // Others may list and enter the folder but not write in it.
    QFile::setPermissions(dir.path(), privateFolder | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The store is read-only for its owner and for others.
    QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QByteArray before = zova::test::readFile(store);

    QProcess app;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZOVA_STORE_PATH", store);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    // As root, setpriv runs the binary with uid and gid 65534 and no extra groups.
    if (::geteuid() == 0)
        app.start(QStringLiteral("setpriv"),
            { "--reuid=65534", "--regid=65534", "--clear-groups", "--", QStringLiteral(ZOVA_BINARY) });
    else
        app.start(QStringLiteral(ZOVA_BINARY), {});
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_NE(app.exitCode(), 0);
    const QByteArray err = app.readAllStandardError();
    EXPECT_TRUE(err.contains("Could not create ModelContainer: The store file cannot be written.")) << err.constData();
    // The store's bytes are unchanged.
    EXPECT_EQ(zova::test::readFile(store), before);
}
