// Time of the welding protocol of 1,000 to 10,000 welds, laid out and written
// as PDF, with its page count. The baseline of each size is the 1,000-weld
// time scaled by the number of welds, so a ratio near 1 means linear growth.
// Run with QT_QPA_PLATFORM=offscreen. An argument names a folder to keep the
// PDF files in.
//
// Then the protocol of 10,000 and 100,000 welds through the command of the
// shown main window, each run in a process of its own, alternated with runs
// of 1,000 welds (the baseline: their figure scaled by the welds): the time
// from the command to the preview shown, the longest the window ran no
// events meanwhile (a 10 ms timer's longest gap), the PDF export from the
// preview and its longest gap, the peak memory beyond the table held, and
// how soon the progress window's cancel ends the command.
//
//   bench_protocol [--rounds R] [--welds N...]   everything
//   bench_protocol --window N [--cancel MS]      one run: "preview-ms
//       preview-gap-ms write-ms write-gap-ms peak-beyond-MB process-peak-MB
//       pages cancel-ms" (cancel -1 when not asked for)

#include "BenchTables.h"
#include "BenchWindow.h"
#include "app/Mainform.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreviewWindow.h"
#include "records/StringGrid.h"
#include "reports/WeldingProtocol.h"
#include "settings/Settings.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Four 98-character lines and a rule per weld, as the full text report has them.
QStringList weldLines(int welds)
{
    QStringList lines;
    lines.reserve(welds * 5 + 6);
    const QString rule(98, QLatin1Char('-'));
    lines << QStringLiteral("Zgrzewarka: BENCH 0001") << rule;
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("|Naglowek %1").arg(i).leftJustified(97) + QLatin1Char('|');
    lines << rule;
    for (int w = 1; w <= welds; ++w) {
        lines << QStringLiteral(
                     "|%1                |Jan Kowalski         |39.5 V                  |%2 min")
                         .arg(w, 6)
                         .arg(w % 30)
                         .leftJustified(97)
                     + QLatin1Char('|');
        lines << QStringLiteral("|%1-03-2024 12:%2      |Budowa %3            |39.4 V")
                         .arg(w % 28 + 1, 2, 10, QLatin1Char('0'))
                         .arg(w % 60, 2, 10, QLatin1Char('0'))
                         .arg(w % 7)
                         .leftJustified(97)
                     + QLatin1Char('|');
        lines << QStringLiteral("|Mufa 110                |REF-%1             |90 s                "
                                "    |1.20 Ohm")
                         .arg(w, 5, 10, QLatin1Char('0'))
                         .leftJustified(97)
                     + QLatin1Char('|');
        lines << QStringLiteral("|0                       |20 C                 |90 s")
                         .leftJustified(97)
                     + QLatin1Char('|');
        lines << rule;
    }
    return lines;
}

struct Result {
    qint64 ns;
    int pages;
    qint64 bytes;
};

Result build(int welds, const QString &keep)
{
    const QStringList lines = weldLines(welds);
    TSettings settings(QStringLiteral("bench"));
    settings.WriteValue(
        QStringLiteral("CompanyData"),
        QStringLiteral("Firma Budowlana<br/>ul. Przykładowa 1<br/>00-001 Miasto<br/>"));
    settings.WriteValue(QStringLiteral("ReportSubtitle"), QStringLiteral("Sieć wodociągowa<br/>"));

    QElapsedTimer timer;
    timer.start();
    ReportTemplate report = WeldingProtocol::MakeTemplate();
    const auto objects = WeldingProtocol::FindObjects(report);
    WeldingProtocol::ApplySettings(settings, report, *objects, ReportImages::loadImageFile);
    WeldingProtocol::SetWeldLines(*objects, lines);
    WeldingProtocol::SetLanguageTexts(report, 0);
    const ReportLayout layout = ReportRender::layOut(report);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ReportRender::writePdf(layout, pdf, QStringLiteral("bench"));
    const qint64 ns = timer.nsecsElapsed();
    if (!keep.isEmpty()) {
        QFile f(keep + QStringLiteral("/protocol-%1.pdf").arg(welds));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf.data());
    }
    return {ns, layout.pageCount(), pdf.data().size()};
}

