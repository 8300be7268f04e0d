#include "reports/ProtocolWeldLines.h"

#include "app/Mainform.h"

#include <exception>

namespace {

// The full text report into Editor.
void fullTextReport(TMForm &form)
{
    form.BuildTextReport(0);
}

WeldLinesBuilder &builder()
{
    static WeldLinesBuilder b;
    return b;
}

} // namespace

bool BuildProtocolWeldLines(TMForm &form)
{
    try {
        if (builder())
            builder()(form);
        else
            fullTextReport(form);
        return true;
    } catch (const std::exception &) {
        return false;
    } catch (...) {
        return false;
    }
}

WeldLinesBuilder installWeldLinesBuilder(WeldLinesBuilder b)
{
    std::swap(builder(), b);
    return b;
}
