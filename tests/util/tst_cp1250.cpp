/*
 * Checks Cp1250::encode and Cp1250::decode on the Polish letters in both cases and on plain ASCII,
 * that every byte value survives decoding and encoding again, and what happens to characters with
 * no Windows-1250 byte.
 */
#include "util/Cp1250.h"

#include <QtTest>

class TestCp1250 : public QObject {
    Q_OBJECT
private slots:
    void polishLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lower") << QStringLiteral("ąćęłńóśźż")
                               << QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
        QTest::newRow("upper") << QStringLiteral("ĄĆĘŁŃÓŚŹŻ")
                               << QByteArray("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
        QTest::newRow("ascii") << QStringLiteral("Nr zgrzewu 12;") << QByteArray("Nr zgrzewu 12;");
    }
    void polishLetters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1250::encode(text), bytes);
        QCOMPARE(Cp1250::decode(bytes), text);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Any byte that decode turned into a character encode cannot map back would show up here
        // as a '?'.
        QCOMPARE(Cp1250::encode(Cp1250::decode(all)), all);
    }

    void unknownCharacterBecomesQuestionMark()
    {
        // Only the character with no Windows-1250 byte becomes '?'; its neighbours are kept.
        QCOMPARE(Cp1250::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    }
};

QTEST_APPLESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"
