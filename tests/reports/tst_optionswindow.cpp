// The options window behind a main window, offscreen, with scripted prompts
// and a keyring in memory.

#include "Fixtures.h"
#include "MainWindowBench.h"
#include "MemoryKeyring.h"
#include "app/OptionsWindowHost.h"
#include "online/PlatformWeb.h"
#include "platform/Paths.h"
#include "platform/ReportEngine.h"
#include "platform/Shell.h"
#include "records/StringGrid.h"
#include "reports/Opcje.h"
#include "reports/WeldingProtocol.h"
#include "settings/Settings.h"
#include "util/Myutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Bench for one test: the main window from MainWindowBench plus an options window shown over it.
// Construction puts in a memory keyring, saves the Autoupdate setting as "false" and builds the
// window. Destruction undoes these steps in reverse order.
struct OptionsBench : MainWindowBench {
    OptionsBench()
    {
        // The bench keeps a raw pointer so tests can read and script the keyring after ownership
        // moves into installKeyring.
        auto owned = std::make_unique<MemoryKeyring>();
        keyring = owned.get();
        // installKeyring returns the keyring it replaced; the destructor puts that one back, so
        // the memory keyring lasts only for one test.
        previousKeyring = installKeyring(std::move(owned));
        // Saving "false" first gives the update switch a known starting state. Any test that
        // reloads from the file also starts from it.
        window->AppSettings->WriteValue(QStringLiteral("Autoupdate"), QStringLiteral("false"));
        window->AppSettings->Save();
        // The window gets the main window through an OptionsWindowHost and is parented to it, but
        // the destructor deletes it explicitly.
        opcje = new TFormOpcje(std::make_unique<OptionsWindowHost>(*window), window.get());
        // Shown at once, so isVisible checks and show/hide reloads work from the first line of
        // each test.
        opcje->show();
    }
    ~OptionsBench()
    {
        // The window is deleted before the earlier keyring is restored, the reverse of the
        // constructor's order.
        delete opcje;
        installKeyring(std::move(previousKeyring));
    }
    // Finds a child control by object name. qFatal stops the whole run on a missing name, so a
    // renamed control fails loudly instead of giving a null pointer later.
    template <typename T> T *control(const char *name)
    {
        T *c = opcje->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // Reads the window's working copy of the settings, not AppSettings. Tests compare the two to
    // tell an edit from a save.
    QString work(const char *key) { return opcje->workSettings()->ReadValue(QLatin1String(key)); }

    // Not owned. It points into the keyring handed to installKeyring and is valid only while that
    // keyring stays installed.
    MemoryKeyring *keyring = nullptr;
    // Holds whatever keyring was installed before the bench, until the destructor gives it back.
    std::unique_ptr<Keyring> previousKeyring;
    // Raw pointer. The destructor deletes the window itself rather than leaving it to its parent.
    TFormOpcje *opcje = nullptr;
};

} // namespace

