// The service panel and the main window's transfers, one welder between
// them: what each window's commands do while the other talks to the welder,
// a transfer that checks again right before its first frame what started
// while its questions were open, and the panel's STOP that ends the command
// it came in. The simulated welder in memory behind the main window, on a
// manual clock; the questions answered by script.

#include "PanelPageBench.h"
#include "records/StringGrid.h"
#include "service/PanelLink.h"
#include "service/VinculumMemoryPage.h"
#include "texts/Tekstyekranowe.h"
#include "weldersim/WeldData.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

const QString PanelOpenRefusal = TxtReportRefusedPanelOpen.text(1);
const QString StillSending = TxtWelderStillSending.text(1);
const QString WeldRunsRefusal =
    TxtPanelKeepsWelderSending.text(1).arg(TxtPanelRemoteWeldRuns.text(1));

// The questions as the scripted prompts answer them; `onAsk` runs first, once,
// while the question is "open" (what a person could do meanwhile).
class HookedPrompts final : public Prompts {
public:
    explicit HookedPrompts(Prompts &inner) : inner_(inner) {}
    std::function<void()> onAsk;
    Prompt::Button ask(QWidget *parent, Prompt::Kind kind, const QString &text, int buttons,
                       Prompt::Button defaultButton, const std::optional<QString> &title) override
    {
        if (auto hook = std::exchange(onAsk, {}))
            hook();
        return inner_.ask(parent, kind, text, buttons, defaultButton, title);
    }
    QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                           const QString &filter) override
    {
        return inner_.chooseOpenFile(parent, title, folder, filter);
    }
    QString chooseSaveFile(QWidget *parent, const QString &title, const QString &name,
                           const QString &filter) override
    {
        return inner_.chooseSaveFile(parent, title, name, filter);
    }

private:
    Prompts &inner_;
};

// The main window, the panel shown in technician mode (or hidden), and the
// welds of the welder already downloaded into the table.
struct TwoWindowsBench : PanelPageBench {
    explicit TwoWindowsBench(SimulatorOptions o = {}, bool panelShown = true)
        : PanelPageBench(withWelds(std::move(o)))
    {
        form->show();
        if (!panelShown)
            panel->hide();
        const bool wasShown = panel->isVisible();
        panel->hide(); // the download is the user's, before the panel's work
        answerStartDialog(false);
        form->SBPobierzZgrzewyDoTabeliClick();
        if (wasShown)
            form->SBPanelSerwisowyClick();
        welds = tableRows();
        if (welds.size() != 5)
            qFatal("the welds did not come");
        prompts->asked.clear();
        prompts->fallback = Prompt::Cancel;
        clock().advance(1000); // the line quiet for a while
        form->USARTTimer();
    }
    static SimulatorOptions withWelds(SimulatorOptions o)
    {
        o.welds = 5;
        return o;
    }
    // The table's welds, without their measurement series (the last four columns).
    QStringList tableRows() const
    {
        QStringList rows;
        const GridData &cells = form->Grid->cellsData();
        for (int r = 1; r < form->Grid->rowCount() && !cells.isRowEmpty(r); ++r)
            rows << QStringList(cells.rowCells(r).mid(0, 37)).join(QLatin1Char('\t'));
        return rows;
    }
    QStringList log() const { return panel->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }
    // Runs `step` once inside the exchange that is running, when `when` holds.
    void duringExchange(std::function<bool()> when, std::function<void()> step)
    {
        auto *timer = new QTimer(form.get());
        QObject::connect(timer, &QTimer::timeout, form.get(), [this, timer, when, step] {
            if (!form->exchangeLock().active() || !when())
                return;
            timer->stop();
            timer->deleteLater();
            step();
        });
        timer->start(0);
    }
    // Runs `step` once, when the transfer running shows its progress window.
    void whenProgressShows(std::function<void()> step)
    {
        struct Watch final : QObject {
            std::function<void()> step;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && step)
                    std::exchange(step, {})();
                return QObject::eventFilter(watched, event);
            }
        };
        auto *watch = new Watch;
        watch->setParent(progress);
        watch->step = std::move(step);
        progress->installEventFilter(watch);
    }
    // Lets the report stream in, tick by tick (bounded).
    void runStream()
    {
        for (int i = 0; i < 20000; ++i) {
            clock().advance(3);
            form->USARTTimer();
            if (!form->TextStreamActive && !sim().outputPending())
                break;
        }
    }
    QStringList textView() const { return textViewLines(form->Pulpit); }

    QStringList welds;
};