// The longest time the GUI thread went without running a 10 ms timer.
class GapWatch {
public:
    GapWatch()
    {
        tick_.setInterval(10);
        QObject::connect(&tick_, &QTimer::timeout, [this] { look(); });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        tick_.start();
    }
    // The longest gap since start().
    double longest()
    {
        look();
        return longest_;
    }

private:
    void look()
    {
        longest_ = std::max(longest_, double(since_.nsecsElapsed()) / 1e6);
        since_.start();
    }
    QTimer tick_;
    QElapsedTimer since_;
    double longest_ = 0;
};

// One protocol of `welds` welds through the command of the shown main
// window, in this process.
int windowRun(int welds, int cancelAfterMs)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("protocol.pdf"));
    installPrompts(std::make_unique<bench::SavePrompts>(target));
    TMForm form;
    form.resize(1280, 900);
    form.show();
    TFPobieranieDanych progressWindow;
    form.AttachProgressWindow(progressWindow);
    form.ResetWeldTable(QStringLiteral("DAT"));
    form.Grid->cellsData() = bench::weldTable(welds, bench::Texts::Repeating, false);
    form.Grid->refresh();
    form.ShowWelderIdentification(QStringLiteral("YJ90BSC 0123"));
    QApplication::processEvents();
    if (!bench::resetPeakMemory()) {
        std::printf("peak memory can't be measured here\n");
        return 1;
    }
    const double before = bench::peakMemoryMb();

    GapWatch gaps;
    double previewMs = -1, previewGap = 0, writeMs = -1, writeGap = 0, cancelMs = -1;
    int pages = 0;
    QElapsedTimer t, sinceCancel;
    // Looks for the preview every few milliseconds; when it shows, the PDF
    // export runs from it and the preview closes.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible() || previewMs >= 0)
            return;
        previewMs = double(t.nsecsElapsed()) / 1e6;
        previewGap = gaps.longest();
        look.stop();
        QTimer::singleShot(0, preview, [&, preview] {
            pages = preview->pageCount();
            gaps.start();
            QElapsedTimer w;
            w.start();
            preview->ExportPdf();
            writeMs = double(w.nsecsElapsed()) / 1e6;
            writeGap = gaps.longest();
            preview->accept();
        });
    });
    if (cancelAfterMs > 0)
        QTimer::singleShot(cancelAfterMs, &progressWindow, [&] {
            sinceCancel.start();
            progressWindow.Button->click();
        });
    look.start();
    gaps.start();
    t.start();
    form.GenerujProtokZgrzewaniaClick();
    // The command may return before the preview opens (it opens from the
    // event loop): wait for it to close.
    QElapsedTimer bound;
    bound.start();
    while ((form.WeldingProtocolBusy() || (previewMs < 0 && cancelAfterMs <= 0))
           && bound.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (previewMs < 0)
        previewGap = gaps.longest();
    if (sinceCancel.isValid())
        cancelMs = double(sinceCancel.nsecsElapsed()) / 1e6;
    const double peak = bench::peakMemoryMb();
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f %d %.1f\n", previewMs, previewGap, writeMs, writeGap,
                peak - before, peak, pages, cancelMs);
    return 0;
}

// The figures of a window run in a process of its own.
QList<double> windowChild(const QStringList &args)
{
    return bench::childFigures(QStringList{QStringLiteral("--window")} + args);
}

