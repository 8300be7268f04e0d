/*
 * Shows a Qt progress dialog while the keyring is waited on, and turns keyring failures into text
 * for the user. The constructor installs the object as the wait display and keeps the one it
 * replaced; the destructor puts that one back, so displays must be destroyed in the reverse order
 * of their creation. begin() builds a new dialog and end() destroys it.
 */
#include "platform/KeyringWaitDialog.h"

#include "texts/ControlTexts.h"
#include "texts/Tekstyekranowe.h"

#include <QProgressBar>
#include <QProgressDialog>

KeyringWaitDialog::KeyringWaitDialog(QWidget *parent)
    : parent_(parent), previous_(setKeyringWait(this))
{
}

KeyringWaitDialog::~KeyringWaitDialog()
{
    setKeyringWait(previous_);
}

void KeyringWaitDialog::begin(std::function<void()> cancel)
{
    // A dialog from an earlier begin() that was never ended is destroyed here; a parent already
    // gone gives a null pointer, and the dialog then has no parent.
    dialog_ = std::make_unique<QProgressDialog>(parent_.data());
    dialog_->setObjectName(QStringLiteral("KeyringWait"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setWindowTitle(uiText(TxtKeyringWaiting));
    dialog_->setAccessibleName(uiText(TxtKeyringWaiting));
    dialog_->setLabelText(uiText(TxtKeyringWaiting));
    dialog_->setRange(0, 0); // no steps to count
    // With these settings the dialog shows at once and nothing but end() hides or resets it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    if (auto *bar = dialog_->findChild<QProgressBar *>())
        bar->setAccessibleName(uiText(TxtKeyringWaiting));
    // The dialog is the connection's context, so end() also drops the connection and cancel is not
    // called after it.
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, dialog_.get(),
                     [cancel = std::move(cancel)] { cancel(); });
    dialog_->show();
}

void KeyringWaitDialog::end()
{
    dialog_.reset();
}

QString KeyringPasswordInFileText(const Keyring::Result &failure)
{
    // The three pieces are joined as they are: no separator is added here.
    return uiText(TxtKeyringWriteFailed) + KeyringProblemText(failure)
           + uiText(TxtKeyringPasswordInFile);
}

QString KeyringProblemText(const Keyring::Result &failure)
{
    // Only NoAnswer and Cancelled get the program's own words; every other status returns the
    // keyring's error, which may be empty.
    switch (failure.status) {
    case Keyring::Status::NoAnswer:
        return uiText(TxtKeyringNoAnswer);
    case Keyring::Status::Cancelled:
        return uiText(TxtKeyringCancelled);
    default:
        return failure.error;
    }
}
