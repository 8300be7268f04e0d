#pragma once
// The progress window every longer exchange with the welder shows: the
// current activity in Panel1, the cancel request of Button, and the common
// red no-reply display.

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class TFPobieranieDanych : public QWidget {
    Q_OBJECT
public:
    explicit TFPobieranieDanych(QWidget *parent = nullptr);
    ~TFPobieranieDanych() override;

    QLabel *Image1 = nullptr;
    QLabel *Panel1 = nullptr;
    QPushButton *Button = nullptr;

    // The cancel request (the Tag of Button): 0 none, 1 the user asked to stop.
    int CancelRequest() const;
    bool CancelRequested() const { return CancelRequest() == 1; }
    void setCancelRequest(int value);

    // Red window and the no-reply text for 2000 ms (the window is shown first
    // when it is hidden), then yellow again. Input is not handled meanwhile,
    // unless `meanwhile` is given: it runs every few milliseconds of the
    // display (for an exchange whose stop must stay in reach).
    void SignalWelderNotResponding(const std::function<void()> &meanwhile = {});
    bool IsRed() const;

    static constexpr int NoReplyDisplayMs = 2000;

public slots:
    void ButtonClick();

signals:
    // The window closed (or was hidden): the transfer's progress bar goes with it.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void setColour(const QColor &colour);
};

// The program's progress window (null until created).
extern TFPobieranieDanych *FPobieranieDanych;

// The no-reply display on the program's progress window.
void SignalWelderNotResponding();
