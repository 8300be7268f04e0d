#pragma once
// Installing an update package: the package is unpacked with 7z into a
// temporary folder beside the program, and the program file and its modules
// are taken from it, together: all of them or none. A package without one of
// them is refused before anything is replaced. Each file in place is moved
// aside under ".old" first, kept there for a rollback, and put back when the
// new ones can't all be put in their places. Every failure is written to the
// event log.

#include <QString>
#include <QStringList>

namespace UpdateInstaller {

enum Result : int {
    Installed = 0,       // the new program file and modules are in place
    UnpackerMissing = 1, // no 7z; nothing changed
    CannotMoveAside = 2, // the program file, a module (or their folder) can't be changed;
                         // nothing changed
    UnpackFailed = 3,    // the package gave no program file, or the new files couldn't be
                         // put in place; the old ones are in place
    CannotRestore = 4,   // an old file stays moved aside under ".old"
    ModulesMissing = 5,  // the package lacks a module of the program; nothing changed
};

// The name a file is moved aside under: its name without the last
// extension, then ".old" ("SolvarenkoX" gives "SolvarenkoX.old",
// "libname.so" gives "libname.old").
QString MovedAsideName(const QString &programFile);

// Installs the package at `packagePath` over `programFile` and the modules
// `moduleFiles` (file names) beside it, with the unpacker at `unpacker` (a
// path; empty when there is none). `versionLabel` is the text the log names
// the running version with ("Version: 2.2"). With ModulesMissing, `missing`
// gets the modules the package lacks.
Result Install(const QString &packagePath, const QString &programFile,
               const QStringList &moduleFiles, const QString &unpacker, const QString &versionLabel,
               QStringList *missing = nullptr);

// The longest the unpacker may take before it is stopped and the unpack counts
// as failed.
inline constexpr int UnpackTimeoutMs = 10 * 60 * 1000;

} // namespace UpdateInstaller
