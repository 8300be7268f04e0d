#pragma once
// Where updates come from and go to. The server address and the maker's
// public key are build settings; the program file, the unpacker and the way
// the new program is started are those of this machine. Tests put their own
// in place of each.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace UpdateConfig {

// UpdateServerBaseUrl: scheme and host of the update server, no trailing slash.
QString ServerBaseUrl();
// ServerBaseUrl() + "/ftp/Solvarenko.xml".
QUrl ManifestUrl();
// The maker's Ed25519 public key (32 bytes); empty when the build has none,
// and then no package is accepted.
QByteArray PublicKey();
// The program file that an update replaces: the running program.
QString ProgramFile();
// The unpacker "7z" found on the search path; empty when there is none.
QString Unpacker();
// The largest package that is downloaded (the build setting UpdatePackageMaxBytes).
qint64 PackageMaxBytes();
// How long the download of `bytes` may take in all: a floor of two minutes
// plus the time at 8 KiB/s.
int TransferTimeLimitMs(qint64 bytes);
// The bytes a download may use in `folder`: what the file system has free
// for us (-1 when it can't tell) ...
qint64 FreeBytes(const QString &folder);
// ... less what stays free for the settings and the event log.
inline constexpr qint64 FreeSpaceReserve = 16 * 1024 * 1024;
// Starts a program by its path, detached, without arguments and without a
// shell. False when it can't be started.
bool StartProgram(const QString &programFile);

// ---- Replacements for tests (nothing puts the real one back) ----
void SetServerBaseUrl(std::optional<QString> url);
void SetPublicKey(std::optional<QByteArray> key);
void SetProgramFile(std::optional<QString> path);
void SetUnpacker(std::optional<QString> path);
void SetTransferTimeLimitMs(std::optional<int> ms);
void SetFreeBytes(std::optional<qint64> bytes);
using Starter = std::function<bool(const QString &programFile)>;
// Returns the previous starter; an empty one puts the real starter back.
Starter SetStarter(Starter starter);

} // namespace UpdateConfig
