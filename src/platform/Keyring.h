#pragma once
// The system's password store (the Secret Service of the desktop session),
// behind a seam: the program uses the system's keyring, tests install one of
// their own. Every call waits for the keyring at most KeyringTimeoutMs.

#include <QString>
#include <memory>

inline constexpr int KeyringTimeoutMs = 60000;

class Keyring {
public:
    enum class Status { Ok, NotFound, Failed };
    struct Result {
        Status status = Status::Failed;
        QString value; // what was read
        QString error; // why it failed, for the user
        bool ok() const { return status == Status::Ok; }
    };

    virtual ~Keyring() = default;
    // Whether a keyring can be reached at all (a session bus and a secret
    // service on it). Without one the caller keeps its secret elsewhere.
    virtual bool isAvailable() = 0;
    virtual Result read(const QString &key) = 0;
    virtual Result write(const QString &key, const QString &value) = 0;
    // Removing a key that isn't there is Ok.
    virtual Result remove(const QString &key) = 0;
};

// The system's keyring over QtKeychain; entries are kept under the service
// name `service`. Never falls back to storing anything in the clear.
class SystemKeyring : public Keyring {
public:
    explicit SystemKeyring(QString service);
    bool isAvailable() override;
    Result read(const QString &key) override;
    Result write(const QString &key, const QString &value) override;
    Result remove(const QString &key) override;

private:
    QString service_;
};

// The keyring in force: the system's ("SolvarenkoX") until a test installs its own.
Keyring &keyring();
// Installs `k` and returns the previous one; null puts the system's back.
std::unique_ptr<Keyring> installKeyring(std::unique_ptr<Keyring> k);
