/*
 * Runs the weld memory page's presence check and series downloads as panel exchanges, and sends a
 * service barcode as raw bytes written straight to the link. Replies land in the channel's
 * PanelReplyLine, and lineOrNoReply turns a missing one into a log line.
 */
#include "service/ServiceChecksExchange.h"

#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "link/WelderLink.h"
#include "link/ZwrotnicaDanych.h"
#include "service/PanelLink.h"
#include "service/WeldMemoryFrames.h"
#include "util/Cp1250.h"

using namespace WeldMemory;

QByteArray ServiceChecksExchange::lineOrNoReply()
{
    // The log line is the only sign of a missing reply; PanelReplyLine is still returned as it
    // stands.
    if (!channel_.LineCame())
        channel_.progress().logLine(QString::fromLatin1(PanelChannel::NoReplyLogLine));
    return channel_.PanelReplyLine;
}

QByteArray ServiceChecksExchange::CheckPresence()
{
    channel_.Exchange(PanelCommand::Button5Click, PanelCommandFrame(PanelCommand::Button5Click));
    return lineOrNoReply();
}

bool ServiceChecksExchange::DownloadSeries(int weld)
{
    // A fresh frame each: a sealed frame is enciphered.
    for (const char letter : SeriesLetters) {
        channel_.Exchange(PanelCommand::BPobierzDanePomiaroweClick, SeriesFrame(letter, weld));
        // This is checked before the reply is logged, so a given-up series adds no no-reply line
        // and the remaining letters are skipped.
        if (channel_.givenUp() != PanelChannel::GiveUp::No)
            return false;
        lineOrNoReply();
    }
    return true;
}

std::optional<QString> ServiceChecksExchange::PlainLineProblem(const QString &text)
{
    if (text.size() > PlainLineLimit)
        return QStringLiteral("Tekst nie może przekraczać 31 znaków!");
    return std::nullopt;
}

QByteArray ServiceChecksExchange::SendPlainLine(const QString &text)
{
    // The reply line is cleared and the link drained first, so the short reply read afterwards
    // belongs to this line and not to bytes left over from an earlier exchange.
    channel_.PanelReplyLine.clear();
    channel_.Drain(NoTimeBound);
    WelderLink &link = channel_.session().link();
    // The text paced byte by byte, as if scanned; then CR and LF.
    const QByteArray bytes = Cp1250::encode(text.left(PlainLineLimit));
    link.WriteSlowly(reinterpret_cast<const quint8 *>(bytes.constData()), int(bytes.size()));
    link.WriteByte('\r');
    link.WriteByte('\n');
    return channel_.ReadShortReply();
}
