#include "reports/ChunkedReport.h"

#include <QSaveFile>

#include <algorithm>

QByteArray ChunkedReport::whole()
{
    QByteArray out = head();
    out += rows(1, std::max(1, endRow()));
    out += tail();
    return out;
}

namespace {

bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

} // namespace

ReportFileResult writeReportFile(const QString &fileName, ChunkedReport &report, int rowsPerPiece,
                                 const ReportGoOn &goOn)
{
    ReportFileResult result;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.saved.failure = SafeSaveResult::Failure::CannotCreate;
        result.saved.reason = file.errorString();
        return result;
    }
    const auto failed = [&] {
        result.saved.failure = SafeSaveResult::Failure::WriteFailed;
        result.saved.reason = file.errorString();
        file.cancelWriting();
        return result;
    };
    if (!writeAll(file, report.head()))
        return failed();
    const int end = std::max(1, report.endRow());
    const int total = end - 1;
    const int step = std::max(1, rowsPerPiece);
    for (int from = 1; from < end;) {
        const int to = from + std::min(step, end - from);
        if (!writeAll(file, report.rows(from, to)))
            return failed();
        from = to;
        if (goOn && !goOn(from - 1, total)) {
            file.cancelWriting();
            result.cancelled = true;
            return result;
        }
    }
    if (!writeAll(file, report.tail()) || !file.commit())
        return failed();
    return result;
}
