/*
 * Checks the 30-byte command frames sent to the welder against reference code kept in this file: a
 * reflected CRC-16 and RC4, each pinned to check values before anything depends on them.
 * referenceSeal rebuilds a sealed frame from its plain bytes, and mainCommands compares every
 * built command with it, then unseals the wire bytes to get the plain frame and its number back.
 * Further tests cover refusals of out-of-range numbers and positions, damaged or wrongly sized
 * frames, a kept RC4 keystream against fresh key schedules, two threads encrypting at once, probe
 * reply parsing and the split of a measurement block into four series.
 */
#include "link/CommandFrame.h"
#include "util/Rc4.h"

#include <QtTest>
#include <latch>
#include <thread>

// Lets MainCommand be a QTest data column; addColumn<MainCommand> in mainCommands_data needs a
// registered metatype.
Q_DECLARE_METATYPE(MainCommand)

namespace {

// Reference CRC and RC4, written apart from the code under test and anchored
// by published check values in referencesMatchPublishedValues().
quint16 referenceCrc(const QByteArray &bytes)
{
    // Reflected CRC-16: start at 0xFFFF, XOR each byte into the low end, then eight right shifts,
    // XORing 0xA001 whenever a 1 bit falls out; there is no final XOR, so "123456789" gives
    // 0x4B37.
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// RC4 key schedule, then keystream: data is taken by value and XORed in place, so one call both
// encrypts and decrypts.
QByteArray referenceRc4(const QByteArray &key, QByteArray data)
{
    int s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = i;
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key repeats across the 256 steps: a 3-byte key is used as bytes 0,1,2,0,1,2 and so
        // on.
        j = (j + s[i] + quint8(key[i % key.size()])) % 256;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        // Each output byte is XORed with s[(s[i] + s[j]) % 256] after the swap, i and j carrying
        // over from byte to byte.
        data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) % 256]);
    }
    return data;
}

QByteArray referenceSeal(QByteArray plain)
{
    const quint16 crc = referenceCrc(plain.mid(2, 24));
    plain[26] = char(crc >> 8);
    plain[27] = char(crc & 0xFF);
    const QByteArray key(ProtocolKey().data(), ProtocolKey().size());
    return plain.left(2) + referenceRc4(key, plain.mid(2, 26)) + plain.mid(28);
}

// Overwrites bytes from position on with raw values, not ASCII digits: {1, 2, 3, 4} at 3 puts
// 0x01..0x04 into bytes 3..6.
QByteArray withBytes(QByteArray frame, int position, std::initializer_list<int> values)
{
    for (int v : values)
        frame[position++] = char(v);
    return frame;
}

