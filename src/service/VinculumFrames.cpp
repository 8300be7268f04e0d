/*
 * Builds the command frames for the USB host chip and the text lines of the HID console. Each
 * frame starts from PanelCommandFrame of its command. The passthrough frame puts a length byte at
 * CommandLengthAt and the CR-terminated command from CommandBytesAt on. DATA_REQ and CTS put their
 * tag in byte 6, and the debug-port frame puts its state in byte 5. FrameLogLine renders any of
 * these frames for the log.
 */
#include "service/VinculumFrames.h"

#include "service/PanelCommands.h"

namespace Vinculum {

std::optional<QString> TextProblem(const QString &text, int limit)
{
    // Length is checked first, so an over-long text that also holds non-ASCII characters gets only
    // the length message.
    if (text.size() > limit)
        return QStringLiteral("Tekst nie może przekraczać %1 znaków.").arg(limit);
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return QStringLiteral(
                "Tekst może zawierać tylko litery bez polskich znaków, cyfry i znaki ASCII.");
    return std::nullopt;
}

CommandFrame PassthroughFrame(int tag, const QString &text)
{
    QByteArray command;
    switch (tag) {
    case 1:
        break;
    case 2:
        command = "e";
        break;
    case 3:
        command = "IOR";
        break;
    default:
        // Cutting to ChipTextLimit (19) leaves at most 20 bytes with the CR, which fill bytes 6 to
        // 25.
        command = text.toLatin1().left(ChipTextLimit);
        break;
    }
    // Tag 1 leaves the command empty, so its frame carries just the CR with length 1; tag 2 gives
    // length 2 ("e" then CR).
    command += '\r';
    CommandFrame frame = PanelCommandFrame(PanelCommand::WyslilPolecenieDoVinculum);
    frame[CommandLengthAt] = quint8(command.size());
    for (int k = 0; k < command.size(); ++k)
        frame[size_t(CommandBytesAt + k)] = quint8(command.at(k));
    return frame;
}

namespace {

CommandFrame lineFrame(PanelCommand command, int tag)
{
    CommandFrame frame = PanelCommandFrame(command);
    frame[6] = quint8(tag);
    return frame;
}

} // namespace

CommandFrame DataReqFrame(int tag)
{
    return lineFrame(PanelCommand::BB_VNCL_DATAREQ_OnClick, tag);
}

CommandFrame CtsFrame(int tag)
{
    return lineFrame(PanelCommand::BBVNCL_CTS_OnClick, tag);
}

CommandFrame DebugPortFrame(bool on)
{
    CommandFrame frame = PanelCommandFrame(PanelCommand::SBTrackingOnClick);
    frame[5] = on ? 0x04 : 0x03;
    return frame;
}

QString FrameLogLine(const CommandFrame &frame)
{
    QString line;
    for (const quint8 b : frame) {
        if (b == ' ')
            continue;
        // Spaces are skipped above, so 0x20 never reaches this test; control bytes and bytes from
        // 0x7F up show as <XX>, e.g. 13 becomes <0D>.
        if (b > 0x20 && b <= 0x7E)
            line += QLatin1Char(char(b));
        else
            line += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return line;
}

QString OpenPipeLine(int result)
{
    switch (result) {
    case 0:
        return QStringLiteral("Read pipe open...");
    case 1:
        return QStringLiteral("Błąd: 1 - urządzenie już otwarte");
    case 2:
        return QStringLiteral("Błąd: 2 - nie można otworzyć urządzenia HID do odczytu");
    case 3:
        return QStringLiteral("Błąd: 3 - nie można otworzyć urządzenia HID do zapisu");
    default:
        break;
    }
    // Any result outside 0..3 gets the code-4 message.
    return QStringLiteral("Błąd: 4 - nie można utworzyć wątku HID_Read_Thread");
}

QString SentLine(int written)
{
    return QStringLiteral("Wysłano: %1 bajtów").arg(written);
}

} // namespace Vinculum
