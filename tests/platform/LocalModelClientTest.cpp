#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelEndpoint.h"

#include "platform/FakeModelServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <memory>

namespace zova::llm {
namespace {

using test::FakeModelServer;

struct UrlCase {
    const char* text;
    const char* base; // nullptr: refused
};

TEST(LoopbackBaseUrl, AcceptsOnlyLoopbackHttpServers)
{
    const UrlCase cases[] = {
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { " http://localhost:11434/v1/ ", "http://localhost:11434" },
        { "http://[::1]:8080/v1", "http://[::1]:8080" },
        { "http://127.0.0.2:9000/proxy", "http://127.0.0.2:9000/proxy" },
        { "https://127.0.0.1:8443", "https://127.0.0.1:8443" },
        { "http://10.0.0.1:8080", nullptr },
        { "http://192.168.1.5:11434", nullptr },
        { "http://localhost.example.com:8080", nullptr },
        { "http://example.com", nullptr },
        { "ftp://127.0.0.1:21", nullptr },
        { "http://user:secret@127.0.0.1:8080", nullptr },
        { "127.0.0.1:8080", nullptr },
        { "", nullptr },
    };
    for (const UrlCase& c : cases) {
        const std::optional<QUrl> base = loopbackBaseUrl(QString::fromUtf8(c.text));
        if (!c.base) {
            EXPECT_FALSE(base) << c.text;
        } else {
            ASSERT_TRUE(base) << c.text;
            EXPECT_EQ(base->toString().toStdString(), c.base) << c.text;
        }
    }
}

TEST(LocalModelConfig, ProbesBothUsualServersWithoutASetting)
{
    const LocalModelConfig config = LocalModelConfig::from(QString(), QStringLiteral(" llama "));
    EXPECT_EQ(config.candidates, QList<QUrl>({ QUrl("http://127.0.0.1:8080"), QUrl("http://127.0.0.1:11434") }));
    EXPECT_EQ(config.model, QStringLiteral("llama"));
    EXPECT_FALSE(config.rejected);
}

// Nothing a guide holds may leave this computer: an endpoint off this machine is
// never asked, not even as a fallback to the usual local servers.
TEST(LocalModelConfig, AnEndpointOffThisMachineLeavesNoServerToAsk)
{
    for (const char* endpoint : { "http://192.168.1.5:11434", "http://example.com:8080", "https://8.8.8.8" }) {
        const LocalModelConfig config = LocalModelConfig::from(QString::fromLatin1(endpoint), {});
        EXPECT_TRUE(config.candidates.isEmpty()) << endpoint;
        EXPECT_TRUE(config.rejected) << endpoint;
    }
    auto& client = LocalModelClient::shared();
    ASSERT_TRUE(test::waitUntil([&] { return !client.isRefreshing(); }, 10000));
    client.setConfig(LocalModelConfig::from(QStringLiteral("http://10.1.2.3:8080"), {}));
    client.refresh();
    EXPECT_FALSE(client.isRefreshing()) << "no request was sent";
    EXPECT_EQ(client.status(), LocalModelStatus::Unknown);
    EXPECT_TRUE(client.baseUrl().isEmpty());
    client.setConfig(LocalModelConfig::from({}, {}));
}

struct StatusCase {
    const char* name;
    int status;
    QByteArray body;
    LocalModelStatus expected;
};

class StatusMappingTest : public ::testing::TestWithParam<StatusCase> { };

TEST_P(StatusMappingTest, MapsTheModelListToAStatus)
{
    const StatusCase& c = GetParam();
    FakeModelServer server;
    server.models = { c.status, c.body };
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
    auto& client = LocalModelClient::shared();
    EXPECT_EQ(client.status(), c.expected);
    ASSERT_EQ(server.requestsTo("/v1/models").size(), 1);
    EXPECT_EQ(server.requests.front().method, "GET");
    if (c.expected == LocalModelStatus::Available) {
        EXPECT_EQ(client.baseUrl(), QUrl(server.url()));
        EXPECT_EQ(client.model(), QStringLiteral("first"));
    } else {
        EXPECT_TRUE(client.baseUrl().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, StatusMappingTest,
    ::testing::Values(
        StatusCase { "modelListed", 200, R"({"data":[{"id":"first"},{"id":"second"}]})", LocalModelStatus::Available },
        StatusCase { "noModel", 200, R"({"data":[]})", LocalModelStatus::Unknown },
        StatusCase { "notJson", 200, "hello", LocalModelStatus::Unknown },
        StatusCase {
            "loading", 503, R"({"error":{"code":503,"message":"Loading model"}})", LocalModelStatus::NotReady },
        StatusCase { "serverError", 500, "{}", LocalModelStatus::Unknown },
        StatusCase { "notFound", 404, "{}", LocalModelStatus::Unknown }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalModelClient, NoAnswerMeansNoServer)
{
    auto& client = LocalModelClient::shared();
    quint16 port = 0;
    {
        FakeModelServer gone;
        port = QUrl(gone.url()).port();
    }
    ASSERT_TRUE(test::pointModelClientAt(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    EXPECT_EQ(client.status(), LocalModelStatus::NoServer);

    FakeModelServer silent;
    silent.models.silent = true;
    client.setProbeTimeout(200);
    ASSERT_TRUE(test::pointModelClientAt(silent.url()));
    client.setProbeTimeout(3000);
    EXPECT_EQ(client.status(), LocalModelStatus::NoServer);
}

TEST(LocalModelClient, RefusesAnEndpointOffThisMachineWithoutAsking)
{
    FakeModelServer server;
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
    ASSERT_EQ(LocalModelClient::shared().status(), LocalModelStatus::Available);
    ASSERT_TRUE(test::pointModelClientAt(QStringLiteral("http://192.0.2.7:8080")));
    EXPECT_EQ(LocalModelClient::shared().status(), LocalModelStatus::Unknown);
    EXPECT_TRUE(LocalModelClient::shared().baseUrl().isEmpty());
    EXPECT_EQ(server.requests.size(), 1);
}

TEST(LocalModelClient, StatusNotifiesOnlyOnChange)
{
    FakeModelServer server;
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
    auto& client = LocalModelClient::shared();
    int changes = 0;
    QObject watcher;
    QObject::connect(&client, &LocalModelClient::statusChanged, &watcher, [&] { ++changes; });
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
    EXPECT_EQ(changes, 0);
    server.models = { 503, "{}" };
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
    EXPECT_EQ(changes, 1);
}

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::pointModelClientAt(server.url())); }
    void TearDown() override { LocalModelClient::shared().setRequestTimeout(45000); }

    LocalModelClient::ChatResult chat(const QString& instructions, const QString& text)
    {
        std::optional<LocalModelClient::ChatResult> result;
        LocalModelClient::shared().chat(
            instructions, text, &context, [&](LocalModelClient::ChatResult r) { result.emplace(std::move(r)); });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(unexpected(LocalModelError {}));
    }

    FakeModelServer server;
    QObject context;
};

TEST_F(ChatTest, SendsInstructionsAndTextWithNoSamplingOptions)
{
    server.chat = [](const FakeModelServer::Request&) { return FakeModelServer::chatAnswer(" Click 'Save'\n"); };
    const auto result = chat(QStringLiteral("Be brief.\nRules:"), QStringLiteral("  Save  "));
    ASSERT_TRUE(result) << result.error().message().toStdString();
    EXPECT_EQ(*result, QStringLiteral(" Click 'Save'\n")) << "the client hands the content back as sent";

    const auto chats = server.requestsTo("/v1/chat/completions");
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats[0].method, "POST");
    const QJsonObject body = chats[0].json();
    const QStringList keys = body.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>({ "model", "messages", "stream" }));
    EXPECT_EQ(body["model"].toString(), QStringLiteral("test-model"));
    EXPECT_FALSE(body["stream"].toBool(true));
    const QJsonArray messages = body["messages"].toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject(), QJsonObject({ { "role", "system" }, { "content", "Be brief.\nRules:" } }));
    EXPECT_EQ(messages[1].toObject(), QJsonObject({ { "role", "user" }, { "content", "  Save  " } }));
}

TEST_F(ChatTest, UsesTheConfiguredModel)
{
    ASSERT_TRUE(test::pointModelClientAt(server.url(), QStringLiteral("qwen2.5:1.5b")));
    ASSERT_TRUE(chat(QStringLiteral("i"), QStringLiteral("t")));
    EXPECT_EQ(
        server.requestsTo("/v1/chat/completions").value(0).json()["model"].toString(), QStringLiteral("qwen2.5:1.5b"));
    ASSERT_TRUE(test::pointModelClientAt(server.url()));
}

struct FailureCase {
    const char* name;
    FakeModelServer::Reply reply;
    LocalModelError::Code code;
    const char* message;
};

class ChatFailureTest : public ChatTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ChatFailureTest, ReportsWhyThereIsNoAnswer)
{
    const FailureCase& c = GetParam();
    server.chat = [&](const FakeModelServer::Request&) { return c.reply; };
    LocalModelClient::shared().setRequestTimeout(300);
    const auto result = chat(QStringLiteral("i"), QStringLiteral("t"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, c.code);
    EXPECT_EQ(result.error().message().toStdString(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Failures, ChatFailureTest,
    ::testing::Values(
        FailureCase { "serverError", { 500, R"({"error":{"message":"out of memory"}})" },
            LocalModelError::Code::HttpStatus, "The on-device language model answered with HTTP 500. out of memory" },
        FailureCase { "notFound", { 404, "no" }, LocalModelError::Code::HttpStatus,
            "The on-device language model answered with HTTP 404." },
        FailureCase { "timeOut", { 200, {}, true }, LocalModelError::Code::TimedOut,
            "The on-device language model did not answer in time." },
        FailureCase { "noContent", { 200, R"({"choices":[]})" }, LocalModelError::Code::BadAnswer,
            "The on-device language model sent an answer that could not be read." },
        FailureCase { "notJson", { 200, "<html>" }, LocalModelError::Code::BadAnswer,
            "The on-device language model sent an answer that could not be read." },
        FailureCase { "tooLong", FakeModelServer::streamedAnswer(LocalModelClient::maxAnswerBytes + 1, true),
            LocalModelError::Code::TooLarge, "The on-device language model sent an answer that was too long." }),
    [](const auto& info) { return std::string(info.param.name); });

struct LongAnswerCase {
    const char* name;
    FakeModelServer::Reply reply;
    LocalModelError::Code code;
};

class ChatLongAnswerTest : public ChatTest, public ::testing::WithParamInterface<LongAnswerCase> { };

// Far past the cap, or slower than the time-out: the request fails with its error and
// the client stops reading long before the answer would end.
TEST_P(ChatLongAnswerTest, IsCutOffWithItsError)
{
    const LongAnswerCase& c = GetParam();
    server.chat = [&](const FakeModelServer::Request&) { return c.reply; };
    LocalModelClient::shared().setRequestTimeout(3000);
    const auto result = chat(QStringLiteral("i"), QStringLiteral("t"));
    ASSERT_FALSE(result) << "an answer of " << (result ? result->size() : 0) << " characters was taken";
    EXPECT_EQ(result.error().code, c.code) << result.error().message().toStdString();
    EXPECT_FALSE(server.streamEnded);
    // Well short of the end, and for an endless answer not much past the cap: what
    // the system's socket buffers hold.
    EXPECT_LT(server.bytesStreamed, std::min(c.reply.streamBytes / 2, qint64(16) << 20));
}

constexpr qint64 farPastTheCap = 64 * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Answers, ChatLongAnswerTest,
    ::testing::Values(LongAnswerCase { "announcedTooLong", FakeModelServer::streamedAnswer(farPastTheCap, true),
                          LocalModelError::Code::TooLarge },
        LongAnswerCase { "tooLongWithoutALength", FakeModelServer::streamedAnswer(farPastTheCap, false),
            LocalModelError::Code::TooLarge },
        // Under the cap, but a trickle that keeps the exchange going past its time-out.
        LongAnswerCase {
            "trickle", FakeModelServer::streamedAnswer(200 * 1024, false, 50), LocalModelError::Code::TimedOut }),
    [](const auto& info) { return std::string(info.param.name); });

// The network thread reads on while the asker's thread is busy: it must not take
// an endless answer in the meantime, only a little past the cap, and the request
// still fails as too large once the asker looks.
TEST(LocalModelClient, ABusyAskerHoldsLittleMoreThanTheCap)
{
    // The server on a thread of its own, so it writes while the asker is busy.
    struct ServerThread {
        QThread thread;
        QObject context;
        std::unique_ptr<FakeModelServer> server;
        ServerThread()
        {
            thread.start();
            context.moveToThread(&thread);
            run([this] { server = std::make_unique<FakeModelServer>(); });
        }
        ~ServerThread()
        {
            run([this] { server.reset(); });
            thread.quit();
            thread.wait();
        }
        void run(const std::function<void()>& work)
        {
            QMetaObject::invokeMethod(&context, work, Qt::BlockingQueuedConnection);
        }
    } serverThread;
    serverThread.run([&] {
        serverThread.server->chat
            = [](const FakeModelServer::Request&) { return FakeModelServer::streamedAnswer(qint64(4) << 30, false); };
    });
    ASSERT_TRUE(test::pointModelClientAt(serverThread.server->url()));

    QObject asker;
    std::optional<LocalModelClient::ChatResult> result;
    LocalModelClient::shared().chat("i", "t", &asker, [&](LocalModelClient::ChatResult r) { result.emplace(r); });
    QCoreApplication::processEvents();
    QThread::msleep(400); // busy, not looking at its events
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 10000));
    qint64 streamed = 0;
    serverThread.run([&] { streamed = serverThread.server->bytesStreamed; });
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, LocalModelError::Code::TooLarge);
    EXPECT_LT(streamed, qint64(16) << 20) << "the network thread read on while nobody looked";
}

