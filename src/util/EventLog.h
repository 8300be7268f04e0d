#pragma once
// The event log: one line per notable event, "[DD.MM.YYYY HH:MM:SS] text",
// appended to "Events.log" in the working folder (the current folder once the
// program has started). The file is opened and closed for every line.

#include <QDateTime>
#include <QString>

// Appends the time-stamped line for `text` to "Events.log"; 0 written, 1 when
// the file can't be opened.
int LogEvent(const QString &text);

// "[DD.MM.YYYY HH:MM:SS]" of the local time now (or of `when`).
QString TimestampText();
QString TimestampText(const QDateTime &when);

// Appends `text` and CR LF to the file (created when missing), in
// Windows-1250. Control characters in the text become blanks, so a text from
// outside can't start lines of its own. 0 written, 1 when the file can't be
// opened or written.
int AppendLineToFile(const QString &text, const QString &fileName);
