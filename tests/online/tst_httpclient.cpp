// The update check's HTTP client against a real server on loopback.
#include "LoopbackHttpServer.h"
#include "online/HttpClient.h"

#include <QBuffer>
#include <QTcpServer>
#include <QtTest>

namespace {

// What the client announced while it worked.
struct WorkLog {
    QList<qint64> begins, counts;
    int ends = 0, disconnects = 0;
    void watch(HttpClient &c)
    {
        // Each signal is logged in arrival order; begins holds announced totals, counts the
        // running byte counts.
        QObject::connect(&c, &HttpClient::WorkBegin, [this](qint64 n) { begins << n; });
        QObject::connect(&c, &HttpClient::Work, [this](qint64 n) { counts << n; });
        QObject::connect(&c, &HttpClient::WorkEnd, [this] { ++ends; });
        QObject::connect(&c, &HttpClient::Disconnected, [this] { ++disconnects; });
    }
};

QByteArray body(int size)
{
    // Bytes i*7 + i/251 truncated to char, e.g. 0, 7, 14 for i = 0, 1, 2; a lost or reordered
    // piece changes the content, so the sink comparison catches it.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + i / 251);
    return b;
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
    LoopbackHttpServer server;

private slots:
    void initTestCase() { QVERIFY(server.listen()); }
    // Requests and responses from the previous case are forgotten.
    void init() { server.clear(); }

    // The user agent is the program's, the body lands in the sink and the work
    // events tell the progress up to the last byte.
    void getWithProgress()
    {
        // 300000 bytes sent in 30000-byte pieces with 5 ms pauses, ten pieces, so progress is
        // reported several times.
        const QByteArray data = body(300000);
        LoopbackHttpServer::Response slow;
        slow.body = data;
        slow.pieceSize = 30000;
        slow.pieceDelayMs = 5;
        server.setResponse("/ftp/real.zip", slow);

        HttpClient client;
        WorkLog log;
        log.watch(client);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const HttpClient::Result r = client.Get(server.url("/ftp/real.zip"), &sink);
        QVERIFY2(r.ok, qPrintable(r.errorText));
        QCOMPARE(r.httpCode, 200);
        QCOMPARE(sink.data(), data);
        QCOMPARE(r.bytes, qint64(data.size()));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].userAgent, QByteArray("Solvarenko"));
        // The total is announced once, and the running counts rise to exactly the body size.
        QCOMPARE(log.begins, QList<qint64>({data.size()}));
        QVERIFY(log.counts.size() > 1);
        QVERIFY(std::is_sorted(log.counts.begin(), log.counts.end()));
        QCOMPARE(log.counts.last(), qint64(data.size()));
        QCOMPARE(log.ends, 1);
        QCOMPARE(log.disconnects, 0);
        // Get blocks until the transfer ends, so the client is no longer busy when it returns.
        QVERIFY(!client.Busy());
    }

    void followsRedirects()
    {
        server.setBody("/files/Solvarenko.xml", "<Harvoquin/>");
        // Two hops: the first redirect gives a path, the second a full address, and both are
        // followed.
        server.setRedirect("/ftp/Solvarenko.xml", "/moved/Solvarenko.xml");
        server.setRedirect("/moved/Solvarenko.xml",
                           server.url("/files/Solvarenko.xml").toEncoded());
        HttpClient client;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const HttpClient::Result r = client.Get(server.url("/ftp/Solvarenko.xml"), &sink);
        QVERIFY2(r.ok, qPrintable(r.errorText));
        QCOMPARE(sink.data(), QByteArray("<Harvoquin/>"));
        // Qt's network stack may send a GET once more when the server closes
        // the connection it reused: a repeat in a row is the same step.
        QByteArrayList paths;
        // Consecutive requests for the same path are merged, so a repeated GET does not break the
        // expected order.
        for (const auto &request : server.requests)
            if (paths.isEmpty() || paths.last() != request.path)
                paths << request.path;
        QVERIFY2(paths
                     == QByteArrayList(
                         {"/ftp/Solvarenko.xml", "/moved/Solvarenko.xml", "/files/Solvarenko.xml"}),
                 paths.join(' ').constData());
        QCOMPARE(server.requests.last().userAgent, QByteArray("Solvarenko"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "/nothing" << qint64(-1) << "HTTP 404 Not Found";
        QTest::newRow("larger than allowed")
            << "/big" << qint64(999) << "The server sent more than 999 bytes";
        QTest::newRow("not http") << "file:///etc/passwd" << qint64(-1)
                                  << "Not an http or https address: file:///etc/passwd";
    }
    void failures()
    {
        QFETCH(QString, address);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, error);
        server.setBody("/big", body(1000));
        HttpClient client;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // Addresses starting with "/" go to the loopback server; others are used as they are.
        const QUrl url = address.startsWith('/') ? server.url(address.toLatin1()) : QUrl(address);
        const HttpClient::Result r = client.Get(url, &sink, maxBytes);
        QVERIFY(!r.ok);
        QCOMPARE(r.errorText, error);
        // At most maxBytes are kept; with -1, qMax makes the limit 0, so a failed transfer leaves
        // the sink empty.
        QVERIFY(sink.data().size() <= qMax<qint64>(maxBytes, 0)); // an error page is not kept
    }

    // A server that accepts and then says nothing ends the request.
    void silentServerTimesOut()
    {
        // This server accepts connections but never answers; the client's idle timeout is 300 ms.
        QTcpServer mute;
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        HttpClient client;
        client.setIdleTimeoutMs(300);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QElapsedTimer t;
        t.start();
        const HttpClient::Result r = client.Get(
            QUrl(QStringLiteral("http://127.0.0.1:%1/ftp/Solvarenko.xml").arg(mute.serverPort())),
            &sink);
        QVERIFY(!r.ok);
        QVERIFY(r.errorText.startsWith("No data from the server"));
        // 10 s is a loose bound that only fails if the request hung.
        QVERIFY(t.elapsed() < 10000);
    }

    // A server that sends a byte now and then keeps the idle time from running
    // out; the bound on the whole transfer ends it.
    void tricklingServerIsGivenUp()
    {
        // 1000 bytes, one every 50 ms, would take 50 s; the 800 ms bound on the whole transfer
        // must end it first.
        LoopbackHttpServer::Response slow;
        slow.body = body(1000);
        slow.pieceSize = 1;
        slow.pieceDelayMs = 50;
        server.setResponse("/ftp/pkg.zip", slow);
        HttpClient client;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QElapsedTimer t;
        t.start();
        const HttpClient::Result r = client.Get(server.url("/ftp/pkg.zip"), &sink, -1, 800);
        QVERIFY(!r.ok);
        // Running out of time is reported as an error, not as a cancel.
        QVERIFY(!r.cancelled);
        QCOMPARE(r.errorText, QStringLiteral("The transfer took longer than 0.8 s"));
        QVERIFY(t.elapsed() < 10000);
        QVERIFY(sink.data().size() < slow.body.size());
    }

    // Disconnect ends the transfer at once; no second request starts meanwhile.
    void disconnectCancels()
    {
        // 400 bytes a second over a 400000-byte body keeps the transfer going while the first
        // progress signal arrives.
        LoopbackHttpServer::Response slow;
        slow.body = body(400000);
        slow.pieceSize = 1000;
        slow.pieceDelayMs = 10;
        server.setResponse("/ftp/pkg.zip", slow);

        HttpClient client;
        WorkLog log;
        log.watch(client);
        HttpClient::Result nested;
        connect(&client, &HttpClient::Work, this, [&] {
            // Acts only once: on the first progress signal while busy, before any disconnect.
            if (!client.Busy() || log.disconnects != 0)
                return;
            QBuffer other;
            other.open(QIODevice::WriteOnly);
            // A second Get started while the first is still running must fail without sending a
            // request.
            nested = client.Get(server.url("/ftp/pkg.zip"), &other);
            client.Disconnect();
        });
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        const HttpClient::Result r = client.Get(server.url("/ftp/pkg.zip"), &sink);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        QCOMPARE(r.errorText, QStringLiteral("Transfer cancelled"));
        QVERIFY(sink.data().size() < slow.body.size());
        QCOMPARE(log.disconnects, 1);
        QCOMPARE(log.ends, 1);
        QVERIFY(!nested.ok);
        // Only one request reached the server, so the nested Get did not start a second transfer.
        QCOMPARE(server.requests.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
