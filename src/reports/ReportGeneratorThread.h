#pragma once
// The protocol worker thread: made when the protocol is built from the text
// view. It starts at once, hands the build to the GUI thread and waits there
// until the build returns (that is, until the preview closes), then ends and
// frees itself. The command that made it has returned long before, so the
// preview opens from the GUI thread's message loop.

#include <QThread>
#include <functional>
#include <memory>

class ProtocolRunGuard;

class TReportGeneratorThread : public QThread {
    Q_OBJECT
public:
    // `build` is the protocol's build (the main window's BuildWeldingProtocol
    // of the text view); `pending` keeps the protocol commands disabled until
    // it starts.
    TReportGeneratorThread(std::function<void()> build, std::unique_ptr<ProtocolRunGuard> pending);
    ~TReportGeneratorThread() override;

    // GUI thread: runs the build.
    void GenerateReport();

protected:
    void run() override;

private:
    std::function<void()> build_;
    // Keeps the protocol commands disabled until the build takes over.
    std::unique_ptr<ProtocolRunGuard> pending_;
};