// Puts `hooked` in front of the scripted prompts for the life of the guard.
struct HookGuard {
    explicit HookGuard(ScriptedPrompts &scripted)
    {
        auto own = std::make_unique<HookedPrompts>(scripted);
        hooked = own.get();
        previous = installPrompts(std::move(own));
    }
    ~HookGuard() { installPrompts(std::move(previous)); }
    HookedPrompts *hooked = nullptr;
    std::unique_ptr<Prompts> previous;
};

enum class Outcome {
    Disabled, // out of reach while the other window's exchange runs
    Asked,    // a question or a message came
    Safe,     // done, nothing of either window's work harmed
};

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestPanelAndTransfers : public QObject {
    Q_OBJECT
private slots:
    // ---- A report asked for while the panel is shown ----

    // The panel's monitor would take the report's lines into the panel's
    // log: the report is not asked for, and the message names the panel.
    // What the text view showed stays (nothing is asked before the refusal).
    void reportWhileThePanelIsShownIsRefused_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<bool>("technician");
        QTest::newRow("simplified, technician") << true << true;
        QTest::newRow("full, technician") << false << true;
        QTest::newRow("simplified, user") << true << false;
        QTest::newRow("full, user") << false << false;
    }
    void reportWhileThePanelIsShownIsRefused()
    {
        QFETCH(bool, simplified);
        QFETCH(bool, technician);
        TwoWindowsBench b;
        b.form->TechnicianMode = technician;
        b.form->SBPanelSerwisowyClick();
        // An earlier report on screen, in no file.
        b.panel->hide();
        b.prompts->answers = {Prompt::No}; // the table goes unsaved
        b.form->SBPobierzRapPelnyClick();
        b.runStream();
        const QStringList earlier = b.textView();
        QVERIFY(earlier.size() > 5);
        b.clock().advance(1000); // the report has ended
        b.form->USARTTimer();
        b.form->SBPanelSerwisowyClick();
        QVERIFY(b.panel->isVisible());
        const QStringList sent = b.commands();
        b.prompts->asked.clear();
        b.panel->Memo1->clear();

        simplified ? b.form->SBPobierzRapUproszczonyClick() : b.form->SBPobierzRapPelnyClick();
        QCOMPARE(b.asked(), QStringList{PanelOpenRefusal});
        QCOMPARE(b.commands(), sent);
        b.clock().advance(2000);
        b.panel->TMonitorRS232Timer();
        QVERIFY(b.log().isEmpty());
        QCOMPARE(b.textView(), earlier);

        // Closed, the panel leaves the link to the report.
        b.panel->close();
        b.prompts->answers = {Prompt::No}; // the earlier report goes
        simplified ? b.form->SBPobierzRapUproszczonyClick() : b.form->SBPobierzRapPelnyClick();
        b.runStream();
        const auto welds = b.sim().welds();
        QCOMPARE(b.textView(), decoded(simplified ? weldersim::SimplifiedReport(welds)
                                                  : weldersim::FullReport(welds)));
        QVERIFY(b.log().isEmpty());
    }

    // ---- Checked again right before the first frame ----

    // A transfer's questions and dialogs let the windows work: a remote weld
    // started from the panel meanwhile (or the panel opened before a report)
    // is seen right before the first frame, and nothing is sent.
    void transferChecksAgainBeforeItsFirstFrame_data()
    {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<int>("duringAsk"); // which question (from 0); -1: the start dialog
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("refusal");
        const int yes = Prompt::Yes, no = Prompt::No;
        QTest::newRow("download, start dialog")
            << "download" << -1 << QList<int>{no} << WeldRunsRefusal;
        QTest::newRow("download, save question")
            << "download" << 0 << QList<int>{no} << WeldRunsRefusal;
        QTest::newRow("recovery, its question")
            << "recovery" << 0 << QList<int>{yes, no} << WeldRunsRefusal;
        QTest::newRow("recovery, save question")
            << "recovery" << 1 << QList<int>{yes, no} << WeldRunsRefusal;
        QTest::newRow("erase, its question") << "erase" << 0 << QList<int>{yes} << WeldRunsRefusal;
        QTest::newRow("simplified report, save question: the panel opened")
            << "simplified report" << 0 << QList<int>{no} << PanelOpenRefusal;
        QTest::newRow("full report, save question: the panel opened")
            << "full report" << 0 << QList<int>{no} << PanelOpenRefusal;
    }
    void transferChecksAgainBeforeItsFirstFrame()
    {
        QFETCH(QString, transfer);
        QFETCH(int, duringAsk);
        QFETCH(QList<int>, answers);
        QFETCH(QString, refusal);
        const bool report = transfer.contains("report");
        TwoWindowsBench b({}, !report);
        b.form->WeldSlotCount = 5;
        const QStringList sent = b.commands();
        HookGuard hook(*b.prompts);
        const auto meanwhile = [&b, report] {
            if (report)
                b.form->SBPanelSerwisowyClick();
            else
                b.control<QPushButton>("SpeedButton54")->click(); // "Zgrzewanie START "
        };
        for (const int a : answers)
            b.prompts->answers.push_back(Prompt::Button(a));
        // The welds in the table are in no file: the save question comes.
        QVERIFY(b.form->DataModified);
        if (transfer == "download")
            whenReady([] { return FormStartPobierania && FormStartPobierania->isVisible(); },
                      [meanwhile, duringAsk] {
                          if (duringAsk < 0)
                              meanwhile();
                          FormStartPobierania->Button1->click();
                      });
        if (duringAsk == 0)
            hook.hooked->onAsk = meanwhile;
        else if (duringAsk == 1)
            hook.hooked->onAsk = [&hook, meanwhile] { hook.hooked->onAsk = meanwhile; };

        if (transfer == "download")
            b.form->SBPobierzZgrzewyDoTabeliClick();
        else if (transfer == "recovery")
            b.form->SBOdzyskajZgrzewyClick();
        else if (transfer == "erase")
            b.form->SBUsunZgrzewyClick();
        else if (transfer == "simplified report")
            b.form->SBPobierzRapUproszczonyClick();
        else
            b.form->SBPobierzRapPelnyClick();

        QCOMPARE(b.asked().size(), answers.size() + 1);
        QCOMPARE(b.asked().last(), refusal);
        QCOMPARE(b.commands(), sent + (report ? QStringList() : QStringList{"V53"}));
        QCOMPARE(b.tableRows(), b.welds);
        QCOMPARE(b.sim().storedWelds(), 5);
    }

    // ---- A panel exchange while the main window's commands are reached ----

    // "Pobierz Pomiary" waits for a late reply; meanwhile a command of the
    // main window is reached. Those that would talk to the welder or replace
    // the table are out of reach; Exit and the window's close ask first
    // (answered Cancel here); the others harm nothing. The panel's command
    // ends whole, the table is as it was, and the main window sent nothing.
    void mainWindowCommandsDuringAPanelExchange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("Exit") << "exit" << Outcome::Asked;
        QTest::newRow("the window's close") << "close" << Outcome::Asked;
        QTest::newRow("Open") << "open" << Outcome::Disabled;
        QTest::newRow("Open (tool button)") << "open button" << Outcome::Disabled;
        QTest::newRow("Clear screen") << "clear screen" << Outcome::Disabled;
        QTest::newRow("Save as") << "save as" << Outcome::Safe;
        QTest::newRow("PL") << "PL" << Outcome::Safe;
        QTest::newRow("EN") << "EN" << Outcome::Safe;
        QTest::newRow("download") << "download" << Outcome::Disabled;
        QTest::newRow("download (tool button)") << "download button" << Outcome::Disabled;
        QTest::newRow("simplified report") << "simplified report" << Outcome::Disabled;
        QTest::newRow("full report") << "full report" << Outcome::Disabled;
        QTest::newRow("recovery") << "recovery" << Outcome::Disabled;
        QTest::newRow("erase") << "erase" << Outcome::Disabled;
        QTest::newRow("Connect") << "connect" << Outcome::Disabled;
        QTest::newRow("Connect (tool button)") << "connect button" << Outcome::Disabled;
        QTest::newRow("the panel again") << "panel" << Outcome::Disabled;
    }
    void mainWindowCommandsDuringAPanelExchange()
    {
        QFETCH(QString, command);
        QFETCH(Outcome, outcome);
        // The first series comes late: the panel waits, the windows work.
        SimulatorOptions o;
        o.delayedFrames = {8}; // after the download's seven frames
        o.delayMs = 1000;
        TwoWindowsBench b(o);
        const QStringList sent = b.commands();
        QCOMPARE(sent.size(), 7);
        const QString fileBefore = b.form->LoadedFileName;
        TMForm &f = *b.form;
        const std::map<QString, QObject *> controls = {
            {"exit", f.Wyjcie1},
            {"close", nullptr},
            {"open", f.Otwrz1},
            {"open button", f.ButtonOtworzplik},
            {"clear screen", f.Wyczyekran1},
            {"save as", f.Zapiszjako1},
            {"PL", f.SBPolski},
            {"EN", f.SBAngielski},
            {"download", f.Pobierzzgrzewydotabeli1},
            {"download button", f.SBPobierzZgrzewyDoTabeli},
            {"simplified report", f.Pobierzraportuproszczony1},
            {"full report", f.Pobierzraportpeny1},
            {"recovery", f.N5},
            {"erase", f.Wyczypamiczgrzewarki1},
            {"connect", f.Poczzezgrzewark1},
            {"connect button", f.SBWyszukajZgrzewarke},
            {"panel", f.Konfigurujzgrzewark1},
        };
        QObject *control = controls.at(command);
        bool reached = false, enabledThen = false, transfersOffAfter = false;
        b.duringExchange([&b, &sent] { return b.commands().size() == sent.size() + 1; },
                         [&] {
                             reached = true;
                             enabledThen = !control || control->property("enabled").toBool();
                             if (!control)
                                 f.close();
                             else if (auto *action = qobject_cast<QAction *>(control))
                                 action->trigger();
                             else
                                 qobject_cast<QAbstractButton *>(control)->click();
                             transfersOffAfter = !f.Pobierzzgrzewydotabeli1->isEnabled()
                                                 && !f.SBPobierzRapPelny->isEnabled();
                         });
        b.panel->page<VinculumMemoryPage>()->BPobierzDanePomiaroweClick();
        QVERIFY(reached);

        // The panel's command whole, the main window's part untouched.
        QCOMPARE(b.commands(), sent + QStringList({"V2", "V2", "V2", "V2"}));
        const QStringList log = b.log();
        QCOMPARE(log.size(), 4);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(log[k].startsWith(QString("UIZF"[k]) + ": "), qPrintable(log[k]));
        QCOMPARE(b.tableRows(), b.welds);
        QCOMPARE(f.LoadedFileName, fileBefore);
        QVERIFY(f.isVisible());
        QVERIFY(transfersOffAfter); // a language change doesn't let a transfer in
        switch (outcome) {
        case Outcome::Disabled:
            QVERIFY(!enabledThen);
            QVERIFY(b.asked().isEmpty());
            break;
        case Outcome::Asked:
            QVERIFY(!b.asked().isEmpty());
            break;
        case Outcome::Safe:
            break;
        }
        // Afterwards the commands are back.
        QVERIFY(f.Pobierzzgrzewydotabeli1->isEnabled());
    }

    // ---- The panel while a main-window transfer runs ----

    // While the main window downloads or recovers, the panel can't be opened
    // and the commands of a panel already open are out of reach (STOP
    // aside); nothing of theirs goes to the welder, the table fills whole
    // and the panel's log gets none of the transfer's replies.
    void panelDuringAMainWindowTransfer_data()
    {
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("action");
        for (const char *transfer : {"download with series", "recovery"}) {
            for (const char *action :
                 {"open the panel", "open the panel (menu)", "Pobierz Pomiary", "Zgrzewanie START",
                  "identification read", "owner page opened"})
                QTest::newRow(qPrintable(QString("%1: %2").arg(transfer, action)))
                    << transfer << action;
        }
    }
    void panelDuringAMainWindowTransfer()
    {
        QFETCH(QString, transfer);
        QFETCH(QString, action);
        const bool opening = action.startsWith("open the panel");
        TwoWindowsBench b({}, !opening);
        TMForm &f = *b.form;
        f.WeldSlotCount = 5;
        f.DataModified = false; // no save question in the way
        const QStringList sent = b.commands();
        bool reached = false, enabledThen = true;
        b.whenProgressShows([&] {
            reached = true;
            QVERIFY(f.exchangeLock().active());
            QAbstractButton *button = nullptr;
            if (action == "open the panel") {
                button = f.SBPanelSerwisowy;
            } else if (action == "open the panel (menu)") {
                enabledThen = f.Konfigurujzgrzewark1->isEnabled();
                f.Konfigurujzgrzewark1->trigger();
                return;
            } else if (action == "Pobierz Pomiary") {
                button = b.control<QPushButton>("BPobierzDanePomiarowe");
            } else if (action == "Zgrzewanie START") {
                button = b.control<QPushButton>("SpeedButton54");
            } else if (action == "identification read") {
                button = b.control<QPushButton>("Button20");
            } else {
                enabledThen = false; // a tab: the page is not read meanwhile
                b.panel->PageControl1->setCurrentIndex(int(ServicePage::OwnerData));
                return;
            }
            enabledThen = button->isEnabled();
            button->click();
        });
        b.prompts->answers = {Prompt::Yes}; // the recovery's question
        if (transfer == "recovery") {
            f.SBOdzyskajZgrzewyClick();
        } else {
            answerStartDialog(true);
            f.SBPobierzZgrzewyDoTabeliClick();
        }
        QVERIFY(reached);
        QVERIFY(!enabledThen);
        QCOMPARE(b.panel->isVisible(), !opening);
        const QStringList after = b.commands().mid(sent.size());
        for (const QString &c : after)
            QVERIFY2(QStringList({"VZR", "F", "3", "V1", "4", "6"}).contains(c), qPrintable(c));
        QCOMPARE(b.tableRows(), b.welds);
        QVERIFY(b.log().isEmpty());
        QVERIFY(b.sim().pidState().weldStarts == 0);
    }

    // While a report streams in, the panel does not open (its monitor would
    // take the rest of the report); once the report is whole it does.
    void panelWaitsForTheReportToEnd_data()
    {
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<bool>("menu");
        QTest::newRow("simplified, tool button") << true << false;
        QTest::newRow("full, menu") << false << true;
    }
    void panelWaitsForTheReportToEnd()
    {
        QFETCH(bool, simplified);
        QFETCH(bool, menu);
        TwoWindowsBench b({}, false);
        TMForm &f = *b.form;
        f.DataModified = false;
        simplified ? f.SBPobierzRapUproszczonyClick() : f.SBPobierzRapPelnyClick();
        b.clock().advance(5);
        f.USARTTimer();
        QVERIFY(f.TextStreamActive);
        menu ? f.Konfigurujzgrzewark1->trigger() : f.SBPanelSerwisowy->click();
        QVERIFY(b.panel->isHidden());
        QCOMPARE(b.asked(), QStringList{StillSending});
        b.runStream();
        const auto welds = b.sim().welds();
        QCOMPARE(b.textView(), decoded(simplified ? weldersim::SimplifiedReport(welds)
                                                  : weldersim::FullReport(welds)));
        QVERIFY(b.log().isEmpty());
        b.clock().advance(1000);
        f.SBPanelSerwisowyClick();
        QVERIFY(b.panel->isVisible());
    }

    // ---- STOP ends the command it came in ----

    // A weld runs and "Pobierz Pomiary" waits for its first series from a
    // welder that sends bytes without a line end (or nothing); STOP's answer
    // ends that read. After STOP nothing more is sent, and the weld number
    // stays for the series to be asked again. (Behind a second of bytes
    // without a line end, STOP's answer is past the longest line kept.)
    void stopEndsTheSeriesChain_data()
    {
        QTest::addColumn<bool>("babble");
        QTest::addColumn<int>("clickAfterMs");
        QTest::newRow("bytes without line ends, STOP after 1 s") << true << 1000;
        QTest::newRow("bytes without line ends, STOP after 3 s") << true << 3017;
        QTest::newRow("silent welder, STOP after 300 ms") << false << 300;
    }
    void stopEndsTheSeriesChain()
    {
        QFETCH(bool, babble);
        QFETCH(int, clickAfterMs);
        SimulatorOptions o;
        o.babble = babble;
        o.silentFrames = {2}; // no answer to the first series
        o.timeScale = 1000;   // nor a line of the weld's meanwhile
        PanelPageBench b(o);
        b.control<QPushButton>("SpeedButton54")->click(); // the weld
        QCOMPARE(b.commands(), QStringList{"V53"});
        b.clock().advance(25);
        b.panel->TMonitorRS232Timer();                       // the weld's first line into the log
        b.control<QCheckBox>("CheckBox3")->setChecked(true); // "Inkrementuj"
        b.edit("Edit1")->setText("7");
        const quint64 clickAt = b.clock().ticks() + quint64(clickAfterMs);
        QTimer press;
        connect(&press, &QTimer::timeout, b.panel, [&] {
            if (b.clock().ticks() < clickAt)
                return;
            press.stop();
            b.control<QPushButton>("SpeedButton51")->click(); // "Zgrzew STOP"
        });
        press.start(0);
        b.panel->page<VinculumMemoryPage>()->BPobierzDanePomiaroweClick();
        QVERIFY(!press.isActive());
        QCOMPARE(b.commands(), (QStringList{"V53", "V2", "V3"}));
        QCOMPARE(b.sim().pidState().weldStops, 1);
        if (!babble)
            QVERIFY(b.panel->Memo1->toPlainText().contains("ZGRZEWANIE PRZERWANE (STOP)"));
        QVERIFY(!b.panel->Memo1->toPlainText().contains(PanelChannel::NoReplyLogLine));
        QCOMPARE(b.edit("Edit1")->text(), QString("7"));
        // The panel's next command goes out as usual.
        b.clock().advance(2000);
        b.panel->page<VinculumMemoryPage>()->Button5Click();
        QCOMPARE(b.commands().last(), QString("A"));
    }
};

QTEST_MAIN(TestPanelAndTransfers)
#include "tst_panelandtransfers.moc"