// Each slot builds its own OptionsBench, so window, keyring and prompts never carry over. Only the
// settings file is shared, and init removes it.
class TestOptionsWindow : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from no settings file (Save writes the shared one).
    void init() { QFile::remove(Paths::settingsFile()); }

    // The update switch toggles the working value on each click. The label text changes with it
    // and comes back exactly after the second click.
    void updateSwitchClickedTwice()
    {
        OptionsBench b;
        auto *label = b.control<QLabel>("LabelAktualizacja");
        const QString first = label->text();
        QCOMPARE(b.work("Autoupdate"), QStringLiteral("false"));
        b.control<QToolButton>("ImageAktualizacja")->click();
        QCOMPARE(b.work("Autoupdate"), QStringLiteral("true"));
        QVERIFY(label->text() != first);
        b.control<QToolButton>("ImageAktualizacja")->click();
        QCOMPARE(b.work("Autoupdate"), QStringLiteral("false"));
        QCOMPARE(label->text(), first);
    }

    // Edits change only the working copy. Cancel writes nothing, and showing the window again
    // reloads from the settings.
    void cancelLeavesTheFileAlone()
    {
        OptionsBench b;
        const QByteArray before = fileBytes(b.window->AppSettings->FilePath());
        b.control<QCheckBox>("CheckBoxShowSubtitle")->click();
        b.control<QTextEdit>("EdytorDaneFirmy")->setPlainText(QStringLiteral("Niezapisane"));
        // The click turned the box off, so it started ticked even though no ShowSubtitle value
        // existed.
        QCOMPARE(b.work("ShowSubtitle"), QStringLiteral("False"));
        b.opcje->SBCancelClick();
        QCOMPARE(fileBytes(b.window->AppSettings->FilePath()), before);
        // init removed the file and Cancel wrote nothing, so the key is still absent.
        QVERIFY(!b.window->AppSettings->HasValue(QStringLiteral("ShowSubtitle")));
        b.opcje->show(); // shown again: the box ticked, the text gone
        QVERIFY(b.control<QCheckBox>("CheckBoxShowSubtitle")->isChecked());
        QVERIFY(b.control<QTextEdit>("EdytorDaneFirmy")->toPlainText().isEmpty());
    }

    // Minimising and restoring the window keeps what was edited; closing
    // and opening it again starts from the settings.
    void restoreKeepsTheEdits()
    {
        // Minimising and restoring is not a hide followed by a show, so no reload happens and the
        // edits stay.
        OptionsBench b;
        auto *editor = b.control<QTextEdit>("EdytorDaneFirmy");
        auto *numbering = b.control<QCheckBox>("CheckBoxShowLineNumbering");
        editor->setPlainText(QStringLiteral("Firma ABC"));
        numbering->click();
        b.opcje->setWindowState(Qt::WindowMinimized);
        b.opcje->setWindowState(Qt::WindowNoState);
        QVERIFY(b.opcje->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Firma ABC"));
        // The box started ticked, so one click leaves it unticked. The working copy holds "False".
        QVERIFY(!numbering->isChecked());
        QCOMPARE(b.work("ShowLineNumbering"), QStringLiteral("False"));

        // Cancel followed by show is the close-and-reopen path, which reloads from the settings.
        b.opcje->SBCancelClick();
        b.opcje->show();
        QVERIFY(editor->toPlainText().isEmpty());
        QVERIFY(numbering->isChecked());
    }

    // A size typed into the weld table's combo is checked when the edit
    // ends (here by Save), not at each key. A size refused says which sizes
    // are allowed, in the interface language, shows the size in force again
    // and saves nothing.
    void typedWeldTableFontSize_data()
    {
        // One row per typed text. The language column picks the prompt language: 0 for Polish, 1
        // for English.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString polish = QStringLiteral(
            "Rozmiar czcionki tabeli zgrzewów musi być liczbą całkowitą od 6 do 72.");
        // The bounds 6 and 72 are accepted; 5 and 73, just outside them, are refused.
        QTest::newRow("12") << "12" << 0 << QString();
        QTest::newRow("72") << "72" << 0 << QString();
        QTest::newRow("6") << "6" << 0 << QString();
        QTest::newRow("not a number") << "1x" << 0 << polish;
        QTest::newRow("too small") << "5" << 0 << polish;
        QTest::newRow("too large") << "73" << 0 << polish;
        QTest::newRow("empty") << "" << 0 << polish;
        QTest::newRow("too small, English")
            << "5" << 1
            << QStringLiteral("The welds table font size must be a whole number from 6 to 72.");
    }
    // The stored size is 10. The typed text is either saved or refused with one error, with the
    // combo reset to 10 and the file untouched.
    void typedWeldTableFontSize()
    {
        QFETCH(QString, typed);
        QFETCH(int, language);
        QFETCH(QString, message);
        OptionsBench b;
        // Set before the save, because the refusal message is built in the language current at
        // that moment.
        b.window->UiLanguage = language;
        b.window->AppSettings->WriteValue(QStringLiteral("WeldsEditorFontSize"),
                                          QStringLiteral("10"));
        b.window->AppSettings->Save();
        const QByteArray before = fileBytes(b.window->AppSettings->FilePath());
        // Hide and show reload the window, so the combo shows the 10 just saved.
        b.opcje->hide();
        b.opcje->show();
        auto *combo = b.control<QComboBox>("WeldsTableFontSize");
        combo->lineEdit()->clear();
        // keyClicks types through the line edit as a user would. It does not set the text
        // directly.
        QTest::keyClicks(combo->lineEdit(), typed);
        // Even refused text stays in the combo while typing, because nothing checks it key by key.
        QCOMPARE(combo->currentText(), typed);
        const bool saved = b.opcje->SBSaveClick();
        QCOMPARE(saved, message.isEmpty());
        // Exactly one prompt when refused and none when accepted.
        QCOMPARE(b.asked->asked.size(), message.isEmpty() ? 0 : 1);
        if (!saved) {
            QCOMPARE(b.asked->asked[0].kind, Prompt::Kind::Error);
            QCOMPARE(b.asked->asked[0].text, message);
            QCOMPARE(combo->currentText(), QStringLiteral("10"));
            QCOMPARE(fileBytes(b.window->AppSettings->FilePath()), before);
            QVERIFY(b.opcje->isVisible());
            // With 10 back in the combo, a second save succeeds and writes 10.
            QVERIFY(b.opcje->SBSaveClick()); // the size in force goes
        }
        QCOMPARE(b.window->AppSettings->ReadValue(QStringLiteral("WeldsEditorFontSize")),
                 saved ? typed : QStringLiteral("10"));
    }

    // After a switch to English every text of the window is English: the
    // panel that stands for a missing logo too.
    void languageSwitchReachesTheLogoPanel()
    {
        // ApplyLanguageTexts(1) switches to English and ApplyLanguageTexts(0) back to Polish. The
        // panel's text is checked each way.
        OptionsBench b;
        auto *panel = b.control<QLabel>("Panel5");
        b.opcje->ApplyLanguageTexts(1);
        QCOMPARE(panel->text(), QStringLiteral("No picture"));
        b.opcje->ApplyLanguageTexts(0);
        QCOMPARE(panel->text(), QStringLiteral("Brak zdjęcia"));
    }

    // Stored texts the memos show otherwise than as lines each ended by a
    // break tag are shown whole and saved unchanged when not edited.
    void memoTextsWithoutTagsSurviveSave()
    {
        // CompanyData has no break tag at all. ReportSubtitle has one between its lines but none
        // at the end, so neither has the per-line tag form.
        OptionsBench b;
        b.window->AppSettings->WriteValue(QStringLiteral("CompanyData"),
                                          QStringLiteral("Firma ABC bez znacznika"));
        b.window->AppSettings->WriteValue(QStringLiteral("ReportSubtitle"),
                                          QStringLiteral("Linia A<br/>Linia B"));
        // WriteValue was not saved. Hide and show still reload from AppSettings in memory, so the
        // new values appear.
        b.opcje->hide();
        b.opcje->show();
        QCOMPARE(b.control<QTextEdit>("EdytorDaneFirmy")->toPlainText(),
                 QStringLiteral("Firma ABC bez znacznika"));
        QCOMPARE(b.control<QTextEdit>("EditorSubtitle")->toPlainText(),
                 QStringLiteral("Linia A\nLinia B"));
        // Saved without edits: each value must reach the file byte for byte. Compare the edited
        // company data at the end of previewWithoutATable, which gains a trailing tag.
        QVERIFY(b.opcje->SBSaveClick());
        const QByteArray file = fileBytes(b.window->AppSettings->FilePath());
        // The file uses CRLF line ends. Matching a break on both sides proves the value fills a
        // whole line.
        QVERIFY2(file.contains("\r\nCompanyData=Firma ABC bez znacznika\r\n"), file.constData());
        QVERIFY2(file.contains("\r\nReportSubtitle=Linia A<br/>Linia B\r\n"), file.constData());
    }

    // A settings file that can't be written (here a folder in its place):
    // the error in the interface language with the reason, the window open.
    void failedSaveSaysWhyInTheInterfaceLanguage()
    {
        // The save must fail with one English error that gives a reason, and the window must stay
        // open.
        OptionsBench b;
        b.window->UiLanguage = 1;
        const QString ini = b.window->AppSettings->FilePath();
        // A folder at the settings file's path makes the write fail.
        QVERIFY(QFile::remove(ini) && QDir().mkpath(ini));
        QVERIFY(!b.opcje->SBSaveClick());
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave
        // the folder for later tests.
        QDir(ini).removeRecursively();
        QCOMPARE(b.asked->asked.size(), 1);
        // The prefix "Cannot save configuration: " is 27 characters long. A length over 30 means
        // at least four characters of reason follow it.
        QVERIFY2(b.asked->asked[0].text.startsWith("Cannot save configuration: ")
                     && b.asked->asked[0].text.size() > 30,
                 qPrintable(b.asked->asked[0].text));
        QVERIFY(b.opcje->isVisible());
    }

    // A typed password goes to the keyring under zAvizavadPassword and never into the file. Later
    // it shows only as a mask, and emptying it removes the keyring entry.
    void newPasswordThenEmptied()
    {
        OptionsBench b;
        auto *password = b.control<QLineEdit>("EditPassword");
        auto *show = b.control<QCheckBox>("CheckShowChars");
        auto *picture = b.control<QToolButton>("ImagzAvizavada");
        // At first the password field is locked and the picture hidden. BEnterPassord unlocks the
        // field and the show-characters box.
        QVERIFY(!password->isEnabled());
        QVERIFY(picture->isHidden());
        b.control<QPushButton>("BEnterPassord")->click();
        QVERIFY(password->isEnabled() && show->isEnabled());
        password->setText(QStringLiteral("tajne"));
        b.control<QLineEdit>("EditLogin")->setText(QStringLiteral("jan"));
        QVERIFY(b.opcje->SBSaveClick());
        QCOMPARE(b.keyring->entries[QStringLiteral("zAvizavadPassword")], QStringLiteral("tajne"));
        QVERIFY(!fileBytes(b.window->AppSettings->FilePath()).contains("tajne"));
        // The picture appears once a password has been saved.
        QVERIFY(!picture->isHidden());

        // Shown again: a mask, never the password.
        b.opcje->hide();
        b.opcje->show();
        // The mask is always eight asterisks, whatever the password's length.
        QCOMPARE(password->text(), QStringLiteral("********"));
        QVERIFY(!password->isEnabled() && !show->isEnabled() && !show->isChecked());
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // Emptied: removed from the keyring, the picture left as it was.
        b.control<QPushButton>("BEnterPassord")->click();
        QVERIFY(b.opcje->SBSaveClick());
        QVERIFY(!b.keyring->entries.count(QStringLiteral("zAvizavadPassword")));
        QCOMPARE(b.window->AppSettings->ReadValue(QStringLiteral("zAvizavadPassword")), QString());
        QVERIFY(!picture->isHidden());
    }

    // A login holding a character outside ASCII is refused. The result is one error prompt, an
    // unchanged file and the window still open.
    void refusedLoginSavesNothing()
    {
        OptionsBench b;
        const QByteArray before = fileBytes(b.window->AppSettings->FilePath());
        b.control<QLineEdit>("EditLogin")->setText(QStringLiteral("jan\u2713"));
        QVERIFY(!b.opcje->SBSaveClick());
        QCOMPARE(b.asked->asked.size(), 1);
        QCOMPARE(b.asked->asked.first().kind, Prompt::Kind::Error);
        QCOMPARE(fileBytes(b.window->AppSettings->FilePath()), before);
        QVERIFY(b.opcje->isVisible());
    }

    // A keyring that does not answer, or refuses in its own (English)
    // words: the save goes on with the password in the settings file, and
    // says so in the interface language, the keyring's words after it.
    void keyringFailureKeepsThePasswordInTheFile_data()
    {
        // "failure" sets how the memory keyring fails; "message" is the expected information
        // prompt.
        QTest::addColumn<Keyring::Status>("failure");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        // NoAnswer brings the window's own reason, while Failed passes on the keyring's error
        // text. Each message is prefix, reason, a newline, then a note that the password stays in
        // the file.
        QTest::newRow("no answer")
            << Keyring::Status::NoAnswer << 0
            << QStringLiteral("Nie udało się zapisać hasła do zAvizavady w magazynie haseł "
                              "systemu: Magazyn haseł systemu nie odpowiada.\nHasło do "
                              "zAvizavady pozostaje w pliku ustawień programu.");
        QTest::newRow("refused, Polish")
            << Keyring::Status::Failed << 0
            << QStringLiteral("Nie udało się zapisać hasła do zAvizavady w magazynie haseł "
                              "systemu: Timeout was reached\nHasło do zAvizavady pozostaje w "
                              "pliku ustawień programu.");
        QTest::newRow("refused, English")
            << Keyring::Status::Failed << 1
            << QStringLiteral("Could not store the zAvizavad password in the system keyring: "
                              "Timeout was reached\nThe zAvizavad password stays in the "
                              "program's settings file.");
    }
    // Even when the keyring fails, the save succeeds. It shows one information prompt and keeps
    // the password, encoded, in the settings file.
    void keyringFailureKeepsThePasswordInTheFile()
    {
        QFETCH(Keyring::Status, failure);
        QFETCH(int, language);
        OptionsBench b;
        // The settings file outlives the test: no password for the next one.
        const struct NoPasswordAfter {
            TSettings &settings;
            ~NoPasswordAfter()
            {
                settings.WriteValue(QStringLiteral("zAvizavadPassword"), QString());
                settings.Save();
            }
        } noPasswordAfter{*b.window->AppSettings};
        // The memory keyring fails with the row's status and the given error text.
        b.keyring->failing = true;
        b.keyring->failure = failure;
        b.keyring->error = QStringLiteral("Timeout was reached");
        b.window->UiLanguage = language;
        b.control<QPushButton>("BEnterPassord")->click();
        b.control<QLineEdit>("EditPassword")->setText(QStringLiteral("tajne"));
        QVERIFY(b.opcje->SBSaveClick());
        QCOMPARE(b.asked->asked.size(), 1);
        QCOMPARE(b.asked->asked.first().kind, Prompt::Kind::Information);
        // QTEST compares against the row's "message" column.
        QTEST(b.asked->asked.first().text, "message");
        // A separate TSettings loaded from disk shows what the save actually wrote, not the
        // window's copy in memory.
        TSettings saved(QStringLiteral("SolvarenkoX"));
        QVERIFY(saved.Load());
        // The file holds the password in stored form; only after DecryptStoredText does it equal
        // "tajne".
        QCOMPARE(DecryptStoredText(saved.ReadValue(QStringLiteral("zAvizavadPassword"))),
                 QStringLiteral("tajne"));
        // The failed keyring kept nothing.
        QVERIFY(b.keyring->entries.empty());
    }

    // A picture chosen from another folder is copied in, and the working LogoFilename points at
    // the copy. A file that is not a picture brings one error and copies nothing.
    void logoFromAnotherFolder()
    {
        OptionsBench b;
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("firma.png"));
        // A real 20 by 10 PNG, so the loader accepts it.
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(source));
        // The scripted prompts hand this path to the next file dialog that WybierzLogoClick opens.
        b.asked->files.push_back(source);
        b.opcje->WybierzLogoClick();
        QVERIFY(b.asked->asked.isEmpty());
        // The copy lands at the bench's own path under the same file name, byte-identical to the
        // source.
        const QString copy = b.path(QStringLiteral("firma.png"));
        QCOMPARE(b.work("LogoFilename"), copy);
        QCOMPARE(fileBytes(copy), fileBytes(source));
        QVERIFY(b.control<QLabel>("Logo")->isVisible());

        // A text file named .png: an error box, nothing copied, the logo kept.
        const QString fake = elsewhere.filePath(QStringLiteral("fake.png"));
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        // Queued as the second answer. The same prompts object keeps count, so its size of 1
        // counts only this error.
        b.asked->files.push_back(fake);
        b.opcje->WybierzLogoClick();
        QCOMPARE(b.asked->asked.size(), 1);
        QCOMPARE(b.asked->asked.first().text,
                 QStringLiteral("Nie udało się zapisać konfiguracji. Uruchom program w trybie "
                                "administratora!"));
        QVERIFY(!QFile::exists(b.path(QStringLiteral("fake.png"))));
        // The earlier logo setting is kept.
        QCOMPARE(b.work("LogoFilename"), copy);
    }

    // Both buttons open their PlatformWeb URLs, in click order, through the Shell opener.
    void webPagesOpenInTheDefaultBrowser()
    {
        OptionsBench b;
        QList<QUrl> opened;
        // setOpener returns the opener it replaced. The lambda records each URL and reports
        // success, so no browser starts.
        const Shell::Opener previous = Shell::setOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        b.control<QPushButton>("OpenRegistrationPage")->click();
        b.control<QPushButton>("ButtonResetPassword")->click();
        // Restored before comparing, so a failed check still leaves the real opener in place.
        Shell::setOpener(previous);
        QCOMPARE(opened,
                 (QList<QUrl>{PlatformWeb::RegistrationUrl(), PlatformWeb::PasswordResetUrl()}));
    }

    // Without a table the preview takes the sample lines and the unsaved
    // company data; the text view and the next protocol are untouched.
    void previewWithoutATable()
    {
        // Without the grid and the filter grid, the preview uses sample lines. It must run the
        // presenter once and leave Pulpit, the saved settings and the report template as they
        // were.
        OptionsBench b;
        b.window->Pulpit->setPlainText(QStringLiteral("raport zgrzewarki"));
        b.window->Grid->hide();
        b.window->StringGridFiltr->hide();
        const QString stored = b.window->AppSettings->ReadValue(QStringLiteral("CompanyData"));
        int shown = 0;
        // The presenter only counts its calls, so the preview opens no window.
        const ReportPresenter previous =
            installReportPresenter([&](ReportEngine &, QWidget *) { ++shown; });
        b.control<QTextEdit>("EdytorDaneFirmy")->setPlainText(QStringLiteral("Firma Testowa"));
        b.control<QCheckBox>("CheckBoxReportSummary")->click();
        b.control<QPushButton>("SBPreview")->click();
        installReportPresenter(previous);
        QCOMPARE(shown, 1);
        QCOMPARE(b.window->Pulpit->toPlainText(), QStringLiteral("raport zgrzewarki"));
        // The edited one-line company data gets a trailing break tag in the working copy.
        QCOMPARE(b.work("CompanyData"), QStringLiteral("Firma Testowa<br/>"));
        // Previewing saves nothing: AppSettings still holds the value read before the edits.
        QCOMPARE(b.window->AppSettings->ReadValue(QStringLiteral("CompanyData")), stored);
        // The summary band the working copy hid is shown again for the next protocol.
        const auto objects = WeldingProtocol::FindObjects(b.window->Report->Template);
        QVERIFY(objects);
        QVERIFY(objects->ReportSummary->Visible);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, calling init before each
// one.
QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
