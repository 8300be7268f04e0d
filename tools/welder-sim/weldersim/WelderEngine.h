#pragma once
// The welder's side of the protocol, without any transport: it takes the
// bytes the program sends (with the time and the line speed the program set),
// deciphers the command frames, checks their CRC (a bad frame gets no reply)
// and queues each reply in its reply form; the transport takes the reply
// bytes as they become due on the line, paced at the welder's speed. The
// pseudo-terminal simulator (WelderSimulator) and the tests' in-memory welder
// both drive one.
//
// Thread-safe: a transport may run it on a thread of its own while tests read
// what it received.

#include "weldersim/PanelHandlers.h"
#include "weldersim/WeldData.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

namespace weldersim {

struct SimulatorOptions {
    QString linkPath;          // where the link to the terminal goes
    int welds = 36;            // stored welds (generated)
    QString recordFile;        // or record lines read from this file
    int deletedWelds = 0;      // erased welds still in memory slots before the stored ones
    bool newerProtocol = true; // "AGRE" (newer) or "ZGRZ" (older) probe reply
    int memorySlots = 4000;    // 4000 ("VC" in the probe reply) or 499
    int speed = 115200;        // the welder's line speed
    QByteArray model = "SOLVA ZX-400";
    QByteArray serialLine = "SN 24-00417 FW 3.12";
    int configRegister = 0;
    quint32 seed = 1;

    // Faults.
    QSet<int> crcErrorRecords; // these weld/slot numbers answer "CRCERROR0"
    int silentAfterFrame = 0;  // no reply from the frame after this one on (0: never)
    QSet<int> delayedFrames;   // replies to these frames (counted from 1) come late
    int delayMs = 1500;
    bool splitReplies = false; // every reply in pieces with pauses between
    int splitPauseMs = 60;
    QSet<int> garbageFrames; // junk bytes before the replies to these frames
    bool babble = false;     // junk on the line all the time
    int dropAfterFrame = 0;  // the link goes away after this frame (0: never)
    int reconnectMs = 2000;  // ... and comes back (a new terminal) after this long; <0 never
    bool eraseFails = false; // "ERASE" is refused ("NO\r\n") and the memory stays
    QSet<int> silentFrames;  // no reply to these frames (counted from 1)
    double timeScale = 1.0;  // the welder's own time (a weld's seconds) runs this much
    int cutReportAfter = 0;  // the text reports stop after this many bytes (0: never)
    int voiceSilentPage = 0; // no "OK" after the data of this voice page (0: none)
    // Junk bytes 50 ms after the replies to these frames (the welder goes
    // on sending something of its own).
    QSet<int> junkAfterFrames;
    int babbleAfterFrame = 0; // babble from this frame on (0: as `babble` says)

    // Told every key code a "V3" frame brings (on the transport's thread).
    std::function<void(int code)> keyPressed;
};

// Parses the command line of welder-sim into `options`. False with `message`
// for a bad option; `message` holds the help text when --help was asked for
// (and `helpShown` is set).
bool ParseSimulatorArguments(const QStringList &arguments, SimulatorOptions *options,
                             QString *message, bool *helpShown);
QString SimulatorHelpText();

QString SimulatorHelpText();

class WelderEngine {
public:
    explicit WelderEngine(SimulatorOptions options);
    WelderEngine(const WelderEngine &) = delete;
    WelderEngine &operator=(const WelderEngine &) = delete;

    const SimulatorOptions &options() const { return options_; }

    // Fills the memory: the deleted welds, then the stored ones (generated or
    // read from the record file). False with `error` when the file can't be read.
    bool load(QString *error = nullptr);

    // Bytes from the program at `nowUs`, sent at `programBaud` (at another
    // speed than the welder's they arrive as noise and are dropped).
    void handleInput(const QByteArray &bytes, qint64 nowUs, int programBaud);

    // Hands `write` the reply bytes due on the line by `nowUs`, in order;
    // `write` returns how many it took (fewer when the reader is full).
    void pump(qint64 nowUs, const std::function<qint64(const char *, qint64)> &write);
    // When the next reply byte is due (-1: nothing queued).
    qint64 nextByteDueUs() const;
    bool outputPending() const;

    // The reply to the frame of --drop-after has been queued: the transport
    // drops the link once that reply has gone.
    bool dropPending() const;
    // The transport dropped the link: what was in flight is lost. Returns when
    // the link comes back (-1: never).
    qint64 linkDropped(qint64 nowUs);

    qint64 byteTimeUs() const;

    // What happened so far (any thread).
    int framesReceived() const { return frames_.load(); }
    int badFrames() const { return badFrames_.load(); }
    int speedMismatches() const { return speedMismatches_.load(); }
    int drops() const { return drops_.load(); }
    QStringList commands() const; // command letters of the good frames, in order
    // The welder's own clock (the transport's, in µs): when each frame of
    // commands() came, and when the last reply byte so far left.
    QList<qint64> commandTimesUs() const;
    qint64 lastReplyEndUs() const;
    int storedWelds() const; // after an erase: 0
    // The record lines the welder holds (stored welds), for comparison.
    QList<WeldRecord> welds() const;
    // What the service panel wrote (or the welder's own texts).
    PanelTexts panelTexts() const;
    // The remote keypad's presses: the key codes in order, and their frames
    // as they came over the line.
    QList<int> keyCodes() const;
    QList<QByteArray> keyFrames() const;
    int configRegister() const;
    ServiceSettingsState serviceSettings() const;
    PidState pidState() const;
    VoiceState voiceState() const;

private:
    struct Pending {
        qint64 notBeforeUs;
        QByteArray bytes;
    };

    // `sealed`: the frame as it came over the line.
    void handleFrame(const QByteArray &plain, const QByteArray &sealed, qint64 nowUs);
    // A plain line (without its CR LF), counted as a frame.
    void handlePlainLine(const QByteArray &line, qint64 nowUs);
    void queueReply(const QByteArray &reply, qint64 nowUs, int frameNumber);
    QByteArray recordReply(int slot) const; // slot counted from 1
    // The model and the identification line the welder answers "B" and "4" with.
    QByteArray modelText() const;
    QByteArray identificationLine() const;
    // `count` printable bytes from `lowest` on, `range` values wide (no line ends).
    QByteArray junk(int count, int lowest, int range);

    const SimulatorOptions options_;

    mutable std::mutex mutex_; // guards everything below
    QList<WeldRecord> memory_; // deleted welds first, then the stored ones
    int stored_ = 0;
    QStringList commands_;
    QList<qint64> commandTimesUs_;
    QByteArray input_;
    qint64 lastInputUs_ = 0;
    QList<Pending> output_;
    qint64 lineFreeUs_ = 0;
    bool dropPending_ = false;
    quint32 junkState_ = 0x1234567;
    PanelState panel_; // what the service panel's commands reach (PanelHandlers.h)
    QList<int> keyCodes_;
    QList<QByteArray> keyFrames_;

    std::atomic<int> frames_{0};
    std::atomic<int> badFrames_{0};
    std::atomic<int> speedMismatches_{0};
    std::atomic<int> drops_{0};
};

} // namespace weldersim
