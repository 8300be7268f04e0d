/*
 * Checks the Base64 encoder and decoder against the standard vectors in both directions, and
 * against Qt's own toBase64 for all 256 byte values. The decode rows show a lenient decoder that
 * never fails: it returns whatever bytes it has read before the first character outside the
 * standard alphabet.
 */
#include "util/Base64.h"

#include <QtTest>

class TestBase64 : public QObject {
    Q_OBJECT
private slots:
    // RFC 4648 test vectors, both ways.
    void standardVectors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("f") << QByteArray("f") << "Zg==";
        QTest::newRow("fo") << QByteArray("fo") << "Zm8=";
        QTest::newRow("foo") << QByteArray("foo") << "Zm9v";
        QTest::newRow("foob") << QByteArray("foob") << "Zm9vYg==";
        QTest::newRow("fooba") << QByteArray("fooba") << "Zm9vYmE=";
        QTest::newRow("foobar") << QByteArray("foobar") << "Zm9vYmFy";
        // The explicit length is needed because these bytes hold a zero, where the plain const
        // char* constructor would stop; this row gives the '+' and '/' characters.
        QTest::newRow("high bytes") << QByteArray("\xFB\xFF\x00\xFE", 4) << "+/8A/g==";
    }
    void standardVectors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Base64Encode(bytes), text);
        QCOMPARE(Base64Decode(text), bytes);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(Base64Decode(Base64Encode(all)), all);
        QCOMPARE(Base64Encode(all), QString::fromLatin1(all.toBase64()));
    }

    void hundredBytesGive136Characters()
    {
        const QString text = Base64Encode(QByteArray(100, '\x5A'));
        // 100 bytes are 33 full groups of three plus one byte, so there are 34 groups of four
        // characters, 136 in all, and the lone byte is padded with '=='.
        QCOMPARE(text.size(), 136);
        QVERIFY(text.endsWith("=="));
    }

    // Decoding stops at the first character outside the alphabet.
    void decodeStops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("blank") << "Zm9v YmFy" << QByteArray("foo");
        QTest::newRow("line break") << "Zm9v\r\nYmFy" << QByteArray("foo");
        // '=' also ends decoding, so only the padded group's 'fo' is returned.
        QTest::newRow("padding inside") << "Zm8=Zm9v" << QByteArray("fo");
        QTest::newRow("other sign") << "Zm9v!YmFy" << QByteArray("foo");
        QTest::newRow("non-Latin letter") << QStringLiteral("Zm9vą") << QByteArray("foo");
        QTest::newRow("url-safe alphabet") << "Zm9v-_" << QByteArray("foo");
        QTest::newRow("leading blank") << " Zm9v" << QByteArray();
        // Partial groups still give bytes: three characters give two bytes and two give one, so
        // 'Zm9vYmE' is 'foo' plus 'ba'. One character has too few bits for a byte and is dropped.
        QTest::newRow("group of 3") << "Zm9vYmE" << QByteArray("fooba");
        QTest::newRow("group of 2") << "Zm9vYg" << QByteArray("foob");
        QTest::newRow("lone last character") << "Zm9vY" << QByteArray("foo");
    }
    void decodeStops()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Base64Decode(text), bytes);
    }
};

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
