#pragma once
// The protocol worker thread: made when the protocol is built from the text
// view. It starts at once, hands the build to the GUI thread and waits there
// until the build returns (that is, until the preview closes), then ends and
// frees itself. The command that made it has returned long before, so the
// preview opens from the GUI thread's message loop.

#include <QPointer>
#include <QThread>
#include <memory>

class QTextEdit;
class TSettings;
class ProtocolRunGuard;

class TReportGeneratorThread : public QThread {
    Q_OBJECT
public:
    TReportGeneratorThread(TSettings *settings, QTextEdit *source);
    ~TReportGeneratorThread() override;

    TSettings *ReportSettings;
    QPointer<QTextEdit> ReportSource;

    // GUI thread: the main window's BuildWeldingProtocol with the two members.
    void GenerateReport();

protected:
    void run() override;

private:
    // Keeps the protocol commands disabled until the build takes over.
    std::unique_ptr<ProtocolRunGuard> pending_;
};
