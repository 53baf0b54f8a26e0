/*
 * Finds a local chat server by asking every configured candidate for its model list at once, then
 * settles on one base URL and model and publishes a single cached status. Every request goes
 * through send(), which turns off redirects, sets JSON headers, starts a time-out for the whole
 * exchange, caps the answer's size and lets the reply delete itself once it finishes. chat()
 * refuses any request unless the last look ended Available, so refresh() and finishProbes() must
 * have run first. When a reply is aborted, the reason is first stored as a property on it, and
 * chatResult() reads that back.
 */
#include "platform/llm/LocalModelClient.h"

#include "base/NotifyingProperty.h"
#include "platform/llm/LlmLog.h"
#include "platform/llm/LocalModelEndpoint.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace zova::llm {

namespace {

// Set on a reply just before it is aborted, so the finished handlers can tell a time-out or an
// oversized answer from any other aborted exchange.
const char* const timedOutProperty = "zovaTimedOut";
const char* const tooLargeProperty = "zovaTooLarge";

// An absent attribute converts to 0, which the callers read as no HTTP answer at all, such as a
// refused connection or an abort before the headers.
int httpStatusOf(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// The server's own explanation in an error body, when it sent one.
QString serverMessage(const QByteArray& body)
{
    // Accepts both {"error":"text"} and {"error":{"message":"text"}}; any other body, including
    // one that is not JSON, gives an empty message.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QJsonValue error = root.value(QLatin1String("error"));
    if (error.isString())
        return error.toString();
    return error.toObject().value(QLatin1String("message")).toString();
}

LocalModelClient::ChatResult chatResult(QNetworkReply* reply)
{
    const int status = httpStatusOf(reply);
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    // The two marks are checked before the status because an abort can come after the headers,
    // leaving a real code such as 200 alongside a cut-off body.
    if (reply->property(tooLargeProperty).toBool())
        return unexpected(LocalModelError { LocalModelError::Code::TooLarge, 0, {} });
    if (reply->property(timedOutProperty).toBool())
        return unexpected(LocalModelError { LocalModelError::Code::TimedOut, 0, {} });
    if (status == 0)
        return unexpected(LocalModelError { LocalModelError::Code::Network, 0, reply->errorString() });
    if (status < 200 || status > 299)
        return unexpected(LocalModelError { LocalModelError::Code::HttpStatus, status, serverMessage(body) });
    // Each missing level yields an undefined value instead of failing, so any shape without a
    // string at choices[0].message.content ends as BadAnswer.
    const QJsonValue content = QJsonDocument::fromJson(body)
                                   .object()
                                   .value(QLatin1String("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QLatin1String("message"))
                                   .toObject()
                                   .value(QLatin1String("content"));
    if (!content.isString())
        return unexpected(LocalModelError { LocalModelError::Code::BadAnswer, 0, {} });
    return content.toString();
}

} // namespace

LocalModelClient& LocalModelClient::shared()
{
    // Made on the GUI thread on first use and kept for the process's life.
    static LocalModelClient* client = [] {
        // Parented to the application, so it is deleted along with it.
        auto* made = new LocalModelClient(QCoreApplication::instance());
        qAddPostRoutine([] { shared().stopNetwork(); });
        return made;
    }();
    return *client;
}

LocalModelClient::LocalModelClient(QObject* parent)
    : QObject(parent)
{
    // Loopback traffic never goes through a proxy.
    m_network.setProxy(QNetworkProxy::NoProxy);
    // Redirects are never followed, here or per request below: a 3xx answer reaches the handlers
    // as a status outside 200–299.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QNetworkReply* LocalModelClient::send(const QUrl& url, const QByteArray* body, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    // No body means a GET (the model list); a body means a POST (a chat).
    QNetworkReply* reply = body ? m_network.post(request, *body) : m_network.get(request);
    // deleteLater is deferred, so the callers' own finished handlers, connected after this one,
    // still see a live reply.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Parented to the reply, the timer dies with it; its span covers the body too, so a probe that
    // trickles in for more than 3000 ms is aborted.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty(timedOutProperty, true);
        reply->abort();
    });
    timer->start(timeoutMs);
    // An answer is held whole until it ends: one that grows past the cap (or says it
    // will) is cut off, so a server can neither fill memory nor the page. While nothing
    // is read here the network thread hands over little more than the cap, however
    // long this thread is busy; each hand-over is looked at as it arrives (progress
    // is reported only every so often, after megabytes on loopback).
    reply->setReadBufferSize(maxAnswerBytes + 1);
    // With the cap at 262144 bytes, a Content-Length of 300000 aborts at the headers. An unknown
    // total (-1) falls back to the received count through max(). The mark makes the three signals
    // abort only once.
    const auto refuseWhenTooLarge = [reply](qint64 size) {
        if (size <= maxAnswerBytes || reply->property(tooLargeProperty).toBool())
            return;
        reply->setProperty(tooLargeProperty, true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::readyRead, reply,
        [reply, refuseWhenTooLarge] { refuseWhenTooLarge(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseWhenTooLarge] {
        refuseWhenTooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
        [refuseWhenTooLarge](qint64 received, qint64 total) { refuseWhenTooLarge(std::max(received, total)); });
    return reply;
}

void LocalModelClient::refresh()
{
    // The call that comes too soon is not lost: its caller still receives refreshed when the look
    // under way ends.
    if (m_pendingProbes > 0)
        return;
    const LocalModelConfig& config = m_config;
    // Captured now, so finishProbes() applies the configuration that the probes were started with.
    m_configuredModel = config.model;
    m_probes.clear();
    for (const QUrl& base : config.candidates)
        m_probes.append({ base, LocalModelStatus::Unknown, {} });
    if (m_probes.isEmpty()) {
        m_baseUrl.clear();
        m_model.clear();
        setStatus(LocalModelStatus::Unknown);
        // Posted rather than emitted, so refreshed always comes after refresh() has returned, just
        // as it does when servers are probed.
        QTimer::singleShot(0, this, &LocalModelClient::refreshed);
        return;
    }
    m_pendingProbes = int(m_probes.size());
    for (qsizetype i = 0; i < m_probes.size(); ++i) {
        QNetworkReply* reply = send(modelsUrl(m_probes[i].base), nullptr, m_probeTimeoutMs);
        // The index stays valid: m_probes is only rebuilt by a later refresh(), which cannot start
        // while probes are still pending.
        connect(reply, &QNetworkReply::finished, this, [this, reply, i] {
            Probe& probe = m_probes[i];
            const int status = httpStatusOf(reply);
            // Something did answer, so an oversized list counts as Unknown, while a time-out
            // before any headers falls to status 0 and so to NoServer.
            if (reply->property(tooLargeProperty).toBool()) {
                probe.status = LocalModelStatus::Unknown;
            } else if (status == 0) {
                probe.status = LocalModelStatus::NoServer;
            } else if (status == 503) {
                probe.status = LocalModelStatus::NotReady;
            } else if (status == 200) {
                const QJsonArray models
                    = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("data")).toArray();
                const QString first = models.at(0).toObject().value(QLatin1String("id")).toString();
                // A 200 answer that names no model id is Unknown, not Available.
                probe.status = first.isEmpty() ? LocalModelStatus::Unknown : LocalModelStatus::Available;
                probe.firstModel = first;
            } else {
                probe.status = LocalModelStatus::Unknown;
            }
            if (--m_pendingProbes == 0)
                finishProbes();
        });
    }
}

// For example, statuses NoServer, NotReady and Available give Available with the third server's
// base. NoServer and NotReady give NotReady. All NoServer gives NoServer. NoServer and Unknown
// give Unknown.
void LocalModelClient::finishProbes()
{
    // The first server with a model wins; else the most hopeful answer counts.
    const Probe* available = nullptr;
    bool notReady = false;
    bool allSilent = true;
    for (const Probe& probe : m_probes) {
        if (probe.status == LocalModelStatus::Available && !available)
            available = &probe;
        notReady = notReady || probe.status == LocalModelStatus::NotReady;
        allSilent = allSilent && probe.status == LocalModelStatus::NoServer;
    }
    if (available) {
        m_baseUrl = available->base;
        // A configured model overrides whatever the server lists first.
        m_model = m_configuredModel.isEmpty() ? available->firstModel : m_configuredModel;
    } else {
        m_baseUrl.clear();
        m_model.clear();
    }
    setStatus(available ? LocalModelStatus::Available
            : notReady  ? LocalModelStatus::NotReady
            : allSilent ? LocalModelStatus::NoServer
                        : LocalModelStatus::Unknown);
    qCDebug(lcLlm) << "Language model status" << int(m_status) << m_baseUrl << m_model;
    emit refreshed();
}

void LocalModelClient::stopNetwork()
{
    // Deleted replies emit nothing, and their thread's objects no longer call back.
    qDeleteAll(m_network.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly));
    // The deleted replies never count down, so this reset keeps isRefreshing() from staying true
    // and keeps a later refresh() from being blocked.
    m_pendingProbes = 0;
    // Quits and waits for the network thread, whose end deletes each request's objects.
    m_network.clearConnectionCache();
}

void LocalModelClient::setStatus(LocalModelStatus status)
{
    setNotifying(this, m_status, status, &LocalModelClient::statusChanged);
}

void LocalModelClient::chat(
    const QString& instructions, const QString& text, QObject* context, std::function<void(ChatResult)> done)
{
    // Even a refusal is answered later through a call posted on context, so done never runs inside
    // chat() and is dropped if context goes first.
    if (m_status != LocalModelStatus::Available || m_baseUrl.isEmpty()) {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(unexpected(LocalModelError { LocalModelError::Code::NoServer, 0, {} }));
        });
        return;
    }
    const QJsonObject message {
        { QStringLiteral("model"), m_model },
        { QStringLiteral("stream"), false },
        { QStringLiteral("messages"),
            QJsonArray { QJsonObject { { QStringLiteral("role"), QStringLiteral("system") },
                             { QStringLiteral("content"), instructions } },
                QJsonObject {
                    { QStringLiteral("role"), QStringLiteral("user") }, { QStringLiteral("content"), text } } } },
    };
    // With stream false the whole answer arrives as one JSON body, which chatResult() parses once
    // the reply finishes.
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = send(chatCompletionsUrl(m_baseUrl), &body, m_requestTimeoutMs);
    // A request whose asker is gone is dropped.
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    // The abort finishes the reply while `context` is being destroyed: the guard is
    // already empty then.
    connect(
        reply, &QNetworkReply::finished, context, [reply, guard = QPointer<QObject>(context), done = std::move(done)] {
            // The guard empties as context is destroyed, so an abort caused by that destruction
            // never calls done.
            if (!guard)
                return;
            const ChatResult result = chatResult(reply);
            if (!result)
                qCWarning(lcLlm) << "Chat request failed:" << result.error().message();
            done(result);
        });
}

} // namespace zova::llm
