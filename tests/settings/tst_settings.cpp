/*
 * Tests TSettings, which reads the [Settings] section of an INI file at Paths::settingsFile() and
 * saves it back. Keys are looked up without regard to case, other lines of the file are kept byte
 * for byte, and a failed save must throw ESettingsError and leave the old file whole. init()
 * deletes the file before every test, so each test starts without one. The tests that force a
 * failed save move the settings home into a temporary folder, or work inside a scoped fixture (an
 * unwritable folder, a file size limit, a replaced in-place writer), and then check the file bytes
 * and the folder contents.
 */
#include "Fixtures.h"
#include "platform/Paths.h"
#include "settings/Settings.h"
#include "util/Cp1250.h"
#include "util/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// content instead of failing here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first because some tests remove the whole settings folder before
    // writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY here returns only from this helper; the test is marked failed, but its caller keeps
    // running.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A 64 KiB file system at `folder` while it lives, that the test can fill:
// a tmpfs, where the test may mount one (root with the right to mount).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder) : folder_(QFile::encodeName(folder))
    {
        // The mount is tried only under effective uid 0; in any other case, or when mount fails,
        // mounted_ stays false and the caller skips the test.
        mounted_ = ::geteuid() == 0
                   && ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                              "size=64k,mode=0755")
                          == 0;
    }
    ~SmallFileSystem()
    {
        // A lazy detach lets the unmount go through even while some handle on the folder is still
        // open.
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    // Copies are forbidden because two owners would each unmount the same folder.
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool mounted() const { return mounted_; }

    // Fills it with one file until not a byte more fits.
    void fill()
    {
        // Whole 4096-byte blocks are written until one fails, then single bytes fill the remainder
        // that is smaller than a block.
        const int fd = ::open((folder_ + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        // ENOSPC proves that both loops ended because the disk was full and not through another
        // write error.
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
    }
    // Removing the filler gives the room back for the final save of the test.
    void empty() { QVERIFY(QFile::remove(QFile::decodeName(folder_ + "/filler"))); }

private:
    // The folder is held in its encoded form because each system call here needs a byte path.
    QByteArray folder_;
    bool mounted_ = false;
};

// Saves `s`; the message of the failure, or nothing.
QString saveFailure(TSettings &s)
{
    // An empty result means the save succeeded; exceptions other than ESettingsError pass on to
    // the test.
    try {
        s.Save();
    } catch (const ESettingsError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
    QString path;

private slots:
    void init()
    {
        // Each test compares files against path, so it must be the same file the settings code
        // uses.
        path = TSettings(QStringLiteral("SolvarenkoX")).FilePath();
        QCOMPARE(path, Paths::settingsFile());
        QFile::remove(path);
    }

    void loadAndSaveLeaveTheFileAsItWas()
    {
        // Other sections, comments, unknown keys and the look of the lines stay.
        const QByteArray original = "; written by hand\r\n"
                                    "[Other]\r\n"
                                    "Language=7\r\n"
                                    "\r\n"
                                    "[Settings]\r\n"
                                    "Language=1\r\n"
                                    "Autoupdate = true\r\n"
                                    "SomethingNew=keep me\r\n"
                                    "CompanyData=Firma \xA3\xF3\x64\x9F<br/>ul. D\xB3uga 1\r\n"
                                    "\r\n"
                                    "[Tail]\r\n"
                                    "x=y\r\n";
        writeAll(path, original);
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        // Keys lists only the keys of [Settings], in file order and spelled as in the file; keys
        // of [Other] and [Tail] are not included.
        QCOMPARE(s.Keys(), QStringList({"Language", "Autoupdate", "SomethingNew", "CompanyData"}));
        // Lookup ignores case, so "language" finds the key written as "Language".
        QCOMPARE(s.ReadValue("language"), QStringLiteral("1"));
        QCOMPARE(s.ReadValue("Autoupdate"), QStringLiteral("true"));
        // The value bytes are decoded through the single-byte code page of Cp1250 into the Unicode
        // text on the right.
        QCOMPARE(s.ReadValue("CompanyData"), QStringLiteral("Firma Łódź<br/>ul. Długa 1"));
        s.Save();
        // A save without changes gives back every byte, including the spaces around "=" and the
        // CRLF line ends.
        QCOMPARE(readAll(path), original);

        // A changed value is replaced where it stands; a new key goes to the
        // end of the section.
        s.WriteValue("AUTOUPDATE", "false");
        s.WriteValue("MapZoom", "12");
        s.Save();
        // The rewritten line keeps the stored spelling "Autoupdate" but loses its spaces. MapZoom
        // goes before the blank line that closes the section, not after it.
        QCOMPARE(readAll(path),
                 QByteArray("; written by hand\r\n"
                            "[Other]\r\n"
                            "Language=7\r\n"
                            "\r\n"
                            "[Settings]\r\n"
                            "Language=1\r\n"
                            "Autoupdate=false\r\n"
                            "SomethingNew=keep me\r\n"
                            "CompanyData=Firma \xA3\xF3\x64\x9F<br/>ul. D\xB3uga 1\r\n"
                            "MapZoom=12\r\n"
                            "\r\n"
                            "[Tail]\r\n"
                            "x=y\r\n"));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The rows vary the line end, the missing final line end and the case of the section name;
        // each must still load.
        QTest::newRow("LF") << QByteArray("[Settings]\nLanguage=0\nMapZoom=5\n");
        QTest::newRow("CR LF") << QByteArray("[Settings]\r\nLanguage=0\r\nMapZoom=5\r\n");
        QTest::newRow("no last line end") << QByteArray("[Settings]\r\nLanguage=0\r\nMapZoom=5");
        QTest::newRow("section in other case")
            << QByteArray("[SETTINGS]\r\nLanguage=0\r\nMapZoom=5\r\n");
    }
    void lineEnds()
    {
        QFETCH(QByteArray, file);
        writeAll(path, file);
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        QCOMPARE(s.Keys(), QStringList({"Language", "MapZoom"}));
        QCOMPARE(s.ReadValue("MapZoom"), QStringLiteral("5"));
        s.Save();
        // Every saved line ends in CRLF, and the last line gains one it lacked.
        QVERIFY(readAll(path).endsWith("Language=0\r\nMapZoom=5\r\n"));
        // Input lines that already ended in CRLF must not come out as CR CR LF.
        QVERIFY(!readAll(path).contains("\r\r"));
    }

    void writeValueKeepsPlaceAndCase()
    {
        TSettings s(QStringLiteral("SolvarenkoX"));
        s.WriteValue("Language", "0");
        s.WriteValue("Autoupdate", "0");
        // A write in another case updates the existing key; it adds no key and keeps the first
        // spelling.
        s.WriteValue("language", "1");
        // An empty value still makes a key, and it is saved as "Empty=".
        s.WriteValue("Empty", "");
        QCOMPARE(s.Keys(), QStringList({"Language", "Autoupdate", "Empty"}));
        QVERIFY(s.HasValue("LANGUAGE"));
        QCOMPARE(s.ReadValue("Language"), QStringLiteral("1"));
        QVERIFY(!s.HasValue("Missing"));
        QCOMPARE(s.ReadValue("Missing"), QString());
        s.Save();
        QCOMPARE(readAll(path),
                 QByteArray("[Settings]\r\nLanguage=1\r\nAutoupdate=0\r\nEmpty=\r\n"));
        TSettings back(QStringLiteral("SolvarenkoX"));
        QVERIFY(back.Load());
        QVERIFY(back.HasValue("Empty"));
        // ReadValue returns an empty string for a missing key too, so only HasValue shows that the
        // empty key came back.
        QCOMPARE(back.ReadValue("Empty"), QString());
    }

    // Keys match after simple case folding, one character for one: "ß" has
    // no one-character capital, so "STRASSE" is a key of its own and both
    // are kept.
    void keysFoldOneCharacterForOne_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        // The literal is split so that the "e" after the hex escape is not read as part of it.
        const QByteArray strasse = "[Settings]\r\nStra\xDF"
                                   "e=1\r\n";
        QTest::newRow("sharp s in capitals") << strasse << QStringLiteral("STRAßE") << true;
        // Not found, so WriteValue adds a second key and the row expects two keys.
        QTest::newRow("sharp s is not SS") << strasse << QStringLiteral("STRASSE") << false;
        QTest::newRow("sharp s alone")
            << QByteArray("[Settings]\n\xDF=1\n") << QStringLiteral("ß") << true;
        QTest::newRow("Polish capitals")
            << QByteArray("[Settings]\r\n\xA3\xF3\x64\x9F=1\r\n") << QStringLiteral("ŁÓDŹ") << true;
    }
    void keysFoldOneCharacterForOne()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.LoadData(file));
        QCOMPARE(s.HasValue(asked), found);
        s.WriteValue(asked, "2");
        // A match replaces the value of the key, giving one key. No match adds one, giving two,
        // and the first key keeps its "1".
        QCOMPARE(s.Keys().size(), found ? 1 : 2);
        QCOMPARE(s.ReadValue(s.Keys().first()), found ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void everyLetterOfTheCodePageIsOneKeyWithItsCapital()
    {
        // A file written on Windows may hold a key in capitals, made one
        // character for one; the program asks for it in small letters.
        int letters = 0;
        // Bytes below 0x41 hold no letters worth testing. Bytes whose character has no other
        // capital, or whose capital the code page cannot encode, are skipped.
        for (int b = 0x41; b <= 0xFF; ++b) {
            const QChar small(Cp1250::decodeUnit(uchar(b)));
            const QChar capital = small.toUpper();
            char capitalByte = 0;
            if (capital == small || !Cp1250::tryEncode(capital.unicode(), capitalByte))
                continue;
            TSettings s(QStringLiteral("SolvarenkoX"));
            // The key is stored in its capital form and then asked for in small letters, as a file
            // from another program may have it.
            QVERIFY(s.LoadData("[Settings]\r\nK" + QByteArray(1, capitalByte) + "=1\r\n"));
            QVERIFY2(s.HasValue(QStringLiteral("k") + small),
                     qPrintable(QStringLiteral("letter %1").arg(small)));
            ++letters;
        }
        // The count guards against a loop that skips every byte and passes without checking
        // anything.
        QVERIFY(letters > 40); // the Latin and the Central European letters
    }

    void firstSaveCreatesAPrivateFile()
    {
        // With the folder gone, Save must create it as well as the file.
        QDir(Paths::settingsFolder()).removeRecursively();
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(!s.Load());
        s.WriteValue("zAvizavadPassword", "c2VjcmV0");
        s.Save();
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask keeps only the permission and special bits, dropping the file type, so the file
        // must be exactly owner read and write.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }

    void fileWithoutSectionDoesNotLoad()
    {
        writeAll(path, "[Other]\r\nLanguage=1\r\n");
        TSettings s(QStringLiteral("SolvarenkoX"));
        // Without a [Settings] section Load fails and takes no keys from other sections.
        QVERIFY(!s.Load());
        QVERIFY(!s.HasValue("Language"));
        s.WriteValue("Language", "0");
        s.Save();
        // The new section is appended after the old text, which stays unchanged.
        QCOMPARE(readAll(path),
                 QByteArray("[Other]\r\nLanguage=1\r\n[Settings]\r\nLanguage=0\r\n"));
    }

    void lineBreaksInValuesCannotAddLines()
    {
        TSettings s(QStringLiteral("SolvarenkoX"));
        s.WriteValue("CompanyData", "Firma\r\n[Settings]\r\nLanguage=1\nx");
        s.WriteValue("Bad\nKey", "v");
        s.Save();
        // Each CR and each LF becomes one space: "\r\n" gives two spaces and "\n" gives one. This
        // is also true in keys.
        QCOMPARE(readAll(path), QByteArray("[Settings]\r\n"
                                           "CompanyData=Firma  [Settings]  Language=1 x\r\n"
                                           "Bad Key=v\r\n"));
        TSettings back(QStringLiteral("SolvarenkoX"));
        QVERIFY(back.Load());
        // After reloading, the text inside the value has not created a Language key.
        QVERIFY(!back.HasValue("Language"));
    }

    void copyToTakesTheSourceAndKeepsOwnKeys()
    {
        TSettings main(QStringLiteral("SolvarenkoX"));
        main.WriteValue("Language", "1");
        main.WriteValue("MapZoom", "3");
        TSettings work(QStringLiteral("other"));
        work.WriteValue("OnlyHere", "x");
        work.WriteValue("mapzoom", "9");
        // The asserts show what CopyTo does. work keeps its own keys and their spellings, takes
        // the value of each key it shares with main ("mapzoom" becomes 3), appends main's other
        // keys, and takes main's base name and file path.
        work.CopyTo(main);
        QCOMPARE(work.Keys(), QStringList({"OnlyHere", "mapzoom", "Language"}));
        QCOMPARE(work.ReadValue("MapZoom"), QStringLiteral("3"));
        QCOMPARE(work.IniBaseName(), QStringLiteral("SolvarenkoX"));
        QCOMPARE(work.FilePath(), path);
    }

    // A text written straight through, or one held in the file's buffer
    // until the end (where a failure once went unseen and an empty file
    // took the old one's place).
    void failedSaveLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<int>("companyData");
        QTest::addColumn<int>("sizeLimit");
        // The large value goes past the limit in the middle of the writes; the small one stays in
        // the file buffer until the end.
        QTest::newRow("large") << 100000 << 4096;
        QTest::newRow("small, buffered") << 300 << 100;
    }
    void failedSaveLeavesTheOldFileWhole()
    {
        QFETCH(int, companyData);
        QFETCH(int, sizeLimit);
        const QByteArray original = "[Settings]\r\nLanguage=1\r\n";
        writeAll(path, original);
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        s.WriteValue("CompanyData", QString(companyData, QLatin1Char('x')));
        QString message;
        {
            // The limit holds only in this scope, so only the save runs under it.
            const FileSizeLimit limit{rlim_t(sizeLimit)};
            message = saveFailure(s);
        }
        QVERIFY2(message.startsWith(QStringLiteral("Nie udało się zapisać konfiguracji: ")),
                 qPrintable(message));
        // The prefix alone is shorter than this, so a reason must follow it.
        QVERIFY(message.size() > 40); // the reason follows
        QCOMPARE(readAll(path), original);
        // Only the INI file is left, so no temporary file survives the failure.
        QCOMPARE(QDir(Paths::settingsFolder()).entryList(QDir::Files),
                 QStringList("SolvarenkoX.INI"));
    }

    // A writable file in a folder that takes no temporary file is written
    // in place; without a file there the save fails and says why, in the
    // language asked for. The folder lies where the user the test becomes
    // can reach it, wherever the checkout is.
    void folderWithoutRoomForATemporaryFile()
    {
        SettingsHomeInTemp home;
        QVERIFY(home.isValid());
        // The settings file moves under the new home, so path is read again.
        path = TSettings(QStringLiteral("SolvarenkoX")).FilePath();
        QVERIFY(path.startsWith(home.path()));
        // The old text is longer than the new one, so writing in place must also cut off the old
        // tail.
        writeAll(path, "[Settings]\r\nLanguage=1\r\nCompanyData=" + QByteArray(200, 'x') + "\r\n");
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        s.WriteValue("CompanyData", "ABC");
        s.WriteValue("Autoupdate", "true");
        {
            UnwritableFolder folder(Paths::settingsFolder());
            s.Save();
        }
        // Nothing of the 200 old x's remains after the shorter text.
        QCOMPARE(readAll(path), QByteArray("[Settings]\r\nLanguage=1\r\nCompanyData=ABC\r\n"
                                           "Autoupdate=true\r\n"));
        QCOMPARE(QDir(Paths::settingsFolder()).entryList(QDir::Files),
                 QStringList("SolvarenkoX.INI"));

        // There is now no file to write in place and no folder to create a temporary file in, so
        // Save must throw.
        QFile::remove(path);
        QString polish, english;
        {
            UnwritableFolder folder(Paths::settingsFolder());
            try {
                s.Save();
            } catch (const ESettingsError &e) {
                polish = e.message();
                // message() gives the default language and message(1) gives the English text.
                english = e.message(1);
            }
        }
        QVERIFY2(polish.startsWith(QStringLiteral("Nie udało się zapisać konfiguracji: ")),
                 qPrintable(polish));
        QVERIFY2(english.startsWith(QStringLiteral("Cannot save configuration: ")),
                 qPrintable(english));
        QVERIFY(english.size() > 30); // the reason follows
        // The failed save created nothing.
        QVERIFY(!QFile::exists(path));
    }

    // Written in place, a write that stops part way (after the first 4096
    // bytes) leaves the old file whole and names its reason.
    void inPlaceWriteFailingPartWayPutsTheOldBytesBack()
    {
        SettingsHomeInTemp home;
        QVERIFY(home.isValid());
        path = TSettings(QStringLiteral("SolvarenkoX")).FilePath();
        const QByteArray original = "[Settings]\r\nLanguage=1\r\nCompanyData="
                                    + QByteArray(5000, 'x') + "\r\nMapZoom=3\r\n";
        writeAll(path, original);
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        s.WriteValue("CompanyData", QString(5800, QLatin1Char('y')));

        // The writer allows 4096 bytes in all. After that, the next call fails with ENOSPC and
        // sets failed, and later calls go straight through so the old bytes can be written back.
        qint64 room = 4096;
        bool failed = false;
        const InPlaceWrite before =
            SetInPlaceWrite([&](int fd, const char *data, qint64 size, qint64 offset) -> qint64 {
                if (failed) // putting the old bytes back
                    return ::pwrite(fd, data, size, offset);
                if (room == 0) {
                    failed = true;
                    errno = ENOSPC;
                    return -1;
                }
                const qint64 n = ::pwrite(fd, data, qMin(size, room), offset);
                // qMax stops a -1 from pwrite from adding to the room.
                room -= qMax<qint64>(n, 0);
                return n;
            });
        QString message;
        {
            UnwritableFolder folder(Paths::settingsFolder());
            message = saveFailure(s);
        }
        // The previous writer is put back right after the save, so later tests write normally.
        SetInPlaceWrite(before);
        // Proves the failure came after new bytes had replaced old ones, so the comparison below
        // checks that the old bytes were put back.
        QVERIFY(failed); // new bytes had replaced old ones
        QCOMPARE(message,
                 QStringLiteral("Nie udało się zapisać konfiguracji: No space left on device"));
        QCOMPARE(readAll(path), original);
    }

    // On a full file system neither way of saving cuts the file: with a
    // temporary file the old file stays, written in place the room is
    // missing before a byte changes. Once there is room, the save is whole.
    void fullFileSystemKeepsTheOldFile()
    {
        SettingsHomeInTemp home;
        QVERIFY(home.isValid());
        // fs is declared after home, so it is unmounted before home is removed.
        SmallFileSystem fs(home.path());
        if (!fs.mounted())
            QSKIP("needs root and the right to mount a tmpfs");
        path = TSettings(QStringLiteral("SolvarenkoX")).FilePath();
        // Just under one page; the new text needs a second one.
        const QByteArray original = "[Settings]\r\nLanguage=1\r\nCompanyData="
                                    + QByteArray(3800, 'x') + "\r\nMapZoom=3\r\n";
        writeAll(path, original);
        // The disk is filled after the original is written, so the original keeps its page and no
        // more pages are free.
        fs.fill();
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(s.Load());
        const QString company = QString(3800, QLatin1Char('x')) + QString(800, QLatin1Char('y'));
        s.WriteValue("CompanyData", company);

        const QString noRoom =
            QStringLiteral("Nie udało się zapisać konfiguracji: No space left on device");
        // The folder is writable, so a temporary file is tried; it fails and leaves nothing
        // behind.
        QCOMPARE(saveFailure(s), noRoom);
        QCOMPARE(readAll(path), original);
        QCOMPARE(QDir(Paths::settingsFolder()).entryList(QDir::Files),
                 QStringList("SolvarenkoX.INI"));
        {
            UnwritableFolder folder(Paths::settingsFolder());
            // Written in place, the missing room is found before any old byte changes.
            QCOMPARE(saveFailure(s), noRoom);
        }
        QCOMPARE(readAll(path), original);

        // Once the filler is gone the in-place save has room and must finish without an error.
        fs.empty();
        {
            UnwritableFolder folder(Paths::settingsFolder());
            QCOMPARE(saveFailure(s), QString());
        }
        TSettings back(QStringLiteral("SolvarenkoX"));
        // A fresh load checks that the whole new text was saved.
        QVERIFY(back.Load());
        QCOMPARE(back.ReadValue("CompanyData"), company);
        QCOMPARE(back.ReadValue("MapZoom"), QStringLiteral("3"));
    }

    void unreadableOldFileFailsTheSave()
    {
        // A folder at the file's path makes the old file unreadable, so Load fails and Save must
        // throw.
        QDir().mkpath(path); // a folder where the file should be
        TSettings s(QStringLiteral("SolvarenkoX"));
        QVERIFY(!s.Load());
        s.WriteValue("Language", "1");
        QVERIFY_THROWS_EXCEPTION(ESettingsError, s.Save());
        // init removes only files, so the folder is cleared here.
        QDir(path).removeRecursively();
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asBool"); // -1 none
        QTest::newRow("true") << "true" << 1;
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("0") << "0" << 0;
        // Any nonzero number is true, including -1 and 2.5.
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("2.5") << "2.5" << 1;
        // Text that is neither a number nor true or false (in any case) gives no value, and an
        // empty string gives none either.
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(int, asBool);
        const std::optional<bool> b = SettingsTextToBool(text);
        QCOMPARE(b.has_value() ? int(*b) : -1, asBool);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
