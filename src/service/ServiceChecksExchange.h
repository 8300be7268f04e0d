#pragma once
// The scanner test: a barcode goes to the welder as a plain line (its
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

    // The line for a text SendPlainLine refuses: too long. Nothing when it fits.
    static std::optional<QString> PlainLineProblem(const QString &text);
    // `text` and CR LF, every byte on the selected link, after what was
    // waiting is drained; the reply read as ReadShortReply does.
    QByteArray SendPlainLine(const QString &text);

private:
    PanelChannel &channel_;
};
