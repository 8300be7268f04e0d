/*
 * Builds the table of every page's handlers once, on first use, in the order the Add functions are
 * called. Also holds the helpers the page files share: AddTimedLine keeps the timed lines sorted
 * by due time, PanelText cuts a written text out of a frame, and PrefixHandler makes a handler
 * from a prefix match.
 */
#include "weldersim/PanelHandlers.h"

#include <algorithm>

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
        AddPidHandlers(t);
        AddVoiceHandlers(t);
        return t;
    }();
    return table;
}

void AddTimedLine(PanelState &state, TimedLine line)
{
    // upper_bound puts the line after any with the same due time, so lines due together keep the
    // order they were added.
    auto at =
        std::upper_bound(state.timedLines.begin(), state.timedLines.end(), line.dueUs,
                         [](qint64 due, const TimedLine &other) { return due < other.dueUs; });
    state.timedLines.insert(at, std::move(line));
}

QByteArray PanelText(const QByteArray &plain, int from, int limit)
{
    // The text field ends at byte 26: from 4 takes bytes 4..25, and the template's trailing blanks
    // are trimmed before the limit applies.
    QByteArray text = plain.mid(from, 26 - from);
    while (text.endsWith(' '))
        text.chop(1);
    return text.left(limit);
}

PanelHandler PrefixHandler(const QByteArray &prefix, const QByteArray &name,
                           std::function<QByteArray(PanelState &, const QByteArray &plain)> reply)
{
    return {[prefix, name](const QByteArray &plain) {
                // The match starts at byte 2, where the frame's command letters begin.
                return plain.mid(2, prefix.size()) == prefix ? name : QByteArray();
            },
            [reply = std::move(reply)](PanelState &state, const QByteArray &,
                                       const QByteArray &plain) { return reply(state, plain); }};
}

} // namespace weldersim
