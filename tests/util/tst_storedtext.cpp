/*
 * Checks EncryptStoredText and DecryptStoredText, which turn a text of at most 100 Windows-1250
 * bytes into 136 Base64 characters and back. Encrypting the empty text returns 100 bytes the test
 * treats as the keystream, and encrypting the same text twice gives the same result. Deciphering
 * never returns more than 100 bytes, however damaged its input is.
 */
#include "util/Cp1250.h"
#include "util/Myutils.h"

#include <QtTest>

class TestStoredText : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("password") << "Haslo#2024!";
        QTest::newRow("polish letters") << QStringLiteral("Zażółć gęślą jaźń");
        QTest::newRow("100 bytes") << QString(100, QLatin1Char('w'));
        // 'ł' is one byte in Windows-1250, so 100 of them still fit the limit.
        QTest::newRow("100 bytes polish") << QString(100, QChar(u'ł'));
    }
    void roundTrips()
    {
        QFETCH(QString, text);
        const std::optional<QString> stored = EncryptStoredText(text);
        QVERIFY(stored);
        // Every text is stored as 100 bytes, whose Base64 form is 136 characters ending in '=='.
        QCOMPARE(stored->size(), 136);
        QVERIFY(stored->endsWith("=="));
        QCOMPARE(DecryptStoredText(*stored), text);
    }

    void longerThan100BytesIsRefused()
    {
        QVERIFY(!EncryptStoredText(QString(101, QLatin1Char('w'))));
        // 101 Windows-1250 bytes are one too many, and nothing is returned.
        QVERIFY(!EncryptStoredText(QString(101, QChar(u'ś'))));
    }

    // A password whose enciphered bytes are zero must not be cut there.
    void zeroInEncipheredBytesRoundTrips()
    {
        const QByteArray keystream = Base64Decode(*EncryptStoredText(QString()));
        QCOMPARE(keystream.size(), 100);
        QByteArray password;
        for (int n = 0; n < 8; ++n)
            password.append(keystream[n] != '\0' ? keystream[n] : 'a');
        // Decoding back to text keeps each byte, since every byte survives a Windows-1250 round
        // trip.
        const QString text = Cp1250::decode(password);
        const QString stored = *EncryptStoredText(text);
        QVERIFY(Base64Decode(stored).startsWith(QByteArray(1, '\0')));
        QCOMPARE(DecryptStoredText(stored), text);
    }

    // What a settings file written by an installation with the same key holds.
    void readsValueStoredElsewhere()
    {
        if (StoredTextKey() != QByteArrayView("kx7%mwt2!8pr&5zqv"))
            QSKIP("this build keeps stored texts under another key");
        const QString stored =
            "g6DsM9pABtY6+v2LFcjHdAXYDIH97QSsTlD5kcaazDuCEDjJ3gKVBvVvvf6ac7TA0Ll"
            "eswxjgCh0CXFO+bJu9zPsT7aAlDYutvgRZl1lB/DOOAmyZaZuHFXYpZKt4cTHXiaTpg==";
        QCOMPARE(DecryptStoredText(stored), QString("haslo"));
        // Encrypting gives exactly the same characters as the stored value.
        QCOMPARE(*EncryptStoredText("haslo"), stored);
    }

    void damagedValueGivesTextWithoutCrash()
    {
        // Cut short, or with foreign characters: deciphering still stops at 100 bytes.
        QVERIFY(DecryptStoredText("g6DsM9pA").size() <= 100);
        QVERIFY(DecryptStoredText(QStringLiteral("ąę\n")).size() <= 100);
        // 400 Base64 characters decode to 300 bytes, three times the limit; "ąę\n" stops the
        // decoder at once.
        QVERIFY(DecryptStoredText(QString(400, 'A')).size() <= 100);
    }
};

QTEST_APPLESS_MAIN(TestStoredText)
#include "tst_storedtext.moc"
