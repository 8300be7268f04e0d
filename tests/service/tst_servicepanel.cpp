// The service panel through its handlers: the simulated welder in memory on a
// manual clock behind the main window, the questions answered by script.

#include "PanelPageBench.h"
#include "ScriptedLink.h"
#include "app/StartUp.h"
#include "dialogs/OknoPodgladu.h"
#include "link/LinkInputWatch.h"
#include "service/AdcPage.h"
#include "service/IdentificationPage.h"
#include "service/OwnerPage.h"
#include "service/ServicePanelPage.h"
#include "service/ServiceSettingsPage.h"
#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace welderbench;
using weldersim::SimulatorOptions;

namespace {

// Finds a descendant of root by object name and casts it to T, which defaults to QWidget. It stops
// the whole run with qFatal when nothing matches, so a renamed control fails at the lookup instead
// of as a null dereference further on.
template <typename T = QWidget> T *control(QWidget *root, const char *name)
{
    T *c = root->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The panel, in technician mode or not, with its identification and owner pages at hand.
struct PanelBench : PanelPageBench {
    // A default options set and false give the simulator's defaults and a panel in normal mode,
    // with only the identification and owner tabs visible.
    explicit PanelBench(SimulatorOptions o = {}, bool technician = false)
        : PanelPageBench(std::move(o), technician)
    {
    }
    // A click on the box or circle of a check box or radio button.
    static void press(QAbstractButton *b)
    {
        // x = 6 keeps the click at the left edge, where the indicator sits, and the height divided
        // by two centres it vertically (a 20-pixel button is hit at y = 10). A click on the label
        // text alone would not show that the indicator itself reacts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    IdentificationPage *identification() { return panel->page<IdentificationPage>(); }
    OwnerPage *owner() { return panel->page<OwnerPage>(); }
    // Changing the current widget the way a tab click would is what triggers the owner page's
    // reads. The tests then expect VZR, VLR, VMR and VNR to have been sent.
    void openOwnerPage() { panel->PageControl1->setCurrentWidget(control("TabSheet5")); }
};

// Pairs names and texts by index. texts.value(k) yields an empty string when texts is shorter than
// names, so a name without a text clears its edit, and texts beyond the names are ignored.
void setTexts(PanelBench &b, const QList<const char *> &names, const QStringList &texts)
{
    for (int k = 0; k < names.size(); ++k)
        b.edit(names[k])->setText(texts.value(k));
}

// A page that notes what the panel hands it.
class RecordingPage : public ServicePanelPage {
public:
    using ServicePanelPage::ServicePanelPage;
    // Keeps every weld number in arrival order, so a test can tell the replay of an earlier
    // selection apart from a later change.
    void selectedWeldChanged(const QString &weldNumber) override { welds << weldNumber; }
    // Counts calls, so a test can tell a page shown by the program from one the user switched to.
    void pageShown() override { ++shown; }
    QStringList welds;
    int shown = 0;
};

// The edits of the five operator slots, in slot order, as written by BZerujLicznClick.
const QList<const char *> OperatorEdits{"Edit6", "Edit7", "Edit8", "Edit9", "Edit10"};

} // namespace

// Each slot builds its own bench, so no panel, simulator or answer script carries from one test to
// the next.
class TestServicePanel : public QObject {
    Q_OBJECT
private slots:
    void technicianModeDecidesWhatShows_data()
    {
        QTest::addColumn<bool>("technician");
        QTest::newRow("normal") << false;
        QTest::newRow("technician") << true;
    }
    // Runs once per data row, first with technician mode off and then with it on.
    void technicianModeDecidesWhatShows()
    {
        QFETCH(bool, technician);
        PanelBench b({}, technician);
        QTabWidget *pages = b.panel->PageControl1;
        // All eleven tabs exist in both modes; normal mode only hides them.
        QCOMPARE(pages->count(), 11);
        for (int page = 0; page < 11; ++page)
            QCOMPARE(pages->isTabVisible(page), technician || page == 3 || page == 4);
        // The panel opens on tab 3 in both modes.
        QCOMPARE(pages->currentIndex(), 3);
        // A screen reader is told of the tabs that show, and of no other.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(pages->tabBar());
        QStringList tabs;
        for (int k = 0; k < bar->childCount(); ++k) {
            // The tab bar's accessible children can include more than tabs, such as scroll
            // buttons, which the role check skips.
            QAccessibleInterface *tab = bar->child(k);
            if (tab->role() != QAccessible::PageTab)
                continue;
            QVERIFY(!tab->state().invisible && !tab->state().disabled);
            // The reported index has to match the child's position, or a tool would address the
            // wrong tab.
            QCOMPARE(bar->indexOfChild(tab), k);
            tabs << tab->text(QAccessible::Name);
        }
        // Hidden tabs must not be reported at all, so normal mode yields exactly two names.
        QCOMPARE(tabs.size(), technician ? 11 : 2);
        // In normal mode the two visible tabs are the first names reported; in technician mode
        // they sit at positions 3 and 4.
        QCOMPARE(tabs.mid(technician ? 3 : 0, 2),
                 QStringList({pages->tabText(3), pages->tabText(4)}));
        // The bar's own accessible name follows the current tab, which is tab 3 at start.
        QCOMPARE(bar->text(QAccessible::Name), pages->tabText(3));
        QCOMPARE(b.panel->ToolBar1->isVisible(), technician);
        QCOMPARE(b.panel->Memo1->isVisible(), technician);
        // Shown: the monitor runs in place of the main window's text stream.
        QVERIFY(b.panel->TMonitorRS232->isActive());
        QVERIFY(!b.form->USART->isActive());
        QVERIFY(b.commands().isEmpty()); // showing reads nothing
        b.panel->close();
        QVERIFY(!b.panel->TMonitorRS232->isActive());
        QVERIFY(b.form->USART->isActive());
    }

    // Without technician mode a page it hides can't be reached or used by
    // any way a user or a tool has.
    void hiddenPagesAreOutOfReach_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab";
        QTest::newRow("Ctrl+Shift+Tab") << "Ctrl+Shift+Tab";
        QTest::newRow("wheel down") << "wheel down";
        QTest::newRow("wheel up") << "wheel up";
        QTest::newRow("showPage") << "showPage";
        QTest::newRow("accessible tab press") << "accessible tab press";
    }
    void hiddenPagesAreOutOfReach()
    {
        QFETCH(QString, way);
        PanelBench b;
        QTabWidget *pages = b.panel->PageControl1;
        QTabBar *bar = pages->tabBar();
        // Repeats as many times as there are pages, so a key or the wheel that cycled through the
        // tabs would have passed over every hidden one by the end.
        for (int step = 0; step < ServicePageCount; ++step) {
            if (way == "Ctrl+Tab") {
                QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
            } else if (way == "Ctrl+Shift+Tab") {
                QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            } else if (way.startsWith("wheel")) {
                const QPoint at(bar->width() / 2, bar->height() / 2);
                // An angle delta of -120 is one notch down and 120 one notch up; the pixel delta
                // is left empty.
                QWheelEvent wheel(at, bar->mapToGlobal(at), {},
                                  QPoint(0, way == "wheel down" ? -120 : 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
            } else if (way == "showPage") {
                // Asks for every page in turn, the hidden ones included.
                b.panel->showPage(ServicePage(step));
            } else {
                // Every tab the tool sees, the hidden ones too.
                QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
                QVERIFY(tabs);
                for (int k = 0; k < tabs->childCount(); ++k)
                    if (QAccessibleInterface *tab = tabs->child(k); tab && tab->actionInterface())
                        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
            const int shown = pages->currentIndex();
            // Checked after every step, not only at the end, so a way that passed through a hidden
            // page and came back still fails.
            QVERIFY2(shown == int(ServicePage::IdentificationData)
                         || shown == int(ServicePage::OwnerData),
                     qPrintable(QString("%1 reached page %2").arg(way).arg(shown)));
        }
    }

    // A control of a hidden page, pressed by an accessibility tool, sends nothing.
    void hiddenPagesCantBeUsed()
    {
        PanelBench b;
        // Each of these lies on a page hidden in normal mode, and each is expected to be disabled.
        for (const char *name : {"Button26", "SpeedButton6", "Button11"}) {
            auto *button = b.control<QPushButton>(name);
            QVERIFY(!button->isEnabled());
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(button);
            QVERIFY(a && a->actionInterface());
            // The accessible press and click() are both tried, since the two could reach the
            // handler by different paths.
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            button->click();
        }
        // Neither a command nor a question may come from a disabled control.
        QVERIFY(b.commands().isEmpty());
        QVERIFY(b.prompts->asked.isEmpty());
        // Technician mode opens them again.
        b.panel->setTechnicianMode(true);
        // After the mode change, showPage reaches a page that was out of reach before, and its
        // button is enabled again.
        b.panel->showPage(ServicePage::VinculumMemory);
        QCOMPARE(b.panel->PageControl1->currentIndex(), int(ServicePage::VinculumMemory));
        QVERIFY(b.control<QPushButton>("Button11")->isEnabled());
    }

    void technicianModeIsASetting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("on");
        // The rows show that the key is matched without regard to case ("technicianmode=1"), that
        // only "True" and "1" switch the mode on, and that a missing key, "false" or any other
        // word leaves it off.
        QTest::newRow("missing") << QByteArray("[Settings]\r\nLanguage=1\r\n") << false;
        QTest::newRow("true") << QByteArray("[Settings]\r\nTechnicianMode=True\r\n") << true;
        QTest::newRow("1") << QByteArray("[Settings]\r\ntechnicianmode=1\r\n") << true;
        QTest::newRow("false") << QByteArray("[Settings]\r\nTechnicianMode=false\r\n") << false;
        QTest::newRow("not a flag") << QByteArray("[Settings]\r\nTechnicianMode=tak\r\n") << false;
    }
    void technicianModeIsASetting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, on);
        QDir().mkpath(Paths::settingsFolder());
        QFile f(Paths::settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        // Builds the real application windows, which read the settings file just written and set
        // the global panel and preview window pointers checked below.
        ApplicationWindows w = CreateApplicationWindows();
        QCOMPARE(w.mainWindow->TechnicianMode, on);
        QVERIFY(PanelSerwisowy);
        QVERIFY(FOknoPodgladu);
        // Removed so that the settings file written for this row does not remain after it.
        QFile::remove(Paths::settingsFile());
    }

    void pagesGetWhatTheMainWindowHandsThePanel()
    {
        PanelBench b({}, true);
        // Selected before the page exists, so the page has to receive "17" when it is added.
        b.panel->setSelectedWeld(QStringLiteral("17"));
        // A page added later gets the weld selected before it.
        auto *page = b.panel->addPage<RecordingPage>(ServicePage::Barcodes);
        QCOMPARE(b.panel->page(ServicePage::Barcodes), page);
        // The added page is placed inside TabSheet11, the tab that holds Barcodes.
        QCOMPARE(page->parentWidget(), control(b.panel, "TabSheet11"));
        b.panel->setSelectedWeld(QStringLiteral("18"));
        // The first entry is the replay made on adding the page; the second is the later change.
        QCOMPARE(page->welds, (QStringList{"17", "18"}));
        QCOMPARE(b.panel->selectedWeld(), QString("18"));

        // The program showing a page doesn't read it; the user's change does.
        b.panel->showPage(ServicePage::Barcodes);
        QCOMPARE(b.panel->PageControl1->currentWidget(), control(b.panel, "TabSheet11"));
        // showPage switches the tab without calling pageShown, so nothing is read when the program
        // switches.
        QCOMPARE(page->shown, 0);
        b.panel->showPage(ServicePage::Hid);
        // Another page is shown first so that setCurrentIndex really changes the index; Qt emits
        // no change for the index already current.
        b.panel->PageControl1->setCurrentIndex(int(ServicePage::Barcodes));
        QCOMPARE(page->shown, 1);
        QVERIFY(b.commands().isEmpty());

        // Turning technician mode off while a technician page is open hides that page's tab and
        // the toolbar, but keeps the owner tab.
        b.panel->setTechnicianMode(false);
        QVERIFY(!b.panel->PageControl1->isTabVisible(int(ServicePage::Barcodes)));
        QVERIFY(b.panel->PageControl1->isTabVisible(int(ServicePage::OwnerData)));
        QVERIFY(!b.panel->ToolBar1->isVisible());
    }

    void writingAListSendsEverySlot()
    {
        PanelBench b;
        // The texts are chosen to probe the edges. Twenty characters is exactly the limit;
        // trailing blanks are cut, so " Ola   " arrives as " Ola" with its leading blank kept; an
        // empty slot is still sent; "x|y" passes unchanged.
        setTexts(b, OperatorEdits, {QString(20, 'a'), " Ola   ", "", "x|y", "Ewa"});
        // One Yes answers the single confirmation question.
        b.prompts->answers = {Prompt::Yes};
        b.identification()->BZerujLicznClick();
        QCOMPARE(b.asked(), QStringList{uiText(TxtSetOperators)});
        // One "S" command goes out per slot, five in all, the empty slot included.
        QCOMPARE(b.commands(), QStringList(5, "S"));
        QCOMPARE(b.sim().panelTexts().operators,
                 (QList<QByteArray>{QByteArray(20, 'a'), " Ola", "", "x|y", "Ewa"}));
        // After the write, the button, progress window and tabs are all back in their idle state,
        // and the log shows the outcome.
        auto *button = control<QPushButton>(b.panel, "SpeedButton9");
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QString("Zapisz"));
        QVERIFY(b.progress->isHidden());
        QVERIFY(b.panel->PageControl1->isEnabled());
        QVERIFY(b.panel->Memo1->toPlainText().contains("OK"));
    }

    void nothingIsSentWhenTheWriteIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        // Three refusals are covered: the user answers No, the text is one character over the
        // limit, and national letters are set straight into the edit, bypassing the key filter.
        QTest::newRow("No") << "Ewa" << int(Prompt::No) << QString();
        QTest::newRow("21 characters") << QString(21, 'b') << int(Prompt::Yes)
                                       << "Text cannot be more than 20 characters long!";
        QTest::newRow("pasted national characters") << QStringLiteral("Łukasz") << int(Prompt::Yes)
                                                    << "National characters are not allowed here.";
    }
    void nothingIsSentWhenTheWriteIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QString, message);
        PanelBench b;
        b.edit("Edit8")->setText(text);
        // With a No answer, the confirmation is the only question asked. With Yes, the length or
        // character message follows it.
        b.prompts->answers = {Prompt::Button(answer)};
        b.identification()->BZerujLicznClick();
        QVERIFY(b.commands().isEmpty());
        QStringList expected{uiText(TxtSetOperators)};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(b.asked(), expected);
        if (!message.isEmpty())
            QCOMPARE(b.edit("Edit8")->selectedText(), text);
        // The button caption returns to "Zapisz" even though nothing was written.
        QCOMPARE(control<QPushButton>(b.panel, "SpeedButton9")->text(), QString("Zapisz"));
    }

    // Only characters are filtered: "~", "}" (which the welder's list
    // replies can't give back), national letters and Enter become blanks
    // with the message; editing keys pass, Delete (U+007F) among them.
    void keyFilter()
    {
        PanelBench b;
        QLineEdit *e = b.edit("Edit15");
        // "a" passes, and "~" and "}" each become a blank with one warning apiece.
        QTest::keyClicks(e, "a~}");
        const auto typeText = [&](const QString &text, int key = Qt::Key_unknown,
                                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QKeyEvent press(QEvent::KeyPress, key, mods, text);
            QApplication::sendEvent(e, &press);
        };
        // QTest has no key for "ł" or a bare "\r", so each is sent as a raw key press carrying
        // that text. Each becomes a blank, which makes four blanks and four warnings in all.
        typeText(QStringLiteral("ł"));
        typeText(QStringLiteral("\r"));
        QCOMPARE(e->text(), QString("a    "));
        QCOMPARE(b.asked(), QStringList(4, uiText(TxtNationalCharacters)));
        QCOMPARE(b.prompts->asked[0].kind, Prompt::Kind::Warning);
        // Backspace and shortcuts are not characters.
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("a   "));

        e->setText(QStringLiteral("abc"));
        typeText(QString(), Qt::Key_Home);
        // Delete carries the character U+007F as its text, yet it must delete rather than be
        // filtered: with the cursor at Home, "abc" becomes "bc".
        typeText(QStringLiteral("\x7f"), Qt::Key_Delete);
        QCOMPARE(e->text(), QString("bc"));
        typeText(QString(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(e->selectedText(), QString("bc"));
        // None of the editing keys added a warning; the count stays at four.
        QCOMPARE(int(b.asked().size()), 4);
    }

    // Pasted text goes through the same check as typed text.
    void pastedTextIsFiltered()
    {
        PanelBench b;
        QLineEdit *e = b.edit("Edit32");
        e->setText(QStringLiteral("x"));
        // end(false) moves the cursor to the end without selecting, so the paste appends after
        // "x".
        e->end(false);
        QApplication::clipboard()->setText(QStringLiteral("a}łb"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        // "}" and "ł" each become a blank, giving "x" + "a  b".
        QCOMPARE(e->text(), QString("xa  b"));
        // A paste with two bad characters still warns only once.
        QCOMPARE(b.asked(), QStringList{uiText(TxtNationalCharacters)});
        QApplication::clipboard()->setText(QStringLiteral("ok"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("xa  bok"));
        // A clean paste adds no second warning.
        QCOMPARE(int(b.asked().size()), 1);
    }

    void readingAList()
    {
        PanelBench b({}, true);
        // The stale text has to be replaced by what the read returns, here an empty text.
        b.edit("Edit10")->setText("old");
        b.identification()->Button20Click();
        QCOMPARE(b.edit("Edit6")->text().trimmed(), QString("Jan Kowalski"));
        QCOMPARE(b.edit("Edit8")->text().trimmed(), QString("Piotr Wisniewski"));
        QCOMPARE(b.edit("Edit10")->text().trimmed(), QString());
        // A single VA command reads all five slots.
        QCOMPARE(b.commands(), QStringList{"VA"});
        // The reply is logged once.
        QCOMPARE(int(b.panel->Memo1->toPlainText().count("Jan Kowalski")), 1);
        QVERIFY(b.progress->isHidden());
        // The monitor is running again once the read ends.
        QVERIFY(b.panel->TMonitorRS232->isActive());
    }

    void readingWithoutReplyKeepsTheEdits()
    {
        SimulatorOptions o;
        // The simulator leaves its first frame unanswered, which here is the read's only command.
        o.silentFrames = {1};
        PanelBench b(o);
        b.edit("Edit20")->setText("kept");
        b.identification()->Button34Click();
        // A read without a reply must not clear what the user had.
        QCOMPARE(b.edit("Edit20")->text(), QString("kept"));
        QCOMPARE(b.progress->Panel1->text(), uiText(TxtWelderNotResponding));
        QVERIFY(b.progress->isHidden());
        // The progress window reports the silence and closes, without being left in its red state.
        QVERIFY(!b.progress->IsRed());
    }

    void openingTheOwnerPage()
    {
        SimulatorOptions o;
        // The starting configuration word. The checks below show that its bits leave the
        // traceability box unchecked and RadioButton1 chosen.
        o.configRegister = 0x0110;
        PanelBench b(o);
        // Started beforehand, to check that opening the page does not leave the main window's
        // connection timer stopped.
        b.form->TimerStatusPolaczenia->start();
        b.openOwnerPage();
        // The configuration word is read first, then the three owner texts.
        QCOMPARE(b.commands(), (QStringList{"VZR", "VLR", "VMR", "VNR"}));
        auto *group = control(b.panel, "GBKonfiguracjaZgrzewarki");
        QVERIFY(group->isEnabled());
        QVERIFY(!control<QCheckBox>(b.panel, "CBCzytajTraceability")->isChecked());
        QVERIFY(control<QRadioButton>(b.panel, "RadioButton1")->isChecked());
        QCOMPARE(b.edit("Edit32")->text(), QString("SOLVA Serwis"));
        QCOMPARE(b.edit("Edit33")->text(), QString("ul. Spawalnicza 7"));
        QCOMPARE(b.edit("Edit34")->text(), QString("INW-0042"));
        QCOMPARE(b.panel->PageControl1->currentWidget(), control(b.panel, "TabSheet5"));
        QVERIFY(b.form->TimerStatusPolaczenia->isActive());
        QVERIFY(b.progress->isHidden());
    }

    void openingTheOwnerPageWithoutAWelder()
    {
        SimulatorOptions o;
        // All four reads of the page go unanswered.
        o.silentFrames = {1, 2, 3, 4};
        PanelBench b(o);
        b.edit("Edit32")->setText("stale");
        b.openOwnerPage();
        QVERIFY(!control(b.panel, "GBKonfiguracjaZgrzewarki")->isEnabled());
        // Fields are cleared rather than left with stale values such as "stale".
        for (const char *name : {"Edit32", "Edit33", "Edit34"})
            QVERIFY(b.edit(name)->text().isEmpty());
        // With no welder, the panel falls back to TabSheet4, the identification page.
        QCOMPARE(b.panel->PageControl1->currentWidget(), control(b.panel, "TabSheet4"));
        QCOMPARE(b.progress->Panel1->text(), uiText(TxtWelderNotResponding));
        QVERIFY(b.progress->isHidden());
    }

    void configWordFollowsTheControls()
    {
        SimulatorOptions o;
        o.configRegister = 0x0110;
        PanelBench b(o);
        b.openOwnerPage();
        auto *box = control<QCheckBox>(b.panel, "CBCzytajTraceability");
        // Ticking the box sets 0x0002 in the word, 0x0110 → 0x0112. The word is written to the
        // simulator and mirrored in the main window's copy.
        b.press(box);
        QCOMPARE(b.sim().configRegister(), 0x0112);
        QCOMPARE(b.form->WelderConfigRegister, 0x0112);
        b.press(box);
        QCOMPARE(b.sim().configRegister(), 0x0110);

        // The keyboard changes the box as well.
        box->setFocus();
        // Space on the focused box goes through the same write as a click.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        QCOMPARE(b.sim().configRegister(), 0x0112);

        auto *welcome = control<QRadioButton>(b.panel, "RadioButton2");
        // From 0x0112, RadioButton2 clears 0x0010, giving 0x0102, while the box's bit stays set.
        b.press(welcome);
        QCOMPARE(b.sim().configRegister(), 0x0102);
        // A press on the choice already made changes nothing and sends nothing.
        const qsizetype sent = b.commands().size();
        b.press(welcome);
        QCOMPARE(b.commands().size(), sent);
        // Four writes were made: box on, box off, Space, and the radio choice. The repeated press
        // added none.
        QCOMPARE(int(b.commands().count("VZW")), 4);
    }

    // A word the welder did not confirm stays as sent, in the register and
    // the controls.
    void configWordNotConfirmedStays()
    {
        SimulatorOptions o;
        o.configRegister = 0x0110;
        // Frames count from the first command sent, so frame 5 is the VZW carrying the new word.
        o.silentFrames = {5}; // after VZR, VLR, VMR, VNR: the word
        PanelBench b(o);
        b.openOwnerPage();
        auto *box = control<QCheckBox>(b.panel, "CBCzytajTraceability");
        b.press(box);
        QVERIFY(box->isChecked());
        // The main window's copy holds the word that was sent, while the simulator kept the old
        // one.
        QCOMPARE(b.form->WelderConfigRegister, 0x0112);
        QCOMPARE(b.sim().configRegister(), 0x0110);
        // The failed write sends the panel back to the identification page with the not-responding
        // message.
        QCOMPARE(b.panel->PageControl1->currentWidget(), control(b.panel, "TabSheet4"));
        QCOMPARE(b.progress->Panel1->text(), uiText(TxtWelderNotResponding));
    }

    // An accessibility tool's toggle goes through the same handler as a
    // click: the control never shows a state that was not sent.
    void configWordByAccessibleAction()
    {
        SimulatorOptions o;
        o.configRegister = 0x0110;
        PanelBench b(o);
        b.openOwnerPage();
        auto *box = control<QCheckBox>(b.panel, "CBCzytajTraceability");
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        QVERIFY(a && a->actionInterface());
        // The toggle action must check the box only through the same write as a click.
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(box->isChecked());
        QCOMPARE(b.sim().configRegister(), 0x0112);
        QAccessibleInterface *r =
            QAccessible::queryAccessibleInterface(control<QRadioButton>(b.panel, "RadioButton2"));
        QVERIFY(r && r->actionInterface());
        r->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // QTRY_COMPARE keeps processing events until the value matches or the default timeout
        // passes, so the check does not depend on the press being handled synchronously.
        QTRY_COMPARE(b.sim().configRegister(), 0x0102);
        // One write for the toggle and one for the radio press.
        QCOMPARE(int(b.commands().count("VZW")), 2);
    }

    void ownerDataWrites()
    {
        PanelBench b;
        // Nineteen characters is the owner line limit, so this line is sent whole.
        b.edit("Edit32")->setText(QString(19, 'w'));
        b.edit("Edit33")->setText("second line");
        b.prompts->answers = {Prompt::Yes};
        b.owner()->Button45Click();
        QCOMPARE(b.asked(), QStringList{uiText(TxtSetOwnerDetails)});
        // The default answer is No, so pressing Enter on the question does not write.
        QCOMPARE(b.prompts->asked[0].defaultButton, Prompt::No); // Enter writes nothing
        QCOMPARE(b.sim().panelTexts().ownerLine1, QByteArray(19, 'w'));
        QCOMPARE(b.sim().panelTexts().ownerLine2, QByteArray("second line"));

        b.edit("Edit34")->setText(QString(20, 'n'));
        b.prompts->answers = {Prompt::Yes};
        b.owner()->Button47Click();
        // The inventory number has the same 19-character limit; the 20-character text is refused
        // before any command.
        QCOMPARE(b.asked().last(), QString("Text cannot be more than 19 characters long!"));
        b.edit("Edit34")->setText("INW 1");
        b.prompts->answers = {Prompt::Yes};
        b.owner()->Button47Click();
        QCOMPARE(b.sim().panelTexts().inventoryNumber, QByteArray("INW 1"));
        // One command per write, and none for the refused inventory number.
        QCOMPARE(b.commands(), (QStringList{"VLW", "VMW", "VNW"}));
        QVERIFY(b.progress->isHidden());
    }

    // The owner lines written, then the page opened again with the
    // register's reply coming late: every reply lands in its own field, none
    // in an owner line (where "Zapisz" would write it back).
    void lateRegisterReplyAfterOwnerWrite_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("registerRead");
        QTest::newRow("within the reply wait") << 300 << true;
        QTest::newRow("past the reply wait") << 650 << false;
    }
    void lateRegisterReplyAfterOwnerWrite()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, registerRead);
        SimulatorOptions o;
        o.configRegister = 0x0102;
        // Frame 3 is the VZR reply, since VLW and VMW are frames 1 and 2; it is held back by
        // delayMs.
        o.delayedFrames = {3}; // after VLW, VMW: the register
        // 300 ms falls within the panel's reply wait and 650 ms falls past it, per the row names.
        o.delayMs = delayMs;
        PanelBench b(o);
        setTexts(b, {"Edit32", "Edit33"}, {"Firma Nowa", "ul. Krotka 1"});
        b.prompts->answers = {Prompt::Yes};
        b.owner()->Button45Click();
        // The owner write itself has to succeed before the late read is tested.
        QVERIFY(b.progress->Panel1->text() != uiText(TxtWelderNotResponding));
        // Cleared so that any text found afterwards can only have come from the reads.
        for (const char *name : {"Edit32", "Edit33", "Edit34"})
            b.edit(name)->clear();
        b.openOwnerPage();
        QCOMPARE(b.commands(), (QStringList{"VLW", "VMW", "VZR", "VLR", "VMR", "VNR"}));
        QCOMPARE(b.edit("Edit32")->text(), QString("Firma Nowa"));
        QCOMPARE(b.edit("Edit33")->text(), QString("ul. Krotka 1"));
        QCOMPARE(b.edit("Edit34")->text(), QString("INW-0042"));
        // A reply past the wait counts as no reply: the group stays disabled and the box
        // unchecked. The owner fields are still read.
        QCOMPARE(control(b.panel, "GBKonfiguracjaZgrzewarki")->isEnabled(), registerRead);
        QCOMPARE(control<QCheckBox>(b.panel, "CBCzytajTraceability")->isChecked(), registerRead);
    }

    void oneExchangeAtATime()
    {
        PanelBench b;
        // Each flag starts at the opposite of its expected value, so the checks fail if the timer
        // never fires during the exchange.
        bool pagesEnabled = true, mainCommandEnabled = true, tabsEnabled = false;
        QString cellWhileBusy;
        // A zero-delay timer fires only when the event loop runs, which here happens while
        // Button20Click waits for its reply. Everything inside therefore runs in the middle of the
        // exchange.
        QTimer::singleShot(0, b.panel, [&] {
            pagesEnabled = b.panel->ToolBar1->isEnabled() || b.identification()->isEnabled();
            tabsEnabled = b.panel->PageControl1->tabBar()->isEnabled();
            mainCommandEnabled = b.form->SBWyszukajZgrzewarke->isEnabled();
            b.identification()->Button28Click();    // a second command
            b.panel->TMonitorRS232Timer();          // the monitor's tick
            b.identification()->BZerujLicznClick(); // a write: not even its question
            b.openOwnerPage();                      // shown, but not read meanwhile
            b.panel->showPage(ServicePage::IdentificationData);
        });
        // Starts the exchange during which the queued lambda runs.
        b.identification()->Button20Click();
        QVERIFY(!pagesEnabled);
        QVERIFY(tabsEnabled); // another page's STOP stays in reach
        QVERIFY(!mainCommandEnabled);
        // Only the first command went out; everything attempted during the exchange was dropped.
        QCOMPARE(b.commands(), QStringList{"VA"});
        // The write was refused before its confirmation question was asked.
        QVERIFY(b.asked().isEmpty());
        QCOMPARE(b.edit("Edit6")->text().trimmed(), QString("Jan Kowalski"));
        QVERIFY(b.panel->PageControl1->tabBar()->isEnabled());
        QVERIFY(b.identification()->isEnabled());
        QVERIFY(b.form->SBWyszukajZgrzewarke->isEnabled());

        // The panel waits while one of the main window's exchanges runs.
        {
            // Holds the main window's exchange lock for this scope. Panel commands tried while it
            // is held must send nothing.
            ExchangeGuard mainExchange(b.form->exchangeLock());
            b.identification()->Button28Click();
            b.openOwnerPage();
        }
        QCOMPARE(b.commands(), QStringList{"VA"});
    }

    void monitorLogsTheWeldersOwnLines()
    {
        PanelBench b({}, true);
        ScriptedLink link(b.clock());
        // Replaces the welder's transport with a scripted one, so each test controls exactly which
        // bytes arrive and when.
        b.form->UseWelderLink(*b.welder, link);
        // Only "T=21.5" is a complete line; "U=23" waits for the rest of its line.
        link.arrive("T=21.5\r\nU=23");
        b.panel->TMonitorRS232Timer();
        QCOMPARE(b.panel->Memo1->toPlainText(), QString("T=21.5"));
        // The text stream counts as active while part of a line is pending.
        QVERIFY(b.form->TextStreamActive);
        link.arrive("0\r\n");
        b.panel->TMonitorRS232Timer();
        // The held "U=23" joins "0" into one line, "U=230".
        QCOMPARE(b.panel->Memo1->toPlainText(), QString("T=21.5\nU=230"));
        b.panel->TMonitorRS232Timer();
        // A tick with nothing new ends the stream.
        QVERIFY(!b.form->TextStreamActive);

        b.form->WelderConnected = false;
        link.arrive("ignored\r");
        b.panel->TMonitorRS232Timer();
        // With the welder marked as disconnected, the tick reads nothing, and all eight bytes of
        // "ignored\r" stay in the link.
        QCOMPARE(link.BytesAvailable(), 8);

        // Clears the log.
        b.panel->SpeedButton1Click();
        QVERIFY(b.panel->Memo1->toPlainText().isEmpty());
    }

    void showLog()
    {
        PanelBench b({}, true);
        // Creates the preview window with the main window as its parent; the test later works
        // through the global FOknoPodgladu.
        new TFOknoPodgladu(b.form.get());
        QFile::remove("Solvarenko.log");
        // With no log file, the panel asks about it instead of opening the preview.
        b.panel->SpeedButton60Click();
        QCOMPARE(b.asked(), QStringList{uiText(TxtLogFileMissing)});

        QFile log("Solvarenko.log");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("line one\r\nline two\r\n");
        log.close();
        // The press is queued before the call, since it has to happen while SpeedButton60Click has
        // the preview open.
        whenReady([] { return FOknoPodgladu->isVisible(); },
                  [] { FOknoPodgladu->SpeedButton1->click(); });
        b.panel->SpeedButton60Click();
        // The CR LF line ends in the file show as plain newlines.
        QCOMPARE(FOknoPodgladu->Memo1->toPlainText(), QString("line one\nline two\n"));
        QFile::remove("Solvarenko.log");
    }

    // What the panel and its pages repeat (the ADC auto-read, the clock of
    // the settings page while ticked) runs only while the panel is shown; the
    // clock is the PC's again at once when the panel comes back.
    void repeatedWorkRunsOnlyWhileShown()
    {
        PanelBench b({}, true);
        auto *settings = b.panel->page<ServiceSettingsPage>();
        // Ticking CheckBox1 starts the settings page's clock refresh, so all three timers should
        // be running.
        settings->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        const QList<QTimer *> timers{b.panel->AutoSystemClockRefresh,
                                     b.panel->page<AdcPage>()->AutoSystemClockRefresh,
                                     settings->AutoSystemClockRefresh};
        for (QTimer *t : timers)
            QVERIFY2(t->isActive(), qPrintable(t->objectName()));
        // Closing the panel stops every repeated task.
        b.panel->close();
        for (QTimer *t : timers)
            QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
        auto *seconds = settings->findChild<QLineEdit *>(QStringLiteral("EditSek"));
        // Filled with a dummy value to show that reopening refreshes the clock at once, without
        // waiting for a tick.
        seconds->setText(QStringLiteral("old"));
        // Reopens the panel through the main window's button.
        b.form->SBPanelSerwisowyClick();
        for (QTimer *t : timers)
            QVERIFY2(t->isActive(), qPrintable(t->objectName()));
        QVERIFY(seconds->text() != QStringLiteral("old"));
    }

    void linkErrorStartsTheSearch()
    {
        PanelBench b;
        // With the port closed, the next exchange fails on the link itself rather than on a
        // missing reply.
        b.welder->Close(); // the port went away
        // Yes confirms the write, and Cancel answers the cable question that the failure raises.
        b.prompts->answers = {Prompt::Yes, Prompt::Cancel};
        b.identification()->SpeedButton22Click();
        QCOMPARE(b.asked(),
                 (QStringList{uiText(TxtSetReferenceNumbers), uiText(TxtCheckCableAndOk)}));
        QVERIFY(b.progress->isHidden());
        auto *button = control<QPushButton>(b.panel, "SpeedButton22");
        // After the failed write, the button, progress window and tabs return to their idle state.
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QString("Zapisz"));
        QVERIFY(b.panel->PageControl1->isEnabled());
    }
};

// Generates main() with an application object, so the widgets, clipboard and accessibility
// interfaces used above are available.
QTEST_MAIN(TestServicePanel)
#include "tst_servicepanel.moc"
