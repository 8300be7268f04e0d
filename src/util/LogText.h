#pragma once
// The program log's text. The log is written by other tools of the welder's
// maker, some in Windows-1250, newer ones in UTF-8; it may be large, and what
// matters most in it is its end (the latest events).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of log bytes: UTF-8 when the bytes hold UTF-8 (a byte order mark,
// or characters beyond ASCII that are all well-formed UTF-8), Windows-1250
// otherwise. `startsMidFile`: the bytes are a file's tail, so up to three
// continuation bytes of a character cut at the start are dropped before the
// bytes are judged. A character cut at the end (a log being written) is
// dropped too. CR LF becomes LF. Never fails: every input gives a text.
QString DecodeLogText(QByteArrayView bytes, bool startsMidFile = false);

// The end of a log file as the preview shows it.
struct LogTail {
    QString text;        // decoded, from a line start when one is near
    qint64 leftOut = 0;  // bytes of the file's start not in `text`
    qint64 fileSize = 0; // bytes of the whole file
    QString error;       // the system's reason when the file can't be read
};

// Reads at most `maxBytes` from the end of `fileName`. When the file is longer,
// the text starts after the first line break of the part read (so no line
// shows cut), unless that break lies far in, as in a log without line breaks.
LogTail ReadLogTail(const QString &fileName, qint64 maxBytes);
