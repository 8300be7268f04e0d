#pragma once
// How the service panel talks to the welder: SendPanelCommand and the
// panel's reply readers, over a link session. Every line a reader takes goes
// into the panel log; the last one is the panel's own reply line
// (PanelReplyLine, apart from the main window's), which the pages test for
// emptiness to see a missing reply.
//
// The panel's timers are the window's business: the channel says which one
// to stop before a frame goes out and when the monitor may run again
// (PanelTimers); the log, the window messages between lines and the no-reply
// display go through ExchangeProgress.
//
// Every wait is bounded. A reply line is given up when it doesn't end within
// its time-out after the last byte, and in any case after ReplyBoundMs, so a
// welder that keeps sending can't hold the program.
//
// While the channel waits for the welder (a reader, a drain, a pause of the
// session) the windows work every PumpEveryMs (ExchangeProgress::stopRequested).
// The channel gives up, ending the reader that waits and every later one at
// once and sending nothing more, when
//  - a reader reached its bound (the welder keeps sending without a line
//    end): a chain of reads ends within the bound of one;
//  - the user asked to stop (the progress window's cancel).
// A frame that went out on the link past the channel while it waited
// (interrupt(): the remote weld's stop) is answered after the reply being
// waited for: once that reader ends, what comes until the link is quiet goes
// to the log, never into a later reply, and the channel gives up as on the
// user's cancel: a chain of commands sends nothing after the stop.

#include "service/PanelCommands.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

class ExchangeProgress;
class LinkSession;

class PanelTimers {
public:
    virtual ~PanelTimers() = default;
    virtual void stopTimer(PanelTimer timer) = 0;
    // The RS232 monitor may run again.
    virtual void enableMonitor() = 0;
};

enum class PanelSendMode {
    WholeFrame, // one write of 30 bytes (one HID report)
    ByteByByte, // 30 writes of one byte (30 HID reports)
};

class PanelChannel {
public:
    static constexpr int DrainBoundMs = 600;
    static constexpr int DrainChunk = 300;
    static constexpr int LineWaitMs = 1200;     // after the last byte of a line reply
    static constexpr int LineBufferSize = 1000; // longest line kept; the rest is dropped
    static constexpr int ShortWaitMs = 600;     // ReadShortReply and the multi-line readers
    static constexpr int ShortBufferSize = 300;
    static constexpr int ReplyBoundMs = 10000; // no reader takes longer than this
    static constexpr int MultiLineBoundMs = 20000;
    static constexpr int PumpEveryMs = 50;  // the windows' work while the channel waits
    static constexpr int LongWaitMs = 1500; // a reader's wait that calls the long-wait hook
    static constexpr const char *NoReplyLogLine = ":Brak odpowiedzi zgrzewarki!";

    // `replyLine` is the panel's PanelReplyLine; it outlives the channel.
    PanelChannel(LinkSession &session, ExchangeProgress &progress, PanelTimers &timers,
                 QByteArray &replyLine);
    ~PanelChannel();
    PanelChannel(const PanelChannel &) = delete;
    PanelChannel &operator=(const PanelChannel &) = delete;

    // A frame went out on the link at once, past this channel (the remote
    // weld's stop): its answer is logged after the reply waited for.
    void interrupt() { interrupted_ = true; }
    // What the channel runs while it waits, for a read inside the exchange
    // over a session of its own (the configuration register).
    std::function<void(int spareMs)> idleHook();
    // Runs once, when a reader has waited LongWaitMs (the progress window
    // shows, so that its cancel is at hand).
    void setLongWaitHook(std::function<void()> hook) { longWait_ = std::move(hook); }
    // Why the channel gave up: nothing more is sent or read then.
    enum class GiveUp { No, Bound, Stopped };
    GiveUp givenUp() const { return givenUp_; }

    LinkSession &session() const { return session_; }
    ExchangeProgress &progress() const { return progress_; }

    // The panel's last reply line.
    QByteArray &PanelReplyLine;
    // Whether the last single-line reader got a line end: an empty line is
    // an answer too, though it leaves PanelReplyLine empty.
    bool LineCame() const { return lineCame_; }

