#pragma once
// The weld lines of the welding protocol: the full text report of the shown
// table, as lines.

#include <QStringList>
#include <functional>
#include <optional>

class TMForm;

// Asked with the rows done after each piece of rows; false stops.
using WeldLinesGoOn = std::function<bool(int done, int total)>;
// The builder: the lines, nothing when `goOn` stopped it; throws on failure.
using WeldLinesBuilder =
    std::function<std::optional<QStringList>(TMForm &form, const WeldLinesGoOn &goOn)>;

enum class WeldLinesResult {
    Built,
    Failed,  // the builder threw: there are no lines to trust
    Stopped, // the progress window's cancel stopped it
};

// Builds the weld lines into `lines` with the builder installed, else with
// `ownBuilder` (the program's own).
WeldLinesResult BuildProtocolWeldLines(TMForm &form, const WeldLinesBuilder &ownBuilder,
                                       const WeldLinesGoOn &goOn, QStringList &lines);
// Installs `builder` (empty: the program's own) and returns the previous one.
WeldLinesBuilder installWeldLinesBuilder(WeldLinesBuilder builder);
