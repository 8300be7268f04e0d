/*
 * Wakes the receiver through two disabled-by-default notifiers, one on the serial port's
 * descriptor and one on the USB link's input signal, which emit inputWaiting. Only arm() turns
 * them on, and only while the receiver is active and no hold-off runs. wake() turns them off
 * around the signal and then lets arm() decide again. Two single-shot timers add timed looks:
 * lookAgain_ wakes unconditionally, and holdOff_ re-checks USB bytes before re-arming.
 */
#include "link/LinkInputWatch.h"

#include "link/HIDDevice.h"

#include <QSocketNotifier>

LinkInputWatch::LinkInputWatch(TCommPort &port, QObject *parent) : QObject(parent), port_(port)
{
    // Single-shot: each start() schedules exactly one timeout, and starting again while pending
    // replaces the earlier one.
    lookAgain_.setSingleShot(true);
    holdOff_.setSingleShot(true);
    connect(&lookAgain_, &QTimer::timeout, this, [this] {
        if (active_)
            wake();
    });
    connect(&holdOff_, &QTimer::timeout, this, [this] {
        if (!active_)
            return;
        // The serial port's notifier wakes again by itself while bytes wait;
        // the USB signal was taken when it woke us, so its bytes are looked
        // for here.
        if (hid_ && hid_->BytesAvailable() > 0)
            wake();
        else
            arm();
    });
    // Registering first and then applying the current descriptor covers a port that was already
    // open before this watch existed.
    port_.SetDescriptorWatcher(this);
    portDescriptorChanged(port_.Descriptor());
}

LinkInputWatch::~LinkInputWatch()
{
    // Only unregisters when still the port's watcher, so a watch registered later is not cut off.
    if (port_.descriptorWatcher() == this)
        port_.SetDescriptorWatcher(nullptr);
}

void LinkInputWatch::portDescriptorChanged(int descriptor)
{
    // The old notifier goes before a new one is made, so a closed or reused descriptor is never
    // watched twice.
    serialNotifier_.reset();
    if (descriptor >= 0) {
        serialNotifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        serialNotifier_->setEnabled(false);
        connect(serialNotifier_.get(), &QSocketNotifier::activated, this, [this] { wake(); });
    }
    arm();
}

void LinkInputWatch::watchHid(THID_Device *device)
{
    hidNotifier_.reset();
    hid_ = device;
    const int descriptor = hid_ ? hid_->InputSignalDescriptor() : -1;
    if (descriptor >= 0) {
        hidNotifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        hidNotifier_->setEnabled(false);
        connect(hidNotifier_.get(), &QSocketNotifier::activated, this, [this] {
            // The signal says "bytes came"; it stays up until taken.
            if (hid_)
                hid_->AcknowledgeInputSignal();
            wake();
        });
    }
    arm();
}

void LinkInputWatch::arm()
{
    const bool on = active_ && !holdOff_.isActive();
    for (QSocketNotifier *n : {serialNotifier_.get(), hidNotifier_.get()})
        if (n)
            n->setEnabled(on);
}

void LinkInputWatch::wake()
{
    // No second wake-up while the receiver runs (it may show a message).
    for (QSocketNotifier *n : {serialNotifier_.get(), hidNotifier_.get()})
        if (n)
            n->setEnabled(false);
    emit inputWaiting();
    // Re-arming after the signal respects a stop() or holdOff() the receiver called while handling
    // it.
    arm();
}

void LinkInputWatch::start()
{
    if (active_)
        return;
    active_ = true;
    holdOff_.stop();
    arm();
    // A zero-length single shot fires at the next turn of the event loop, not inside start().
    lookAgain_.start(0);
}

void LinkInputWatch::stop()
{
    active_ = false;
    lookAgain_.stop();
    holdOff_.stop();
    arm();
}

void LinkInputWatch::holdOff(int ms)
{
    if (!active_)
        return;
    holdOff_.start(ms);
    arm();
}

void LinkInputWatch::lookAgainIn(int ms)
{
    if (active_)
        lookAgain_.start(ms);
}

int LinkInputWatch::watchedSerialDescriptor() const
{
    return serialNotifier_ ? int(serialNotifier_->socket()) : -1;
}

int LinkInputWatch::watchedHidDescriptor() const
{
    return hidNotifier_ ? int(hidNotifier_->socket()) : -1;
}
