#pragma once
// The simulated welder on a pseudo-terminal: the welder's side of the
// protocol (WelderEngine) behind a terminal the program opens as a serial
// port, paced at the line speed. It answers only when the program has set the
// port to the welder's speed.
//
// Runs on a thread of its own (start/stop), so tests use it in-process; the
// welder-sim program wraps it for the command line.

#include "weldersim/PseudoTerminal.h"
#include "weldersim/WelderEngine.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace weldersim {

class WelderSimulator {
public:
    explicit WelderSimulator(SimulatorOptions options);
    ~WelderSimulator();
    WelderSimulator(const WelderSimulator &) = delete;
    WelderSimulator &operator=(const WelderSimulator &) = delete;

    // Creates the terminal and its link, then serves on a thread. False with
    // `error` when the welds, the terminal or the link can't be made.
    bool start(QString *error = nullptr);
    void stop();
    bool running() const { return thread_.joinable(); }

    QString slavePath() const;
    const SimulatorOptions &options() const { return engine_.options(); }

    // What happened so far (any thread).
    int framesReceived() const { return engine_.framesReceived(); }
    int badFrames() const { return engine_.badFrames(); }
    int speedMismatches() const { return engine_.speedMismatches(); }
    int drops() const { return engine_.drops(); }
    QStringList commands() const { return engine_.commands(); }
    QList<qint64> commandTimesUs() const { return engine_.commandTimesUs(); }
    qint64 lastReplyEndUs() const { return engine_.lastReplyEndUs(); }
    int storedWelds() const { return engine_.storedWelds(); }
    QList<WeldRecord> welds() const { return engine_.welds(); }
    QList<int> keyCodes() const { return engine_.keyCodes(); }
    QList<QByteArray> keyFrames() const { return engine_.keyFrames(); }
    VoiceState voiceState() const { return engine_.voiceState(); }

private:
    void run();
    bool reopen(QString *error);
    void dropLink(qint64 nowUs);

    WelderEngine engine_;
    PseudoTerminal pty_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_; // guards slavePath_
    QString slavePath_;

    qint64 reconnectAtUs_ = -1;
    qint64 dropSinceUs_ = 0;
};

} // namespace weldersim
