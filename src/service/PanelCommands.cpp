/*
 * Holds one spec per PanelCommand: its handler name, its frame template bytes, and its drain,
 * timer and reply-reader choices, kept in a constexpr table that is checked at compile time to
 * follow the enum's order. Lookups index the table directly by the enum value. PanelCommandFrame
 * turns an entry's template into a new CommandFrame, which the exchange classes then patch (slot,
 * text, letter, config word) before sending. The identification list reads use the ReadFieldReply
 * reader, the first owner line's entry reads nothing, and templates mix letters with raw control
 * bytes, zero bytes included.
 */
#include "service/PanelCommands.h"

#include <array>

namespace {

// A template's bytes, zero bytes inside included; the size comes from the literal.
template <std::size_t N> constexpr QByteArrayView bytes(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps every byte the template spells out and
    // nothing more. For example, "TZN" has N = 4 and gives three bytes, and "TZV5\x04\x00" gives
    // six, keeping its written zero byte because the length comes from N rather than from the
    // first zero. Several templates are split into adjacent literals right after a hex escape,
    // since an escape runs on over any following hex digit; splitting ends it at the literal's
    // end.
    return QByteArrayView(text, qsizetype(N) - 1);
}

using C = PanelCommand;
using D = PanelDrain;
using T = PanelTimer;
using R = PanelReader;

// clang-format off
constexpr std::array<PanelCommandSpec, 78> Table{{
    {C::Button5Click,      "Button5Click",      bytes("TZAXXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::BPobierzClick,     "BPobierzClick",     bytes("TZIXXXXXXXX-XXXXXXXXXXXX"), D::UntilEmpty, T::None,    R::ReadShortReply},
    {C::Button4Click,      "Button4Click",      bytes("TZJXXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadReplyLinesToLog},
    {C::Button3Click,      "Button3Click",      bytes("TZOXXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadReplyLinesToLog},
    {C::Button6Click,      "Button6Click",      bytes("TZBXXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::Button9Click,      "Button9Click",      bytes("TZPXXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadReplyLinesToLog},
    {C::Button10Click,     "Button10Click",     bytes("TZQXXXXXXXX-XXXXXXXXXXXX"), D::UntilEmpty, T::Monitor, R::ReadShortReply},
    {C::Button11Click,     "Button11Click",     bytes("TZFXXXXXXXX-XXXXXXXXXXXX"), D::UntilEmpty, T::Monitor, R::ReadShortReply},
    {C::SpeedButton4Click, "SpeedButton4Click", bytes("TZN"),                      D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button12Click,     "Button12Click",     bytes("TZUXXXXXXXX-XXXXXXXXXXXX"), D::UntilEmpty, T::Monitor, R::ReadShortReply},
    {C::TrackBar1Change,   "TrackBar1Change",   bytes("TZXXXXXXXXX-XXXXXXXXXXXX"), D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button13Click,     "Button13Click",     bytes("TZXXXXXXXXX-XXXXXXXXXXXX"), D::Purge,      T::Monitor, R::ReadPanelReplyLine},
    {C::Button18Click,     "Button18Click",     bytes("TZZ\x01" "XXXXXXX-XXXXXXXXXXXX"),          D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button19Click,     "Button19Click",     bytes("TZZ\x00" "XXXXXXX-XXXXXXXXXXXX"),          D::None,       T::Monitor, R::ReadShortReply},
    {C::BitBtn1Click,      "BitBtn1Click",      bytes("TZVP\x00" "XXXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadReplyLinesToLog},
    {C::BitBtn2Click,      "BitBtn2Click",      bytes("TZVP\x01" "XXXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadReplyLinesToLog},
    {C::Button20Click,     "Button20Click",     bytes("TZVAXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadFieldReply},
    {C::SpeedButton2Click, "SpeedButton2Click", bytes("TZVCXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton6Click, "SpeedButton6Click", bytes("TZVDXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton8Click, "SpeedButton8Click", bytes("TZVEXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton3Click, "SpeedButton3Click", bytes("TZVBXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadReplyLinesToLog},
    {C::Button26Click,     "Button26Click",     bytes("TZVGH\x01" "XXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadReplyLinesToLog},
    {C::Button27Click,     "Button27Click",     bytes("TZVGH\x00" "XXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadReplyLinesToLog},
    {C::Button40Click,     "Button40Click",     bytes("TZVH"),                     D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button41Click,     "Button41Click",     bytes("TZVI"),                     D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button42Click,     "Button42Click",     bytes("TZVJXXXXXXXXXXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadReplyLinesToLog},
    {C::Button43Click,     "Button43Click",     bytes("TZVK"),                     D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button47Click,     "Button47Click",     bytes("TZVNW"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    // One reply is read, after the second owner line: the first line waiting.
    {C::Button45ClickLine1, "Button45Click",    bytes("TZVLW"),                    D::None,       T::Monitor, R::None},
    {C::Button45ClickLine2, "Button45Click",    bytes("TZVMW"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BZerujLicznClick,  "BZerujLicznClick",  bytes("TZS"),                      D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Button28Click,     "Button28Click",     bytes("TZVRXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadFieldReply},
    {C::Button34Click,     "Button34Click",     bytes("TZVQXXXXXXX-XXXXXXXXXXXX"), D::Bounded,    T::Monitor, R::ReadFieldReply},
    {C::SpeedButton21Click, "SpeedButton21Click", bytes("TZ1"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton22Click, "SpeedButton22Click", bytes("TZ2"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::CBCzytajTraceabilityMouseDown, "CBCzytajTraceabilityMouseDown", bytes("TZVZWXXXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadPanelReplyLine},
    {C::RadioButton2MouseDown, "RadioButton2MouseDown", bytes("TZVZWXXXXXX-XXXXXXXXXXXX"), D::Bounded, T::Monitor, R::ReadPanelReplyLine},
    {C::BPobierzDanePomiaroweClick, "BPobierzDanePomiaroweClick", bytes("TZV2ZXXXXXX-XXXXXXXXXXXX"), D::None, T::Monitor, R::ReadPanelReplyLine},
    {C::PageControl1Change, "PageControl1Change", bytes("TZVZRXXXXXX-XXXXXXXXXXXX"), D::Bounded,  T::Monitor, R::ReadPanelReplyLine},
    {C::BWyslijPIDClick,   "BWyslijPIDClick",   bytes("TZV9W"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BOdczytajPIDClick, "BOdczytajPIDClick", bytes("TZV9R"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BPodajProeskaleryClick, "BPodajProeskaleryClick", bytes("TZV8XXXXXXX-XXXXXXXXXXXX"), D::Purge, T::Usart, R::None},
    {C::BBSetTypBSCClick,  "BBSetTypBSCClick",  bytes("TZVXE"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BBSetTypADVClick,  "BBSetTypADVClick",  bytes("TZVXP"),                    D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Kalibruj,          "Kalibruj",          bytes("TZV4XX"),                   D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::ButKopWynDoSch,    "ButKopWynDoSch",    bytes("TZV4XX"),                   D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::RozpocznijKalibracje, "RozpocznijKalibracje", bytes("TZV5XX"),             D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::ZdalnyStartZgrzewania, "ZdalnyStartZgrzewania", bytes("TZV5\x03" "X"),     D::None,       T::Monitor, R::None},
    {C::SpeedButton50Click, "SpeedButton50Click", bytes("TZV5\x04\x00"),           D::None,       T::Monitor, R::None},
    {C::ComboJezykChange,  "ComboJezykChange",  bytes("TZV5\x05\x00"),             D::None,       T::Monitor, R::None},
    {C::SpeedButton54Click, "SpeedButton54Click", bytes("TZV5\x03" "X"),           D::None,       T::None,    R::None},
    {C::SpeedButton56Click, "SpeedButton56Click", bytes("TZV5\x06\x00"),           D::None,       T::Monitor, R::None},
    {C::SBZaprogramujClick, "SBZaprogramujClick", bytes("TZV5\x08" "HL"),          D::None,       T::Monitor, R::ReadPanelReplyLineToLog},
    {C::Button37Click,     "Button37Click",     bytes("TZAXXXXXXXXXXXXXXXXXXXXXXY"), D::None,     T::None,    R::None, false},
    {C::WyslilPolecenieDoVinculum, "WyslilPolecenieDoVinculum", bytes("TZV6\x01"), D::None,       T::Monitor, R::ReadPanelReplyLineCr},
    {C::BB_VNCL_DATAREQ_OnClick, "BB_VNCL_DATAREQ_OnClick", bytes("TZV5\x09\x00"), D::None,       T::Monitor, R::ReadPanelReplyLineCr},
    {C::BBVNCL_CTS_OnClick, "BBVNCL_CTS_OnClick", bytes("TZV5\x09\x02"),           D::None,       T::Monitor, R::ReadPanelReplyLineCr},
    {C::SBBlueLedOnClick,  "SBBlueLedOnClick",  bytes("TZV6\x02" "XX"),            D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SBTrackingOnClick, "SBTrackingOnClick", bytes("TZV5\x09" "XX"),            D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BPobierzDaneKonfiguracjiClick, "BPobierzDaneKonfiguracjiClick", bytes("TZV6\x04" "SXXXXX-XXXXXXXXXXXX"), D::Purge, T::Usart, R::None},
    {C::SpeedButton73Click, "SpeedButton73Click", bytes("TZV6\x05" "X"),           D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton75Click, "SpeedButton75Click", bytes("TZV6\x06" "X"),           D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton76Click, "SpeedButton76Click", bytes("TZV6\x07" "X"),           D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton77Click, "SpeedButton77Click", bytes("TZV6\x08" "X"),           D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::Speed,             "Speed",             bytes("TZV0XX"),                   D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton82Click, "SpeedButton82Click", bytes("TZV0XX"),                 D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton83Click, "SpeedButton83Click", bytes("TZV6\x09" "X"),           D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BitBtn10Click,     "BitBtn10Click",     bytes("TZV6\x0A" "X"),             D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BitBtn13Click,     "BitBtn13Click",     bytes("TZV6\x0B" "X"),             D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::BWyslikModyfClick, "BWyslikModyfClick", bytes("TZV6\x0C" "X"),             D::Bounded,    T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton79Click, "SpeedButton79Click", bytes("TZZ\x01" "XXXXXXX-XXXXXXXXXXXX"),        D::None,       T::Timer2,  R::ReadShortReply},
    {C::SpeedButton80Click, "SpeedButton80Click", bytes("TZZ\x00" "XXXXXXX-XXXXXXXXXXXX"),        D::None,       T::Timer2,  R::ReadShortReply},
    {C::TrackBarDACChange, "TrackBarDACChange", bytes("TZV6\x0D" "XXXXXX-XXXXXXXXXXXX"), D::None, T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton92Click, "SpeedButton92Click", bytes("TZV6\x0E" "XXXXXX-XXXXXXXXXXXX"), D::None, T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton96Click, "SpeedButton96Click", bytes("TZV6\x0E" "XXXXXX-XXXXXXXXXXXX"), D::None, T::Monitor, R::ReadPanelReplyLine},
    {C::SpeedButton95Click, "SpeedButton95Click", bytes("TZV6\x0F" "XXXXXX-XXXXXXXXXXXX"), D::None, T::Timer2, R::ReadShortReply},
    {C::SpeedButton104Click, "SpeedButton104Click", bytes("TZV6\x11" "X"),         D::None,       T::Monitor, R::ReadPanelReplyLine},
    {C::ButtonPrintPIDparamsClick, "ButtonPrintPIDparamsClick", bytes("TZV6ZXXXXXX-XXXXXXXXXXXX"), D::None, T::Timer2, R::ReadShortReply},
}};
// clang-format on

// The table is in the order of PanelCommand.
constexpr bool inOrder()
{
    // Each entry's command must equal its index, because PanelCommandSpecOf and PanelCommandFrame
    // index the table by the enum value. An entry inserted or moved out of place shifts commands
    // off their indices. For example, if Button20Click (index 16) were listed before BitBtn2Click,
    // index 15 would hold command 16 and this loop would return false. The loop runs in a constant
    // expression, so a mismatch stops the build instead of showing up at run time.
    for (std::size_t n = 0; n < Table.size(); ++n)
        if (static_cast<std::size_t>(Table[n].command) != n)
            return false;
    return true;
}

// A failure here stops the build, so none of the lookups below needs a run-time check of order.
static_assert(inOrder());

} // namespace

std::span<const PanelCommandSpec> PanelCommandTable()
{
    // The whole table, 78 entries in enum order, as a read-only view over the static array that
    // lives for the whole program. Names and templates are not unique keys. Button45ClickLine1 and
    // Button45ClickLine2 both carry "Button45Click". Button18Click and SpeedButton79Click share a
    // template but differ in timer and reader. Kalibruj and ButKopWynDoSch, like
    // CBCzytajTraceabilityMouseDown and RadioButton2MouseDown, differ only in command and name. A
    // search by name or bytes can match more than one entry. Button37Click is the only entry given
    // a seventh value.
    return Table;
}

const PanelCommandSpec &PanelCommandSpecOf(PanelCommand command)
{
    // Direct indexing by enum value, which the static_assert keeps correct. The command must be
    // one of the table's 78 values, since std::array's operator[] checks no bounds.
    return Table[static_cast<std::size_t>(command)];
}

CommandFrame PanelCommandFrame(PanelCommand command)
{
    // Each call builds a new frame from the template, so a frame patched or sealed by one exchange
    // never carries into the next. OwnerDataExchange uses this when it sends its three reads from
    // three fresh frames.
    return MakeCommandFrame(PanelCommandSpecOf(command).templateBytes);
}
