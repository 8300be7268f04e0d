#pragma once
// The system's password store (the Secret Service of the desktop session),
// behind a seam: the program uses the system's keyring, tests install one of
// their own.
//
// A call first asks the service whether it is there at all and waits for
// that answer at most KeyringAnswerTimeoutMs; a service that answers gets
// KeyringTimeoutMs for the call itself (it may be asking the user to unlock
// the keyring). The program goes on meanwhile: the wait display in force
// (KeyringWait) shows a line with a cancel button.

#include <QString>
#include <functional>
#include <memory>

inline constexpr int KeyringAnswerTimeoutMs = 3000;
inline constexpr int KeyringTimeoutMs = 60000;

class Keyring {
public:
    enum class Status {
        Ok,
        NotFound,
        Failed,    // the keyring refused; `error` says why
        NoAnswer,  // the keyring did not answer in time
        Cancelled, // the user stopped waiting
    };
    struct Result {
        Status status = Status::Failed;
        QString value; // what was read
        QString error; // why it failed (the keyring's own words), when it refused
        bool ok() const { return status == Status::Ok; }
        // The keyring could not be used: anything but a value or its absence.
        bool failed() const { return status != Status::Ok && status != Status::NotFound; }
    };

    virtual ~Keyring() = default;
    // Whether a keyring can be reached at all (a session bus and a secret
    // service on it). Without one the caller keeps its secret elsewhere.
    virtual bool isAvailable() = 0;
    virtual Result read(const QString &key) = 0;
    virtual Result write(const QString &key, const QString &value) = 0;
    // Removing a key that isn't there is Ok.
    virtual Result remove(const QString &key) = 0;

    // Set once a password could not be moved into this keyring: the move is
    // not tried again while the program runs.
    bool moveFailed() const { return moveFailed_; }
    void setMoveFailed() { moveFailed_ = true; }

private:
    bool moveFailed_ = false;
};

// What the user sees while the keyring is asked. begin() comes when a wait
// starts, with the function that ends it as cancelled; end() when it is over.
class KeyringWait {
public:
    virtual ~KeyringWait() = default;
    virtual void begin(std::function<void()> cancel) = 0;
    virtual void end() = 0;
};
// The wait display in force; null: none (the wait then takes no user input).
KeyringWait *keyringWait();
// Installs `wait` and returns the previous one.
KeyringWait *setKeyringWait(KeyringWait *wait);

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
