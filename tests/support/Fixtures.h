#pragma once
// Small helpers for tests that work on files and tables.

#include "records/GridData.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// The bytes of tests/fixtures/<name>; a missing fixture ends the test.
inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(SOLVARENKO_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// The bytes of the file at `path`; empty when it can't be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` as the whole file at `path`; false when it can't be written.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A table of `columns` columns: an empty header row, then one row per weld.
inline GridData gridOf(int columns, const QList<QStringList> &welds)
{
    GridData g(columns, static_cast<int>(welds.size()) + 1);
    for (int r = 0; r < welds.size(); ++r)
        g.setRowCells(r + 1, welds[r]);
    return g;
}
