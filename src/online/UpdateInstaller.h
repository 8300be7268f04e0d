#pragma once
// Installing an update package: the package is unpacked with 7z into a
// temporary folder beside the program, and only the program file is taken from
// it. The running program file is moved aside under ".old" first and put back
// when the new one can't be put in its place. Every failure is written to the
// event log.

#include <QString>

namespace UpdateInstaller {

enum Result : int {
    Installed = 0,       // the new program file is in place
    UnpackerMissing = 1, // no 7z; nothing changed
    CannotMoveAside = 2, // the program file (or its folder) can't be changed; nothing changed
    UnpackFailed = 3,    // the package gave no program file, or it couldn't be put in place;
                         // the old program file is in place
    CannotRestore = 4,   // the old program file stays moved aside under ".old"
};

// The name the program file is moved aside under: its name without the last
// extension, then ".old" ("SolvarenkoX" gives "SolvarenkoX.old").
QString MovedAsideName(const QString &programFile);

// Installs the package at `packagePath` over `programFile` with the unpacker
// at `unpacker` (a path; empty when there is none). `versionLabel` is the
// text the log names the running version with ("Version: 2.2").
Result Install(const QString &packagePath, const QString &programFile, const QString &unpacker,
               const QString &versionLabel);

// The longest the unpacker may take before it is stopped and the unpack counts
// as failed.
inline constexpr int UnpackTimeoutMs = 10 * 60 * 1000;

} // namespace UpdateInstaller
