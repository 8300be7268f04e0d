#pragma once
// The service panel's command templates: every command the panel sends to
// the welder starts from one of the 30-byte templates below, with its own
// way of clearing the link first, the timer it stops so that the timer can't
// take the reply, and the reader that takes the reply. Each command is named
// after the panel handler that sends it; two commands with equal bytes are
// still two commands.
//
// A template is written up to its last non-blank byte; the bytes after it up
// to byte 27 are blanks and bytes 28-29 CR LF (MakeCommandFrame). The handler
// writes its parameters into a fresh copy (PanelCommandFrame) and never
// reuses a frame that was sealed: sealing enciphers the frame in place.

#include "link/CommandFrame.h"

#include <QByteArrayView>
#include <span>

// How the link is cleared before the frame goes out.
enum class PanelDrain {
    None,
    Bounded,    // what is waiting, for at most 600 ms
    UntilEmpty, // what is waiting, until nothing is
    Purge,      // the serial port's queues, just before the write
};

// The timer stopped for the exchange.
enum class PanelTimer {
    None,
    Monitor, // the panel's RS232 monitor (TMonitorRS232)
    Usart,   // the main window's text-stream receiver
    Timer2,  // the panel's Timer2
};

// The reader that takes the reply.
enum class PanelReader {
    None,                    // nothing is read (the monitor shows a reply, if any)
    ReadPanelReplyLine,      // one line ending CR LF; the monitor runs again
    ReadPanelReplyLineCr,    // one line ending CR
    ReadPanelReplyLineToLog, // as ReadPanelReplyLine, the monitor stays off
    ReadShortReply,          // one line ending CR LF within 600 ms, no-reply logged
    ReadReplyLinesToLog,     // every line of a longer reply into the log
    ReadFieldReply,          // one line cut into 20-character fields
};

enum class PanelCommand {
    Button5Click,
    BPobierzClick,
    Button4Click,
    Button3Click,
    Button6Click,
    Button9Click,
    Button10Click,
    Button11Click,
    SpeedButton4Click,
    Button12Click,
    TrackBar1Change,
    Button13Click,
    Button18Click,
    Button19Click,
    BitBtn1Click,
    BitBtn2Click,
    Button20Click, // read the operators
    SpeedButton2Click,
    SpeedButton6Click,
    SpeedButton8Click,
    SpeedButton3Click,
    Button26Click,
    Button27Click,
    Button40Click,
    Button41Click,
    Button42Click,
    Button43Click,
    Button47Click,                 // write the inventory number
    Button45ClickLine1,            // write owner line 1
    Button45ClickLine2,            // write owner line 2 (sent byte by byte)
    BZerujLicznClick,              // write one operator
    Button28Click,                 // read the weld locations
    Button34Click,                 // read the reference numbers
    SpeedButton21Click,            // write one weld location
    SpeedButton22Click,            // write one reference number
    CBCzytajTraceabilityMouseDown, // write the configuration word
    RadioButton2MouseDown,         // write the configuration word
    BPobierzDanePomiaroweClick,
    PageControl1Change, // read an owner text (bytes 2-4 "VLR", "VMR" or "VNR")
    BWyslijPIDClick,
    BOdczytajPIDClick,
    BPodajProeskaleryClick,
    BBSetTypBSCClick,
    BBSetTypADVClick,
    Kalibruj,
    ButKopWynDoSch,
    RozpocznijKalibracje,
    ZdalnyStartZgrzewania,
    SpeedButton50Click,
    ComboJezykChange,
    SpeedButton54Click,
    SpeedButton56Click,
    SBZaprogramujClick,
    Button37Click, // sent plain: no CRC, no cipher
    WyslilPolecenieDoVinculum,
    BB_VNCL_DATAREQ_OnClick,
    BBVNCL_CTS_OnClick,
    SBBlueLedOnClick,
    SBTrackingOnClick,
    BPobierzDaneKonfiguracjiClick,
    SpeedButton73Click,
    SpeedButton75Click,
    SpeedButton76Click,
    SpeedButton77Click,
    Speed, // SpeedButton81
    SpeedButton82Click,
    SpeedButton83Click,
    BitBtn10Click,
    BitBtn13Click,
    BWyslikModyfClick,
    SpeedButton79Click,
    SpeedButton80Click,
    TrackBarDACChange,
    SpeedButton92Click,
    SpeedButton96Click,
    SpeedButton95Click,
    SpeedButton104Click,
    ButtonPrintPIDparamsClick,
};

struct PanelCommandSpec {
    PanelCommand command;
    const char *handler;          // the TPanelSerwisowy handler that sends it
    QByteArrayView templateBytes; // from byte 0 to the last non-blank byte
    PanelDrain drain;
    PanelTimer stops;
    PanelReader reader;
    bool sealed = true; // false: sent as it stands, without CRC and cipher
};

// All commands, in the order of PanelCommand.
std::span<const PanelCommandSpec> PanelCommandTable();
const PanelCommandSpec &PanelCommandSpecOf(PanelCommand command);

// A fresh copy of the command's template, for its parameters.
CommandFrame PanelCommandFrame(PanelCommand command);
