// The page "Komunikaty głosowe" through its handlers, behind the main
// window, with the simulated welder in memory on a manual clock and the
// voice files in the sounds folder of the test's working folder.

#include "PanelPageBench.h"
#include "VoiceFixtures.h"
#include "service/VoiceMessages.h"
#include "service/VoicePage.h"
#include "service/VoicePlayer.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// Records each path it is asked to play instead of playing it. The list it writes to belongs to
// the bench that owns this player.
struct RecordingPlayer final : VoicePlayer {
    QStringList *played;
    explicit RecordingPlayer(QStringList *p) : played(p) {}
    void play(const QString &path, QWidget *) override { *played << path; }
};

// The panel in technician mode with its voice page and a recording player.
struct VoiceBench : PanelPageBench {
    // The bench owns the player through the unique_ptr passed to setPlayer, and the player writes
    // into the bench's own played list.
    explicit VoiceBench(SimulatorOptions o = {}) : PanelPageBench(std::move(o))
    {
        page = panel->page<VoicePage>();
        page->setPlayer(std::make_unique<RecordingPlayer>(&played));
    }
    QTableWidget *grid() { return control<QTableWidget>("SBKomunikaty"); }
    // A cell with no item reads as an empty string, so empty rows compare like any other.
    QString cell(int row, int column)
    {
        const QTableWidgetItem *item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QString caption(const char *name) { return control<QLabel>(name)->text(); }
    QPushButton *programButton() { return control<QPushButton>("SBZaprogramuj"); }
    // Lists the sounds folder and chooses message row `row`.
    void choose(int row)
    {
        page->SBOdswierzClick();
        grid()->setCurrentCell(row, 0);
    }
    // keys() comes back in ascending order, so the page numbers can be compared as a plain list.
    QList<int> pagesWritten() { return sim().voiceState().pages.keys(); }

    VoicePage *page = nullptr;
    QStringList played;
};

// A relative folder under the working folder, shared by every test function in this file.
const QString Sounds = QStringLiteral("sounds");

} // namespace

class TestVoicePage : public QObject {
    Q_OBJECT
private slots:
    void listsTheFilesAndShowsTheChosenHeader()
    {
        VoiceBench b;
        QCOMPARE(b.panel->page(ServicePage::VoiceMessages), b.page);
        QVERIFY(b.panel->PageControl1->isTabVisible(int(ServicePage::VoiceMessages)));
        writeVoiceFile(Sounds, "a", 1000,
                       "1.Zgrzewanie zako\xf1"
                       "czone"); // Windows-1250
        writeVoiceFile(Sounds, "b", 20, "3.Blad");
        writeVoiceFile(Sounds, "c", 20, QByteArray());
        b.page->SBOdswierzClick();

        QTableWidget *grid = b.grid();
        // Numbers 1 and 3 leave an empty slot at row 1, and c, which has no companion, comes after
        // them as the fourth row.
        QCOMPARE(grid->rowCount(), 4);
        const QStringList header = {"Nr", "Plik źródłowy", "Treść komunikatu", "Stan"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid->horizontalHeaderItem(c)->text(), header[c]);
            QCOMPARE(grid->columnWidth(c), (QList<int>{20, 150, 150, 100})[c]);
        }
        QCOMPARE(b.cell(0, 1), QString("a.wav"));
        QCOMPARE(b.cell(2, 0), QString("3"));
        QCOMPARE(b.cell(3, 2), QString("komunikat nieznany"));

        // Before any row is chosen, the number caption reads "bd".
        QCOMPARE(b.caption("PNrKomunikatu"), QString("bd"));
        grid->setCurrentCell(0, 2);
        QCOMPARE(b.caption("PNrKomunikatu"), QString("1"));
        QCOMPARE(b.caption("PNazwaPliku"), QString("a.wav"));
        QCOMPARE(b.caption("PKomunikat"), QString("Zgrzewanie zakończone"));
        const QStringList info = b.control<QPlainTextEdit>("REInfo")->toPlainText().split('\n');
        QCOMPARE(info.first(), QString("RIFF"));
        QCOMPARE(info.last(), QString("Data length: 1000"));

