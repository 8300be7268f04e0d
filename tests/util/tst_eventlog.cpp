/*
 * Checks the event log, which LogEvent writes to Events.log in the working folder as one
 * Windows-1250 line per call. Each line is a bracketed, zero-padded timestamp, a blank, and the
 * message, and it ends in CRLF. initTestCase has to run first so the current folder is the working
 * folder, and init deletes the log before each test so every test reads only its own lines.
 */
#include "platform/Paths.h"
#include "util/Cp1250.h"
#include "util/EventLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestEventLog : public QObject {
    Q_OBJECT
    QString log;

private slots:
    void initTestCase()
    {
        QVERIFY(Paths::enterWorkingFolder());
        // The path is built from the current folder, so it is only correct after
        // enterWorkingFolder has succeeded.
        log = QDir::current().filePath(QStringLiteral("Events.log"));
        QCOMPARE(QFileInfo(log).absolutePath(), Paths::workingFolder());
    }
    void init() { QFile::remove(log); }

    void timestamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("padded") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))
                                << "[05.03.2024 09:07:03]";
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 5))
                                  << "[01.01.2025 00:00:05]";
        QTest::newRow("last second")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "[31.12.1999 23:59:59]";
    }
    void timestamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        // TimestampText pads every field to two digits (the year to four), giving the format
        // dd.MM.yyyy HH:mm:ss.
        QCOMPARE(TimestampText(when), stamp);
    }

    void linesAreAppendedInCallOrder()
    {
        QCOMPARE(LogEvent(QStringLiteral("Szukam zgrzewarki na COM1")), 0);
        QCOMPARE(LogEvent(QStringLiteral("Połączono")), 0);
        const QByteArray bytes = readAll(log);
        // Windows-1250 on disk: "ł" is 0xB3, "ą" is 0xB9.
        QVERIFY(bytes.endsWith("] Po\xB3\xB9"
                               "czono\r\n"));
        static const QRegularExpression lines(QStringLiteral(
            "^\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\] Szukam zgrzewarki na COM1\r\n"
            "\\[\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\] Połączono\r\n$"));
        QVERIFY2(lines.match(Cp1250::decode(bytes)).hasMatch(), bytes.constData());
    }

    void controlCharactersCannotForgeLines()
    {
        QCOMPARE(LogEvent(QStringLiteral("model X\r\n[01.01.2000 00:00:00] fake\tline")), 0);
        const QByteArray bytes = readAll(log);
        // CR, LF and tab each become one blank, which is why two blanks stand between 'X' and '[';
        // only the terminating CRLF is left.
        QCOMPARE(bytes.count("\r\n"), 1);
        QVERIFY(bytes.endsWith("] model X  [01.01.2000 00:00:00] fake line\r\n"));
    }

    void appendLineToFile()
    {
        const QString other = QDir::current().filePath(QStringLiteral("other.log"));
        QFile::remove(other);
        // An empty line still writes its CRLF, so the file begins with an empty line.
        QCOMPARE(AppendLineToFile(QString(), other), 0);
        QCOMPARE(AppendLineToFile(QStringLiteral("abc"), other), 0);
        QCOMPARE(readAll(other), QByteArray("\r\nabc\r\n"));
        // A return of 1 signals that the file could not be opened.
        QCOMPARE(AppendLineToFile(QStringLiteral("x"), QStringLiteral("/no/such/folder/x.log")), 1);
        QFile::remove(other);
    }

    void deletedLogStartsAgain()
    {
        // The log is created again after deletion, holding only the new line.
        LogEvent(QStringLiteral("one"));
        QVERIFY(QFile::remove(log));
        LogEvent(QStringLiteral("two"));
        const QByteArray bytes = readAll(log);
        QCOMPARE(bytes.count("\r\n"), 1);
        QVERIFY(bytes.endsWith("] two\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
