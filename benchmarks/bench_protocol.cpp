// Time of the welding protocol of 1,000 to 10,000 welds, laid out and written
// as PDF, with its page count. The baseline of each size is the 1,000-weld
// time scaled by the number of welds, so a ratio near 1 means linear growth.
// Run with QT_QPA_PLATFORM=offscreen. An argument names a folder to keep the
// PDF files in.

#include "platform/ReportEngine.h"
#include "reports/WeldingProtocol.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString keep = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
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
    return 0;
}
