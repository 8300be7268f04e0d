/*
 * Builds a protocol's weld lines with the installed builder when one is set, else with the
 * caller's. An empty result means Stopped, and any exception means Failed; `lines` changes only on
 * Built.
 */
#include "reports/ProtocolWeldLines.h"

#include <exception>

namespace {

WeldLinesBuilder &builder()
{
    // Empty until installWeldLinesBuilder puts one in.
    static WeldLinesBuilder b;
    return b;
}

} // namespace

WeldLinesResult BuildProtocolWeldLines(TMForm &form, const WeldLinesBuilder &ownBuilder,
                                       const WeldLinesGoOn &goOn, QStringList &lines)
{
    try {
        std::optional<QStringList> built =
            builder() ? builder()(form, goOn) : ownBuilder(form, goOn);
        if (!built)
            return WeldLinesResult::Stopped;
        lines = std::move(*built);
        return WeldLinesResult::Built;
    } catch (const std::exception &) {
        return WeldLinesResult::Failed;
    } catch (...) {
        return WeldLinesResult::Failed;
    }
}

WeldLinesBuilder installWeldLinesBuilder(WeldLinesBuilder b)
{
    // The previous builder is returned so the caller can put it back.
    std::swap(builder(), b);
    return b;
}
