#pragma once
// The page "HID": a console for the welder's USB HID interface. It works on
// the HID device itself, whichever link the data port switch selects: finds
// and opens it, writes a text or the fixed test frame as one report, and
// shows the read thread's state on two lamps while the page is shown.

#include "service/ServicePanelPage.h"

#include <memory>

class QLabel;
class QTimer;
class THID_Device;
namespace Ui {
class HidPage;
}

class HidPage : public ServicePanelPage {
    Q_OBJECT
public:
    explicit HidPage(ServicePanelContext &context, QWidget *parent = nullptr);
    ~HidPage() override;

    void Button31Click(); // "Sprawdź obecność"
    void Button35Click(); // "Open pipe"
    void Button36Click(); // "Close pipe"
    void Button33Click(); // "Write string"
    void Button37Click(); // the test frame
    void Button32Click(); // "Wyczyść okno"
    // The lamps: the read thread idle, received bytes waiting.
    void HidThreadStatusCheckerTimer();

    // The lamps' refresh, running while the page is shown.
    QTimer *HidThreadStatusChecker = nullptr;
    static constexpr int LampIntervalMs = 100;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The program's HID device module (null when there is none).
    static THID_Device *device();
    void console(const QString &line);
    void write(const QByteArray &bytes);

    std::unique_ptr<Ui::HidPage> ui_;
};
