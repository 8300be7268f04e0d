#pragma once
// Wakes the text-stream receiver when the welder's link has input, instead of
// looking at the link on a timer: a notifier on the serial port's descriptor
// (it follows the port as it opens and closes) and one on the USB link's
// receive signal (the read thread's "bytes came"). An idle link costs no
// wake-up at all.

#include "link/CommPort.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;
class THID_Device;

class LinkInputWatch final : public QObject, private TCommPort::DescriptorWatcher {
    Q_OBJECT
public:
    explicit LinkInputWatch(TCommPort &port, QObject *parent = nullptr);
    ~LinkInputWatch() override;
    LinkInputWatch(const LinkInputWatch &) = delete;
    LinkInputWatch &operator=(const LinkInputWatch &) = delete;

    // Watches the USB link's receive signal too (null: no longer).
    void watchHid(THID_Device *device);

    // The receiver on and off. Starting looks at the link once at the next
    // turn of the event loop: input that came while it was off is taken.
    void start();
    void stop();
    bool isActive() const { return active_; }

    // The input that woke the receiver can't be taken now (another exchange
    // owns the link): the watch sleeps for `ms` and then looks once more,
    // rather than waking again at once for the same bytes.
    void holdOff(int ms);
    // One more look after `ms`, input or not (so a link that went quiet is
    // noticed). A later call replaces an earlier one.
    void lookAgainIn(int ms);

    // The descriptors watched now (-1: none), for the tests.
    int watchedSerialDescriptor() const;
    int watchedHidDescriptor() const;

signals:
    // The link may have input, or a look asked for is due.
    void inputWaiting();

private:
    void portDescriptorChanged(int descriptor) override;
    void arm();
    void wake();

    TCommPort &port_;
    THID_Device *hid_ = nullptr;
    std::unique_ptr<QSocketNotifier> serialNotifier_;
    std::unique_ptr<QSocketNotifier> hidNotifier_;
    QTimer lookAgain_;
    QTimer holdOff_;
    bool active_ = false;
};
