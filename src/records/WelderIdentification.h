#pragma once
// The welder identification ("model serial") as it stands at the head of .dat
// and .xls files and in status panel 1.

#include <QString>

// The clean-up a .dat file's identification gets on reading: "YJ " becomes
// "YJ", " BSC" becomes "BSC", " ADV" becomes "ADV" (every occurrence, in that
// order), then the first "Numer seryjny:" is deleted.
QString CleanWelderIdentification(const QString &text);

// Splits `text` into words at runs of blanks. With no word it returns -1 and
// leaves both outputs alone; otherwise `welderModel` takes the first word,
// `welderSerial` the second (empty when there is none) and the result is 0.
int ParseWelderIdentification(const QString &text, QString &welderModel, QString &welderSerial);
