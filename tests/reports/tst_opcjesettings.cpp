// The options window's rules without the window: stored values -> what the
// controls show -> what Save writes, the password's store and the logo's copy.

#include "online/PlatformPassword.h"
#include "platform/Paths.h"
#include "reports/OpcjeSettings.h"
#include "settings/Settings.h"
#include "util/Myutils.h"

#include "Fixtures.h"
#include "MemoryKeyring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Opcje::OptionsState;

namespace {

// Creates missing parent folders and replaces the file. Any failure ends the whole run with qFatal
// rather than failing one case, because the checks that follow would read a file that is not
// there.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Settings from "key=value" entries.
void fill(TSettings &settings, const QStringList &entries)
{
    // Splits each entry at its first '=', so a value may itself contain '='.
    for (const QString &e : entries) {
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        settings.WriteValue(e.left(eq), e.mid(eq + 1));
    }
}

// The four boxes as "1"/"0": stretch, subtitle, numbering, summary.
QString boxes(const OptionsState &s)
{
    // The order is fixed: stretch, subtitle, numbering, summary. For example, only numbering
    // ticked gives 0010.
    QString t;
    for (bool b : {s.stretchLogo, s.showSubtitle, s.showLineNumbering, s.showReportSummary})
        t += b ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

// The 8-byte PNG signature followed by 32 filler bytes, enough to pass looksLikePng.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, 'x');

bool looksLikePng(const QByteArray &bytes)
{
    // Checks only the first four signature bytes; this is the picture test handed to CopyLogo.
    return bytes.startsWith(QByteArray("\x89PNG", 4));
}

} // namespace

class TestOpcjeSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so each one starts with no settings file on
    // disk.
    void init() { QFile::remove(Paths::settingsFile()); }

