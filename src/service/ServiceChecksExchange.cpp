#include "service/ServiceChecksExchange.h"

#include "link/ExchangeSeams.h"
#include "link/LinkSession.h"
#include "link/WelderLink.h"
#include "service/PanelLink.h"
#include "util/Cp1250.h"

std::optional<QString> ServiceChecksExchange::PlainLineProblem(const QString &text)
{
    if (text.size() > PlainLineLimit)
        return QStringLiteral("Tekst nie może przekraczać 31 znaków!");
    return std::nullopt;
}

QByteArray ServiceChecksExchange::SendPlainLine(const QString &text)
{
    channel_.PanelReplyLine.clear();
    LinkSession &session = channel_.session();
    session.drain(PanelChannel::DrainChunk);
    WelderLink &link = session.link();
    const QByteArray bytes = Cp1250::encode(text.left(PlainLineLimit)) + "\r\n";
    for (const char b : bytes)
        link.WriteByte(quint8(b));
    return channel_.ReadShortReply();
}
