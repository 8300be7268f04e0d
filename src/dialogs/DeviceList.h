#pragma once
// The device list: the serial ports and USB HID devices the program can see,
// in place of the system's device manager.

#include <QDialog>
#include <QStringList>

class QTreeWidget;

// Serial ports: the COMn names pinned in the settings folder's "ports" folder
// ("COM1 -> /dev/ttyUSB0"), then /dev/ttyUSB*, /dev/ttyACM* and the /dev/ttyS*
// that have a device behind them. `sysClassTty` is where the kernel lists them.
QStringList ListSerialPorts(const QString &sysClassTty = QStringLiteral("/sys/class/tty"));
// USB HID devices: "VVVV:PPPP  maker  product  (path)".
QStringList ListHidDevices();

class TDeviceList : public QDialog {
    Q_OBJECT
public:
    explicit TDeviceList(QWidget *parent = nullptr);
    void Refresh();

private:
    QTreeWidget *list_;
};
