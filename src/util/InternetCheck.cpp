#include "util/InternetCheck.h"

#include "BuildSettings.h"

#include <QTcpSocket>

bool IsTcpPortReachable(const QString &host, quint16 port, int timeoutMs)
{
    QTcpSocket probe;
    probe.connectToHost(host, port);
    const bool connected = probe.waitForConnected(timeoutMs);
    probe.abort();
    return connected;
}

bool IsInternetAvailable()
{
    return IsTcpPortReachable(QString::fromLatin1(BuildSettings::InternetCheckHost), 80,
                              InternetCheckTimeoutMs);
}
