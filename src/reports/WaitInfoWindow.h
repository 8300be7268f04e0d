#pragma once
// The wait window: a small borderless window with a message, "Wait..." and an
// animated picture, shown while a report file opens or a protocol is built.
// It stays over the main window but under the windows opened after it, so the
// protocol's preview covers it.
// The animation steps on a timer of the GUI thread every 100 ms; only one
// animation runs at a time, and closing (hiding) the window stops it.

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

class TFormLoading : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameCount = 8;
    static constexpr int FrameIntervalMs = 100;

    explicit TFormLoading(QWidget *parent = nullptr);
    ~TFormLoading() override;

    // Shows the window (not modal) with `text`, lets it paint once and starts
    // the animation; an animation already running is restarted, not doubled.
    void ShowText(const QString &text);

    // One animation step: frame LoadingFrameIndex goes into ImageLoading and
    // the index moves on (0..7, then 0 again).
    void ShowNextFrame();

    bool animationRunning() const;

    QLabel *PanelMessage = nullptr;
    QLabel *STWait = nullptr;
    QLabel *ImageLoading = nullptr;
    std::array<QPixmap, FrameCount> Loading; // the animation frames, 64 x 64
    QTimer *LoadingTimer = nullptr;          // drives ShowNextFrame
    // The index of the next animation frame; kept from one showing to the next.
    int LoadingFrameIndex = 0;

protected:
    void hideEvent(QHideEvent *event) override;
};

// The wait window of the program; set when it is created.
extern TFormLoading *FormLoading;

// The wait window, created on first use (a window of `owner`) when start-up
// has not made one.
TFormLoading &formLoading(QWidget *owner = nullptr);
