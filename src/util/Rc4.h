#pragma once
// RC4 with a 17-byte key, as the welder and the program's files use it: every
// operation starts a fresh key schedule, so the keystream always begins at its
// first byte and enciphering and deciphering are the same call.
//
// Since every operation starts from a fresh key schedule, no keystream state
// outlives a call: Rc4CryptWithKey/Rc4DecryptWithKey run on a state of the
// call's own, so a call from another thread (the simulated welder in tests)
// can't interleave its keystream with the GUI thread's, and no lock is taken.
// Code that enciphers many records under one key (the .dat files) keeps the
// key's keystream in an Rc4Keystream and XORs each record with its start,
// which gives the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <array>
#include <vector>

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

// The keystream of a key (its first 17 bytes) from its first byte, made once
// and lengthened as longer buffers come: crypt() XORs a buffer with its start,
// which gives exactly what Rc4CryptWithKey with that key gives. For code that
// enciphers many records under one key (the .dat files).
class Rc4Keystream {
public:
    explicit Rc4Keystream(QByteArrayView key);
    void crypt(void *buffer, qsizetype count);

private:
    Rc4Context context_; // where the keystream made so far ends
    std::vector<quint8> stream_;
};

// Fresh key schedule with the first 17 bytes of key on a state of its own,
// then XOR of count bytes in place. The two names are the same operation.
void Rc4CryptWithKey(QByteArrayView key, void *buffer, qsizetype count);
void Rc4DecryptWithKey(QByteArrayView key, void *buffer, qsizetype count);

// The same on a copy: returns data enciphered (or deciphered) under key.
QByteArray Rc4CryptWithKey(QByteArrayView key, QByteArray data);