    void show_data()
    {
        // stored is the key=value list. previousLandscape and previousAutoupdate are the state
        // from an earlier show, which the show may keep. The other columns are what the controls
        // must show.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("previousLandscape");
        QTest::addColumn<bool>("previousAutoupdate");
        QTest::addColumn<QString>("weldsFont");
        QTest::addColumn<int>("companyFont");
        QTest::addColumn<int>("subtitleFont");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("autoupdate");
        QTest::addColumn<bool>("passwordStored");

        // With no keys the sizes default to 9, 11 and 11, all four boxes are ticked, and landscape
        // and autoupdate keep the previous values.
        QTest::newRow("absent keys: defaults, orientation and switch kept")
            << QStringList{} << true << false << "9" << 11 << 11 << "1111" << true << false
            << false;
        // Lowercase false reads as false just like False, giving boxes 0010. Stored landscape and
        // autoupdate override the previous state.
        QTest::newRow("stored values")
            << QStringList{"WeldsEditorFontSize=12",   "CompanyNameFontSize=14",
                           "ReportSubtitleFontSize=8", "StretchLogo=False",
                           "ShowSubtitle=False",       "ShowLineNumbering=True",
                           "ShowReportSummary=false",  "ReportPageLandscape=True",
                           "Autoupdate=false"}
            << false << true << "12" << 14 << 8 << "0010" << true << false << false;
        // Text that is neither a number nor a flag is treated like an absent key.
        QTest::newRow("abc: defaults, boxes ticked, states kept")
            << QStringList{"WeldsEditorFontSize=abc",
                           "CompanyNameFontSize=abc",
                           "ReportSubtitleFontSize=abc",
                           "StretchLogo=abc",
                           "ShowSubtitle=abc",
                           "ShowLineNumbering=abc",
                           "ShowReportSummary=abc",
                           "ReportPageLandscape=abc",
                           "Autoupdate=abc"}
            << true << false << "9" << 11 << 11 << "1111" << true << false << false;
        // Size 0 is out of range and falls back to the default, while flag 0 reads as false.
        // Numbering and summary are absent here and stay ticked, giving 0011.
        QTest::newRow("0: sizes out of range, flags off")
            << QStringList{"WeldsEditorFontSize=0", "CompanyNameFontSize=0", "StretchLogo=0",
                           "ShowSubtitle=0",        "ReportPageLandscape=0", "Autoupdate=0"}
            << true << true << "9" << 11 << 11 << "0011" << false << false << false;
        // 1 and TRUE read as true and FALSE as false, so stretch is off and the other boxes are
        // on.
        QTest::newRow("1 and TRUE are true")
            << QStringList{"ShowSubtitle=1", "ShowReportSummary=TRUE", "ReportPageLandscape=1",
                           "Autoupdate=TRUE", "StretchLogo=FALSE"}
            << false << false << "9" << 11 << 11 << "0111" << true << true << false;
        // An explicit False overrides a previous landscape.
        QTest::newRow("stored False selects Vertical")
            << QStringList{"ReportPageLandscape=False"} << true << true << "9" << 11 << 11 << "1111"
            << false << true << false;
        // An enciphered password in the file counts as stored.
        QTest::newRow("password in the file")
            << QStringList{"zAvizavadPassword=" + *EncryptStoredText(QStringLiteral("x"))} << false
            << true << "9" << 11 << 11 << "1111" << false << true << true;
        // An empty file entry counts as stored when the keyring flag is true.
        QTest::newRow("password in the keyring")
            << QStringList{"zAvizavadPassword=", "zAvizavadPasswordInKeyring=true"} << false << true
            << "9" << 11 << 11 << "1111" << false << true << true;
        QTest::newRow("no password")
            << QStringList{"zAvizavadPassword=", "zAvizavadPasswordInKeyring=false"} << false
            << true << "9" << 11 << 11 << "1111" << false << true << false;
    }
    void show()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, previousLandscape);
        QFETCH(bool, previousAutoupdate);
        // Both objects have the same name. settings holds the stored entries, and work receives
        // what the window edits and Save writes.
        TSettings settings(QStringLiteral("SolvarenkoX"));
        fill(settings, stored);
        OptionsState previous;
        previous.landscape = previousLandscape;
        previous.autoupdate = previousAutoupdate;
        TSettings work(QStringLiteral("SolvarenkoX"));
        // The last argument answers whether a file exists. It is always true here, so a logo name
        // would be shown.
        const OptionsState s =
            Opcje::ShowOptions(settings, work, previous, [](const QString &) { return true; });

        QTEST(s.weldsFontSize, "weldsFont");
        QTEST(s.companyFontSize, "companyFont");
        QTEST(s.subtitleFontSize, "subtitleFont");
        QTEST(boxes(s), "boxes");
        QTEST(s.landscape, "landscape");
        QTEST(s.autoupdate, "autoupdate");
        QTEST(s.passwordStored, "passwordStored");
        // The working copy holds every stored key and the shown sizes and switch.
        for (const QString &key : settings.Keys())
            if (!key.endsWith(QLatin1String("FontSize")) && key != QLatin1String("Autoupdate"))
                QCOMPARE(work.ReadValue(key), settings.ReadValue(key));
        // The font sizes and Autoupdate are written back as shown, so a stored size of abc reaches
        // work as the default.
        QCOMPARE(work.ReadValue(QStringLiteral("WeldsEditorFontSize")), s.weldsFontSize);
        QCOMPARE(work.ReadValue(QStringLiteral("CompanyNameFontSize")),
                 QString::number(s.companyFontSize));
        QCOMPARE(work.ReadValue(QStringLiteral("ReportSubtitleFontSize")),
                 QString::number(s.subtitleFontSize));
        QCOMPARE(work.ReadValue(QStringLiteral("Autoupdate")), Opcje::AutoupdateText(s.autoupdate));
    }

    // Each show starts from empty texts and no logo: what a cancelled show
    // typed never comes back, and a logo file that is gone is not shown.
    void showStartsFromEmptyTexts()
    {
        TSettings settings(QStringLiteral("SolvarenkoX"));
        // Memo texts are stored as lines, each ended by <br/>; the trailing tag adds no empty line
        // when shown.
        fill(settings, {"CompanyData=Firma<br/>ul. Długa 1<br/>", "ReportSubtitle=Budowa<br/>",
                        "zAvizavadLogin=jan", "LogoFilename=/x/logo.png"});
        TSettings work(QStringLiteral("SolvarenkoX"));
        OptionsState s =
            Opcje::ShowOptions(settings, work, {}, [](const QString &) { return true; });
        QCOMPARE(s.companyLines, (QStringList{"Firma", "ul. Długa 1"}));
        QCOMPARE(s.subtitleLines, QStringList{"Budowa"});
        QCOMPARE(s.login, QStringLiteral("jan"));
        QCOMPARE(s.logoFile, QStringLiteral("/x/logo.png"));

        // A second show from settings that lack these keys must clear every text, even though the
        // previous state still carries them.
        TSettings other(QStringLiteral("SolvarenkoX"));
        s = Opcje::ShowOptions(other, work, s, [](const QString &) { return true; });
        QVERIFY(s.companyLines.isEmpty());
        QVERIFY(s.subtitleLines.isEmpty());
        QVERIFY(s.login.isEmpty());
        QVERIFY(s.logoFile.isEmpty());
        // The stored logo name is the same, but the existence check now says no, so no logo is
        // shown.
        s = Opcje::ShowOptions(settings, work, s, [](const QString &) { return false; });
        QVERIFY(s.logoFile.isEmpty());
    }

    void fontSizeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size"); // 0: none
        // Whole numbers from 6 to 72 inclusive are accepted; 5, 73, 0, letters, empty text and a
        // decimal give no value.
        QTest::newRow("8") << "8" << 8;
        QTest::newRow("72") << "72" << 72;
        QTest::newRow("6") << "6" << 6;
        QTest::newRow("5") << "5" << 0;
        QTest::newRow("73") << "73" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("abc") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("12.5") << "12.5" << 0;
    }
    void fontSizeFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        // value_or(0) turns no value into 0, matching the data's 0 for none.
        QCOMPARE(Opcje::FontSizeFromText(text).value_or(0), size);
    }

    void autoupdateLabelTurnsBothWays()
    {
        // One label in each language, both in the switched-off form.
        for (const QString &off : {QStringLiteral("Aktualizacja automatyczna wyłączona"),
                                   QStringLiteral("Automatic checking for updates is disabled")}) {
            const QString on = Opcje::AutoupdateLabel(off, true);
            QVERIFY(on != off);
            QVERIFY(on.endsWith(QStringLiteral(" włączona"))
                    || on.endsWith(QLatin1String(" enabled")));
            // Turning on a label that is already on leaves it unchanged, and turning it off gives
            // back the original text exactly.
            QCOMPARE(Opcje::AutoupdateLabel(on, true), on);
            QCOMPARE(Opcje::AutoupdateLabel(on, false), off);
        }
    }

    // A memo shows a stored text whole, and keeps it as it stands unless its
    // lines were edited.
    void memoTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("edited"); // empty: not edited
        QTest::addColumn<QString>("written");
        // Shown lines come from splitting at <br/>. A missing final tag still shows the last line,
        // and an empty line between tags is kept.
        QTest::newRow("tagged lines")
            << "A<br/>B<br/>" << QStringList{"A", "B"} << QStringList{} << "A<br/>B<br/>";
        QTest::newRow("no tag") << "Firma ABC" << QStringList{"Firma ABC"} << QStringList{}
                                << "Firma ABC";
        // Left unedited, the text is written back as stored, and the missing final tag is not
        // added.
        QTest::newRow("last line untagged")
            << "A<br/>B" << QStringList{"A", "B"} << QStringList{} << "A<br/>B";
        QTest::newRow("empty line kept") << "A<br/><br/>B<br/>" << QStringList{"A", "", "B"}
                                         << QStringList{} << "A<br/><br/>B<br/>";
        // Edited lines are written each followed by <br/>. Emptied to a single empty line, the
        // text becomes empty.
        QTest::newRow("edited") << "Firma ABC" << QStringList{"Firma ABC"}
                                << QStringList{"Firma ABC", "ul. Krótka 2"}
                                << "Firma ABC<br/>ul. Krótka 2<br/>";
        QTest::newRow("emptied") << "A<br/>B" << QStringList{"A", "B"} << QStringList{""} << "";
    }
    void memoTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, edited);
        QTEST(Opcje::MemoLines(stored), "shown");
        TSettings work(QStringLiteral("SolvarenkoX"));
        work.WriteValue(QStringLiteral("CompanyData"), stored);
        work.WriteValue(QStringLiteral("ReportSubtitle"), stored);
        // Passes the shown lines themselves when nothing was edited.
        const QStringList lines = edited.isEmpty() ? Opcje::MemoLines(stored) : edited;
        // The last list is the unedited lines of the same stored text. ReportSubtitle, checked
        // below, must keep its stored form in every row.
        Opcje::StoreMemoTexts(work, lines, Opcje::MemoLines(stored));
        QTEST(work.ReadValue(QStringLiteral("CompanyData")), "written");
        QCOMPARE(work.ReadValue(QStringLiteral("ReportSubtitle")), stored);
    }

    // Save writes the INI file byte for byte as expected: the memos joined,
    // the login, the password where it belongs.
    void save_data()
    {
        QTest::addColumn<int>("keyringState"); // 0 absent, 1 there, 2 there but refusing
        QTest::addColumn<bool>("passwordEntered");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("tail");      // the file after the common keys
        QTest::addColumn<QString>("keyringHolds"); // "" when nothing

        // The old password line, enciphered from stare, which the settings file in save starts
        // with.
        const QByteArray stored =
            "zAvizavadPassword=" + EncryptStoredText(QStringLiteral("stare"))->toLatin1() + "\r\n";
        // Not reopened: the old line stays and no keyring flag is written.
        QTest::newRow("password not reopened: left as it is")
            << 1 << false << "" << stored + "zAvizavadLogin=jan\r\n"
            << "";
        // The file's entry is emptied, the flag is set to true and the keyring holds the password.
        QTest::newRow("new password into the keyring")
            << 1 << true << "nowe"
            << QByteArray("zAvizavadPassword=\r\nzAvizavadLogin=jan\r\n"
                          "zAvizavadPasswordInKeyring=true\r\n")
            << "nowe";
        // Emptied: nothing goes to the keyring and the flag is false.
        QTest::newRow("emptied password removed")
            << 1 << true << ""
            << QByteArray("zAvizavadPassword=\r\nzAvizavadLogin=jan\r\n"
                          "zAvizavadPasswordInKeyring=false\r\n")
            << "";
        // Without a keyring the password is enciphered into the file and the flag is false.
        QTest::newRow("no keyring: enciphered in the file")
            << 0 << true << "nowe"
            << "zAvizavadPassword=" + EncryptStoredText(QStringLiteral("nowe"))->toLatin1()
                   + "\r\nzAvizavadLogin=jan\r\nzAvizavadPasswordInKeyring=false\r\n"
            << "";
        // A refusing keyring gives the same file as no keyring; only saved.keyring tells them
        // apart.
        QTest::newRow("keyring refuses: enciphered in the file")
            << 2 << true << "nowe"
            << "zAvizavadPassword=" + EncryptStoredText(QStringLiteral("nowe"))->toLatin1()
                   + "\r\nzAvizavadLogin=jan\r\nzAvizavadPasswordInKeyring=false\r\n"
            << "";
    }
    void save()
    {
        QFETCH(int, keyringState);
        QFETCH(bool, passwordEntered);
        QFETCH(QString, password);
        QFETCH(QByteArray, tail);
        QFETCH(QString, keyringHolds);
        // The file on disk before Save; it holds no font sizes, Autoupdate or ReportSubtitle.
        const QByteArray head = "[Settings]\r\nShowSubtitle=True\r\nCompanyData=A<br/>\r\n";
        writeAll(Paths::settingsFile(), head + "zAvizavadPassword="
                                            + EncryptStoredText(QStringLiteral("stare"))->toLatin1()
                                            + "\r\n");
        TSettings settings(QStringLiteral("SolvarenkoX"));
        QVERIFY(settings.Load());
        TSettings work(QStringLiteral("SolvarenkoX"));
        // Fills work from settings as the window would, with no logo present.
        Opcje::ShowOptions(settings, work, {}, [](const QString &) { return false; });
        // Stands for the user unticking the subtitle box after the show; the saved file must say
        // False.
        work.WriteValue(QStringLiteral("ShowSubtitle"), Opcje::FlagText(false));

        MemoryKeyring keyring;
        keyring.available = keyringState != 0;
        keyring.failing = keyringState == 2;
        Opcje::SaveEntries entries;
        // On save the lines are trimmed and the empty one is dropped, which gives CompanyData two
        // tagged lines.
        entries.companyLines = {"  Firma ", "", "ul. Długa 1"};
        // A single empty subtitle line saves as an empty ReportSubtitle.
        entries.subtitleLines = {""};
        entries.login = QStringLiteral("jan");
        entries.passwordEntered = passwordEntered;
        entries.password = password;
        const Opcje::SaveResult saved = Opcje::SaveOptions(entries, work, settings, keyring);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        // The window tells the user why the password went into the file.
        QCOMPARE(saved.keyring.has_value(), keyringState == 2);

        // Existing keys keep their places with new values, and the password part of tail follows
        // CompanyData. Next come the keys Save adds: the default sizes, Autoupdate=true and
        // ReportSubtitle. The login and any keyring flag come last.
        const QByteArray expected =
            QByteArray(
                "[Settings]\r\nShowSubtitle=False\r\nCompanyData=Firma<br/>ul. D\xb3uga 1<br/>\r\n")
            + tail.left(tail.indexOf("zAvizavadLogin"))
            + "WeldsEditorFontSize=9\r\nCompanyNameFontSize=11\r\nReportSubtitleFontSize=11\r\n"
              "Autoupdate=true\r\nReportSubtitle=\r\n"
            + tail.mid(tail.indexOf("zAvizavadLogin"));
        QCOMPARE(fileBytes(Paths::settingsFile()), expected);
        // Looks up the password key in the keyring's entries; a missing entry compares as an empty
        // string.
        const auto held = keyring.entries.find(QStringLiteral("zAvizavadPassword"));
        QCOMPARE(held == keyring.entries.end() ? QString() : held->second, keyringHolds);
    }

    // A login or password the file's code page can't hold, or a password
    // too long for its stored form, is refused and nothing is saved.
    void saveRefuses_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        // Characters outside Windows-1250 can't be written to the settings file.
        QTest::newRow("login outside Windows-1250") << "jan\u2713"
                                                    << "";
        QTest::newRow("password outside Windows-1250") << "jan"
                                                       << "\u65e5\u672c";
        // 101 one-byte characters exceed the 100-byte limit of the stored form.
        QTest::newRow("password over 100 bytes") << "jan" << QString(101, QLatin1Char('a'));
    }
    void saveRefuses()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        // The file holds only the old login, which must survive every refused save.
        const QByteArray before = "[Settings]\r\nzAvizavadLogin=stary\r\n";
        writeAll(Paths::settingsFile(), before);
        TSettings settings(QStringLiteral("SolvarenkoX"));
        QVERIFY(settings.Load());
        TSettings work(QStringLiteral("SolvarenkoX"));
        Opcje::ShowOptions(settings, work, {}, [](const QString &) { return false; });
        MemoryKeyring keyring;
        Opcje::SaveEntries entries;
        entries.login = login;
        entries.passwordEntered = true;
        entries.password = password;
        QCOMPARE(Opcje::SaveOptions(entries, work, settings, keyring).problem,
                 Opcje::SaveProblem::Unencodable);
        // A refused save writes nothing: the file, the loaded settings and the keyring stay
        // untouched.
        QCOMPARE(fileBytes(Paths::settingsFile()), before);
        QCOMPARE(settings.ReadValue(QStringLiteral("zAvizavadLogin")), QStringLiteral("stary"));
        QCOMPARE(keyring.writes, 0);
        // 100 bytes still fit.
        entries.login = QStringLiteral("jan");
        // 100 one-byte characters are the longest password that still fits.
        entries.password = QString(100, QLatin1Char('a'));
        QVERIFY(Opcje::SaveOptions(entries, work, settings, keyring).ok());
    }

    void logo_data()
    {
        // case_ chooses how the chosen file and the target folder are set up; problem is the
        // expected LogoProblem as an int.
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("problem");
        QTest::newRow("picture from another folder") << "other" << int(Opcje::LogoProblem::None);
        QTest::newRow("already in the working folder") << "same" << int(Opcje::LogoProblem::None);
        QTest::newRow("missing file") << "missing" << int(Opcje::LogoProblem::Missing);
        QTest::newRow("text named .png") << "text" << int(Opcje::LogoProblem::NotPicture);
        QTest::newRow("working folder unwritable")
            << "unwritable" << int(Opcje::LogoProblem::CopyFailed);
        QTest::newRow("the event log's name") << "events" << int(Opcje::LogoProblem::CopyFailed);
    }
    void logo()
    {
        QFETCH(QString, case_);
        QFETCH(int, problem);
        QTemporaryDir source, working;
        // By default the copy goes into the working folder under the chosen file's name.
        QString folder = working.path();
        QString chosen = source.filePath(QStringLiteral("logo.png"));
        QByteArray bytes = kPng;
        // The chosen logo is already in the target folder, so it would be copied onto itself.
        if (case_ == QLatin1String("same"))
            chosen = working.filePath(QStringLiteral("logo.png"));
        if (case_ == QLatin1String("text"))
            bytes = "no picture here";
        // The chosen file carries the name of the event log that is already in the working folder.
        if (case_ == QLatin1String("events"))
            chosen = source.filePath(QStringLiteral("Events.log"));
        if (case_ == QLatin1String("unwritable")) {
            // A folder that can't be made, even by root: its parent is a file.
            writeAll(working.filePath(QStringLiteral("file")), "x");
            folder = working.filePath(QStringLiteral("file/sub"));
        }
        if (case_ != QLatin1String("missing"))
            writeAll(chosen, bytes);
        // Every case has an event log in the working folder, so the events case would overwrite
        // it.
        writeAll(working.filePath(QStringLiteral("Events.log")), "log\r\n");

        // looksLikePng decides whether the chosen file is a picture.
        const Opcje::LogoResult r = Opcje::CopyLogo(chosen, folder, looksLikePng);
        QCOMPARE(int(r.problem), problem);
        // The expected path of the copy: the target folder plus the chosen file's name.
        const QString copy = QDir(folder).filePath(QFileInfo(chosen).fileName());
        if (problem == int(Opcje::LogoProblem::None)) {
            QCOMPARE(r.copy, copy);
            QCOMPARE(fileBytes(copy), bytes);
        } else {
            QVERIFY(r.copy.isEmpty());
            // The refused copy must leave the event log's content as it was.
            if (case_ == QLatin1String("events"))
                QCOMPARE(fileBytes(copy), QByteArray("log\r\n"));
            else
                QVERIFY(!QFile::exists(copy));
        }
        // A failed copy carries a message for the user.
        if (problem == int(Opcje::LogoProblem::CopyFailed))
            QVERIFY(!r.message.isEmpty());
    }
};

// Runs with a core application, so no window is shown.
QTEST_GUILESS_MAIN(TestOpcjeSettings)
#include "tst_opcjesettings.moc"
