#include "weldersim/PanelHandlers.h"

namespace weldersim {

const PanelHandlerTable &PanelHandlers()
{
    static const PanelHandlerTable table = [] {
        PanelHandlerTable t;
        // One line a page.
        AddIdentificationHandlers(t);
        AddOwnerHandlers(t);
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

} // namespace weldersim
