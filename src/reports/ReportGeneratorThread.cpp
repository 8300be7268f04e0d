#include "reports/ReportGeneratorThread.h"

#include "reports/ProtocolRunGuard.h"

#include <QMetaObject>

TReportGeneratorThread::TReportGeneratorThread(std::function<void()> build,
                                               std::unique_ptr<ProtocolRunGuard> pending)
    : build_(std::move(build)), pending_(std::move(pending))
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start(QThread::NormalPriority);
}

// Deleted (on the GUI thread) only after the thread has finished.
TReportGeneratorThread::~TReportGeneratorThread() = default;

void TReportGeneratorThread::run()
{
    // The thread object lives on the GUI thread: the call runs there, and
    // this thread waits for it to return.
    QMetaObject::invokeMethod(
        this, [this] { GenerateReport(); }, Qt::BlockingQueuedConnection);
}

void TReportGeneratorThread::GenerateReport()
{
    pending_.reset();
    if (build_)
        build_();
}
