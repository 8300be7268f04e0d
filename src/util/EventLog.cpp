/*
 * Writes time-stamped event lines to a file. LogEvent prefixes the text with TimestampText of the
 * current local time and passes it to AppendLineToFile, which blanks control characters, encodes
 * the line in Windows-1250 and appends it with CR LF.
 */
#include "util/EventLog.h"

#include "util/Cp1250.h"

#include <QFile>

int LogEvent(const QString &text)
{
    return AppendLineToFile(TimestampText() + QLatin1Char(' ') + text,
                            QStringLiteral("Events.log"));
}

QString TimestampText()
{
    return TimestampText(QDateTime::currentDateTime());
}

QString TimestampText(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Every field but the year is zero-padded to two digits, so day 5 shows as "05" and hour 9 as
    // "09".
    return QStringLiteral("[%1.%2.%3 %4:%5:%6]")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

int AppendLineToFile(const QString &text, const QString &fileName)
{
    QString line = text;
    for (QChar &c : line)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    const QByteArray bytes = Cp1250::encode(line) + "\r\n";
    // A short write or a failed flush also returns 1, so the caller learns that the line may not
    // be on disk.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return 1;
    return 0;
}
