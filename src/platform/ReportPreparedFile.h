#pragma once
// The prepared report file (.fp3): a filled report template, pictures
// included, as this program writes it from the report preview and opens it
// again. XML with the root element "SolvarenkoXPreparedReport" and a format
// version; texts that XML cannot carry as they are (control characters) are
// stored in Base64. Prepared files of other programs are not read: they give
// UnknownFormat, as does a version newer than this program knows.

#include "platform/ReportTemplate.h"
#include "util/SafeSave.h"

#include <QByteArray>
#include <QString>

enum class PreparedReportError {
    None,
    CannotOpen,    // the file could not be read
    UnknownFormat, // not a prepared report of this program (or a newer version)
    Damaged,       // ours, but cut short or with values that make no sense
};

namespace PreparedReportFormat {
inline constexpr char RootElement[] = "SolvarenkoXPreparedReport";
inline constexpr int Version = 1;
} // namespace PreparedReportFormat

QByteArray WritePreparedReport(const ReportTemplate &report);
// Fills `out` only when the whole file was read.
PreparedReportError ReadPreparedReport(const QByteArray &bytes, ReportTemplate &out);

// The same on a file; a failed save leaves the file that was there.
SafeSaveResult SavePreparedReportFile(const QString &fileName, const ReportTemplate &report);
PreparedReportError LoadPreparedReportFile(const QString &fileName, ReportTemplate &out);
