#pragma once
// Whether the internet can be reached: a TCP connection to a public web server.

#include <QString>

// True when a TCP connection to InternetCheckHost, port 80, is made within
// 3 seconds. Nothing is sent; the connection is closed at once.
bool IsInternetAvailable();
inline constexpr int InternetCheckTimeoutMs = 3000;
// The probe behind it: true when a TCP connection to host:port is made within
// timeoutMs; the connection is closed at once.
bool IsTcpPortReachable(const QString &host, quint16 port, int timeoutMs);
