// The voice files as the voice messages page reads them: the listing of the
// sounds folder, the WAV header, the sound data cut into pages and the page
// frames.

#include "VoiceFixtures.h"
#include "service/VoiceMessages.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Voice;

namespace {

// Joins each row's number, file, text and state with '|', so a row with nothing in it reads "|||"
// and one list comparison checks both the order of the rows and the empty slots between them.
QStringList rowTexts(const std::vector<ListRow> &rows)
{
    QStringList texts;
    for (const ListRow &r : rows)
        texts << QStringList{r.number, r.file, r.text, r.state}.join(u'|');
    return texts;
}

// A RIFF/WAVE file of the given chunks, each a tag and its body (padded to
// an even size as the format wants).
QByteArray riffFile(const QList<QPair<QByteArray, QByteArray>> &chunks)
{
    // The RIFF size counts "WAVE" and every chunk with its pad byte. For example, one 3-byte chunk
    // gives 4 + 8 + 3 + 1 = 16.
    QByteArray body = "WAVE";
    for (const auto &[tag, bytes] : chunks) {
        QByteArray size(4, '\0');
        qToLittleEndian(quint32(bytes.size()), size.data());
        body += tag + size + bytes;
        // The pad byte is not counted in the chunk's own size field, so the next chunk starts at
        // an even offset; the "odd chunk, padded" row below needs this.
        if (bytes.size() % 2)
            body += '\0';
    }
    // The outer size leaves out "RIFF" and the size field itself, counting only what follows.
    QByteArray size(4, '\0');
    qToLittleEndian(quint32(body.size()), size.data());
    return "RIFF" + size + body;
}

// The 16 bytes of a format chunk.
QByteArray fmtChunk(int code, int channels, int rate, int bits)
{
    // The layout is: encoding at 0, channels at 2, rate at 4, bytes per second at 8, block size at
    // 12, bits at 14. For example, fmtChunk(1, 2, 44100, 16) gives 44100 * 2 * 16 / 8 = 176400
    // bytes per second and a block of 4.
    QByteArray f(16, '\0');
    qToLittleEndian(quint16(code), f.data());
    qToLittleEndian(quint16(channels), f.data() + 2);
    qToLittleEndian(quint32(rate), f.data() + 4);
    qToLittleEndian(quint32(rate * channels * bits / 8), f.data() + 8);
    qToLittleEndian(quint16(channels * bits / 8), f.data() + 12);
    qToLittleEndian(quint16(bits), f.data() + 14);
    return f;
}

} // namespace

