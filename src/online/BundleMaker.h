#pragma once
// The maker's bundle maker: runs the maker's script "MakeSolvarenkoZip.sh"
// from the working folder to build the update package in "UploadThisToServer",
// then writes the matching manifest "Solvarenko.xml" beside it. Only a build
// with the setting BundleMaker has it (File > Open starts it).

#include <QString>

struct BundleOutcome {
    enum Kind {
        Made,             // package and manifest are there
        ScriptNotStarted, // the script is missing or can't be run (detail says why)
        ScriptFailed,     // the script ended with another exit code than 0 (exitCode)
        ManifestFailed,   // no package after the script, or the manifest can't be written
    };
    Kind kind = Made;
    int exitCode = 0;
    QString detail;
};

// Runs the bundle maker in the current (working) folder. The script gets the
// package path ("UploadThisToServer/SolvarenkoX_2_2.zip") as its one argument,
// is started directly (never through a shell) and is waited for until it ends.
// The package and the manifest of an earlier run are deleted first.
BundleOutcome MakeBundleAndManifest(const QString &serverBaseUrl);
