/*
 * Sends one voice message page by page. Each page is announced with its frame, and the last reply
 * line is checked for OK. The page's bytes are then written one at a time, and a freshly read
 * reply line is checked again. ProgramMessage walks the message's page range and consults the
 * progress object before and after each page.
 */
#include "service/VoiceExchange.h"

#include "link/LinkSession.h"
#include "service/PanelLink.h"
#include "service/VoiceMessages.h"

VoiceExchange::VoiceExchange(PanelChannel &channel) : channel_(channel) {}

bool VoiceExchange::okCame()
{
    // Looks only at whatever PanelReplyLine already holds from the last exchange or read; no new
    // line is read here.
    if (channel_.PanelReplyLine.contains("OK"))
        return true;
    channel_.session().sleep(PanelChannel::LineWaitMs);
    return false;
}

bool VoiceExchange::ProgramPage(int page, QByteArrayView data)
{
    // A fresh frame for every page: a sealed frame is enciphered in place.
    channel_.Exchange(PanelCommand::SBZaprogramujClick, Voice::PageFrame(page));
    if (!okCame())
        return false;
    WelderLink &link = channel_.session().link();
    for (const char byte : data)
        link.WriteByte(quint8(byte));
    channel_.ReadPanelReplyLineToLog();
    return okCame();
}

VoiceExchange::Result VoiceExchange::ProgramMessage(int number, const QByteArray &sound,
                                                    VoiceRunProgress &progress)
{
    if (number < 1 || number > Voice::MessageNumberMax)
        return Result::Failed; // its pages would not be this message's
    const int first = Voice::FirstPage(number);
    const int last = Voice::LastPage(number);
    for (int page = first; page <= last; ++page) {
        if (progress.stopRequested())
            return Result::Stopped;
        progress.pageStarted(page, last);
        if (!ProgramPage(page, Voice::MessagePage(sound, page - first)))
            return Result::Failed;
        progress.pageDone(page, last);
    }
    return Result::Programmed;
}
