#include "util/Rc4.h"

#include <QMutex>
#include <QMutexLocker>
#include <utility>

void SwapStateBytes(std::array<quint8, 256> &state, int a, int b)
{
    std::swap(state[a], state[b]);
}

void Rc4Context::Rc4SetKey(const quint8 *key, int keyLength)
{
    Q_ASSERT(keyLength > 0);
    for (int i = 0; i < 256; ++i)
        Rc4State[i] = static_cast<quint8>(i);
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<quint8>(j + Rc4State[i] + key[i % keyLength]);
        SwapStateBytes(Rc4State, i, j);
    }
    Rc4IndexI = 0;
    Rc4IndexJ = 0;
}

quint8 Rc4Context::Rc4NextByte()
{
    Rc4IndexI = static_cast<quint8>(Rc4IndexI + 1);
    Rc4IndexJ = static_cast<quint8>(Rc4IndexJ + Rc4State[Rc4IndexI]);
    SwapStateBytes(Rc4State, Rc4IndexI, Rc4IndexJ);
    return Rc4State[static_cast<quint8>(Rc4State[Rc4IndexI] + Rc4State[Rc4IndexJ])];
}

void Rc4Context::apply(void *buffer, qsizetype count)
{
    auto *bytes = static_cast<quint8 *>(buffer);
    for (qsizetype n = 0; n < count; ++n)
        bytes[n] ^= Rc4NextByte();
}

void Rc4Context::cryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
{
    Q_ASSERT_X(key.size() >= Rc4KeyLength, "Rc4CryptWithKey", "the key must have 17 bytes");
    // Never read past a short key, even where assertions are compiled out.
    std::array<quint8, Rc4KeyLength> keyBytes{};
    for (qsizetype n = 0; n < Rc4KeyLength && n < key.size(); ++n)
        keyBytes[n] = static_cast<quint8>(key[n]);
    Rc4SetKey(keyBytes.data(), Rc4KeyLength);
    apply(buffer, count);
}

namespace {
QMutex sharedStateLock;
Rc4Context sharedState;
} // namespace

void Rc4CryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
{
    QMutexLocker locker(&sharedStateLock);
    sharedState.cryptWithKey(key, buffer, count);
}

void Rc4DecryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
{
    Rc4CryptWithKey(key, buffer, count);
}

QByteArray Rc4CryptWithKey(QByteArrayView key, QByteArray data)
{
    Rc4CryptWithKey(key, data.data(), data.size());
    return data;
}
