#pragma once
// RC4 with a 17-byte key, as the welder and the program's files use it: every
// operation starts a fresh key schedule, so the keystream always begins at its
// first byte and enciphering and deciphering are the same call.
//
// The program's own call sites (frames, .dat records, stored texts) share one
// process-wide state through Rc4CryptWithKey/Rc4DecryptWithKey; that state is
// guarded, so a call from another thread (the simulated welder in tests) can't
// interleave its keystream with the GUI thread's. Code that wants a state of
// its own uses Rc4Context directly.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>

// Length of every key the program uses; only the first 17 bytes of a key count.
inline constexpr int Rc4KeyLength = 17;

void SwapStateBytes(std::array<quint8, 256> &state, int a, int b);

struct Rc4Context {
    std::array<quint8, 256> Rc4State{};
    quint8 Rc4IndexI = 0;
    quint8 Rc4IndexJ = 0;

    // The key schedule: identity permutation, then 256 swap steps, step i
    // using key byte i modulo keyLength. Leaves both indices at 0.
    void Rc4SetKey(const quint8 *key, int keyLength);
    // The next keystream byte (standard RC4 output step).
    quint8 Rc4NextByte();
    // XORs count bytes in place with the keystream, continuing from where it is.
    void apply(void *buffer, qsizetype count);
    // Rc4SetKey with the first 17 bytes of key, then apply(). The key must be
    // at least 17 bytes long (asserted).
    void cryptWithKey(QByteArrayView key, void *buffer, qsizetype count);
};

// Fresh key schedule with the first 17 bytes of key on the process-wide state,
// then XOR of count bytes in place. The two names are the same operation.
void Rc4CryptWithKey(QByteArrayView key, void *buffer, qsizetype count);
void Rc4DecryptWithKey(QByteArrayView key, void *buffer, qsizetype count);

// The same on a copy: returns data enciphered (or deciphered) under key.
QByteArray Rc4CryptWithKey(QByteArrayView key, QByteArray data);
