#pragma once
// The weld memory page's conversations with the welder: dumps of a stored
// weld and of a raw memory page into the panel log, the weld count, the
// device type, the write pointer and counters, the lock of the EEPROM
// writes, the memory tests and the change of one field of a stored weld.
// The numbers are checked by the caller (WeldMemory::NumberEntry).

#include "service/WeldMemoryFrames.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>

class PanelChannel;

class WeldMemoryExchange {
public:
    explicit WeldMemoryExchange(PanelChannel &channel) : channel_(channel) {}

    // Every line of the reply into the log, then a blank line.
    void DumpWeld(int weld);
    void DumpMemoryPage(int page, int chip);
    // "Odczytaj": the reply into the log; the values it gives, by WeldCounter.
    std::array<std::optional<int>, 3> ReadCounters();
    void LockEepromWrites(bool locked); // lock or unlock
    // Every line of the test into the log.
    void TestMemory(int chip);

    // The weld count as its log line (WeldMemory::WeldCountLine); nothing
    // when no reply came (the log then says so).
    std::optional<QString> ReadWeldCount();
    // One reply line each; empty when none came. A write the welder doesn't
    // answer is named in the log and the no-reply display.
    QByteArray ReadWelderType();
    QByteArray WriteCounter(WeldMemory::WeldCounter counter, int value);
    QByteArray ChangeWeldField(int weld, int field, int value);

private:
    QList<QByteArray> dumpToLog(PanelCommand command, const CommandFrame &frame);
    QByteArray write(PanelCommand command, const CommandFrame &frame);

    PanelChannel &channel_;
};
