#pragma once
// The number in an edit of a technician page, checked before anything is
// sent: a whole number 0..max, or the message naming the field and the edit
// focused.

#include "platform/Prompts.h"
#include "service/WeldMemoryFrames.h"

#include <QLineEdit>
#include <optional>

inline std::optional<int> CheckedNumber(QWidget *page, QLineEdit *edit, const QString &field,
                                        int max)
{
    const std::optional<int> value = WeldMemory::NumberEntry(edit->text(), max);
    if (!value) {
        showInformation(page, WeldMemory::NumberEntryMessage(field, max));
        edit->selectAll();
        edit->setFocus();
    }
    return value;
}

// Asks before a write that changes what the welder's memory holds, naming
// what it writes: true on Yes (No is the default).
inline bool ConfirmMemoryWrite(QWidget *page, const QString &what, int value)
{
    const QString text =
        QStringLiteral("Zapisać w pamięci zgrzewarki: %1 = %2?").arg(what).arg(value);
    return askQuestion(page, text, Prompt::Yes | Prompt::No, Prompt::No) == Prompt::Yes;
}
