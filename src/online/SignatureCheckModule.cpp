// The signature module: an update's Ed25519 signature checked with OpenSSL.
// Built as a module of its own and loaded at the first check
// (online/SignatureModule.h); it links the crypto library only.

#include "online/SignatureModule.h"

#include <openssl/evp.h>

#include <memory>
#include <type_traits>

using SignatureModule::Verdict;

extern "C" __attribute__((visibility("default"))) Verdict
solvarenko_verify_ed25519(const unsigned char *publicKey, std::size_t publicKeySize,
                          const unsigned char *signature, std::size_t signatureSize,
                          const unsigned char *message, std::size_t messageSize)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey, publicKeySize),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Verdict::NotAKey;
    return EVP_DigestVerify(ctx.get(), signature, signatureSize, message, messageSize) == 1
               ? Verdict::Valid
               : Verdict::Invalid;
}

// The entry has the type the program calls it by.
static_assert(std::is_same_v<decltype(&solvarenko_verify_ed25519), SignatureModule::Verify>);
