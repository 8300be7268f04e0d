#pragma once
// The welder's own text reports and the erase of its weld memory, as
// exchanges on a link session, and the receiver that cuts the report stream
// into lines. The main window's handlers (app/MainformTransfers.cpp) ask the
// questions, show the text view and put the lines into it.

#include <QByteArray>
#include <QList>

class LinkSession;
class WelderLink;

enum class TextReportKind {
    Simplified, // "C2"
    Full,       // "C1"
};

struct TextReportStart {
    enum class End {
        Started,       // the report was asked for; its lines follow on the link
        NotResponding, // no count came, or the count was no number
        MemoryEmpty,   // the welder holds no welds: no report was asked for
        StillSending,  // the welder kept sending after the count: no report was asked for
    };
    End end = End::NotResponding;
    int weldCount = 0;
};

enum class EraseResult {
    Erased,  // the welder acknowledged with exactly "OK\r\n"
    Failed,  // four other bytes came
    NoReply, // fewer than four bytes within the wait
};

class TextReportExchange {
public:
    explicit TextReportExchange(LinkSession &session);

    // Asks for the number of stored welds ("F") and, when there are some,
    // for the report: the link is drained until it has been quiet for
    // ReportQuietMs (within ReportDrainBoundMs), so that nothing sent before
    // the report starts its first line, then "C2" or "C1" is sent. The lines
    // then arrive on the link for the stream receiver.
    TextReportStart StartReport(TextReportKind kind);

    // Erases the weld memory ("ERASE") and reads the 4-byte acknowledgement,
    // waiting at most EraseReplyWaitMs for it.
    EraseResult Erase();

    static constexpr int CountDrainChunk = 30;
    static constexpr int ReportQuietMs = 100;
    static constexpr int ReportDrainBoundMs = 600;
    static constexpr int EraseDrainBoundMs = 600;
    static constexpr int EraseReplyWaitMs = 600;

private:
    LinkSession &session_;
};

// The receiver of the text-report stream: what arrives is kept until its
// line is complete (CR LF), so a line that comes in pieces over several reads
// is handed on whole, once.
class TextStreamReceiver {
public:
    // One look at the link: when bytes are waiting it reads them (at most
    // MaxReadPerTick; 9999 when more than that are waiting), and returns true
    // with the complete lines, without their CR LF, in `lines`. False when
    // nothing was waiting. Link errors (ECommError) pass to the caller.
    bool Receive(WelderLink &link, QList<QByteArray> &lines);

    // A new report starts: a line left unfinished by an earlier stream is dropped.
    void Reset() { pending_.clear(); }

    // What has come of the line not yet finished.
    const QByteArray &PendingText() const { return pending_; }

    static constexpr int MaxReadPerTick = 10000;
    // A line that grows past this without its CR LF is handed on as it
    // stands, so a welder that never ends its line can't fill the memory.
    static constexpr int MaxPendingBytes = 10000;

private:
    QByteArray pending_;
};
