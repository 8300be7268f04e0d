#pragma once
// Where the program keeps its files.
//  - settings folder: $XDG_CONFIG_HOME/SolvarenkoX (default ~/.config/SolvarenkoX);
//    holds the settings file and the "ports" folder of pinned serial ports.
//  - working folder: $XDG_DATA_HOME/SolvarenkoX (default ~/.local/share/SolvarenkoX);
//    every file the program names without a folder lives here (event log, dump
//    file, log file, voice files, copied logo, update files).

#include <QString>

namespace Paths {

QString settingsFolder();
QString settingsFile(); // settingsFolder() + "/SolvarenkoX.INI"
QString workingFolder();

// Creates the working folder and makes it the current folder. False when it
// can't be created.
bool enterWorkingFolder();

} // namespace Paths
