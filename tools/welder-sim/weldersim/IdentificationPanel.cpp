// The identification data page: "S", "1", "2" write one slot of the
// operators, weld locations or reference numbers; "VA", "VR", "VQ" read a
// whole list.

#include "weldersim/PanelHandlers.h"

namespace weldersim {

namespace {

constexpr int EntryWidth = 20;

QList<QByteArray> *listOf(PanelState &state, const QByteArray &name)
{
    if (name == "S" || name == "VA")
        return &state.texts.operators;
    if (name == "1" || name == "VR")
        return &state.texts.locations;
    if (name == "2" || name == "VQ")
        return &state.texts.references;
    return nullptr;
}

} // namespace

void AddIdentificationHandlers(PanelHandlerTable &table)
{
    // Writes: one entry per frame, its slot at byte 3 and its text from byte 4.
    table.append({[](const QByteArray &plain) {
                      const char c2 = plain.at(2);
                      return c2 == 'S' || c2 == '1' || c2 == '2' ? QByteArray(1, c2) : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &name, const QByteArray &plain) {
                      QList<QByteArray> *list = listOf(state, name);
                      const int slot = quint8(plain.at(3));
                      if (!list || slot >= list->size())
                          return QByteArray();
                      (*list)[slot] = PanelText(plain, 4, EntryWidth);
                      return PanelOk;
                  }});
    // Reads: fixed 20-character fields with one separator between them.
    table.append({[](const QByteArray &plain) {
                      const char c3 = plain.at(3);
                      return plain.at(2) == 'V' && (c3 == 'A' || c3 == 'R' || c3 == 'Q')
                                     && plain.at(4) == 'X'
                                 ? QByteArray("V") + c3
                                 : QByteArray();
                  },
                  [](PanelState &state, const QByteArray &name, const QByteArray &) {
                      QList<QByteArray> fields;
                      for (const QByteArray &entry : *listOf(state, name))
                          fields << entry.leftJustified(EntryWidth, ' ', true);
                      return fields.join(';') + "\r\n";
                  }});
}

} // namespace weldersim
