#pragma once
// "dump.txt": every record a recovery of deleted welds reads, appended as it
// came from the welder (ending with its CR, without LF). The file is never
// emptied; once it would grow past its cap it is moved aside as
// "dump.1.txt" (replacing an older one) and a new one begins, so it can't
// fill the disk over the years.

#include <QByteArray>
#include <QString>

class RecordDump {
public:
    // The dump in the working folder.
    RecordDump();
    explicit RecordDump(QString fileName, qint64 capBytes = DefaultCapBytes);

    // Appends one record. False when the file can't be opened or written;
    // the recovery goes on without it.
    bool Append(const QByteArray &record);

    const QString &fileName() const { return fileName_; }
    // The name the full file is moved aside to.
    QString previousFileName() const;

    static constexpr qint64 DefaultCapBytes = 4 * 1024 * 1024;
    static constexpr const char *DefaultName = "dump.txt";

private:
    QString fileName_;
    qint64 capBytes_;
};
