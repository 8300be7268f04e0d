/*
 * Serves scripted HTTP responses on loopback. Each accepted socket gets its own heap buffer, freed
 * when the socket is destroyed. Incoming bytes pile up in that buffer until the head's blank line
 * and Content-Length bytes of body have arrived. serve then parses and records the request, looks
 * up a response by full target first and by path second, and writes it with Connection: close. A
 * body with a piece size goes out on a timer owned by the socket.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several waiting sockets, so all of them are
        // drained here.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto *buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                // Nothing is parsed until the whole head, up to its blank line, is in.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                qsizetype length = 0;
                for (const QByteArray &line : head.split('\n')) {
                    const qsizetype colon = line.indexOf(':');
                    // Header names are matched in any letter case. With no Content-Length the body
                    // is empty. Example: a 40-byte head with "Content-Length: 5" needs 40 + 4 + 5
                    // = 49 buffered bytes.
                    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                        length = line.mid(colon + 1).trimmed().toLongLong();
                }
                if (buffer->size() < end + 4 + length)
                    return; // the body is still coming
                const QByteArray body = buffer->mid(end + 4, length);
                // Clearing lets a later request on the same socket start fresh. Any bytes past the
                // body are dropped with it.
                buffer->clear();
                serve(socket, head, body);
            });
        }
    });
}

bool LoopbackHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which port() and baseUrl() read back.
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

QUrl LoopbackHttpServer::url(const QByteArray &path) const
{
    return QUrl(baseUrl() + QString::fromLatin1(path));
}

quint16 LoopbackHttpServer::port() const
{
    return server_.serverPort();
}

quint16 LoopbackHttpServer::unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    // The port is free only at the moment of the probe, since it is closed again before returning.
    probe.close();
    return port;
}

QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    // The first match wins.
    for (const auto &[n, value] : headers)
        if (n.toLower() == name.toLower())
            return value;
    return {};
}

void LoopbackHttpServer::setResponse(const QByteArray &path, const Response &response)
{
    responses_[path] = response;
}

void LoopbackHttpServer::setBody(const QByteArray &path, const QByteArray &body)
{
    Response r;
    r.body = body;
    setResponse(path, r);
}

void LoopbackHttpServer::setRedirect(const QByteArray &path, const QByteArray &target)
{
    Response r;
    r.status = 302;
    r.reason = "Found";
    r.headers.append({"Location", target});
    setResponse(path, r);
}

void LoopbackHttpServer::clear()
{
    responses_.clear();
    // This also forgets the recorded requests.
    requests.clear();
}

void LoopbackHttpServer::serve(QTcpSocket *socket, const QByteArray &head, const QByteArray &body)
{
    const QList<QByteArray> lines = head.split('\n');
    // The request line is split on spaces; a missing method or target stays empty.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype query = request.target.indexOf('?');
    // Example: the target "/a?x=1" gives the path "/a".
    request.path = query < 0 ? request.target : request.target.left(query);
    request.body = body;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or one at their start, carry no header and are skipped.
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    request.userAgent = request.header("User-Agent");
    requests.append(request);

    Response r;
    // A response set for "/a?x=1" wins over one set for "/a".
    if (responses_.contains(request.target)) {
        r = responses_.value(request.target);
    } else if (responses_.contains(request.path)) {
        r = responses_.value(request.path);
    } else {
        r.status = 404;
        r.reason = "Not Found";
        r.body = "not here";
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
    // Content-Length is always the full body size, even when the body is sent in pieces.
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto &[name, value] : r.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    socket->write(out);

    if (r.pieceSize <= 0 || r.body.isEmpty()) {
        socket->write(r.body);
        socket->disconnectFromHost();
        return;
    }
    // The body in pieces, one per timer tick, until done or the client leaves.
    auto *timer = new QTimer(socket);
    timer->setInterval(r.pieceDelayMs);
    // The count is shared so that it survives between ticks. Example: a 10-byte body in pieces of
    // 4 goes out as 4, 4 and 2 bytes; after the third tick the count is 12, which is at least 10,
    // so the timer stops and the socket closes.
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray content = r.body;
    const int piece = r.pieceSize;
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, content, piece] {
        // The timer is the socket's child and dies with it. If the client left early, the
        // remaining pieces are never sent.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(content.mid(*sent, piece));
        *sent += piece;
        if (*sent >= content.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start();
}
