#pragma once
// The service panel: the technicians' window that reads and writes the
// welder's identification data (operators, weld locations, reference
// numbers), its owner data and its configuration word, and in technician
// mode offers the tool bar, the log and the technician pages.
//
// The handlers here are thin: they check what the user typed, ask the
// questions and put results into the controls; the exchanges with the welder
// are service/PanelExchanges.h over service/PanelLink.h.
//
// One exchange at a time: while a panel command talks to the welder (its
// readers let the windows work between lines), the pages and the tool bar
// are disabled, every other panel command and the panel's timers return at
// once, and the main window's exchange commands wait too. The panel also
// waits while one of the main window's exchanges runs.

#include "service/PanelEntries.h"
#include "service/PanelExchanges.h"
#include "transfers/ExchangeGuard.h"

#include <QByteArray>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class PanelChannel;
namespace Ui {
class PanelSerwisowy;
}

class TPanelSerwisowy : public QWidget {
    Q_OBJECT
public:
    explicit TPanelSerwisowy(QWidget *parent = nullptr);
    ~TPanelSerwisowy() override;

    Ui::PanelSerwisowy &ui() { return *ui_; }

    // ---- Controls the other windows and pages reach ----
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the panel log
    QFrame *ToolBar1 = nullptr;
    QLineEdit *ModyfZgrzew = nullptr; // weld number for the record change (Barcodes page)

    // ---- Timers ----
    QTimer *TMonitorRS232 = nullptr;          // 1 ms, the RS232 monitor
    QTimer *AutoSystemClockRefresh = nullptr; // 300 ms, enabled at creation
    QTimer *Timer2 = nullptr;                 // 1 ms
    QTimer *TimerTriak = nullptr;             // 500 ms
    QTimer *TAutoStartZgrz = nullptr;         // interval set at run time
    QTimer *HidThreadStatusChecker = nullptr; // 1 ms

    // ---- State ----
    int LastTriacPosition = 0;
    bool AdcReadDone = false;
    // The panel's own last reply line.
    QByteArray PanelReplyLine;
    // Bytes the monitor has received but not yet cut into lines.
    PanelEntries::MonitorText MonitorPendingText;

    // True while a panel exchange or one of the main window's runs.
    bool Busy() const;

    // ---- Window events ----
    void FormCreate();
    void FormShow();
    void FormClose();
    void PageControl1Change(int index);

    // ---- Tool bar ----
    void SpeedButton1Click();  // clear the log
    void SpeedButton57Click(); // the remote keypad
    void BitBtn9Click();       // "Usart START"
    void BitBtn8Click();       // "Usart PAUSE"
    void SpeedButton60Click(); // "Pokaż log"

    // The RS232 monitor: the welder's unsolicited lines into the log.
    void TMonitorRS232Timer();

    // ---- Identification data ----
    void Button20Click();      // read the operators
    void Button28Click();      // read the weld locations
    void Button34Click();      // read the reference numbers
    void BZerujLicznClick();   // write the operators
    void SpeedButton21Click(); // write the weld locations
    void SpeedButton22Click(); // write the reference numbers
    // The key filter of the fifteen text edits: true when the key was replaced.
    bool Edit6KeyPress(QLineEdit *edit, QKeyEvent *event);

    // ---- Owner data and configuration word ----
    void Button45Click(); // write the owner lines
    void Button47Click(); // write the inventory number
    // Run on the user's change of the check box or of the start-screen
    // choice (mouse or keyboard), after the control took its new state.
    void CBCzytajTraceabilityMouseDown(bool checked);
    void RadioButton2MouseDown();

    // The edits of each list, slot 0 first.
    QList<QLineEdit *> IdentificationEdits(IdentificationList list) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs `work` as the panel's one exchange: nothing when another runs. A
    // link error closes the progress window, runs `onLinkError` and starts
    // the welder search. False when it did not run.
    bool runExchange(const std::function<void(PanelChannel &)> &work,
                     const std::function<void()> &onLinkError = {});
    void ReadIdentificationList(IdentificationList list);
    void WriteIdentificationList(IdentificationList list);
    // The edits' texts as the welder will take them: false (with the message
    // shown and the edit focused) at the first that can't be sent.
    bool EntriesFit(const QList<QLineEdit *> &edits, int limit);
    // Puts the configuration word's two bits into the controls, without
    // running their handlers.
    void ShowConfigWord(int word);
    void WriteConfigWord(PanelCommand command, int bit, bool set);
    void ShowIdentificationPage();
    void showProgress();

    std::unique_ptr<Ui::PanelSerwisowy> ui_;
    ExchangeLock panelLock_;
};

// The program's service panel (null until created).
extern TPanelSerwisowy *PanelSerwisowy;
