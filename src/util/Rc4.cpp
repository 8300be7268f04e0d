#include "util/Rc4.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The keystream from `state` (indices at 0) XORed into count bytes; the
// state and the indices are local, so the loop makes no call per byte.
inline void xorKeystream(std::array<quint8, 256> &state, quint8 &indexI, quint8 &indexJ,
                         quint8 *bytes, qsizetype count)
{
    quint8 *s = state.data();
    quint8 i = indexI;
    quint8 j = indexJ;
    for (qsizetype n = 0; n < count; ++n) {
        i = static_cast<quint8>(i + 1);
        const quint8 si = s[i];
        j = static_cast<quint8>(j + si);
        const quint8 sj = s[j];
        s[i] = sj;
        s[j] = si;
        bytes[n] ^= s[static_cast<quint8>(si + sj)];
    }
    indexI = i;
    indexJ = j;
}

// The first 17 bytes of a key, zero-filled: never read past a short key,
// even where assertions are compiled out.
std::array<quint8, Rc4KeyLength> keyBytesOf(QByteArrayView key)
{
    Q_ASSERT_X(key.size() >= Rc4KeyLength, "Rc4CryptWithKey", "the key must have 17 bytes");
    std::array<quint8, Rc4KeyLength> keyBytes{};
    for (qsizetype n = 0; n < Rc4KeyLength && n < key.size(); ++n)
        keyBytes[n] = static_cast<quint8>(key[n]);
    return keyBytes;
}

} // namespace

void SwapStateBytes(std::array<quint8, 256> &state, int a, int b)
{
    std::swap(state[a], state[b]);
}

void Rc4Context::Rc4SetKey(const quint8 *key, int keyLength)
{
    Q_ASSERT(keyLength > 0);
    quint8 *s = Rc4State.data();
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<quint8>(i);
    quint8 j = 0;
    for (int i = 0, k = 0; i < 256; ++i) {
        j = static_cast<quint8>(j + s[i] + key[k]);
        std::swap(s[i], s[j]);
        if (++k == keyLength)
            k = 0;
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
    xorKeystream(Rc4State, Rc4IndexI, Rc4IndexJ, static_cast<quint8 *>(buffer), count);
}

void Rc4Context::cryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
{
    const auto keyBytes = keyBytesOf(key);
    Rc4SetKey(keyBytes.data(), Rc4KeyLength);
    apply(buffer, count);
}

Rc4Keystream::Rc4Keystream(QByteArrayView key)
{
    const auto keyBytes = keyBytesOf(key);
    context_.Rc4SetKey(keyBytes.data(), Rc4KeyLength);
}

void Rc4Keystream::crypt(void *buffer, qsizetype count)
{
    if (count <= 0)
        return;
    const size_t made = stream_.size();
    if (size_t(count) > made) {
        // Zeros XORed with the keystream are the keystream; longer steps, so
        // that lengths growing one by one don't make it again and again.
        const size_t wanted = std::max({size_t(count), 2 * made, size_t(1024)});
        stream_.resize(wanted, 0);
        context_.apply(stream_.data() + made, qsizetype(wanted - made));
    }
    auto *bytes = static_cast<quint8 *>(buffer);
    const quint8 *stream = stream_.data();
    qsizetype n = 0;
    for (; n + 8 <= count; n += 8) {
        quint64 a, b;
        std::memcpy(&a, bytes + n, 8);
        std::memcpy(&b, stream + n, 8);
        a ^= b;
        std::memcpy(bytes + n, &a, 8);
    }
    for (; n < count; ++n)
        bytes[n] ^= stream[n];
}

void Rc4CryptWithKey(QByteArrayView key, void *buffer, qsizetype count)
{
    Rc4Context state; // a fresh schedule every call: nothing to share between calls
    state.cryptWithKey(key, buffer, count);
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
