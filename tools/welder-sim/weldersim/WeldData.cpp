/*
 * Builds and formats the simulated welder's weld memory. GenerateWelds draws fixed-width record
 * lines from a seeded generator, padding each field with the small helpers and closing each
 * fitting barcode with its check digit. ReadRecordFile loads such lines from a file instead.
 * MeasurementBlock derives a weld's samples from its number alone. The reports cut fields out of
 * the lines at 1-based positions, so they depend on the layout GenerateWelds writes.
 */
#include "weldersim/WeldData.h"

#include "util/Cp1250.h"

#include <QFile>
#include <random>

namespace weldersim {

namespace {

// Cuts or blank-pads to exactly length bytes, e.g. "ABC" at 5 gives "ABC  ".
QByteArray fit(const QByteArray &text, int length)
{
    QByteArray t = text.left(length);
    t.append(QByteArray(length - t.size(), ' '));
    return t;
}

// Truncating: a number wider than length keeps its leftmost digits, e.g. 12345 at 4 gives "1234",
// so the line width never grows.
QByteArray rightAligned(long long value, int length)
{
    return QByteArray::number(value).rightJustified(length, ' ', true);
}

QByteArray zeroPadded(long long value, int length)
{
    return QByteArray::number(value).rightJustified(length, '0', true);
}

// Fixed-point, right-aligned and truncated like rightAligned, e.g. 9.87 with 1 decimal at width 4
// gives " 9.9".
QByteArray decimal(double value, int decimals, int length)
{
    return QByteArray::number(value, 'f', decimals).rightJustified(length, ' ', true);
}

QByteArray cp1250(const char *utf8)
{
    return Cp1250::encode(QString::fromUtf8(utf8));
}

const char *const kOperators[] = {"Jan Kowalski", "Anna Nowak",      "Piotr Wiśniewski",
                                  "Marek Zając",  "Ewa Lewandowska", "Tomasz Wójcik"};
// As welders store them: the location's number, a blank, then the place.
const char *const kLocations[] = {"01 Gdańsk Oliwa", "02 Kraków ul. Długa", "03 Łódź Retkinia",
                                  "04   Wrocław Psie Pole", "05 Poznań Rataje"};
const char *const kReferences[] = {"ZL/2024/001", "ZL/2024/017", "GAZ-PE-88", "WOD-110-3"};
// Repeats weight the draw: 6 of 11 picks give error 0.
const int kErrorCodes[] = {0, 0, 0, 0, 0, 0, 1, 3, 5, 16, 22};
// 5 of 9 picks give status 0.
const int kStatusMasks[] = {0, 0, 0, 0, 0, 1, 4, 5, 1024};
// Generated welds use indices 3..14; a second diameter can go down to index 0.
const int kPipeDimensions[] = {20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 140, 160, 180, 200, 225};

} // namespace

QByteArray WithBarcodeCheckDigit(const QByteArray &first23)
{
    int sum = 0;
    for (int i = 0; i < 23 && i < first23.size(); ++i) {
        const int d = first23.at(i) - '0';
        // E.g. a weighted sum of 47 gives check (10 - 7) % 10 = 3; the outer % 10 turns a sum
        // ending in 0 into check 0. Non-digit bytes are not rejected.
        sum += (i % 2 == 0) ? 3 * d : d; // digits 1, 3, ..., 23 count three times
    }
    const int check = (10 - sum % 10) % 10;
    return first23.left(23) + char('0' + check);
}

bool BarcodeCheckDigitValid(const QByteArray &barcode)
{
    // Any length other than 24, or any changed digit, fails.
    return barcode.size() == 24 && WithBarcodeCheckDigit(barcode.left(23)) == barcode;
}

QByteArray RecordField(const QByteArray &line, int position, int length)
{
    // mid clips at the line's end, so a short line read from a file gives a short or empty field.
    return line.mid(position - 1, length);
}

QList<WeldRecord> GenerateWelds(int count, quint32 seed, int firstNumber)
{
    // Every random choice comes from this generator in a fixed order, so adding or moving a pick
    // call changes every later weld.
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return int(rng() % quint32(n)); };
    QList<WeldRecord> welds;
    welds.reserve(qMax(count, 0));
    int day = 3, month = 2, year = 2024, minute = 7 * 60 + 30;
    for (int i = 0; i < count; ++i) {
        const int number = firstNumber + i;
        // Each weld follows 25..114 minutes after the last; from 17:00 the next weld moves to the
        // next day between 07:00 and 07:59. Months are taken as 28 days, so every date exists.
        minute += 25 + pick(90);
        if (minute >= 17 * 60) {
            minute = 7 * 60 + pick(60);
            if (++day > 28) {
                day = 1;
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
        // One weld in five is a reducer (type 93); the rest are types 92..98.
        const bool reducer = pick(5) == 0;
        const int typeCode = reducer ? 93 : 92 + pick(7);
        int dimIndex1 = 3 + pick(12), dimIndex2 = dimIndex1;
        // Reducers and type 94 get a second diameter one to three table steps smaller.
        if (reducer || typeCode == 94)
            dimIndex2 = qMax(0, dimIndex1 - 1 - pick(3));
        const int d1 = kPipeDimensions[dimIndex1];
        const int d2 = (reducer || typeCode == 94) ? kPipeDimensions[dimIndex2] : d1;
        const bool volts395 = pick(2) == 0;
        const double voltage = volts395 ? 39.5 : 40.0;
        const int resistanceTenths = 6 + pick(40); // 0.6 .. 4.5 ohm
        const int fusionTime = 40 + pick(200);
        const int errorCode = kErrorCodes[pick(int(std::size(kErrorCodes)))];
        const int status = kStatusMasks[pick(int(std::size(kStatusMasks)))];
        const double resistance = resistanceTenths / 10.0;
        const double current = voltage / resistance;

        // Barcode: type, control and cycle classes, dimensions, voltage and
        // resistance (d12 = 2: one decimal, 8: two decimals at 39.5 V),
        // tolerance, fusion time and temperature correction.
        QByteArray code = "9" + QByteArray::number(typeCode - 90);
        code += "00"
                "00"
                "05";
        // Two-diameter types encode the index pair as 31 x first + second, e.g. indices 8 and 6
        // give 254.
        if (typeCode == 93 || typeCode == 94)
            code += zeroPadded(31 * dimIndex1 + dimIndex2, 3);
        else
            code += zeroPadded(d1, 3);
        // 1.2 ohm gives "899120" at 39.5 V (hundredths) and "240012" at 40 V (tenths).
        if (volts395)
            code += "899" + zeroPadded(resistanceTenths * 10, 3);
        else
            code += "240" + zeroPadded(resistanceTenths, 3);
        code += "3"; // 10 %
        code += zeroPadded(fusionTime, 3);
        code += "22";
        // The parts add up to 2 + 6 + 3 + 6 + 1 + 3 + 2 = 23 digits before the check digit.
        const QByteArray barcode = WithBarcodeCheckDigit(code);

        // A weld with an error stops early, after 0..fusionTime-1 seconds.
        const int done = errorCode == 0 ? fusionTime : pick(fusionTime);
        const bool automatic = pick(4) != 0;
        QByteArray line;
        // Modulo keeps the 4-character field: weld 12345 shows as 2345.
        line += rightAligned(number % 10000, 4);
        line += zeroPadded(day, 2) + '-' + zeroPadded(month, 2) + '-' + zeroPadded(year, 4);
        line += zeroPadded(minute / 60, 2) + ':' + zeroPadded(minute % 60, 2);
        line += fit(cp1250(kOperators[pick(int(std::size(kOperators)))]), 20);
        line += fit(cp1250(kLocations[pick(int(std::size(kLocations)))]), 20);
        line += fit(cp1250(kReferences[pick(int(std::size(kReferences)))]), 20);
        line += automatic ? 'A' : 'M';
        line += zeroPadded(11 + pick(30), 4);
        line += QByteArray::number(typeCode);
        line += zeroPadded(d1, 3);
        line += zeroPadded(d2, 3);
        line += decimal(voltage, 1, 4);
        line += decimal(voltage - 0.1 * pick(4), 1, 4);
        line += decimal(current * 0.9, 1, 4);
        line += decimal(current * 1.05, 1, 4);
        line += rightAligned(fusionTime, 4);
        line += rightAligned(done, 4);
        line += zeroPadded(5 + pick(20), 2);
        line += zeroPadded(errorCode == 0 ? 5 + pick(20) : 0, 2);
        line += decimal(resistance, 2, 4);
        line += rightAligned(-5 + pick(35), 3);
        line += zeroPadded(errorCode, 2);
        line += zeroPadded(status, 5);
        // Manual welds store 24 zeros where the barcode goes.
        line += automatic ? barcode : QByteArray(24, '0');
        for (int t = 0; t < 4; ++t) {
            const bool present = pick(3) != 0;
            line += fit(present ? "PE100 SDR11 LOT" + zeroPadded(1000 + pick(9000), 6) + " T"
                                      + QByteArray::number(t + 1)
                                : QByteArray(),
                        26);
        }
        const double f = 49.9 + 0.01 * pick(20);
        line += decimal(f - 0.05, 2, 5) + decimal(f + 0.05, 2, 5) + decimal(f, 2, 5);
        const int u = 222 + pick(16);
        line += zeroPadded(u - 4, 3) + zeroPadded(u + 3, 3) + zeroPadded(u, 3);
        line += zeroPadded(25 + pick(40), 3);
        line += zeroPadded(pick(4) == 0 ? 1 << pick(8) : 0, 5);
        // Changing any width breaks this and shifts every position the reports and the memory page
        // read.
        Q_ASSERT(line.size() == RecordLineLength);
        welds.append({number, line});
    }
    return welds;
}

QList<WeldRecord> ReadRecordFile(const QString &fileName, QString *error)
{
    QFile f(fileName);
    QList<WeldRecord> welds;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return welds;
    }
    // Records are numbered by their order among non-empty lines, not by the number field inside
    // them.
    int number = 0;
    for (QByteArray line : f.readAll().split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        welds.append({++number, line});
    }
    return welds;
}

QByteArray MeasurementBlock(int weldNumber)
{
    // The seed depends only on the weld number, so a weld gets the same block on every request.
    std::mt19937 rng(quint32(weldNumber) * 2654435761u);
    // The 4 x 64 sample bytes fill 0..255, CR LF fills 256..257 and the last two stay zero.
    QByteArray block(258 + 2, '\0');
    auto put = [&block](int series, int sample, int value) {
        // E.g. series 2, sample 5 sits at bytes 138..139, low byte first.
        const int at = 64 * series + 2 * sample;
        block[at] = char(value & 0xFF);
        block[at + 1] = char((value >> 8) & 0xFF);
    };
    const int volts = (weldNumber % 2) ? 395 : 400;
    const int amps = 120 + int(rng() % 200);
    for (int j = 0; j < 32; ++j) {
        put(0, j, volts - int(rng() % 3));
        // Current starts at 120..319 and falls 2 per sample, plus 0..4: at sample 31 it is 62
        // lower.
        put(1, j, amps - j * 2 + int(rng() % 5));
        put(2, j, 226 + int(rng() % 9));
        put(3, j, 50);
    }
    block[256] = char(0x0D);
    block[257] = char(0x0A);
    return block;
}

QList<QByteArray> SimplifiedReport(const QList<WeldRecord> &welds)
{
    QList<QByteArray> lines;
    lines << "RAPORT UPROSZCZONY"
          << "Nr   Data       Czas  Operator             Blad";
    for (const auto &w : welds) {
        const QByteArray &l = w.line;
        // The fields are number, date, time, operator and error code.
        lines << RecordField(l, 1, 4) + ' ' + RecordField(l, 5, 10) + ' ' + RecordField(l, 15, 5)
                     + ' ' + RecordField(l, 20, 20) + ' ' + RecordField(l, 128, 2);
    }
    lines << "Liczba zgrzewow: " + QByteArray::number(welds.size());
    return lines;
}

// Five lines per weld, the last one empty, after a single title line.
QList<QByteArray> FullReport(const QList<WeldRecord> &welds)
{
    QList<QByteArray> lines;
    lines << "RAPORT PELNY";
    for (const auto &w : welds) {
        const QByteArray &l = w.line;
        lines << "Zgrzew nr " + RecordField(l, 1, 4).trimmed() + "  " + RecordField(l, 5, 10) + ' '
                     + RecordField(l, 15, 5);
        lines << "  Operator:    " + RecordField(l, 20, 20);
        lines << "  Lokalizacja: " + RecordField(l, 40, 20);
        lines << "  Ksztaltka:   " + RecordField(l, 85, 2) + " d" + RecordField(l, 87, 3) + " kod "
                     + RecordField(l, 135, 24);
        lines << "  U=" + RecordField(l, 93, 4) + "V  t=" + RecordField(l, 113, 4)
                     + "s  R=" + RecordField(l, 121, 4) + " Ohm  Blad " + RecordField(l, 128, 2);
        lines << "";
    }
    return lines;
}

} // namespace weldersim
