#pragma once
// The check of an update's Ed25519 signature as the program sees it. It runs
// through OpenSSL, kept in a module of its own (libsolvarenko_signature.so,
// beside the program) loaded at the first check (platform/Module.h): the
// program starts without the crypto library. This header is all the two
// sides share.

#include <cstddef>

namespace SignatureModule {

// Whether `signature` is the signature of `message` by the raw Ed25519
// `publicKey`.
enum class Verdict { Valid, Invalid, NotAKey };

// The module's one entry point, found by the name ModuleEntry.
using Verify = Verdict (*)(const unsigned char *publicKey, std::size_t publicKeySize,
                           const unsigned char *signature, std::size_t signatureSize,
                           const unsigned char *message, std::size_t messageSize);
inline constexpr char ModuleFile[] = "libsolvarenko_signature.so";
inline constexpr char ModuleEntry[] = "solvarenko_verify_ed25519";

} // namespace SignatureModule
