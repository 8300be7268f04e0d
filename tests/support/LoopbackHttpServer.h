#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests that fetch over the network.
// It serves fixed responses by target (or by path, without the query), in
// the test's own thread (the client under test runs an event loop while it
// waits), can send a body slowly in pieces, and records every request: its
// method, raw target, headers and body. Paths without a response get 404.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int pieceSize = 0;    // > 0: the body goes out in pieces of this size ...
        int pieceDelayMs = 0; // ... with this pause between them
    };
    struct Request {
        QByteArray method;
        QByteArray path;   // the target without its query
        QByteArray target; // the target as sent, query included
        QByteArray userAgent;
        QList<QPair<QByteArray, QByteArray>> headers; // as sent, in order
        QByteArray body;
        // The first header of that name (any letter case); empty when none.
        QByteArray header(const QByteArray &name) const;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    // Listens on 127.0.0.1, on a free port.
    bool listen();
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QUrl url(const QByteArray &path) const;
    quint16 port() const;
    // A loopback port nobody listens on (just now).
    static quint16 unusedPort();

    void setResponse(const QByteArray &path, const Response &response);
    void setBody(const QByteArray &path, const QByteArray &body);
    // A 302 to `target`.
    void setRedirect(const QByteArray &path, const QByteArray &target);
    void clear();

    QList<Request> requests;

private:
    void serve(class QTcpSocket *socket, const QByteArray &head, const QByteArray &body);
    QTcpServer server_;
    QMap<QByteArray, Response> responses_;
};
