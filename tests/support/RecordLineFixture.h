#pragma once
// A weld record line whose every field holds a different text, and the cells
// it parses into, for the tests of the parser and of the download.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A record line whose every field holds a different text, written out field
// by field (positions in the comments), so a shifted field shows in its cell.
inline QByteArray DistinctRecordLine()
{
    QByteArray l;
    l += "  12";                       // 1   weld number
    l += "03.04.2024";                 // 5   date
    l += "13:45";                      // 15  time
    l += "\xA3ukasz Kowalski     ";    // 20  operator (Windows-1250 Ł)
    l += "   Gda\xF1sk Port      ";    // 40  location with leading blanks
    l += "REF-0001/A          ";       // 60  reference
    l += "A";                          // 80  setting mode
    l += "MKR1";                       // 81  fitting maker
    l += "T2";                         // 85  fitting type
    l += "110";                        // 87  diameter 1
    l += "090";                        // 90  diameter 2
    l += "39.5";                       // 93  voltage set
    l += "39.4";                       // 97  voltage average
    l += "12.1";                       // 101 current min
    l += "14.9";                       // 105 current max
    l += "0120";                       // 109 weld time set
    l += "0119";                       // 113 weld time done
    l += "15";                         // 117 cooling set
    l += "16";                         // 119 cooling done
    l += "1.23";                       // 121 resistance
    l += "+21";                        // 125 ambient temperature
    l += "07";                         // 128 error code
    l += "00515";                      // 130 welder status
    l += "123456789012345678901234";   // 135 barcode
    l += "TRACE-ONE-abcdefghijklmnop"; // 159 traceability 1
    l += "TRACE-TWO-abcdefghijklmnop"; // 185 traceability 2
    l += "TRACE-THREE-bcdefghijklmno"; // 211 traceability 3
    l += "TRACE-FOUR-abcdefghijklmno"; // 237 traceability 4
    l += "49.91";                      // 263 frequency min
    l += "50.12";                      // 268 frequency max
    l += "50.01";                      // 273 frequency average
    l += "221";                        // 278 supply min
    l += "239";                        // 281 supply max
    l += "230";                        // 284 supply average
    l += "045";                        // 287 transformer temperature
    l += "E0A1F";                      // 290 event register
    return l;
}

inline QStringList DistinctRecordCells(const QString &evaluation)
{
    return {"  12",
            "03.04.2024",
            "13:45",
            QStringLiteral("Łukasz Kowalski     "),
            QStringLiteral("   Gdańsk Port      "),
            "REF-0001/A          ",
            "A",
            "MKR1",
            "T2",
            "110",
            "090",
            "39.5",
            "39.4",
            "12.1",
            "14.9",
            "0120",
            "0119",
            "15",
            "16",
            "1.23",
            "+21",
            evaluation,
            "07",
            "00515",
            "123456789012345678901234",
            "TRACE-ONE-abcdefghijklmnop",
            "TRACE-TWO-abcdefghijklmnop",
            "TRACE-THREE-bcdefghijklmno",
            "TRACE-FOUR-abcdefghijklmno",
            "49.91",
            "50.12",
            "50.01",
            "221",
            "239",
            "230",
            "045",
            "E0A1F"};
}
