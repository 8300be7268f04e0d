/*
 * Checks GetFileSizeByName on a filled file, an empty file and bad paths, and IsTcpPortReachable
 * against a local server that is open, then closed, and against a name that cannot resolve.
 */
#include "util/InternetCheck.h"
#include "util/Myutils.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

class TestFileAndNetwork : public QObject {
    Q_OBJECT
private slots:
    void fileSize()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString full = dir.filePath("full.dat");
        const QString empty = dir.filePath("empty.dat");
        for (const auto &[name, size] : {std::pair{full, 1234}, std::pair{empty, 0}}) {
            // Each QFile is closed when it goes out of scope at the end of its iteration, so its
            // bytes are on disk before the sizes are read.
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, '\xA5'));
        }
        QCOMPARE(GetFileSizeByName(full), qint64(1234));
        QCOMPARE(GetFileSizeByName(empty), qint64(0));
        QCOMPARE(GetFileSizeByName(dir.filePath("missing.dat")), qint64(-1));
        // A folder also gives -1, as a missing file does.
        QCOMPARE(GetFileSizeByName(dir.path()), qint64(-1));
        QCOMPARE(GetFileSizeByName(QString()), qint64(-1));
    }

    void tcpProbe()
    {
        QTcpServer server;
        // Without a port argument the system picks a free one.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        QVERIFY(IsTcpPortReachable("127.0.0.1", port, InternetCheckTimeoutMs));
        server.close();
        QVERIFY(!IsTcpPortReachable("127.0.0.1", port, InternetCheckTimeoutMs));
        // The .invalid top-level domain is reserved and never resolves.
        QVERIFY(!IsTcpPortReachable("no-such-host.invalid", 80, InternetCheckTimeoutMs));
    }
};

QTEST_GUILESS_MAIN(TestFileAndNetwork)
#include "tst_fileandnetwork.moc"