    // Sends `frame` (built from the command's template) with the command's
    // drain and timer; the frame is sealed on a copy. Throws ECommError when
    // the serial port fails.
    void SendPanelCommand(PanelCommand command, const CommandFrame &frame,
                          PanelSendMode mode = PanelSendMode::WholeFrame);

    // Drops what is waiting, for at most `boundMs` (NoTimeBound: the safety
    // bound), the windows working meanwhile; nothing once the channel gave up.
    void Drain(int boundMs);

    // Sends and reads the reply with the command's reader. Returns
    // PanelReplyLine (empty: no reply; ReadReplyLinesToLog leaves it empty).
    QByteArray Exchange(PanelCommand command, const CommandFrame &frame,
                        PanelSendMode mode = PanelSendMode::WholeFrame);

    // One line ending CR LF within LineWaitMs of the last byte; the line is
    // logged. The monitor runs again afterwards, line or not.
    QByteArray ReadPanelReplyLine();
    // The same, ending at the first CR; an LF after it stays in the link.
    QByteArray ReadPanelReplyLineCr();
    // As ReadPanelReplyLine, but the monitor stays off.
    QByteArray ReadPanelReplyLineToLog();
    // One line ending CR LF within ShortWaitMs of the last byte; without one
    // the log gets NoReplyLogLine. The timers are left as they are.
    QByteArray ReadShortReply();
    // The line as ReadShortReply reads it, for a caller that shows it in a
    // form of its own: neither logged nor kept in PanelReplyLine. Without a
    // line the log gets NoReplyLogLine.
    std::optional<QByteArray> ReadShortLine();
    // As ReadShortReply, for a reply of raw bytes: zero bytes are kept.
    QByteArray ReadShortRawReply();
    // Every line of a longer reply into the log, until the link has been
    // quiet for ShortWaitMs; bytes outside 32..124 become blanks and empty
    // lines are not logged. LineCame() says whether a line came. Returns
    // the lines as logged.
    QList<QByteArray> ReadReplyLinesToLog();
    // A reply that may still come after the one read (one request answered
    // twice) goes to the log with what follows until the link is quiet, so
    // it is never taken for the next request's reply.
    void LogLateReply();
    // The welder did not answer a command whose reader says nothing of it:
    // the log gets NoReplyLogLine, and the no-reply display shows.
    void ReportNoReply();
    // The first non-empty line of a reply, logged once and cut into `count`
    // fields; nothing (and the no-reply display) when no line came. The
    // monitor runs again afterwards.
    std::optional<QStringList> ReadFieldReply(int count);

private:
    enum class LineEnd { CrLf, Cr };
    // The line, or nothing when no line end came in time.
    std::optional<QByteArray> readLine(LineEnd end, int waitMs, int bufferSize,
                                       bool keepZeros = false);
    std::optional<QByteArray> readLineUntilEnd(LineEnd end, int waitMs, int bufferSize);
    void takeLine(const std::optional<QByteArray> &line);
    // Reads until quiet, handing each non-empty line to `take`, which says
    // whether to go on.
    void readLines(const std::function<bool(const QByteArray &)> &take);
    void readLinesUntilQuiet(const std::function<bool(const QByteArray &)> &take);
    void log(const QByteArray &line);
    void writeFrame(const CommandFrame &frame, PanelSendMode mode);
    void purgeLink();
    // Lets the windows work when PumpEveryMs have passed since they last did;
    // true when the channel gave up (by then or before).
    bool pump();
    // Runs the long-wait hook once a reader that began at `start` has waited LongWaitMs.
    void noteWait(quint64 start);
    void giveUp(GiveUp why);
    // After an interrupt: the lines that come until the link is quiet go to
    // the log, what is left of a line is dropped.
    void logWhatAnswersTheInterrupt();
    void logLinesUntilQuiet();

    LinkSession &session_;
    ExchangeProgress &progress_;
    PanelTimers &timers_;
    bool lineCame_ = false;
    GiveUp givenUp_ = GiveUp::No;
    bool interrupted_ = false;
    bool pumping_ = false;
    bool pumped_ = false;
    quint64 lastPump_ = 0;
    std::function<void()> longWait_;
};