TEST_F(ChatTest, AnAnswerJustUnderTheCapIsTaken)
{
    server.chat = [](const FakeModelServer::Request&) {
        return FakeModelServer::streamedAnswer(LocalModelClient::maxAnswerBytes, true);
    };
    const auto result = chat(QStringLiteral("i"), QStringLiteral("t"));
    ASSERT_TRUE(result) << result.error().message().toStdString();
    EXPECT_GT(result->size(), LocalModelClient::maxAnswerBytes - 100);
}

TEST_F(ChatTest, ServerGoneAfterTheLookIsANetworkFailure)
{
    server.close();
    // Connections already accepted are gone too; the listening socket is closed.
    const auto result = chat(QStringLiteral("i"), QStringLiteral("t"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, LocalModelError::Code::Network);
    EXPECT_TRUE(result.error().message().startsWith("Could not reach the on-device language model"));
}

TEST_F(ChatTest, AGoneAskerHearsNothing)
{
    server.chat = [](const FakeModelServer::Request&) { return FakeModelServer::Reply { 200, {}, true }; };
    bool called = false;
    auto asker = std::make_unique<QObject>();
    LocalModelClient::shared().chat("i", "t", asker.get(), [&](LocalModelClient::ChatResult) { called = true; });
    ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo("/v1/chat/completions").isEmpty(); }));
    asker.reset();
    test::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(called);
}

TEST(LocalModelClient, ChatWithoutAServerFailsAtOnce)
{
    quint16 port = 0;
    {
        FakeModelServer gone;
        port = QUrl(gone.url()).port();
    }
    ASSERT_TRUE(test::pointModelClientAt(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    QObject context;
    std::optional<LocalModelClient::ChatResult> result;
    LocalModelClient::shared().chat("i", "t", &context, [&](LocalModelClient::ChatResult r) { result.emplace(r); });
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code, LocalModelError::Code::NoServer);
}

} // namespace
} // namespace zova::llm
