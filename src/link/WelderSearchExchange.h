#pragma once
// The welder search and connection: COM1..COM50 are opened in turn, first at
// 19200 and then at 115200 baud, and probed until a welder answers; the
// welder's protocol, model and (newer protocol) serial line are read. The
// exchange only talks to the welder; the main window's handler
// (TMForm::SBWyszukajZgrzewarkeClick) shows the windows and takes the result.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class ExchangeProgress;
class ExchangeQuestions;
class LinkSession;
class SerialPortControl;

namespace WelderSearch {

constexpr int FirstPort = 1;
constexpr int LastPort = 50;
constexpr int FirstPassBaud = 19200;
constexpr int SecondPassBaud = 115200;
constexpr int ProbeWaitMs = 1500;
constexpr int ByteWaitMs = 600;     // between reply bytes, and for the identification line
constexpr int ProbeBufferSize = 32; // probe reply and identification line, CR LF included
constexpr int SerialLinePauseMs = 300;

// The identification line as read into the 32-byte probe buffer, up to and
// including its LF. The text is the line without the LF and one CR before
// it; a line that did not end within the buffer is no welder's.
std::optional<QByteArray> identificationText(QByteArrayView line);

// A text from the welder as it may be logged or shown: control characters
// become blanks.
QString printable(const QByteArray &welderText);

} // namespace WelderSearch

// What one connection attempt found out.
struct WelderConnection {
    bool probeAnswered = false;   // a welder's probe reply came (older or newer protocol)
    bool connected = false;       // ... and the welder identified itself
    bool newerProtocol = false;   // connected with the newer protocol
    std::optional<int> slotCount; // memory slots a newer welder's probe reply gave
    QByteArray model;             // the identification line
    bool serialAnswered = false;  // newer protocol: the serial line came
    QByteArray serialLine;
    QString portName; // "\\.\COMn"
};

class WelderSearchExchange {
public:
    WelderSearchExchange(SerialPortControl &port, LinkSession &session, ExchangeProgress &progress,
                         ExchangeQuestions &questions);

    struct Result {
        WelderConnection welder;      // the last attempt: connected, or none was
        bool aborted = false;         // the user stopped the search or declined to go on
        bool probeAnswered = false;   // some attempt had a welder's probe reply
        std::optional<int> slotCount; // the last memory size a newer welder's probe gave
    };
    // Searches until a welder is connected or the user stops: after two
    // passes without a welder it asks whether to search again.
    Result Run();

    // One connection attempt on the open port: the probe, then the
    // identification line, and from a newer welder its serial line. A port
    // where no welder connected is closed.
    WelderConnection ConnectWelder(const QString &portName);

private:
    // Reads the identification line byte by byte within ByteWaitMs of the request.
    std::optional<QByteArray> readIdentificationLine();
    // A line in the search window and the event log.
    void note(const QString &line);

    SerialPortControl &port_;
    LinkSession &session_;
    ExchangeProgress &progress_;
    ExchangeQuestions &questions_;
};
