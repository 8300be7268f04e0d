#pragma once
// The keyring's wait display in the program's windows. While one lives, a
// wait for the system keyring shows a line saying so with a Cancel button;
// the program keeps painting and the line takes the user's input
// (application modal, so no command starts twice meanwhile).

#include "platform/Keyring.h"

#include <QPointer>
#include <memory>

class QProgressDialog;
class QWidget;

class KeyringWaitDialog final : public KeyringWait {
public:
    // Installs itself as the keyring's wait display until it is destroyed.
    explicit KeyringWaitDialog(QWidget *parent);
    ~KeyringWaitDialog() override;
    KeyringWaitDialog(const KeyringWaitDialog &) = delete;
    KeyringWaitDialog &operator=(const KeyringWaitDialog &) = delete;

    void begin(std::function<void()> cancel) override;
    void end() override;

private:
    QPointer<QWidget> parent_;
    KeyringWait *previous_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// Why the keyring could not be used, for the user, in the interface language
// (a refusal in the keyring's own words).
QString KeyringProblemText(const Keyring::Result &failure);
// A password that could not go into the keyring and stays in the settings
// file: what failed in the interface language, the reason after it, and
// where the password stays.
QString KeyringPasswordInFileText(const Keyring::Result &failure);
