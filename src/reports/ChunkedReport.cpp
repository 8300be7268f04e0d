#include "reports/ChunkedReport.h"

#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <future>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

QByteArray ChunkedReport::whole()
{
    QByteArray out = head();
    out += rows(1, std::max(1, endRow()));
    out += tail();
    return out;
}

namespace {

constexpr int MeanwhileEveryMs = 20;

bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

// Keeps what waits to reach the disk to about two pieces: the piece just
// written starts on its way, the one before is waited for. The file's last
// step (the sync before it takes the old one's place) then has little left
// to wait for, where it would otherwise hold the caller for the whole file.
class Writeback {
public:
    explicit Writeback(QSaveFile &file) : file_(file) {}
    void pieceWritten()
    {
#ifdef Q_OS_LINUX
        if (!file_.flush())
            return; // the write's own check reports it
        const qint64 end = file_.pos();
        const int fd = file_.handle();
        if (fd < 0)
            return;
        ::sync_file_range(fd, pieceStart_, end - pieceStart_, SYNC_FILE_RANGE_WRITE);
        if (previousStart_ < pieceStart_)
            ::sync_file_range(fd, previousStart_, pieceStart_ - previousStart_,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                  | SYNC_FILE_RANGE_WAIT_AFTER);
        previousStart_ = pieceStart_;
        pieceStart_ = end;
#endif
    }

private:
    QSaveFile &file_;
    [[maybe_unused]] qint64 previousStart_ = 0, pieceStart_ = 0;
};

} // namespace

ReportFileResult writeReportFile(const QString &fileName, ChunkedReport &report, int rowsPerPiece,
                                 const ReportGoOn &goOn, const std::function<void()> &meanwhile)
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
    if (!writeAll(file, report.head()) || report.broken())
        return failed();
    const int end = std::max(1, report.endRow());
    const int total = end - 1;
    const int step = std::max(1, rowsPerPiece);
    Writeback writeback(file);
    for (int from = 1; from < end;) {
        const int to = from + std::min(step, end - from);
        if (!writeAll(file, report.rows(from, to)) || report.broken())
            return failed();
        writeback.pieceWritten();
        from = to;
        if (goOn && !goOn(from - 1, total)) {
            file.cancelWriting();
            result.cancelled = true;
            return result;
        }
    }
    if (!writeAll(file, report.tail()) || report.broken())
        return failed();
    // The last sync and the rename (which frees an old file's room) can take
    // a while on a busy disk: they run aside while the caller's `meanwhile`
    // keeps its windows going. Nothing else touches the file meanwhile.
    // The buffer's last bytes are written by flush(): commit() would not see
    // that write fail and would put a cut file in place.
    if (!file.flush())
        return failed();
    bool committed = false;
    if (meanwhile) {
        std::future<bool> done = std::async(std::launch::async, [&file] { return file.commit(); });
        while (done.wait_for(std::chrono::milliseconds(MeanwhileEveryMs))
               != std::future_status::ready)
            meanwhile();
        committed = done.get();
    } else {
        committed = file.commit();
    }
    if (!committed)
        return failed();
    return result;
}
