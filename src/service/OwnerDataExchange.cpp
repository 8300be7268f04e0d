/*
 * Builds the owner frames from command templates and runs the owner reads and writes over the
 * PanelChannel. The three reads share the PageControl1Change template with a letter patched in.
 * The owner-line write sends two frames and reads one reply. The inventory and configuration-word
 * writes each send one frame and check for a line. Each reports a missing reply through the
 * channel's progress.
 */
#include "service/OwnerDataExchange.h"

#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "service/PanelEntries.h"
#include "service/PanelLink.h"

using namespace PanelEntries;

// ---- Owner data ----

CommandFrame OwnerDataExchange::OwnerReadFrame(char letter)
{
    // "VLR", "VMR" or "VNR" over bytes 2-4 of a fresh template.
    CommandFrame frame = PanelCommandFrame(PanelCommand::PageControl1Change);
    frame[2] = 'V';
    frame[3] = static_cast<quint8>(letter);
    frame[4] = 'R';
    return frame;
}

CommandFrame OwnerDataExchange::OwnerWriteFrame(PanelCommand command, const QString &text)
{
    CommandFrame frame = PanelCommandFrame(command);
    // EntryText's result is cut to OwnerTextLimit characters before PutText places it at
    // OwnerTextAt, so an overlong text is shortened, not refused.
    PutText(frame, OwnerTextAt, EntryText(text).left(OwnerTextLimit));
    return frame;
}

CommandFrame OwnerDataExchange::ConfigWordFrame(PanelCommand command, int word)
{
    CommandFrame frame = PanelCommandFrame(command);
    PutConfigWord(frame, word);
    return frame;
}

OwnerDataExchange::OwnerTexts OwnerDataExchange::ReadOwnerTexts()
{
    OwnerTexts result;
    for (int k = 0; k < 3; ++k) {
        // Each frame from a fresh template: a sealed frame is enciphered.
        result.texts[k] = channel_.Exchange(PanelCommand::PageControl1Change,
                                            OwnerReadFrame(OwnerTextLetters[k]));
    }
    // An empty line is an empty text; only a missing line is no reply.
    result.inventoryAnswered = channel_.LineCame();
    // LineCame here speaks for the third read only, the inventory number. Silence on the owner
    // lines alone leaves the display off and their texts empty.
    if (!result.inventoryAnswered)
        channel_.progress().welderNotResponding();
    return result;
}

bool OwnerDataExchange::WriteOwnerLines(const QString &line1, const QString &line2)
{
    channel_.Exchange(PanelCommand::Button45ClickLine1,
                      OwnerWriteFrame(PanelCommand::Button45ClickLine1, line1));
    channel_.session().sleep(OwnerLineGapMs);
    channel_.Exchange(PanelCommand::Button45ClickLine2,
                      OwnerWriteFrame(PanelCommand::Button45ClickLine2, line2),
                      PanelSendMode::ByteByByte);
    const bool answered = channel_.LineCame();
    if (answered)
        channel_.LogLateReply(); // the line read may be line 1's reply
    else
        channel_.progress().welderNotResponding();
    return answered;
}

bool OwnerDataExchange::WriteInventoryNumber(const QString &text)
{
    channel_.Exchange(PanelCommand::Button47Click,
                      OwnerWriteFrame(PanelCommand::Button47Click, text));
    const bool answered = channel_.LineCame();
    if (!answered)
        channel_.progress().welderNotResponding();
    return answered;
}

bool OwnerDataExchange::WriteConfigWord(PanelCommand command, int word)
{
    // The frame is built from the template of `command` itself, so the check box and the radio
    // buttons each send the word under their own command.
    channel_.Exchange(command, ConfigWordFrame(command, word));
    const bool confirmed = channel_.LineCame();
    if (!confirmed)
        channel_.progress().welderNotResponding();
    return confirmed;
}
