#include "reports/ReportGeneratorThread.h"

#include "app/Mainform.h"
#include "reports/ProtocolRunGuard.h"

#include <QMetaObject>
#include <QTextEdit>

TReportGeneratorThread::TReportGeneratorThread(TSettings *settings, QTextEdit *source)
    : ReportSettings(settings), ReportSource(source),
      pending_(MForm ? std::make_unique<ProtocolRunGuard>(MForm) : nullptr)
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
    if (MForm && ReportSettings)
        MForm->BuildWeldingProtocol(*ReportSettings, ReportSource);
}
