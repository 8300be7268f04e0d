#pragma once
// What the simulated welder has in its memory: weld record lines in the
// welder's fixed-width layout, their measurement blocks and the text reports
// it prints from them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace weldersim {

// The length of a record line, without its CR LF.
inline constexpr int RecordLineLength = 294;

// The 24-digit fitting barcode from its first 23 digits: the check digit
// makes 3 x (odd digits) + (even digits 2..22) + check a multiple of 10.
QByteArray WithBarcodeCheckDigit(const QByteArray &first23);
bool BarcodeCheckDigitValid(const QByteArray &barcode);

struct WeldRecord {
    int number = 0;
    QByteArray line; // RecordLineLength bytes, without CR LF (Windows-1250 text)
};

// `count` generated welds numbered 1..count: varied operators, locations,
// dates, fittings, error codes and welder states, valid barcodes. The same
// seed gives the same welds.
QList<WeldRecord> GenerateWelds(int count, quint32 seed, int firstNumber = 1);

// Record lines read from a file, one a line (CR LF or LF ended); lines that
// are shorter than the layout are kept as they are. Empty on a read failure.
QList<WeldRecord> ReadRecordFile(const QString &fileName, QString *error);

// The measurement block of one weld: 258 bytes, 4 series of 32 little-endian
// 16-bit samples (welding voltage and current in tenths, supply voltage and
// supply frequency whole), series i from byte 64 i; then 2 more bytes.
QByteArray MeasurementBlock(int weldNumber);

// The welder's printed reports of its welds as lines (no line ends).
QList<QByteArray> SimplifiedReport(const QList<WeldRecord> &welds);
QList<QByteArray> FullReport(const QList<WeldRecord> &welds);

// One field of a record line (1-based position), as it stands.
QByteArray RecordField(const QByteArray &line, int position, int length);

} // namespace weldersim
