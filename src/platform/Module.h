#pragma once
// The program's shared modules (the floor "module" of src/CMakeLists.txt):
// libraries it loads at their first use rather than at its start, such as the
// web engine's. A module is found beside the running program (the folder of
// /proc/self/exe), by its full name, and nowhere else: the program with its
// modules works from whatever folder it was installed or moved to.

#include <QString>

// The folder the modules are loaded from: that of the running program.
QString ModuleFolder();

// The address of `entry` in the module `file` ("libname.so"), loading the
// module at the first call and keeping it for the program's life. Null when
// it can't be loaded or has no such entry: `error` then says why, and the
// event log has it. Any thread may call it: a module slow to load is loaded
// off the GUI thread (the web engine's, online/WebPage.h).
void *ModuleEntry(const char *file, const char *entry, QString *error = nullptr);
