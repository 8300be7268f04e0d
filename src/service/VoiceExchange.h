#pragma once
// Programming a voice message into the welder: each memory page is
// announced by its frame, which the welder answers "OK", then its 528 bytes
// go out raw, one write each (over the USB link one report a byte), and the
// welder answers "OK" again. Without an "OK" the run waits PanelChannel's
// LineWaitMs once more and ends; the pages written so far stay written.
// The monitor stays off throughout: the caller starts it again.

#include <QByteArray>
#include <QByteArrayView>

class PanelChannel;

// What a run reports and hears between the pages.
class VoiceRunProgress {
public:
    virtual ~VoiceRunProgress() = default;
    // Page `page` of the message (whose last page is `lastPage`) goes out, or is in.
    virtual void pageStarted(int page, int lastPage) = 0;
    virtual void pageDone(int page, int lastPage) = 0;
    // Asked before each page: true ends the run there.
    virtual bool stopRequested() = 0;
};

class VoiceExchange {
public:
    explicit VoiceExchange(PanelChannel &channel);

    enum class Result { Programmed, Failed, Stopped };

    // Message `number` (1..Voice::MessageNumberMax) from `sound`, the sound
    // data after the header (what lies beyond one message is not sent).
    Result ProgramMessage(int number, const QByteArray &sound, VoiceRunProgress &progress);
    // One page: false when an "OK" did not come.
    bool ProgramPage(int page, QByteArrayView data);

private:
    // True when the last reply line holds "OK"; otherwise waits the further time.
    bool okCame();

    PanelChannel &channel_;
};