void windowFigures(const QList<int> &sizes, int rounds)
{
    constexpr int BaselineWelds = 1000;
    std::printf("\nthe protocol through the command of the shown main window (%s, load "
                "average %s), medians of %d runs alternated with %d-weld runs:\n",
                bench::platformName().constData(), bench::loadAverage().constData(), rounds,
                BaselineWelds);
    for (int welds : sizes) {
        std::vector<double> f[8], b[8];
        for (int r = 0; r < rounds; ++r) {
            const QList<double> base = windowChild({QString::number(BaselineWelds)});
            const QList<double> run = windowChild({QString::number(welds)});
            if (base.size() < 8 || run.size() < 8)
                continue;
            for (int k = 0; k < 8; ++k) {
                b[k].push_back(base[k]);
                f[k].push_back(run[k]);
            }
        }
        const QList<double> cancel = windowChild(
            {QString::number(welds), QStringLiteral("--cancel"), QStringLiteral("1000")});
        if (f[0].empty()) {
            std::printf("  (not measured)\n");
            continue;
        }
        const double scale = double(welds) / BaselineWelds;
        std::printf("%d welds, %.0f pages:\n", welds, bench::median(f[6]));
        bench::printFigure("  time to the preview shown", bench::median(f[0]), "ms",
                           "1,000 welds' x welds", bench::median(b[0]) * scale, "");
        bench::printFigure("  longest the window ran no events", bench::median(f[1]), "ms",
                           "the bound", 500, "< 1");
        bench::printFigure("  PDF export from the preview", bench::median(f[2]), "ms",
                           "1,000 welds' x welds", bench::median(b[2]) * scale, "");
        bench::printFigure("  longest the window ran no events", bench::median(f[3]), "ms",
                           "the bound", 500, "< 1");
        bench::printFigure("  peak memory beyond the table held", bench::median(f[4]), "MB",
                           "1,000 welds' x welds", bench::median(b[4]) * scale, "");
        std::printf("    (the process's peak, table and window included: %.1f MB; "
                    "runs' previews %s ms)\n",
                    bench::median(f[5]),
                    [&] {
                        QByteArray all;
                        for (double v : f[0])
                            all += QByteArray::number(v, 'f', 0) + ' ';
                        return all.trimmed();
                    }()
                        .constData());
        if (cancel.size() >= 8)
            bench::printFigure("  cancel 1 s in: until the command returns", cancel[7], "ms",
                               "the bound", 500, "< 1");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bench::PrivateHome home;
    QApplication app(argc, argv);
    Paths::enterWorkingFolder();
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--window")) {
        const qsizetype cancel = args.indexOf(QStringLiteral("--cancel"));
        return windowRun(args[2].toInt(), cancel > 0 ? args.value(cancel + 1).toInt() : 0);
    }
    int rounds = 3;
    if (const qsizetype r = args.indexOf(QStringLiteral("--rounds")); r > 0)
        rounds = std::max(1, args.value(r + 1).toInt());
    QList<int> windowSizes;
    if (const qsizetype w = args.indexOf(QStringLiteral("--welds")); w > 0)
        for (qsizetype k = w + 1; k < args.size() && args[k].toInt() > 0; ++k)
            windowSizes << args[k].toInt();
    if (windowSizes.isEmpty())
        windowSizes = {10000, 100000};
    const QString keep = argc > 1 && !args[1].startsWith(QLatin1String("--"))
                             ? QString::fromLocal8Bit(argv[1])
                             : QString();
    build(100, QString()); // warm the font caches

    const int sizes[] = {1000, 2500, 5000, 10000};
    double perWeldBaseline = 0;
    for (int welds : sizes) {
        Result best{-1, 0, 0};
        for (int run = 0; run < 3; ++run) {
            const Result r = build(welds, run == 0 ? keep : QString());
            if (best.ns < 0 || r.ns < best.ns)
                best = r;
        }
        if (perWeldBaseline == 0)
            perWeldBaseline = double(best.ns) / welds;
        const double baseline = perWeldBaseline * welds;
        std::printf("protocol %6d welds to PDF: %5d pages %9lld bytes  best %9.1f ms  "
                    "baseline %9.1f ms  ratio %.2f\n",
                    welds, best.pages, static_cast<long long>(best.bytes), best.ns / 1e6,
                    baseline / 1e6, best.ns / baseline);
    }
    std::fflush(stdout);
    windowFigures(windowSizes, rounds);
    return 0;
}
