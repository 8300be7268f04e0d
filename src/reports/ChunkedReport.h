#pragma once
// A report made a range of table rows at a time, so that a table of a
// million welds never stands in memory as one text: the head, the rows in
// pieces and the tail, each as the file's bytes. writeReportFile puts the
// pieces straight into a file that takes the place of the old one only when
// every piece was written; between pieces the caller may stop it.

#include "util/SafeSave.h"

#include <QByteArray>
#include <QString>
#include <functional>

class ChunkedReport {
public:
    virtual ~ChunkedReport() = default;

    // The rows go from 1 to endRow() - 1 (row 0 is the table's header).
    virtual int endRow() const = 0;
    virtual QByteArray head() = 0;
    // The bytes of rows [from, to), given in order and each once.
    virtual QByteArray rows(int from, int to) = 0;
    virtual QByteArray tail() = 0;
    // Whether making a piece failed: the file is then not written.
    virtual bool broken() const { return false; }

    // The whole report at once.
    QByteArray whole();
};

struct ReportFileResult {
    bool cancelled = false; // stopped between pieces: the old file stays
    SafeSaveResult saved;   // a file that could not be written
    bool ok() const { return !cancelled && saved.ok(); }
};

// Asked after each piece with the rows done and their total; false stops.
using ReportGoOn = std::function<bool(int done, int total)>;

// Writes `report` into `fileName`, `rowsPerPiece` rows at a time. A stop or a
// failure leaves any old file as it was and no new one. While the finished
// file goes to the disk and takes the old one's place (no stop then),
// `meanwhile` runs every few milliseconds.
ReportFileResult writeReportFile(const QString &fileName, ChunkedReport &report, int rowsPerPiece,
                                 const ReportGoOn &goOn = {},
                                 const std::function<void()> &meanwhile = {});