        // A row without a file shows no header, not the one before.
        grid->setCurrentCell(3, 0);
        QCOMPARE(b.caption("PKomunikat"), QString("komunikat nieznany"));
        QVERIFY(b.control<QPlainTextEdit>("REInfo")->toPlainText().isEmpty());
    }

    void programsTheChosenMessage()
    {
        VoiceBench b;
        writeVoiceFile(Sounds, "a", 60, "2.Drugi");
        b.choose(1);
        QStringList states;
        QStringList captions;
        bool listLocked = true;
        // Runs on every state change of a page during programming. It records the state text and
        // the button caption, and checks that the refresh button is off while the program button,
        // now reading "Przerwij", stays on.
        connect(b.grid(), &QTableWidget::itemChanged, b.page, [&](QTableWidgetItem *item) {
            if (!item->text().startsWith("Strona"))
                return;
            states << item->text();
            captions << b.programButton()->text();
            listLocked = listLocked && !b.control<QPushButton>("SBOdswierz")->isEnabled()
                         && b.programButton()->isEnabled();
        });
        b.programButton()->click();

        QCOMPARE(states.first(), QString("Strona 85 z 168..."));
        QCOMPARE(states.at(1), QString("Strona 85 z 168 OK!"));
        QCOMPARE(captions.first(), QString("Przerwij"));
        QVERIFY(listLocked);
        QCOMPARE(b.cell(1, 3), QString("Zaprogramowany"));
        QCOMPARE(b.programButton()->text(), QString("Zaprogramuj"));
        QVERIFY(b.control<QPushButton>("SBOdswierz")->isEnabled());
        QVERIFY(b.panel->TMonitorRS232->isActive());
        // Message 2 covers pages 85 to 168. The 60 sound bytes fill page 85, followed by 528 - 60
        // = 468 zeros.
        QCOMPARE(b.pagesWritten().size(), 84);
        QCOMPARE(b.pagesWritten().first(), 85);
        QCOMPARE(b.sim().voiceState().pages[85], soundBytes(60) + QByteArray(468, '\0'));

        // A new press programs again.
        b.programButton()->click();
        // One command goes out per page, so two runs send 2 * 84 = 168 commands with nothing asked
        // of the user.
        QCOMPARE(b.commands().size(), 168);
        QVERIFY(b.asked().isEmpty());
    }

    void aPressWhileItRunsStopsAfterThePageUnderWay()
    {
        VoiceBench b;
        writeVoiceFile(Sounds, "a", 5000, "1.Pierwszy");
        b.choose(0);
        // The stop is pressed while page 3 is under way; page 3 still finishes, and nothing after
        // it is sent.
        connect(b.grid(), &QTableWidget::itemChanged, b.page, [&](QTableWidgetItem *item) {
            if (item->text() == "Strona 3 z 84...")
                b.programButton()->click(); // "Przerwij"
        });
        b.programButton()->click();
        QCOMPARE(b.cell(0, 3), QString("Przerwano!"));
        QCOMPARE(b.pagesWritten(), (QList<int>{1, 2, 3}));
        QCOMPARE(b.programButton()->text(), QString("Zaprogramuj"));
        QVERIFY(b.programButton()->isEnabled());
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void everyEndGivesTheButtonBack_data()
    {
        QTest::addColumn<int>("silentPage");
        QTest::addColumn<bool>("portGoes"); // after page 1
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QString>("state");
        // The simulator stays silent after page 2, so pages 1 and 2 are stored and the row reads
        // "Błąd!".
        QTest::newRow("no OK after page 2") << 2 << false << QList<int>{1, 2} << "Błąd!";
        // The row and a message say where the link was lost, before the search asks.
        QTest::newRow("link lost")
            << 0 << true << QList<int>{1} << "Strona 2 z 84: brak połączenia!";
    }
    void everyEndGivesTheButtonBack()
    {
        QFETCH(int, silentPage);
        QFETCH(bool, portGoes);
        QFETCH(QList<int>, written);
        QFETCH(QString, state);
        SimulatorOptions o;
        o.voiceSilentPage = silentPage;
        VoiceBench b(o);
        // Closing the welder's port once page 1 is confirmed means page 2 never arrives.
        connect(b.grid(), &QTableWidget::itemChanged, b.page, [&](QTableWidgetItem *item) {
            if (portGoes && item->text() == "Strona 1 z 84 OK!")
                b.welder->Close(); // the cable pulled
        });
        writeVoiceFile(Sounds, "a", 5000, "1.Pierwszy");
        b.choose(0);
        b.programButton()->click();
        QCOMPARE(b.cell(0, 3), state);
        if (portGoes)
            QCOMPARE(b.asked().value(0),
                     QString("Połączenie ze zgrzewarką zostało przerwane przy programowaniu "
                             "komunikatu 1 (strona 2 z 84). Komunikat trzeba zaprogramować "
                             "ponownie."));
        QCOMPARE(b.pagesWritten(), written);
        QCOMPARE(b.programButton()->text(), QString("Zaprogramuj"));
        QVERIFY(b.programButton()->isEnabled());
        QVERIFY(!b.page->programming());
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void refusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<int>("row");
        // Row 1 is b, which has no companion and so no number. For -1, a.wav is removed after the
        // listing; for -2, its bytes are replaced with something that is not a WAV.
        QTest::addColumn<int>("soundBytes"); // -1: the file went after the listing, -2: no WAV
        QTest::addColumn<QString>("message");
        QTest::newRow("a row without a number")
            << 1 << 100 << "Wybierz z listy komunikat o numerze od 1 do 780.";
        QTest::newRow("a file that went") << 0 << -1 << "Nie można otworzyć pliku a.wav.";
        QTest::newRow("no sound data") << 0 << 0 << "Plik a.wav nie zawiera danych dźwięku.";
        QTest::newRow("not a WAV")
            << 0 << -2 << "Plik a.wav nie jest plikiem WAV (brak nagłówka RIFF/WAVE).";
    }
    void refusedBeforeAnythingIsSent()
    {
        QFETCH(int, row);
        QFETCH(int, soundBytes);
        QFETCH(QString, message);
        VoiceBench b;
        writeVoiceFile(Sounds, "a", qMax(soundBytes, 0), "1.Pierwszy");
        writeVoiceFile(Sounds, "b", 100, QByteArray());
        b.choose(row);
        if (soundBytes == -1)
            QVERIFY(QFile::remove(Sounds + "/a.wav"));
        if (soundBytes == -2)
            QVERIFY(writeFileBytes(Sounds + "/a.wav", ::soundBytes(5000)));
        b.page->SBZaprogramujClick();
        QCOMPARE(b.asked(), QStringList{message});
        // Each refusal comes before the first frame, so no command is sent.
        QVERIFY(b.commands().isEmpty());
        QCOMPARE(b.programButton()->text(), QString("Zaprogramuj"));
    }

    // Two files giving one number: the listing says which.
    void sameNumberIsSaid()
    {
        VoiceBench b;
        writeVoiceFile(Sounds, "a", 100, "1.Pierwszy");
        writeVoiceFile(Sounds, "b", 100, "1.Drugi");
        b.page->SBOdswierzClick();
        QCOMPARE(b.asked(), QStringList{"Pliki a.wav i b.wav podają ten sam numer komunikatu 1; "
                                        "na liście jest b.wav."});
        QCOMPARE(b.cell(0, 1), QString("b.wav"));
        // These files are removed so that later functions sharing the sounds folder do not meet
        // two files giving number 1.
        for (const char *file : {"a.wav", "a.txt", "b.wav", "b.txt"})
            QFile::remove(Sounds + '/' + file);
    }

    void soundBeyondOneMessageIsLogged()
    {
        VoiceBench b;
        writeVoiceFile(Sounds, "a", 50000, "1.Długi");
        b.choose(0);
        b.page->SBZaprogramujClick();
        QVERIFY(b.panel->Memo1->toPlainText().contains(
            "a.wav: 50000 bajtów danych dźwięku, zaprogramowane będzie pierwsze 44352; reszta "
            "nie."));
        // Only the first 44352 = 84 * 528 bytes go out, so page 84 holds bytes 43824 to 44351 of
        // the sound.
        QCOMPARE(b.sim().voiceState().pages[84], soundBytes(44352).right(528));
    }

    void playsTheChosenFile()
    {
        VoiceBench b;
        writeVoiceFile(Sounds, "a", 100, "1.Pierwszy");
        // Pressed with no row chosen, it only asks for a choice and plays nothing.
        b.page->SpeedButton63Click();
        QCOMPARE(b.asked(), QStringList{"Wybierz komunikat z listy."});
        b.choose(0);
        b.control<QPushButton>("SpeedButton63")->click();
        // The player is given the path relative to the sounds folder.
        QCOMPARE(b.played, QStringList{"sounds/a.wav"});
    }
};

QTEST_MAIN(TestVoicePage)
#include "tst_voicepage.moc"
