#pragma once
// Whether the internet can be reached: a TCP connection to a public web server.

#include <QString>
#include <optional>

// True when a TCP connection to InternetCheckHost, port 80, is made within
// 3 seconds. Nothing is sent; the connection is closed at once.
bool IsInternetAvailable();
inline constexpr int InternetCheckTimeoutMs = 3000;
// IsInternetAvailable, with its answer reused for InternetCheckReuseMs: the
// browser windows ask for every navigation and every page they finish, and
// an unanswered check holds the window for the whole time-out.
bool IsInternetAvailableRecently();
inline constexpr int InternetCheckReuseMs = 5000;
// The probe behind it: true when a TCP connection to host:port is made within
// timeoutMs; the connection is closed at once.
bool IsTcpPortReachable(const QString &host, quint16 port, int timeoutMs);

// Tests point the check at a port of their own; an empty optional puts the
// build's host back. Either way the reused answer is forgotten.
struct InternetCheckTarget {
    QString host;
    quint16 port = 80;
};
void SetInternetCheckTarget(std::optional<InternetCheckTarget> target);
