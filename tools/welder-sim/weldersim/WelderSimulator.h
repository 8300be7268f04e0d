#pragma once
// The welder's side of the link on a pseudo-terminal: deciphers the command
// frames, checks their CRC (a bad frame gets no reply) and answers each
// command of the main window in its reply form, paced at the line speed.
// It answers only when the program has set the port to the welder's speed.
//
// Runs on a thread of its own (start/stop), so tests use it in-process; the
// welder-sim program wraps it for the command line.

#include "weldersim/PseudoTerminal.h"
#include "weldersim/WeldData.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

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
};

// Parses the command line of welder-sim into `options`. False with `message`
// for a bad option; `message` holds the help text when --help was asked for
// (and `helpShown` is set).
bool ParseSimulatorArguments(const QStringList &arguments, SimulatorOptions *options,
                             QString *message, bool *helpShown);
QString SimulatorHelpText();

class WelderSimulator {
public:
    explicit WelderSimulator(SimulatorOptions options);
    ~WelderSimulator();
    WelderSimulator(const WelderSimulator &) = delete;
    WelderSimulator &operator=(const WelderSimulator &) = delete;

    // Creates the terminal and its link, then serves on a thread. False with
    // `error` when the terminal or link can't be made.
    bool start(QString *error = nullptr);
    void stop();
    bool running() const { return thread_.joinable(); }

    QString slavePath() const;
    const SimulatorOptions &options() const { return options_; }

    // What happened so far (any thread).
    int framesReceived() const { return frames_.load(); }
    int badFrames() const { return badFrames_.load(); }
    int speedMismatches() const { return speedMismatches_.load(); }
    int drops() const { return drops_.load(); }
    QStringList commands() const; // command letters of the good frames, in order
    int storedWelds() const;      // after an erase: 0
    // The record lines the welder holds (stored welds), for comparison.
    QList<WeldRecord> welds() const;

private:
    struct Pending {
        qint64 notBeforeUs;
        QByteArray bytes;
    };

    void run();
    void handleInput(const QByteArray &bytes, qint64 nowUs);
    void handleFrame(const QByteArray &plain, qint64 nowUs);
    void queueReply(const QByteArray &reply, qint64 nowUs, int frameNumber);
    void pumpOutput(qint64 nowUs);
    void dropLink(qint64 nowUs);
    bool reopen(QString *error);
    QByteArray recordReply(int slot) const; // slot counted from 1
    qint64 byteTimeUs() const;
    // `count` printable bytes from `lowest` on, `range` values wide (no line ends).
    QByteArray junk(int count, int lowest, int range);

    SimulatorOptions options_;
    PseudoTerminal pty_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_; // guards the members below that tests read
    QList<WeldRecord> memory_; // deleted welds first, then the stored ones
    int stored_ = 0;
    QStringList commands_;
    QString slavePath_;

    QByteArray input_;
    qint64 lastInputUs_ = 0;
    QList<Pending> output_;
    qint64 lineFreeUs_ = 0;
    qint64 reconnectAtUs_ = -1;
    bool dropPending_ = false;
    qint64 dropSinceUs_ = 0;
    qint64 nextBabbleUs_ = 0;
    quint32 junkState_ = 0x1234567;

    std::atomic<int> frames_{0};
    std::atomic<int> badFrames_{0};
    std::atomic<int> speedMismatches_{0};
    std::atomic<int> drops_{0};
};

} // namespace weldersim
