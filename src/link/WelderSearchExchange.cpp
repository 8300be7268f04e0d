/*
 * Searches the COM ports for the welder and connects to it. Run walks ports FirstPort..LastPort at
 * two speeds and calls ConnectWelder up to twice on each port that opens. ConnectWelder drains the
 * link, sends the probe and sorts the reply with ParseProbeReply. An older or newer welder is then
 * asked for its identification line, which readIdentificationLine collects and identificationText
 * trims. A newer welder is also asked for its serial line. Each step is reported through note to
 * the search window and the event log, and Result gathers what every attempt learned.
 */
#include "link/WelderSearchExchange.h"

#include "link/CommPort.h"
#include "link/CommandFrame.h"
#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "texts/Tekstyekranowe.h"
#include "util/Cp1250.h"
#include "util/EventLog.h"

namespace WelderSearch {

// Only the first LF counts, and it must lie within the first ProbeBufferSize bytes; with no LF
// there the result is nullopt. For example "AB\r\n" has lf = 3 and end = 2, which gives "AB".
std::optional<QByteArray> identificationText(QByteArrayView line)
{
    const qsizetype lf = line.indexOf('\n');
    if (lf < 0 || lf >= ProbeBufferSize)
        return std::nullopt;
    // Only one CR right before the LF is removed, so "X\r\r\n" gives "X\r".
    qsizetype end = lf;
    if (end > 0 && line[end - 1] == '\r')
        --end;
    return line.first(end).toByteArray();
}

QString printable(const QByteArray &welderText)
{
    QString text = Cp1250::decode(welderText);
    // C0 controls (below 0x20), DEL and the C1 range 0x80..0x9F each become a space, and every
    // other character is kept as decoded.
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F
            || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QLatin1Char(' ');
    return text;
}

} // namespace WelderSearch

using namespace WelderSearch;

WelderSearchExchange::WelderSearchExchange(SerialPortControl &port, LinkSession &session,
                                           ExchangeProgress &progress, ExchangeQuestions &questions)
    : port_(port), session_(session), progress_(progress), questions_(questions)
{
}

void WelderSearchExchange::note(const QString &line)
{
    progress_.logLine(line);
    LogEvent(line);
}

WelderSearchExchange::Result WelderSearchExchange::Run()
{
    Result result;
    // One round is both speed passes over every port; after a round without a welder the user is
    // asked whether to go on.
    for (;;) {
        for (const int baud : {FirstPassBaud, SecondPassBaud}) {
            for (int n = FirstPort; n <= LastPort; ++n) {
                // Tested before each port, so a stop takes effect after at most one port's
                // attempts.
                if (progress_.stopRequested()) {
                    result.aborted = true;
                    return result;
                }
                // For example, n = 7 gives \\.\COM7.
                const QString name = QStringLiteral("\\\\.\\COM") + QString::number(n);
                try {
                    // This closes a port that an earlier attempt left open, since ConnectWelder
                    // returns early without closing it when the probe gets no reply. A failure to
                    // close must not skip this port.
                    port_.Close();
                } catch (...) {
                }
                try {
                    port_.SetPortName(name);
                    note(QStringLiteral("Serial port COM%1 ?").arg(n));
                    port_.Open();
                    if (!port_.PortOpened())
                        continue;
                    port_.SetBaudRate(baud);
                    // result.welder is overwritten on each attempt, so after a round it holds the
                    // last one. probeAnswered is ORed across all attempts, and slotCount keeps the
                    // last value any attempt gave.
                    for (int attempt = 0; attempt < 2; ++attempt) {
                        result.welder = ConnectWelder(name);
                        result.probeAnswered |= result.welder.probeAnswered;
                        if (result.welder.slotCount)
                            result.slotCount = result.welder.slotCount;
                        if (result.welder.connected)
                            return result;
                    }
                } catch (...) {
                    // Whatever went wrong on this port, the search goes on with the next.
                }
            }
        }
        // Any answer other than Ok ends the search as aborted.
        if (questions_.ask(Prompt::Kind::Error, TxtWelderNotRespondingCheckCable,
                           Prompt::Ok | Prompt::Cancel)
            != Prompt::Ok) {
            result.aborted = true;
            return result;
        }
        LogEvent(
            QStringLiteral("Welder is not responding. Check the cable or turn off/on the welder!"));
    }
}