// Space padding that fills a 3-byte head such as "TZ3" or a 4-byte head such as "TZV1" out to 28
// bytes, before the CR LF that makes 30.
const QByteArray Blank25(25, ' ');
const QByteArray Blank24(24, ' ');

} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void referencesMatchPublishedValues()
    {
        QCOMPARE(referenceCrc("123456789"), quint16(0x4B37));
        QCOMPARE(referenceRc4("Key", "Plaintext"), QByteArray::fromHex("BBF316E8D940AF0AD3"));
        QCOMPARE(referenceRc4("Secret", "Attack at dawn"),
                 QByteArray::fromHex("45A01F645FC35B383552544B9BF5"));
        // The code under test meets the same values.
        QCOMPARE(Crc16(QByteArrayView("123456789")), quint16(0x4B37));
        // Rc4Context keyed with the three key bytes and applied in place must give the same bytes
        // as the reference on the same vector.
        Rc4Context rc4;
        QByteArray text("Plaintext");
        rc4.Rc4SetKey(reinterpret_cast<const quint8 *>("Key"), 3);
        rc4.apply(text.data(), text.size());
        QCOMPARE(text, QByteArray::fromHex("BBF316E8D940AF0AD3"));
    }

    void mainCommands_data()
    {
        QTest::addColumn<MainCommand>("command");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QByteArray>("plain");
        const QByteArray t3 = "TZ3" + Blank25 + "\r\n";
        const QByteArray v1 = "TZV1" + Blank24 + "\r\n";
        const QByteArray t6 = "TZ6" + Blank25 + "\r\n";
        // Built with an explicit length of 30 because the literal holds a zero byte at index 4,
        // where a C-string constructor would stop; the key-press rows overwrite that byte.
        const QByteArray v3("TZV3\0XXXXXX-XXXXXXXXXXXX    \r\n", 30);
        QTest::newRow("A probe") << MainCommand::Probe << 0
                                 << QByteArray("TZA1234567890123456789012345\r\n");
        QTest::newRow("B identification")
            << MainCommand::Identification << 0 << QByteArray("TZBXXXXXXXXXXXXXXXXXXXXX    \r\n");
        QTest::newRow("4 identification line")
            << MainCommand::IdentificationLine << 0 << QByteArray("TZ4" + Blank25 + "\r\n");
        QTest::newRow("F weld count")
            << MainCommand::WeldCount << 0 << QByteArray("TZFXXXXXXXX-XXXXXXXXXXXX    \r\n");
        // Numbers go in as four decimal digits, most significant first: 1234 gives 1,2,3,4 and
        // 4000 gives 4,0,0,0, at position 3 after a one-character command and at position 4 after
        // V1.
        QTest::newRow("3 weld 1") << MainCommand::StoredWeld << 1 << withBytes(t3, 3, {0, 0, 0, 1});
        QTest::newRow("3 weld 1234")
            << MainCommand::StoredWeld << 1234 << withBytes(t3, 3, {1, 2, 3, 4});
        QTest::newRow("3 weld 4000")
            << MainCommand::StoredWeld << 4000 << withBytes(t3, 3, {4, 0, 0, 0});
        QTest::newRow("3 weld 9999")
            << MainCommand::StoredWeld << 9999 << withBytes(t3, 3, {9, 9, 9, 9});
        QTest::newRow("V1 weld 1")
            << MainCommand::WeldMeasurements << 1 << withBytes(v1, 4, {0, 0, 0, 1});
        QTest::newRow("V1 weld 4000")
            << MainCommand::WeldMeasurements << 4000 << withBytes(v1, 4, {4, 0, 0, 0});
        QTest::newRow("VZR") << MainCommand::ConfigRegister << 0
                             << QByteArray("TZVZRXXXXXX-XXXXXXXXXXXX    \r\n");
        QTest::newRow("C2") << MainCommand::SimplifiedReport << 0
                            << QByteArray("TZC2XXXXXXX-XXXXXXXXXXXX    \r\n");
        QTest::newRow("C1") << MainCommand::FullReport << 0
                            << QByteArray("TZC1XXXXXXX-XXXXXXXXXXXX    \r\n");
        QTest::newRow("ERASE") << MainCommand::EraseMemory << 0
                               << QByteArray("TZERASEXXXX-XXXXXXXXXXXX    \r\n");
        QTest::newRow("6 slot 1234")
            << MainCommand::MemorySlot << 1234 << withBytes(t6, 3, {1, 2, 3, 4});
        QTest::newRow("6 slot 9999")
            << MainCommand::MemorySlot << 9999 << withBytes(t6, 3, {9, 9, 9, 9});
        QTest::newRow("V3 key 0") << MainCommand::KeyPress << 0 << v3;
        // A key press is a single byte, so 11 is one 0x0B at position 4 with the rest of the frame
        // as for key 0.
        QTest::newRow("V3 key 11") << MainCommand::KeyPress << 11 << withBytes(v3, 4, {11});
    }
    void mainCommands()
    {
        QFETCH(MainCommand, command);
        QFETCH(int, parameter);
        QFETCH(QByteArray, plain);
        // Guards the table itself: each plain frame must be exactly one frame long.
        QCOMPARE(plain.size(), CommandFrameSize);

        const auto frame = BuildMainCommand(command, parameter);
        QVERIFY(frame);
        const QByteArray wire = CommandFrameBytes(*frame);
        // toHex(' ') on both sides makes a failed comparison print the frames byte by byte.
        QCOMPARE(wire.toHex(' '), referenceSeal(plain).toHex(' '));
        QCOMPARE(wire.left(2), QByteArray("TZ"));
        QCOMPARE(wire.right(2), QByteArray("\r\n"));

        // Same command, same bytes every time (fresh key schedule).
        QCOMPARE(CommandFrameBytes(*BuildMainCommand(command, parameter)), wire);

        // The welder's side gets the plain frame back, CRC included.
        const auto unsealed = UnsealCommandFrame(wire);
        QVERIFY(unsealed);
        // Only bytes 0..25 are compared: the table holds its own bytes at 26 and 27 where the
        // unsealed frame holds the CRC.
        QCOMPARE(CommandFrameBytes(*unsealed).left(26), plain.left(26));
        // Commands without a number give a negative position and skip the check; for the others
        // FrameNumberAt reads the digits back, for example 1234 from bytes 3..6.
        const int position = MainCommandNumberPosition(command);
        if (position >= 0)
            QCOMPARE(FrameNumberAt(*unsealed, position), parameter);
    }

    // Two frames computed outside the program with the key the welder holds.
    void framesAsTheWelderExpects()
    {
        // The expected bytes below hold only under one protocol key; a build with another key
        // skips the test rather than failing it.
        if (ProtocolKey() != QByteArrayView("Tq7%mW!x9Lp#2Rz4v"))
            QSKIP("this build speaks another protocol key");
        QCOMPARE(CommandFrameBytes(*BuildMainCommand(MainCommand::Probe)).toHex(),
                 QByteArray("545a2db95adb39fe83565f52742e3dbf35708625ea98b3af9eaeefac0d0a"));
        QCOMPARE(CommandFrameBytes(*BuildMainCommand(MainCommand::StoredWeld, 1234)).toHex(),
                 QByteArray("545a5f896aeb09eb9541474b643f2fac21659032f281a3be8cbd26fa0d0a"));
    }

    void crcIsOverPlainBodyOnly()
    {
        // Bytes 0 and 29 are changed before sealing; the seal must neither take them into the CRC
        // nor encrypt them.
        CommandFrame frame = MainCommandTemplate(MainCommand::WeldCount);
        frame[0] = 'Q'; // outside the CRC and the cipher
        frame[29] = 0;
        SealCommandFrame(frame);
        CommandFrame plain = MainCommandTemplate(MainCommand::WeldCount);
        // RC4 is an XOR, so crypting bytes 2..27 again with the protocol key decrypts them and
        // leaves the CRC at 26 and 27 in clear.
        CryptWithProtocolKey(frame.data() + 2, 26);
        // The expected CRC is that of the untouched template's body, so the changed end bytes
        // cannot have entered it.
        const quint16 crc = referenceCrc(CommandFrameBytes(plain).mid(2, 24));
        QCOMPARE(frame[26], quint8(crc >> 8));
        QCOMPARE(frame[27], quint8(crc & 0xFF));
        QCOMPARE(frame[0], quint8('Q'));
        QCOMPARE(frame[29], quint8(0));
    }

    void templateFromLeadingBytes()
    {
        // The bytes after the zero at index 4 survive, so the leading bytes are taken at their
        // full length, not cut at the first zero; both inputs are padded with spaces to 28 bytes
        // and closed with CR LF.
        const CommandFrame frame = MakeCommandFrame("TZVP\0XXXXXX-XXXXXXXXXXXX");
        QCOMPARE(CommandFrameBytes(frame),
                 QByteArray("TZVP\0XXXXXX-XXXXXXXXXXXX    \r\n", CommandFrameSize));
        QCOMPARE(CommandFrameBytes(MakeCommandFrame(QByteArrayView("TZN"))),
                 QByteArray("TZN" + Blank25 + "\r\n"));
    }

    void numberRefusals_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("number");
        // Zero, negatives and five digits are refused; position 1 starts inside the clear head,
        // and position 23 would put the fourth digit at 26, the first CRC byte.
        QTest::newRow("zero") << 3 << 0;
        QTest::newRow("negative") << 3 << -5;
        QTest::newRow("five digits") << 3 << 10000;
        QTest::newRow("before the body") << 1 << 12;
        QTest::newRow("into the CRC") << 23 << 12;
    }
    void numberRefusals()
    {
        QFETCH(int, position);
        QFETCH(int, number);
        CommandFrame frame = MainCommandTemplate(MainCommand::StoredWeld);
        const CommandFrame before = frame;
        QVERIFY(!PutFrameNumber(frame, position, number));
        // A refused number leaves the frame exactly as it was.
        QCOMPARE(frame, before);
    }

    void commandRefusals()
    {
        // Edges of the accepted ranges: weld 0, measurements 10000, slot -1 and key presses 256
        // and -1 are refused, while weld 9999 and key 0 build in mainCommands.
        QVERIFY(!BuildMainCommand(MainCommand::StoredWeld, 0));
        QVERIFY(!BuildMainCommand(MainCommand::WeldMeasurements, 10000));
        QVERIFY(!BuildMainCommand(MainCommand::MemorySlot, -1));
        QVERIFY(!BuildMainCommand(MainCommand::KeyPress, 256));
        QVERIFY(!BuildMainCommand(MainCommand::KeyPress, -1));
    }

    void unsealRejectsDamagedFrames()
    {
        // Flipping the lowest bit of any one of the 30 bytes, clear head and trailer included,
        // must make unsealing fail; n is printed when it doesn't.
        const QByteArray wire = CommandFrameBytes(*BuildMainCommand(MainCommand::StoredWeld, 7));
        for (int n = 0; n < CommandFrameSize; ++n) {
            QByteArray damaged = wire;
            damaged[n] = char(damaged[n] ^ 0x01);
            QVERIFY2(!UnsealCommandFrame(damaged), qPrintable(QString::number(n)));
        }
        // Unsealing with the key given as second argument must fail, and so must a frame one byte
        // short or one byte long.
        QVERIFY(!UnsealCommandFrame(wire, QByteArrayView("Tq7%mW!x9Lp#2Rz4w")));
        QVERIFY(!UnsealCommandFrame(wire.left(29)));
        QVERIFY(!UnsealCommandFrame(wire + 'x'));
    }

    // A key's keystream kept and used for many records gives each record the
    // keystream a fresh schedule gives it, whatever its length and whatever
    // lengths came before (it is lengthened on the way).
    void keptKeystreamGivesFreshKeystreams()
    {
        // Each crypt call must start again at keystream byte 0, as a new schedule in referenceRc4
        // does; lengths cross 256 and 1024, reach 29998, then drop back to 7 to show a grown
        // keystream still starts short records the same way.
        const QByteArray key(ProtocolKey().data(), ProtocolKey().size());
        Rc4Keystream keystream(ProtocolKey());
        for (int length : {0, 1, 17, 255, 256, 257, 1000, 1023, 1025, 29998, 7, 3000}) {
            QByteArray data(length, Qt::Uninitialized);
            for (int n = 0; n < length; ++n)
                data[n] = char(n * 7 + length);
            const QByteArray expected = referenceRc4(key, data);
            keystream.crypt(data.data(), data.size());
            QCOMPARE(data, expected);
        }
    }

    void sharedStateIsSafeAcrossThreads()
    {
        const QByteArray key(ProtocolKey().data(), ProtocolKey().size());
        const QByteArray plain(64, 'p');
        const QByteArray expected = referenceRc4(key, plain);
        // This thread and other each encrypt the same 64 bytes 20000 times through
        // Rc4CryptWithKey; the latch releases both together so the calls overlap, and every result
        // that differs from the reference is counted.
        std::atomic<int> wrong{0};
        std::latch start(2);
        auto work = [&] {
            start.arrive_and_wait();
            for (int n = 0; n < 20000; ++n) {
                if (Rc4CryptWithKey(ProtocolKey(), plain) != expected)
                    ++wrong;
            }
        };
        std::thread other(work);
        work();
        other.join();
        QCOMPARE(wrong.load(), 0);
    }

    void probeReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("largeMemory");
        // In these rows the 6-byte replies are told apart by their first four bytes, and for the
        // newer protocol the last two set largeMemory; a 4-byte reply and an unrelated one are
        // NotAWelder.
        QTest::newRow("older") << QByteArray("ZGRZVC") << int(ProbeProtocol::Older) << false;
        QTest::newRow("newer 4000") << QByteArray("AGREVC") << int(ProbeProtocol::Newer) << true;
        QTest::newRow("newer 499")
            << QByteArray("AGRE\0\1", 6) << int(ProbeProtocol::Newer) << false;
        QTest::newRow("short") << QByteArray("AGRE") << int(ProbeProtocol::NotAWelder) << false;
        QTest::newRow("other") << QByteArray("OK\r\nVC") << int(ProbeProtocol::NotAWelder) << false;
    }
    void probeReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, protocol);
        QFETCH(bool, largeMemory);
        const ProbeReply parsed = ParseProbeReply(reply);
        QCOMPARE(int(parsed.protocol), protocol);
        QCOMPARE(parsed.largeMemory, largeMemory);
    }

    void measurementBlockSeries()
    {
        // Each of the four series takes 64 bytes, 32 little-endian 16-bit samples from byte 64*s
        // on: low 0x34+s and high 0x12 read as 0x1234+s, bytes 62 and 63 as sample 31 = 0x7FFF,
        // and the zero fill keeps sample 1 at 0.
        QByteArray block(MeasurementBlockSize, '\0');
        for (int s = 0; s < 4; ++s) {
            block[64 * s] = char(0x34 + s);  // first sample, low byte
            block[64 * s + 1] = char(0x12);  // high byte
            block[64 * s + 62] = char(0xFF); // last sample
            block[64 * s + 63] = char(0x7F);
        }
        const MeasurementSeries series = ParseMeasurementBlock(block);
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(series[s][0], quint16(0x1234 + s));
            QCOMPARE(series[s][31], quint16(0x7FFF));
            QCOMPARE(series[s][1], quint16(0));
        }
    }
};

// Appless main: no QCoreApplication is made, as nothing in these tests needs an event loop.
QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
