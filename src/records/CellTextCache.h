#pragma once
// Decoding of the cells of a file, row after row, that shares one text among
// the cells of a column holding the same bytes (dates, operators, settings and
// measured values repeat from weld to weld). Shared texts are not copied, so
// reading 100,000 welds allocates far less.

#include "util/Cp1250.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class CellTextCache {
public:
    // Distinct texts kept per column; a column of mostly unique cells (the
    // measurement series) stops adding once it is full.
    static constexpr qsizetype MaxPerColumn = 1024;

    explicit CellTextCache(int columns) : columns_(static_cast<size_t>(columns)) {}

    // The Windows-1250 text of the n bytes at p, for column `col`.
    QString text(int col, const char *p, qsizetype n)
    {
        auto &known = columns_[static_cast<size_t>(col)];
        const QByteArray key = QByteArray::fromRawData(p, n);
        const auto it = known.constFind(key);
        if (it != known.cend())
            return it.value();
        QString decoded = Cp1250::decode(p, n);
        if (known.size() < MaxPerColumn)
            known.insert(QByteArray(p, n), decoded);
        return decoded;
    }

private:
    std::vector<QHash<QByteArray, QString>> columns_;
};
