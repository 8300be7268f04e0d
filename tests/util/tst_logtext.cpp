// The log's text: which encoding a log is read in, and the tail of a long log.

#include "Fixtures.h"
#include "util/LogText.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLogText : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString logName() const { return folder_.filePath("Solvarenko.log"); }

private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("startsMidFile");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("start\r\nstop\r\n") << false
                               << QString("start\nstop\n");
        QTest::newRow("utf-8") << QByteArray("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87") << false
                               << QStringLiteral("zażółć");
        QTest::newRow("utf-8 with bom")
            << QByteArray("\xEF\xBB\xBFz\xC5\xBC") << false << QStringLiteral("zż");
        QTest::newRow("windows-1250")
            << QByteArray("za\xBF\xF3\xB3\xE6") << false << QStringLiteral("zażółć");
        // Bytes that are UTF-8 in part only are not UTF-8.
        QTest::newRow("mixed") << QByteArray("\xC5\xBC \xB9") << false << QStringLiteral("ĹĽ ą");
        QTest::newRow("overlong") << QByteArray("a\xC0\xAF") << false << QStringLiteral("aŔŻ");
        QTest::newRow("surrogate")
            << QByteArray("\xED\xA0\x80") << false << QStringLiteral("í\u00A0€");
        // A character cut at the end of a log being written.
        QTest::newRow("cut at end") << QByteArray("\xC5\xBC\xC5") << false << QStringLiteral("ż");
        // The tail of a file, cut inside a character.
        QTest::newRow("cut at start") << QByteArray("\xBC\xC3\xB3") << true << QStringLiteral("ó");
        // A whole file starting with what would be a continuation byte is
        // Windows-1250 (here "ąó").
        QTest::newRow("whole file") << QByteArray("\xB9\xC3\xB3") << false << QStringLiteral("ąĂł");
        QTest::newRow("empty") << QByteArray() << true << QString();
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, startsMidFile);
        QFETCH(QString, text);
        QCOMPARE(DecodeLogText(bytes, startsMidFile), text);
    }

    void shortFileIsReadWhole()
    {
        QVERIFY(writeFileBytes(logName(), "one\r\ntwo\r\n"));
        const LogTail tail = ReadLogTail(logName(), 1000);
        QCOMPARE(tail.text, QString("one\ntwo\n"));
        QCOMPARE(tail.leftOut, 0);
        QCOMPARE(tail.fileSize, 10);
        QVERIFY(tail.error.isEmpty());
    }

    // The tail starts at a line start when one is near; a log without line
    // breaks is cut where the bound falls, between characters.
    void longFileGivesItsTail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("leftOut");
        QTest::newRow("lines") << QByteArray("first line\nsecond\nthird\n") << qint64(15)
                               << QString("second\nthird\n") << qint64(11);
        QTest::newRow("no line break, utf-8") << QByteArray("\xC5\xBC\xC5\xBC\xC5\xBC\xC5\xBC")
                                              << qint64(5) << QStringLiteral("żż") << qint64(3);
        QTest::newRow("no line break, windows-1250")
            << QByteArray("\xBF\xBF\xBF\xBF\xB9\xB9") << qint64(3) << QStringLiteral("żąą")
            << qint64(3);
    }
    void longFileGivesItsTail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, text);
        QFETCH(qint64, leftOut);
        QVERIFY(writeFileBytes(logName(), bytes));
        const LogTail tail = ReadLogTail(logName(), maxBytes);
        QCOMPARE(tail.text, text);
        QCOMPARE(tail.leftOut, leftOut);
        QCOMPARE(tail.fileSize, qint64(bytes.size()));
    }

    void unreadableFileSaysWhy()
    {
        const LogTail tail = ReadLogTail(folder_.filePath("missing.log"), 100);
        QVERIFY(!tail.error.isEmpty());
        QVERIFY(tail.text.isEmpty());
    }
};

QTEST_MAIN(TestLogText)
#include "tst_logtext.moc"
