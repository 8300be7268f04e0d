#pragma once
// The welder search window, and the pieces of the search and connection that
// need no window. The search itself is TMForm::SBWyszukajZgrzewarkeClick,
// one attempt on a port TMForm::ConnectWelder, the reply-line reader
// TMForm::ReadReplyLine (all in WyszukiwanieZgrzewarki.cpp).

#include <QByteArray>
#include <QByteArrayView>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text of the last reply line, without its CR LF (8-bit text).
extern QByteArray LastReplyLine;

namespace WelderSearch {

constexpr int FirstPort = 1;
constexpr int LastPort = 50;
constexpr int FirstPassBaud = 19200;
constexpr int SecondPassBaud = 115200;
constexpr int ProbeWaitMs = 1500;
constexpr int ByteWaitMs = 600;       // between reply bytes, and for the identification line
constexpr int ProbeBufferSize = 32;   // probe reply and identification line, CR LF included
constexpr int ReplyLineBufferSize = 10000;

// The identification line as read into the 32-byte probe buffer, up to and
// including its LF. The text is the line without the LF and one CR before
// it; a line that did not end within the buffer is no welder's.
std::optional<QByteArray> identificationText(QByteArrayView line);

// A text from the welder as it may be logged or shown: control characters
// become blanks.
QString printable(const QByteArray &welderText);

} // namespace WelderSearch

// The search window: a log of the ports tried and an abort button. Shown
// without being modal while the search runs.
class TWyszukaj : public QWidget {
    Q_OBJECT
public:
    explicit TWyszukaj(QWidget *parent = nullptr);
    ~TWyszukaj() override;

    QPlainTextEdit *Memo1;
    QPushButton *SBPrzerwij;
    QLabel *Label2;
    QLabel *Image1;

    void addLine(const QString &line);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void SBPrzerwijClick();
};

extern TWyszukaj *Wyszukaj;
// The search window, created on first use.
TWyszukaj &searchWindow();