std::optional<QByteArray> WelderSearchExchange::readIdentificationLine()
{
    // Every wait is measured from this moment, so the whole line must arrive within ByteWaitMs of
    // the request, not per byte.
    const quint64 sentAt = session_.now();
    QByteArray line;
    while (line.size() < ProbeBufferSize) {
        if (!session_.waitForBytes(1, ByteWaitMs, sentAt))
            return std::nullopt;
        // Read one byte at a time so that reading stops at the LF and takes nothing that follows
        // it. A buffer filled without an LF gives nullopt in identificationText.
        const char b = static_cast<char>(session_.link().ReadByte());
        line.append(b);
        if (b == '\n')
            break;
    }
    return identificationText(line);
}

WelderConnection WelderSearchExchange::ConnectWelder(const QString &portName)
{
    WelderConnection found;
    found.portName = portName;
    const QString okLine =
        QStringLiteral("Serial port ") + TCommPort::DisplayName(portName) + QStringLiteral("  OK!");

    // Stale bytes are dropped first so they cannot be taken as the probe reply.
    session_.drain(LinkSession::ReplyLineBufferSize, ByteWaitMs);
    session_.send(*BuildMainCommand(MainCommand::Probe));
    const quint64 probeSent = session_.now();
    if (!session_.waitForBytes(ProbeReplySize, ProbeWaitMs, probeSent))
        return found; // the port stays open; the search may probe it once more
    QByteArray reply(ProbeReplySize, '\0');
    const int got = session_.read(reply.data(), ProbeReplySize);
    // The reply is cut to what was actually read; std::max keeps a negative count from becoming a
    // negative size.
    reply.truncate(std::max(0, got));
    const ProbeReply kind = ParseProbeReply(reply);
    // Any reply that ParseProbeReply does not class as NotAWelder counts as a welder's probe
    // reply, even if identification fails later.
    found.probeAnswered = kind.protocol != ProbeProtocol::NotAWelder;

    const CommandFrame identify = *BuildMainCommand(MainCommand::Identification);
    if (kind.protocol == ProbeProtocol::Older) {
        session_.send(identify);
        if (const auto model = readIdentificationLine()) {
            found.model = *model;
            found.connected = true;
            note(okLine);
        }
    } else if (kind.protocol == ProbeProtocol::Newer) {
        // The memory size comes from the probe reply alone and is kept even when identification
        // then fails.
        found.slotCount = kind.largeMemory ? LargeMemorySlots : SmallMemorySlots;
        session_.drain(LinkSession::ReplyLineBufferSize, ByteWaitMs);
        session_.send(identify);
        if (const auto model = readIdentificationLine()) {
            found.model = *model;
            found.connected = true;
            found.newerProtocol = true;
            note(okLine);

            // After the pause, the drain uses chunks of 30 and no bound of its own, so DrainLink's
            // safety bound limits it.
            session_.sleep(SerialLinePauseMs);
            session_.drain(30);
            session_.send(*BuildMainCommand(MainCommand::IdentificationLine));
            found.serialLine = session_.ReadReplyLine();
            // An empty reply line means no serial line came; the welder is reported as not
            // responding but stays connected.
            found.serialAnswered = !found.serialLine.isEmpty();
            if (!found.serialAnswered)
                progress_.welderNotResponding();
        }
    }
    // Only a port where no welder connected is closed; a connected port stays open for the
    // exchanges that follow.
    if (!found.connected && port_.PortOpened())
        port_.Close();
    return found;
}