class TestVoiceMessages : public QObject {
    Q_OBJECT
private slots:
    void listing_data()
    {
        // Files "name" (no companion) or "name=companion", written in this order.
        QTest::addColumn<QStringList>("files");
        // Each expected row is "number|file|text|state", and the list index is the message number
        // minus one.
        QTest::addColumn<QStringList>("rows");
        const QString one = "1|a.wav|Pierwszy|nieznany";
        // Number 2 is missing, so its slot is an empty row between the two messages.
        QTest::newRow("numbers 1 and 3") << QStringList{"a=1.Pierwszy", "b=3.Trzeci"}
                                         << QStringList{one, "|||", "3|b.wav|Trzeci|nieznany"};
        // Rows follow the message numbers, not the order the files were written in; this order of
        // writing is expected to give a fourth, empty row.
        QTest::newRow("numbers 3 and 1")
            << QStringList{"a=3.Trzeci", "b=1.Pierwszy"}
            << QStringList{"1|b.wav|Pierwszy|nieznany", "|||", "3|a.wav|Trzeci|nieznany", "|||"};
        // A file with no companion has no number; it takes the free slot 0, and number 2 keeps
        // slot 1.
        QTest::newRow("no companion")
            << QStringList{"a", "b=2.Drugi"}
            << QStringList{"||komunikat nieznany|", "2|b.wav|Drugi|nieznany"};
        // Number 1 claims slot 0 even though the unnumbered file was written first, and the
        // unnumbered file is listed after it.
        QTest::newRow("a message in the row of a file without one")
            << QStringList{"a", "b=1.Pierwszy"}
            << QStringList{"1|b.wav|Pierwszy|nieznany", "||komunikat nieznany|"};
        QTest::newRow("not a number")
            << QStringList{"a=x.Tekst"} << QStringList{"||komunikat nieznany|"};
        QTest::newRow("zero") << QStringList{"a=0.Tekst"} << QStringList{"||komunikat nieznany|"};
        // Any number above 780 is treated like no number, however large, including one near the
        // top of int.
        QTest::newRow("over the last page")
            << QStringList{"a=781.Tekst", "b=2000000000.Tekst"}
            << QStringList{"||komunikat nieznany|", "||komunikat nieznany|"};
        // Number 780 is the highest accepted, so the list grows to 780 rows, with 779 of them
        // empty.
        QTest::newRow("the last message")
            << QStringList{"a=780.Ostatni"}
            << (QStringList(779, "|||") << "780|a.wav|Ostatni|nieznany");
        // CR LF pairs become LF, and the final line end is dropped.
        QTest::newRow("two lines, one line end dropped")
            << QStringList{"a=1.Raz\r\ndwa\r\n"} << QStringList{"1|a.wav|Raz\ndwa|nieznany"};
        // With no full stop the whole companion is the number, and the text stays empty.
        QTest::newRow("no full stop")
            << QStringList{"a=2"} << QStringList{"|||", "2|a.wav||nieznany"};
    }
    void listing()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        for (const QString &file : files) {
            const qsizetype eq = file.indexOf(u'=');
            // The name is everything before '='; with no '=' the index is -1, left(-1) gives the
            // whole string, and a null companion stands for "no companion".
            writeVoiceFile(dir.path(), file.left(eq), 10,
                           eq < 0 ? QByteArray() : file.mid(eq + 1).toLatin1());
        }
        QCOMPARE(rowTexts(ListMessages(dir.path())), rows);
    }

    // A.WAV pairs with a.Txt whatever the case of the letters. b.wav.txt pairs with no .wav, so it
    // adds no row. Number 5 puts the message after four empty rows.
    void listingMatchesWithoutRegardToCase()
    {
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("A.WAV"), wavBytes(10)));
        // Windows-1250: "łąka".
        QVERIFY(writeFileBytes(dir.filePath("a.Txt"), "5.Zielona \xb3\xb9ka\r\n"));
        QVERIFY(writeFileBytes(dir.filePath("b.wav.txt"), "1.Nie ten plik"));
        QCOMPARE(rowTexts(ListMessages(dir.path())),
                 (QStringList(4, "|||") << QString::fromUtf8("5|A.WAV|Zielona łąka|nieznany")));
        // A folder that does not exist lists nothing rather than failing.
        QVERIFY(ListMessages(dir.filePath("missing")).empty());
    }

    // The companion is cut at CompanionSizeMax bytes; the "1." prefix takes two of them, so the
    // text is two shorter.
    void companionsAreReadUpTo4KB()
    {
        QTemporaryDir dir;
        writeVoiceFile(dir.path(), "a", 10, "1." + QByteArray(10000, 'x'));
        const std::vector<ListRow> rows = ListMessages(dir.path());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].text.size(), CompanionSizeMax - 2);
    }

    void header_data()
    {
        // A null array means no file is written, so the read fails.
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<QStringList>("lines");
        // 1000 sound bytes give a RIFF size of 1036: 4 for "WAVE", 8 + 16 for the format chunk and
        // 8 + 1000 for the data chunk. 8000 Hz at 2 bytes per sample gives 16000 bytes per second.
        QTest::newRow("normal") << wavBytes(1000)
                                << QStringList{"RIFF",
                                               "Size: 1036",
                                               "WAVE",
                                               "fmt ",
                                               "Fmt chunk size: 16",
                                               "PCM (1-TAK): 1",
                                               "Channels: 1",
                                               "Sample rate: 8000",
                                               "Bytes per second: 16000",
                                               "Bytes per sample: 2",
                                               "Bites per sample: 16",
                                               "Data length: 1000"};
        // Byte 2 lies inside "RIFF" and byte 8 is the first byte of "WAVE". A zero and a line end
        // are each shown as '.', so every tag keeps its four characters.
        QByteArray zeroInTag = wavBytes(0);
        zeroInTag[2] = '\0';
        zeroInTag[8] = '\n';
        QTest::newRow("tags shown as their four bytes")
            << zeroInTag << QStringList{"RI.F", "Size: 36", ".AVE"};
        // The header needs 44 bytes; the refusal names both the bytes present and the bytes
        // needed.
        QTest::newRow("20 bytes") << wavBytes(0).left(20)
                                  << QStringList{"Plik x.wav jest za krótki na nagłówek WAV (20 z "
                                                 "44 bajtów)."};
        QTest::newRow("unreadable")
            << QByteArray() << QStringList{"Nie można odczytać pliku x.wav."};
    }
    void header()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        if (!bytes.isNull())
            QVERIFY(writeFileBytes(dir.filePath("x.wav"), bytes));
        const QStringList shown = HeaderLines(ReadWavHeader(dir.filePath("x.wav")));
        // Only the first lines.size() lines are compared, so a row may check just the start of the
        // header.
        QCOMPARE(shown.mid(0, lines.size()), lines);
    }

    void soundData_data()
    {
        // -1 means no file is written, so the open fails.
        QTest::addColumn<int>("soundBytes"); // -1: no file
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("error");
        QTest::newRow("1000 bytes") << 1000 << qint64(1000) << "";
        // 50000 is more than one message holds: totalSize keeps 50000 while bytes stop at
        // MessageDataSize.
        QTest::newRow("over one message") << 50000 << qint64(50000) << "";
        QTest::newRow("header only") << 0 << qint64(0) << "Plik x.wav nie zawiera danych dźwięku.";
        QTest::newRow("no file") << -1 << qint64(0) << "Nie można otworzyć pliku x.wav.";
    }
    void soundData()
    {
        QFETCH(int, soundBytes);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        QTemporaryDir dir;
        if (soundBytes >= 0)
            QVERIFY(writeFileBytes(dir.filePath("x.wav"), wavBytes(soundBytes)));
        const SoundData sound = LoadSoundData(dir.filePath("x.wav"));
        QCOMPARE(sound.error, error);
        QCOMPARE(sound.totalSize, total);
        // The soundBytes column hides the helper of the same name, so the helper is called as
        // ::soundBytes. The expected bytes are min(total, MessageDataSize) long; for 50000 that is
        // MessageDataSize.
        QCOMPARE(sound.bytes, ::soundBytes(int(qMin<qint64>(total, MessageDataSize))));
    }

    // Only a WAV of the welder's sound is taken, each refusal naming what is wrong.
    void soundOfAnotherKindIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        const QByteArray sound = soundBytes(600);
        const QString format = QStringLiteral(
            "Plik x.wav nie ma formatu zgrzewarki (PCM, 1 kanał, 8000 Hz, 16 bitów): ");
        QTest::newRow("random bytes")
            << soundBytes(5000) << "Plik x.wav nie jest plikiem WAV (brak nagłówka RIFF/WAVE).";
        // One refusal lists every mismatch, here both the channels and the rate.
        QTest::newRow("44.1 kHz stereo")
            << riffFile({{"fmt ", fmtChunk(1, 2, 44100, 16)}, {"data", sound}})
            << format + "2 kanały zamiast 1, 44100 Hz zamiast 8000 Hz.";
        QTest::newRow("8 bits") << riffFile({{"fmt ", fmtChunk(1, 1, 8000, 8)}, {"data", sound}})
                                << format + "8 bitów na próbkę zamiast 16.";
        QTest::newRow("not PCM") << riffFile({{"fmt ", fmtChunk(3, 1, 8000, 16)}, {"data", sound}})
                                 << format + "kodowanie 3 zamiast PCM (1).";
        QTest::newRow("no format")
            << riffFile({{"data", sound}}) << "Plik x.wav nie ma opisu formatu dźwięku (fmt).";
        QTest::newRow("short format")
            << riffFile({{"fmt ", fmtChunk(1, 1, 8000, 16).left(10)}, {"data", sound}})
            << "Plik x.wav ma niepełny opis formatu (fmt).";
        QTest::newRow("no data") << riffFile({{"fmt ", fmtChunk(1, 1, 8000, 16)}})
                                 << "Plik x.wav nie zawiera danych dźwięku.";
        // A data chunk of size zero is refused exactly like a missing one.
        QTest::newRow("empty data")
            << riffFile({{"fmt ", fmtChunk(1, 1, 8000, 16)}, {"data", QByteArray()}})
            << "Plik x.wav nie zawiera danych dźwięku.";
    }
    void soundOfAnotherKindIsRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("x.wav"), file));
        const SoundData sound = LoadSoundData(dir.filePath("x.wav"));
        QCOMPARE(sound.error, error);
        // A refused load carries no sound bytes, only the error.
        QVERIFY(sound.bytes.isEmpty());
    }

    // The sound is the data chunk's, whatever chunks stand before it; a cut
    // file gives what it holds.
    void soundIsTheDataChunk_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("sound");
        QTest::addColumn<qint64>("total");
        const QByteArray fmt = fmtChunk(1, 1, 8000, 16);
        const QByteArray sound = soundBytes(1001);
        QTest::newRow("LIST before data") << riffFile(
            {{"fmt ", fmt}, {"LIST", "INFOISFT\x0e\0\0\0Lavf58.76.100\0"}, {"data", sound}})
                                          << sound << qint64(1001);
        QTest::newRow("odd chunk, padded")
            << riffFile({{"fmt ", fmt}, {"junk", "abc"}, {"data", sound}}) << sound << qint64(1001);
        QTest::newRow("data before format")
            << riffFile({{"data", sound}, {"fmt ", fmt}}) << sound << qint64(1001);
        // A format chunk longer than 16 bytes is accepted; its extra bytes are skipped.
        QTest::newRow("format of 18 bytes")
            << riffFile({{"fmt ", fmt + QByteArray(2, '\0')}, {"data", sound}}) << sound
            << qint64(1001);
        QTest::newRow("over one message")
            << riffFile({{"fmt ", fmt}, {"data", soundBytes(50000)}})
            << soundBytes(50000).left(MessageDataSize) << qint64(50000);
        // Dropping the last 10 bytes leaves 990 of the declared 1000; both the bytes and totalSize
        // follow what the file really holds.
        QTest::newRow("cut short")
            << riffFile({{"fmt ", fmt}, {"data", soundBytes(1000)}}).chopped(10) << soundBytes(990)
            << qint64(990);
    }
    void soundIsTheDataChunk()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, sound);
        QFETCH(qint64, total);
        QTemporaryDir dir;
        QVERIFY(writeFileBytes(dir.filePath("x.wav"), file));
        const SoundData loaded = LoadSoundData(dir.filePath("x.wav"));
        QCOMPARE(loaded.error, QString());
        QCOMPARE(loaded.bytes, sound);
        QCOMPARE(loaded.totalSize, total);
    }

    // Two files giving one number: the later is listed, and both are named.
    void sameNumberNamesBothFiles()
    {
        QTemporaryDir dir;
        writeVoiceFile(dir.path(), "a", 10, "2.Pierwszy");
        writeVoiceFile(dir.path(), "b", 10, "2.Drugi");
        writeVoiceFile(dir.path(), "c", 10, "1.Trzeci");
        QStringList sameNumber;
        const std::vector<ListRow> rows = ListMessages(dir.path(), &sameNumber);
        // Both a and b give number 2; b was written later, so row 1 shows b and the message names
        // both files.
        QCOMPARE(rows.at(1).file, QString("b.wav"));
        QCOMPARE(sameNumber, QStringList{"Pliki a.wav i b.wav podają ten sam numer komunikatu 2; "
                                         "na liście jest b.wav."});
    }

    // Pages are 528 bytes. 1000 - 528 = 472 bytes go to page 1, and 528 - 472 = 56 zeros fill the
    // rest of it.
    void pagesOfA1000ByteSound()
    {
        const QByteArray sound = soundBytes(1000);
        QCOMPARE(MessagePage(sound, 0), sound.left(528));
        QCOMPARE(MessagePage(sound, 1), sound.mid(528) + QByteArray(56, '\0'));
        QCOMPARE(MessagePage(sound, 2), QByteArray(528, '\0'));
        // Page 83 is the last page of a message. Since it equals the last 528 bytes of a
        // MessageDataSize sound, MessageDataSize is 84 * 528 = 44352.
        QCOMPARE(MessagePage(sound, 83), QByteArray(528, '\0'));
        QCOMPARE(MessagePage(soundBytes(MessageDataSize), 83),
                 soundBytes(MessageDataSize).right(528));
    }

    void pageFrames_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<QByteArray>("plain"); // of the message's first page
        QTest::addColumn<int>("crc");
        QTest::addColumn<QString>("state");
        const QByteArray blanks(19, ' ');
        // Message 1 starts at page 1 and message 2 at page 85, 84 pages apart. The page number is
        // at bytes 5 and 6, high byte first: 0x0055 is 85.
        QTest::newRow("message 1, page 1")
            << 1 << QByteArray("TZV5\x08\x00\x01", 7) + blanks << 0x3BA9 << "Strona 1 z 84...";
        QTest::newRow("message 2, page 85")
            << 2 << QByteArray("TZV5\x08\x00\x55", 7) + blanks << 0xE394 << "Strona 85 z 168...";
    }
    void pageFrames()
    {
        QFETCH(int, message);
        QFETCH(QByteArray, plain);
        QFETCH(int, crc);
        QFETCH(QString, state);
        const int page = FirstPage(message);
        QCOMPARE(LastPage(message), page + 83);
        // The first 26 bytes are compared: 7 bytes of frame start and 19 blanks.
        QCOMPARE(CommandFrameBytes(PageFrame(page)).left(26), plain);
        // The CRC covers those 26 bytes without the leading "TZ", that is 24 bytes.
        QCOMPARE(Crc16(plain.mid(2)), quint16(crc));
        QCOMPARE(PageStateText(page, LastPage(message), false), state);
    }

    void lastMessageFits16Bits()
    {
        // 780 messages * 84 pages = 65520, which still fits in the 16-bit page field as FF F0.
        QCOMPARE(LastPage(MessageNumberMax), 65520);
        QCOMPARE(CommandFrameBytes(PageFrame(65520)).mid(5, 2), QByteArray("\xff\xf0"));
        QCOMPARE(PageStateText(85, 168, true), QString("Strona 85 z 168 OK!"));
    }
};

QTEST_GUILESS_MAIN(TestVoiceMessages)
#include "tst_voicemessages.moc"
