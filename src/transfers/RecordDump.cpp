/*
 * Appends records to one file. When the next record would push a non-empty file past its cap, that
 * file is moved to the name previousFileName gives and a new file is started.
 */
#include "transfers/RecordDump.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RecordDump::RecordDump()
    : RecordDump(QDir(Paths::workingFolder()).filePath(QLatin1String(DefaultName)))
{
}

RecordDump::RecordDump(QString fileName, qint64 capBytes)
    : fileName_(std::move(fileName)), capBytes_(capBytes)
{
}

QString RecordDump::previousFileName() const
{
    const QFileInfo info(fileName_);
    const QString suffix = info.suffix();
    const QString base = info.completeBaseName();
    // The .1 goes before the suffix: dump.txt gives dump.1.txt, and a name without a suffix, such
    // as dump, gives dump.1.
    return info.dir().filePath(suffix.isEmpty() ? base + QLatin1String(".1")
                                                : base + QLatin1String(".1.") + suffix);
}

bool RecordDump::Append(const QByteArray &record)
{
    const QFileInfo info(fileName_);
    // An empty or missing file is never rotated, so a record larger than the cap still goes into a
    // fresh file.
    if (info.exists() && info.size() > 0 && info.size() + record.size() > capBytes_) {
        const QString previous = previousFileName();
        QFile::remove(previous);
        QFile::rename(fileName_, previous);
    }
    QFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(record) == record.size();
}
