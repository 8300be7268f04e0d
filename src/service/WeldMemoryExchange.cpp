/*
 * Sends each weld memory command through the panel channel and reads its reply in one of three
 * ways. dumpToLog writes every reply line and then a blank separator to the log. write takes a
 * single reply and reports one that doesn't come. The rest call the channel directly. Frames come
 * from the WeldMemory builders, which expect numbers that have already been checked.
 */
#include "service/WeldMemoryExchange.h"

#include "link/ExchangeSeams.h"
#include "service/PanelLink.h"

using namespace WeldMemory;

namespace {
const QString BlankLogLine = QStringLiteral(" ");
} // namespace

// The returned lines are parsed only by ReadCounters; the other callers ignore them.
QList<QByteArray> WeldMemoryExchange::dumpToLog(PanelCommand command, const CommandFrame &frame)
{
    channel_.SendPanelCommand(command, frame);
    QList<QByteArray> lines = channel_.ReadReplyLinesToLog();
    channel_.progress().logLine(BlankLogLine);
    return lines;
}

// Whether a reply came is taken from the channel's LineCame rather than from the reply bytes.
QByteArray WeldMemoryExchange::write(PanelCommand command, const CommandFrame &frame)
{
    const QByteArray reply = channel_.Exchange(command, frame);
    if (!channel_.LineCame())
        channel_.ReportNoReply();
    return reply;
}

void WeldMemoryExchange::DumpWeld(int weld)
{
    dumpToLog(PanelCommand::Button3Click, WeldDumpFrame(weld));
}

void WeldMemoryExchange::DumpMemoryPage(int page, int chip)
{
    dumpToLog(PanelCommand::Button4Click, MemoryPageFrame(page, chip));
}

// One command and one reply: each counter is looked up by name in the same lines, so a missing
// counter leaves only its own slot empty.
std::array<std::optional<int>, 3> WeldMemoryExchange::ReadCounters()
{
    const QList<QByteArray> lines = dumpToLog(PanelCommand::SpeedButton3Click,
                                              PanelCommandFrame(PanelCommand::SpeedButton3Click));
    return {CounterFromReply(lines, WeldCounter::WritePointer),
            CounterFromReply(lines, WeldCounter::WeldsMade),
            CounterFromReply(lines, WeldCounter::WeldCounter)};
}

void WeldMemoryExchange::LockEepromWrites(bool locked)
{
    const PanelCommand command = locked ? PanelCommand::Button26Click : PanelCommand::Button27Click;
    dumpToLog(command, PanelCommandFrame(command));
}

void WeldMemoryExchange::TestMemory(int chip)
{
    // Any chip other than 0 takes the second test command.
    const PanelCommand command =
        chip == 0 ? PanelCommand::BitBtn1Click : PanelCommand::BitBtn2Click;
    channel_.Exchange(command, PanelCommandFrame(command));
}

std::optional<QString> WeldMemoryExchange::ReadWeldCount()
{
    channel_.SendPanelCommand(PanelCommand::Button11Click,
                              PanelCommandFrame(PanelCommand::Button11Click));
    // When no reply comes this returns nothing and logs no line here.
    const std::optional<QByteArray> line = channel_.ReadShortLine();
    if (!line)
        return std::nullopt;
    const QString text = WeldCountLine(*line);
    channel_.progress().logLine(text);
    return text;
}

QByteArray WeldMemoryExchange::ReadWelderType()
{
    return channel_.Exchange(PanelCommand::Button6Click,
                             PanelCommandFrame(PanelCommand::Button6Click));
}

QByteArray WeldMemoryExchange::WriteCounter(WeldCounter counter, int value)
{
    // The counter picks the command, and that command is both put into the frame and sent.
    const PanelCommand command = CounterCommand(counter);
    return write(command, CounterFrame(command, value));
}

QByteArray WeldMemoryExchange::ChangeWeldField(int weld, int field, int value)
{
    return write(PanelCommand::BWyslikModyfClick, FieldChangeFrame(weld, field, value));
}
