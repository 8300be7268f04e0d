#include "weldersim/PanelHandlers.h"

namespace weldersim {

const PanelHandlerTable &PanelHandlers()
{
    static const PanelHandlerTable table = [] {
        PanelHandlerTable t;
        // One line a page.
        AddIdentificationHandlers(t);
        AddOwnerHandlers(t);
        AddWeldMemoryHandlers(t);
        AddVinculumHandlers(t);
        AddServiceCheckHandlers(t);
        AddServiceSettingsHandlers(t);
        AddAdvancedHandlers(t);
        AddAdcHandlers(t);
        return t;
    }();
    return table;
}

QByteArray PanelText(const QByteArray &plain, int from, int limit)
{
    QByteArray text = plain.mid(from, 26 - from);
    while (text.endsWith(' '))
        text.chop(1);
    return text.left(limit);
}

PanelHandler PrefixHandler(const QByteArray &prefix, const QByteArray &name,
                           std::function<QByteArray(PanelState &, const QByteArray &plain)> reply)
{
    return {[prefix, name](const QByteArray &plain) {
                return plain.mid(2, prefix.size()) == prefix ? name : QByteArray();
            },
            [reply = std::move(reply)](PanelState &state, const QByteArray &,
                                       const QByteArray &plain) { return reply(state, plain); }};
}

} // namespace weldersim
