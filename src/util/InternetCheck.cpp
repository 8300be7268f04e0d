/*
 * Tells whether the internet is reachable by timing a TCP connect. One function-local CheckState
 * holds the target that tests set and the last answer with its age. IsInternetAvailableRecently
 * reuses that answer until it is older than InternetCheckReuseMs, and SetInternetCheckTarget
 * discards it.
 */
#include "util/InternetCheck.h"

#include "BuildSettings.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace {

struct CheckState {
    std::optional<InternetCheckTarget> target;
    QElapsedTimer answeredAt; // invalid while no answer is kept
    bool answer = false;
};

CheckState &state()
{
    static CheckState s;
    return s;
}

} // namespace

bool IsTcpPortReachable(const QString &host, quint16 port, int timeoutMs)
{
    QTcpSocket probe;
    probe.connectToHost(host, port);
    const bool connected = probe.waitForConnected(timeoutMs);
    // abort drops the connection at once instead of waiting for an orderly close; nothing was sent
    // on it.
    probe.abort();
    return connected;
}

bool IsInternetAvailable()
{
    const InternetCheckTarget target = state().target.value_or(
        InternetCheckTarget{QString::fromLatin1(BuildSettings::InternetCheckHost), 80});
    return IsTcpPortReachable(target.host, target.port, InternetCheckTimeoutMs);
}

bool IsInternetAvailableRecently()
{
    CheckState &s = state();
    // An invalid timer means no answer is kept, either before the first check or after
    // SetInternetCheckTarget.
    if (!s.answeredAt.isValid() || s.answeredAt.hasExpired(InternetCheckReuseMs)) {
        s.answer = IsInternetAvailable();
        s.answeredAt.start();
    }
    return s.answer;
}

void SetInternetCheckTarget(std::optional<InternetCheckTarget> target)
{
    state().target = std::move(target);
    state().answeredAt.invalidate();
}
