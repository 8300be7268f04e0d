#include "reports/ProtocolWeldLines.h"

#include <exception>

namespace {

WeldLinesBuilder &builder()
{
    static WeldLinesBuilder b;
    return b;
}

} // namespace

bool BuildProtocolWeldLines(TMForm &form, const WeldLinesBuilder &ownBuilder)
{
    try {
        if (builder())
            builder()(form);
        else
            ownBuilder(form);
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
