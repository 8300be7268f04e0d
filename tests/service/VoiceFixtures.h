#pragma once
// Voice files for the tests of the voice messages page: a WAV file of a
// given amount of sound data and its companion text, in a sounds folder.

#include "Fixtures.h"

#include <QDir>
#include <QtEndian>

// Sound data that tells its bytes apart (never zero, so padding shows).
inline QByteArray soundBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (int k = 0; k < count; ++k)
        bytes[k] = char(1 + k % 251);
    return bytes;
}

// A 16-bit mono 8000 Hz PCM header for `dataBytes` of sound, then the sound.
inline QByteArray wavBytes(int dataBytes)
{
    QByteArray h(44, '\0');
    const auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    const auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    put32(4, quint32(36 + dataBytes));
    h.replace(8, 4, "WAVE");
    h.replace(12, 4, "fmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 8000);
    put32(28, 16000);
    put16(32, 2);
    put16(34, 16);
    h.replace(36, 4, "data");
    put32(40, quint32(dataBytes));
    return h + soundBytes(dataBytes);
}

// Writes `name`.wav with `dataBytes` of sound into `folder`, and its
// companion `name`.txt holding `companion` unless that is null.
inline void writeVoiceFile(const QString &folder, const QString &name, int dataBytes,
                           const QByteArray &companion)
{
    QDir().mkpath(folder);
    if (!writeFileBytes(folder + u'/' + name + QStringLiteral(".wav"), wavBytes(dataBytes)))
        qFatal("can't write a voice file");
    if (!companion.isNull()
        && !writeFileBytes(folder + u'/' + name + QStringLiteral(".txt"), companion))
        qFatal("can't write a companion file");
}
