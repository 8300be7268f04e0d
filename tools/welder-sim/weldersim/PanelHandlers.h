#pragma once
// The welder's side of the service panel's commands, page by page. Each page
// of the panel has a file of its own here (IdentificationPanel.cpp,
// OwnerPanel.cpp, ...) with one function that adds its commands to the table;
// PanelHandlers.cpp lists those functions, one line a page.
//
// A handler names the frames it answers (their command letters, or empty for
// a frame that is not one of its commands) and gives the reply to one of
// them; an empty reply sends nothing. Handlers run under the engine's lock.

#include "weldersim/WeldData.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <functional>

namespace weldersim {

// What the service panel reads and writes: the identification lists, the
// owner lines, the inventory number and the configuration word. A page
// whose commands change what the welder holds adds its fields here.
struct PanelTexts {
    QList<QByteArray> operators{"Jan Kowalski", "Anna Nowak", "Piotr Wisniewski", "", ""};
    QList<QByteArray> locations{"01 Poznan Rataje", "02 Gdansk Port", "03 Lodz Widzew", ""};
    QList<QByteArray> references{"REF-2024/01", "REF-2024/02", ""};
    QByteArray ownerLine1 = "SOLVA Serwis";
    QByteArray ownerLine2 = "ul. Spawalnicza 7";
    QByteArray inventoryNumber = "INW-0042";

    // The ADC, triac and DAC bench and the resistance measurement.
    quint8 adcMask[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}; // "P", "Q"
    int adcReads = 0;                                                     // "I" so far
    int triacCount = 0;                                                   // "X"
    bool triacRelay = false;                                              // "Z"
    bool powerRelay = false;                                              // "V6" 0F
    int dacValue = 5;                                                     // "V6" 0D
    bool dacRouted[2] = {false, false};               // "V6" 0E, amplifiers 1 and 2
    int muxDelay = 5;                                 // "V5" 04
    int converterSettings[7] = {0, 0, 0, 0, 1, 0, 1}; // "V6" 05..0B (relay .. inhibit)
};

// The welder's weld store as the weld memory page sees it: the write
// pointer, the weld counter and the lock of the EEPROM writes; the stored
// welds are the engine's (their count is the number of welds made).
struct WeldStore {
    int writePointer = 1;
    int weldCounter = 1;
    bool locked = false;
    QList<WeldRecord> *memory = nullptr; // deleted welds first, then the stored ones
    int *stored = nullptr;
};

// What the service settings and advanced pages set: the welder's identity
// (a set model or serial number is what the search then reads), clock, dates
// as "DD.MM.YYYY", calibration period, edition, display language, feature
// switches and lamps.
struct ServiceSettingsState {
    QByteArray model; // empty: the welder's own (SimulatorOptions::model)
    int modelIndex = -1;
    QByteArray serialNumber; // empty: the welder's own identification line
    QByteArray clock;        // "DD.MM.YYYY hh:mm:ss"
    QByteArray calibrationDate, saleDate, firstWeldDate;
    int calibrationPeriod = 12;
    QByteArray edition; // "BSC", "ADV"
    int language = 0;
    QMap<int, bool> switches;
    bool resistanceCheck = true;
    QMap<char, int> lamps;      // 'B', 'Y', 'R', 'P' -> the last Tag
    bool countersReset = false; // set by the reset, taken by the engine
};

// A line the welder sends later on its own (a weld's progress lines), when
// `dueUs` comes; `source` says what sends it, so that a stop can take back
// what is still to come.
struct TimedLine {
    qint64 dueUs = 0;
    QByteArray bytes;
    QByteArray source;
};

// The PID page's state: the regulator's 22 digits as "V9R" answers them,
// the encryption and PID display switches, the remote welds.
struct PidState {
    QByteArray regulator = "0100000000000500015003";
    bool encryptionOff = false;
    bool pidDisplay = false;
    int weldStarts = 0, weldStops = 0, weldsRefused = 0;
};

// The voice messages written: the page whose raw data comes next, and the
// pages written by number.
struct VoiceState {
    int dataPage = 0; // 0: none
    QByteArray data;  // of dataPage so far
    qint64 lastByteUs = 0;
    QMap<int, QByteArray> pages;
    QList<QByteArray> frames; // the page frames as they came, deciphered
    int silentPage = 0;       // its data gets no "OK" (0: none)
};

// The welder's state the panel's commands reach.
struct PanelState {
    PanelTexts texts;
    int configRegister = 0;
    WeldStore store;
    ServiceSettingsState settings;
    PidState pid;
    VoiceState voice;
    // When the handler runs, and how fast the welder's own time runs
    // (--time-scale: 0.01 makes a second 10 ms).
    qint64 nowUs = 0;
    double timeScale = 1.0;
    QList<TimedLine> timedLines; // by due time (AddTimedLine)
};
// Puts `line` among the timed lines in the order of their due times.
void AddTimedLine(PanelState &state, TimedLine line);

struct PanelHandler {
    // The command letters of `plain` (a deciphered frame) when it is one of
    // this handler's commands; empty otherwise.
    std::function<QByteArray(const QByteArray &plain)> name;
    // The reply to command `name` of frame `plain`.
    std::function<QByteArray(PanelState &state, const QByteArray &name, const QByteArray &plain)>
        reply;
};

using PanelHandlerTable = QList<PanelHandler>;

// Every page's handlers.
const PanelHandlerTable &PanelHandlers();

// ---- The pages (one file each) ----
void AddIdentificationHandlers(PanelHandlerTable &table);  // IdentificationPanel.cpp
void AddOwnerHandlers(PanelHandlerTable &table);           // OwnerPanel.cpp
void AddWeldMemoryHandlers(PanelHandlerTable &table);      // WeldMemoryPanel.cpp
void AddVinculumHandlers(PanelHandlerTable &table);        // VinculumPanel.cpp
void AddServiceCheckHandlers(PanelHandlerTable &table);    // ServiceChecksPanel.cpp
void AddServiceSettingsHandlers(PanelHandlerTable &table); // ServiceSettingsPanel.cpp
void AddAdvancedHandlers(PanelHandlerTable &table);        // AdvancedPanel.cpp
void AddAdcHandlers(PanelHandlerTable &table);             // AdcPanel.cpp
void AddPidHandlers(PanelHandlerTable &table);             // PidPanel.cpp
void AddVoiceHandlers(PanelHandlerTable &table);           // VoicePanel.cpp
// The reply to a plain line the panel sends as if it were scanned (a service
// or fitting barcode); empty: none.
QByteArray ScannedLineReply(PanelState &state, const QByteArray &line); // ServiceChecksPanel.cpp
// The welder's answer to a key of the remote keypad (STOP ends a remote
// weld); empty: none.
QByteArray PanelKeyPressed(PanelState &state, int code); // PidPanel.cpp
// Takes the raw data of the voice page announced last from the front of
// `input`; returns the reply once the page is whole (empty: none yet).
QByteArray TakeVoiceData(PanelState &state, QByteArray &input); // VoicePanel.cpp

// ---- Shared by the pages' files ----
// A text the panel wrote from byte `from`, without the template's blanks after it.
QByteArray PanelText(const QByteArray &plain, int from, int limit);
inline const QByteArray PanelOk = QByteArrayLiteral("OK\r\n");
// A handler for the frames whose bytes from byte 2 on start with `prefix`,
// named `name` in the engine's list of commands.
PanelHandler PrefixHandler(const QByteArray &prefix, const QByteArray &name,
                           std::function<QByteArray(PanelState &, const QByteArray &plain)> reply);

} // namespace weldersim
