// The PID page and the tool bar's calibration: "V9W" and "V9R" write and
// read the voltage regulator, "V8" and "V6" 4 'S' answer with lines the
// monitor shows, "V6" 0x11 and "V6" 'Z' switch the encryption and the PID
// display, "V5" 1 and 2 start the calibration and the register preview
// (a few lines over time), "V5" 3 runs a remote weld: a progress line a
// second through the welding time, then the cooling, then an end line. The
// keypad's STOP (key 11) ends it; a start during a weld is refused.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

namespace {

constexpr int StopKey = 11;
const QByteArray WeldSource = "weld";

// A handler for the frames whose bytes from byte 2 on start with `prefix`.
PanelHandler Prefixed(const QByteArray &prefix, const QByteArray &name,
                      std::function<QByteArray(PanelState &, const QByteArray &plain)> reply)
{
    return {[prefix, name](const QByteArray &plain) {
                return plain.mid(2).startsWith(prefix) ? name : QByteArray();
            },
            [reply](PanelState &state, const QByteArray &, const QByteArray &plain) {
                return reply(state, plain);
            }};
}

qint64 welderSeconds(const PanelState &state, double seconds)
{
    return qint64(seconds * 1'000'000.0 * state.timeScale);
}

bool weldRunning(const PanelState &state)
{
    for (const TimedLine &line : state.timedLines)
        if (line.source == WeldSource)
            return true;
    return false;
}

// `lines` one a second from a second after now.
void sendOverTime(PanelState &state, const QList<QByteArray> &lines, const QByteArray &source)
{
    for (int k = 0; k < lines.size(); ++k)
        AddTimedLine(state, {state.nowUs + welderSeconds(state, k + 1), lines[k] + "\r\n", source});
}

QByteArray startWeld(PanelState &state, const QByteArray &plain)
{
    if (weldRunning(state)) {
        ++state.pid.weldsRefused;
        return "ZGRZEWANIE W TOKU - START ODRZUCONY\r\n";
    }
    ++state.pid.weldStarts;
    const int volts = quint8(plain.at(5)), tenths = quint8(plain.at(6));
    const int weldSeconds = quint8(plain.at(7)) << 8 | quint8(plain.at(8));
    const int cooling = quint8(plain.at(9));
    const QByteArray voltage = QByteArray::number(volts) + '.' + QByteArray::number(tenths);
    QList<QByteArray> lines;
    for (int t = 1; t <= weldSeconds; ++t)
        lines << "ZGRZEWANIE t=" + QByteArray::number(t) + " s U=" + voltage + " V I="
                     + QByteArray::number(20 + t % 7) + "." + QByteArray::number(t % 10) + " A";
    for (int t = cooling; t >= 1; --t)
        lines << "STUDZENIE " + QByteArray::number(t) + " s";
    lines << "KONIEC ZGRZEWANIA";
    sendOverTime(state, lines, WeldSource);
    return "START ZGRZEWANIA U=" + voltage + " V t=" + QByteArray::number(weldSeconds) + " s\r\n";
}

} // namespace

void AddPidHandlers(PanelHandlerTable &table)
{
    table.append(Prefixed("V9W", "V9W", [](PanelState &state, const QByteArray &plain) {
        QByteArray digits = plain.mid(5, 12);
        const int scaling = quint8(plain.at(17)) << 8 | quint8(plain.at(18));
        digits += QByteArray::number(scaling).rightJustified(5, '0');
        digits += QByteArray::number(quint8(plain.at(19))).rightJustified(2, '0');
        digits += QByteArray::number(quint8(plain.at(20))).rightJustified(3, '0');
        state.pid.regulator = digits;
        return PanelOk;
    }));
    table.append(Prefixed("V9R", "V9R", [](PanelState &state, const QByteArray &) {
        return "PID: " + state.pid.regulator + "\r\n";
    }));
    table.append(Prefixed("V8", "V8", [](PanelState &, const QByteArray &) {
        return QByteArray("PRESKALER U=0.0513\r\nPRESKALER I=0.0127\r\nPRESKALER T=0.2500\r\n");
    }));
    table.append(
        Prefixed(QByteArray("V6\x04S", 4), "V604", [](PanelState &state, const QByteArray &) {
            return "KONFIGURACJA\r\nPID=" + state.pid.regulator
                   + "\r\nSZYFROWANIE=" + (state.pid.encryptionOff ? "OFF" : "ON") + "\r\n";
        }));
    table.append(
        Prefixed(QByteArray("V6\x11", 3), "V611", [](PanelState &state, const QByteArray &plain) {
            state.pid.encryptionOff = plain.at(5) == 1;
            return PanelOk;
        }));
    table.append(Prefixed("V6Z", "V6Z", [](PanelState &state, const QByteArray &plain) {
        state.pid.pidDisplay = plain.at(5) == 1;
        return PanelOk;
    }));
    table.append(
        Prefixed(QByteArray("V5\x01", 3), "V51", [](PanelState &state, const QByteArray &) {
            sendOverTime(state, {"KALIBRACJA: POMIAR", "KALIBRACJA: ZAPIS", "KALIBRACJA: KONIEC"},
                         "calibration");
            return QByteArray("KALIBRACJA START\r\n");
        }));
    table.append(
        Prefixed(QByteArray("V5\x02", 3), "V52", [](PanelState &state, const QByteArray &) {
            sendOverTime(state, {"REJ ADC=0x1F40 DAC=0x0200", "REJ ADC=0x1F3E DAC=0x0200"},
                         "registers");
            return QByteArray("PODGLAD REJESTROW\r\n");
        }));
    table.append(Prefixed(QByteArray("V5\x03", 3), "V53", startWeld));
}

QByteArray PanelKeyPressed(PanelState &state, int code)
{
    if (code != StopKey || !weldRunning(state))
        return {};
    ++state.pid.weldStops;
    state.timedLines.removeIf([](const TimedLine &line) { return line.source == WeldSource; });
    return "ZGRZEWANIE PRZERWANE (STOP)\r\n";
}

} // namespace weldersim
