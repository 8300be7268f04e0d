/*
 * Performs an HTTP GET that blocks the caller while a local event loop runs until the reply
 * finishes. Get sets up two single-shot timers and a take step. The idle timer restarts on every
 * readyRead or progress signal; the second timer limits the whole transfer. The take step copies
 * each chunk of a 2xx body into the sink, enforcing maxBytes and detecting short writes. Any stop
 * sets a reason flag and aborts the reply, which finishes it and ends the loop. Afterwards the
 * flags become one error text in a fixed priority. reply_ is the busy marker that Get, Disconnect,
 * Busy and the destructor share.
 */
#include "online/HttpClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpClient::HttpClient(QObject *parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    // The jar is a child of the manager, so cookies last exactly as long as this client.
    manager_->setCookieJar(new QNetworkCookieJar(manager_));
}

HttpClient::~HttpClient()
{
    if (reply_)
        reply_->abort();
}

namespace {

bool isSuccess(int code)
{
    return code >= 200 && code < 300;
}

} // namespace

HttpClient::Result HttpClient::Get(const QUrl &url, QIODevice *sink, qint64 maxBytes,
                                   int timeLimitMs)
{
    Result result;
    // A second call, for example from a slot run by the nested loop, fails at once and does not
    // touch the running transfer.
    if (reply_) {
        result.errorText = QStringLiteral("Another transfer is in progress");
        return result;
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        result.errorText = QStringLiteral("Not an http or https address: ") + url.toString();
        return result;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    // Redirects are followed except from https to http, with at most 10 hops.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);

    cancelled_ = false;
    QNetworkReply *reply = manager_->get(request);
    reply_ = reply;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(idleTimeoutMs_);
    QTimer whole;
    whole.setSingleShot(true);
    bool begun = false, timedOut = false, tooLong = false, tooLarge = false, writeFailed = false;
    qint64 written = 0;

    // The flag records why the transfer stopped; abort makes the reply finish, which quits the
    // loop.
    const auto stopWith = [&](bool &flag) {
        flag = true;
        reply->abort();
    };
    const auto begin = [&] {
        if (begun)
            return;
        begun = true;
        // A missing or unparsable Content-Length gives 0, which is reported as an unknown length.
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        emit WorkBegin(expected > 0 ? expected : 0);
    };
    const auto take = [&] {
        if (!reply->isOpen())
            return;
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = reply->readAll();
        // readAll drains the buffer in every case, so the bodies of non-2xx responses and data
        // after any stop are read and thrown away.
        if (chunk.isEmpty() || !isSuccess(code) || tooLarge || writeFailed || timedOut || tooLong
            || cancelled_)
            return;
        // Checked before writing, so the sink never exceeds the limit. With maxBytes 1000 and 900
        // bytes written, a 200-byte chunk stops the transfer and nothing of it is written.
        if (maxBytes >= 0 && written + chunk.size() > maxBytes)
            return stopWith(tooLarge);
        if (sink->write(chunk) != chunk.size())
            return stopWith(writeFailed);
        written += chunk.size();
        begin();
        emit Work(written);
    };
    // The reply is the context object, so these connections go away with the reply.
    connect(&idle, &QTimer::timeout, reply, [&] { stopWith(timedOut); });
    connect(&whole, &QTimer::timeout, reply, [&] { stopWith(tooLong); });
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        idle.start();
        take();
    });
    // Progress signals also count as activity, so the idle timer is not tied to readable data
    // alone.
    connect(reply, &QNetworkReply::downloadProgress, reply, [&] { idle.start(); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    if (timeLimitMs > 0)
        whole.start(timeLimitMs);
    // If the reply has already finished, finished would never fire again and exec would not
    // return.
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    whole.stop();
    if (!reply->isFinished()) {
        // The application is quitting: every event loop was told to end.
        cancelled_ = true;
        reply->abort();
    }
    // Takes whatever arrived after the last readyRead.
    take();
    if (reply->error() == QNetworkReply::NoError && !cancelled_)
        begin(); // an empty body

    result.httpCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.bytes = written;
    result.cancelled = cancelled_;
    // Priority: cancel, idle timeout, total time, size, write failure, HTTP status, then network
    // error. A timeout abort is therefore reported as the timeout, not as the abort's network
    // error. With the default 30000 ms the text reads "30 s".
    if (cancelled_)
        result.errorText = QStringLiteral("Transfer cancelled");
    else if (timedOut)
        result.errorText =
            QStringLiteral("No data from the server for %1 s").arg(idleTimeoutMs_ / 1000.0);
    else if (tooLong)
        result.errorText =
            QStringLiteral("The transfer took longer than %1 s").arg(timeLimitMs / 1000.0);
    else if (tooLarge)
        result.errorText = QStringLiteral("The server sent more than %1 bytes").arg(maxBytes);
    else if (writeFailed)
        result.errorText = QStringLiteral("Cannot write the file: ") + sink->errorString();
    else if (result.httpCode != 0 && !isSuccess(result.httpCode))
        result.errorText =
            QStringLiteral("HTTP %1 %2")
                .arg(result.httpCode)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (reply->error() != QNetworkReply::NoError)
        result.errorText = reply->errorString();
    result.ok = result.errorText.isEmpty();

    // Cleared before deletion so Busy() is false and Disconnect does nothing from here on.
    // disconnect drops the lambdas that refer to locals of this call.
    reply_ = nullptr;
    reply->disconnect();
    reply->deleteLater();
    // WorkEnd is emitted only when WorkBegin was, so the progress signals always pair up.
    if (begun)
        emit WorkEnd();
    return result;
}

void HttpClient::Disconnect()
{
    if (!reply_)
        return;
    // Aborting makes the running Get's reply finish, so Get returns with cancelled set.
    cancelled_ = true;
    reply_->abort();
    emit Disconnected();
}
