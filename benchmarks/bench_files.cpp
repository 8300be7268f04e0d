// Writes and reads report files (.dat) and table files (.xls) of 4,000 and
// 100,000 welds, each step against a plain write or read of the same bytes.
#include "BenchTables.h"

#include "records/ReportFile.h"
#include "records/TableFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

double plainWriteMs(const QString &name, const QByteArray &bytes)
{
    return bench::bestMs(3, [&] {
        // Each run opens the file WriteOnly, which truncates it, so every run writes all the bytes
        // from the start; a failed open or a short write aborts instead of giving a figure.
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    });
}

// The bytes read into memory held already, so that only the reading counts.
double plainReadMs(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    // The buffer is sized to the whole file once, outside the timed part, so no allocation is
    // counted.
    QByteArray buffer(f.size(), '\0');
    return bench::bestMs(3, [&] {
        // Each run rewinds first, because the previous read left the position at the end of the
        // file.
        f.seek(0);
        if (f.read(buffer.data(), buffer.size()) != buffer.size())
            std::abort();
    });
}

QByteArray bytesOf(const QString &name)
{
    QFile f(name);
    // A file that cannot be opened gives an empty array, and the plain write then times writing
    // nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The three files live in a temporary folder that is removed with it when main returns.
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("bench.dat"));
    const QString xls = dir.filePath(QStringLiteral("bench.xls"));
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    std::printf("Report and table files; best of 3, wall clock.\n");
    for (int welds : {4000, 100000}) {
        std::printf("\n%d welds\n", welds);
        const GridData grid = bench::weldTable(welds, bench::Texts::Repeating, false);
        const QString id = QStringLiteral("YJ90BSC 0123");

        const double writeDat = bench::bestMs(3, [&] {
            if (!WriteReportFile(dat, grid, id).ok())
                std::abort();
        });
        // The baseline writes the bytes the report writer just produced, so both writes put out
        // the same content.
        bench::printFigure("write .dat", writeDat, "ms", "plain write of the bytes",
                           plainWriteMs(plain, bytesOf(dat)), "-");
        const double readDatMs = bench::bestMs(3, [&] {
            // A record count other than the welds written aborts, so a short read cannot pass as a
            // fast one.
            if (ReadReportFile(dat).recordCount != welds)
                std::abort();
        });
        // The plain read is measured once and shown against both report reads.
        const double readPlain = plainReadMs(dat);
        bench::printFigure("read .dat", readDatMs, "ms", "plain read of the bytes", readPlain, "-");
        const double withCopy = bench::bestMs(3, [&] {
            // This is the same read with the plain-text copy also asked for, so the gap between
            // the two figures is what the copy costs.
            if (ReadReportFile(dat, PlainCopy::With).recordCount != welds)
                std::abort();
        });
        bench::printFigure("read .dat with its plain-text copy", withCopy, "ms",
                           "plain read of the bytes", readPlain, "-");

        const double writeXls = bench::bestMs(3, [&] {
            if (!WriteTableFile(xls, grid, id).ok())
                std::abort();
        });
        bench::printFigure("write .xls", writeXls, "ms", "plain write of the bytes",
                           plainWriteMs(plain, bytesOf(xls)), "-");
        const double readXls = bench::bestMs(3, [&] {
            if (ReadTableFile(xls).weldCount != welds)
                std::abort();
        });
        bench::printFigure("read .xls", readXls, "ms", "plain read of the bytes", plainReadMs(xls),
                           "-");
    }
    return 0;
}
