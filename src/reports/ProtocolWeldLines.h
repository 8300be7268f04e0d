#pragma once
// The weld lines of the welding protocol: the full text report of the shown
// table, written into the main window's hidden Editor.

#include <functional>

class TMForm;

// The builder: writes the full text report into Editor, throws on failure.
using WeldLinesBuilder = std::function<void(TMForm &form)>;

// Builds the weld lines into `form.Editor` with the builder installed, else
// with `ownBuilder` (the program's own). False when it failed (the builder
// threw); Editor then holds nothing to trust.
bool BuildProtocolWeldLines(TMForm &form, const WeldLinesBuilder &ownBuilder);
// Installs `builder` (empty: the program's own) and returns the previous one.
WeldLinesBuilder installWeldLinesBuilder(WeldLinesBuilder builder);
