#pragma once
// The HTTP client of the update check (the main window's Download): GET of the
// manifest, the package and its signature, with work events for a progress
// display and a cancel. Requests send the user agent "Solvarenko", follow
// redirects (never from https to http) and keep cookies for the session.
//
// Get() returns when the transfer is over. Meanwhile it runs a local event
// loop, so the window stays usable: the user can close the update window,
// press the cancel button (Disconnect) or go on working. One request at a time.

#include <QObject>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    struct Result {
        bool ok = false;
        int httpCode = 0;       // status of the last response; 0 when none came
        qint64 bytes = 0;       // bytes written to the sink
        QString errorText;      // what went wrong; empty when ok
        bool cancelled = false; // ended by Disconnect()
    };

    // GETs `url` (http or https only) into `sink`. Only the body of a
    // successful response is written. `maxBytes` >= 0 ends the transfer as a
    // failure when the body grows beyond it; `timeLimitMs` > 0 when the whole
    // transfer takes longer (a server that trickles never lets the idle time
    // run out).
    Result Get(const QUrl &url, QIODevice *sink, qint64 maxBytes = -1, int timeLimitMs = 0);

    // Ends the request in progress; it then fails as cancelled. Emits
    // Disconnected at once. Does nothing when no request runs.
    void Disconnect();
    bool Busy() const { return reply_ != nullptr; }

    // A transfer that receives nothing for this long fails.
    void setIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }
    int idleTimeoutMs() const { return idleTimeoutMs_; }

    static constexpr const char *UserAgent = "Solvarenko";
    static constexpr int DefaultIdleTimeoutMs = 30000;

signals:
    // The response started; `expected` is its announced length (0 unknown).
    void WorkBegin(qint64 expected);
    // Bytes of the body received so far.
    void Work(qint64 count);
    // The transfer is over (only after WorkBegin).
    void WorkEnd();
    // Disconnect() ended a request.
    void Disconnected();

private:
    QNetworkAccessManager *manager_;
    QNetworkReply *reply_ = nullptr;
    bool cancelled_ = false;
    int idleTimeoutMs_ = DefaultIdleTimeoutMs;
};
