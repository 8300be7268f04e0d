#pragma once
// The weld memory page's presence check and measurement series, and the
// service barcodes: a barcode goes to the welder as a plain line (its
// characters, CR LF: no frame, CRC or cipher), as if scanned.

#include <QByteArray>
#include <QString>
#include <optional>

class PanelChannel;

class ServiceChecksExchange {
public:
    // The longest plain line the welder takes.
    static constexpr int PlainLineLimit = 31;

    explicit ServiceChecksExchange(PanelChannel &channel) : channel_(channel) {}

    // The welder's reply line to the presence frame; empty when none came
    // (the log says so).
    QByteArray CheckPresence();
    // The series U, I, Z and F of `weld` (0..9999), one reply line each; a
    // series without a line logs the no-reply line. A command stopped on
    // the way (its cancel, the remote weld's STOP, a welder that never ends
    // its line) asks for no further series: false then.
    bool DownloadSeries(int weld);
    // The line for a text SendPlainLine refuses: too long. Nothing when it fits.
    static std::optional<QString> PlainLineProblem(const QString &text);
    // `text` and CR LF on the selected link, after what was waiting is
    // drained: the text paced a byte at a time (WelderLink::WriteSlowly),
    // CR and LF a write each; the reply read as ReadShortReply does.
    QByteArray SendPlainLine(const QString &text);

private:
    QByteArray lineOrNoReply();

    PanelChannel &channel_;
};
