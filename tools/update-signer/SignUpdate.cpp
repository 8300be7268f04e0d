/*
 * Loads, makes and uses Ed25519 keys through the OpenSSL EVP interface. PublicKeyOf and SignFile
 * both get their key from loadKey, which takes only an Ed25519 private key in PEM form. SignFile
 * checks the version text, loads the key, hashes the package with FileSha256 and signs
 * SignedUpdateMessage of version and digest, so a signature binds both. ManifestVersionFor parses
 * the manifest beside the package and then reads the parsed values from UpdateManifest.
 */
#include "SignUpdate.h"

#include "online/UpdateManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Every function here takes a possibly null `error`, so all messages go through this check.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

PKey loadKey(const QString &pemPath, QString *error)
{
    // Each failure returns this empty holder, which has the same deleter type as a loaded key.
    PKey none(nullptr, &EVP_PKEY_free);
    QFile file(pemPath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, pemPath + QStringLiteral(": ") + file.errorString());
        return none;
    }
    // Reads at most 64 KiB; anything past that is not seen by the PEM parser.
    const QByteArray pem = file.read(64 * 1024);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                  &BIO_free);
    PKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
             &EVP_PKEY_free);
    // A well-formed PEM key of another type, such as RSA, is refused here as well.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        setError(error, pemPath + QStringLiteral(": not an Ed25519 private key in PEM form"));
        return none;
    }
    return key;
}

} // namespace

namespace UpdateSigner {

bool GenerateKey(const QString &pemPath, QString *error)
{
    // Checked before a key is made so that an existing key file is never replaced.
    if (QFile::exists(pemPath)) {
        setError(error, pemPath + QStringLiteral(": the file exists already"));
        return false;
    }
    PKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // With a null cipher the private key is written unencrypted; any failure of the three steps
    // gives the same message.
    if (!key || !bio
        || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
               != 1) {
        setError(error, QStringLiteral("cannot make a key"));
        return false;
    }
    char *data = nullptr;
    // `data` points into the BIO's own buffer and stays valid only while `bio` lives.
    const long size = BIO_get_mem_data(bio.get(), &data);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial key behind.
    QSaveFile out(pemPath);
    if (!out.open(QIODevice::WriteOnly)
        || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(data, size) != size || !out.commit()) {
        setError(error, pemPath + QStringLiteral(": ") + out.errorString());
        return false;
    }
    return true;
}

std::optional<QByteArray> PublicKeyOf(const QString &pemPath, QString *error)
{
    const PKey key = loadKey(pemPath, error);
    if (!key)
        return std::nullopt;
    // An Ed25519 public key is exactly 32 bytes; the length check below refuses any other size.
    QByteArray raw(32, '\0');
    size_t length = size_t(raw.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()),
                                    &length)
            != 1
        || length != 32) {
        setError(error, QStringLiteral("cannot take the public key"));
        return std::nullopt;
    }
    return raw;
}

std::optional<QByteArray> SignFile(const QString &pemPath, const QString &file,
                                   const QString &version, QString *error)
{
    // The version is checked before the key or the file is read, so bad version text fails first.
    if (!ParseVersionText(version)) {
        setError(error, QStringLiteral("\"") + version + QStringLiteral("\" is not a version"));
        return std::nullopt;
    }
    const PKey key = loadKey(pemPath, error);
    if (!key)
        return std::nullopt;
    // The read error is kept local so that the message can be prefixed with the file's name.
    QString readError;
    const std::optional<QByteArray> digest = FileSha256(file, &readError);
    if (!digest) {
        setError(error, file + QStringLiteral(": ") + readError);
        return std::nullopt;
    }
    const QByteArray message = SignedUpdateMessage(version, *digest);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // Ed25519 signs in one pass: the init takes no digest, and the whole message goes to a single
    // EVP_DigestSign, which must yield 64 bytes.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()))
               != 1
        || length != 64) {
        setError(error, QStringLiteral("cannot sign ") + file);
        return std::nullopt;
    }
    return signature;
}

std::optional<QString> ManifestVersionFor(const QString &file, QString *error)
{
    const QFileInfo package(file);
    // The manifest is looked for in the package's folder; for /out/app.zip it is /out/ followed by
    // BundleManifestName.
    const QString manifestPath =
        package.dir().filePath(QLatin1String(UpdateNames::BundleManifestName));
    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly)) {
        setError(error, manifestPath + QStringLiteral(": ") + manifest.errorString());
        return std::nullopt;
    }
    try {
        // Only the first 64 KiB are parsed; the result lands in UpdateManifest, and a parse
        // failure arrives as EManifestError.
        ParseSolvarenkoManifest(manifest.read(64 * 1024), nullptr);
    } catch (const EManifestError &e) {
        setError(error, manifestPath + QStringLiteral(": ") + e.message());
        return std::nullopt;
    }
    // Only the file name is compared, so "app.zip" matches wherever the package lies.
    if (UpdateManifest.Application != package.fileName()) {
        setError(error, manifestPath + QStringLiteral(" names another package: ")
                            + UpdateManifest.Application);
        return std::nullopt;
    }
    return UpdateManifest.CurrentVersion;
}

} // namespace UpdateSigner
