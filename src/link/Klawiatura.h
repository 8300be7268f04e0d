#pragma once
// The remote keypad: pictures of the welder's two control panels whose keys
// are pressed with the mouse. Each press sends the key's code to the welder
// (link/KeyPress.h), as if the key had been pressed on the welder. The tool
// bar leads back to the service panel.

#include "platform/WindowPointer.h"

#include <QWidget>
#include <QtGlobal>
#include <memory>

class ExchangeLock;
class LinkSession;
class QAbstractButton;
class QTimer;
namespace Ui {
class FormKeypad;
}

// What the keypad needs of the program.
class KeypadHost {
public:
    virtual ~KeypadHost() = default;
    // A session on the welder's serial port: keys go there whatever the data
    // port switch selects.
    virtual LinkSession KeySession() = 0;
    // The exchanges with the welder (search, transfers, service panel). While
    // one runs the keys are disabled and presses refused: the key's drain
    // would take the exchange's replies.
    virtual ExchangeLock &Exchanges() = 0;
    // The connection status timer: off while a key's frame is written.
    virtual QTimer &StatusTimer() = 0;
    virtual void OpenServicePanel() = 0;
};

class TFormKeypad : public QWidget {
    Q_OBJECT
public:
    explicit TFormKeypad(std::unique_ptr<KeypadHost> host, QWidget *parent = nullptr);
    ~TFormKeypad() override;

    // Sends one key press; false when refused because an exchange with the
    // welder runs. A port that fails throws ECommError (the program's error
    // box shows it).
    bool WyslijKodKlawisza(quint8 code);
    // Click of every key button, and of the pictures Image3, Image4, Image5:
    // the key code is the sender's Tag.
    void Button1Click(QObject *sender);
    void Image3Click(QObject *sender);
    // Closes the keypad and opens the service panel.
    void SpeedButton1Click();

    // Every key: the buttons and the three pictures, each with its code as Tag.
    QList<QAbstractButton *> Keys() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::FormKeypad> ui_;
    std::unique_ptr<KeypadHost> host_;
};

// The program's keypad (null until created).
extern WindowPointer<TFormKeypad> FormKeypad;
