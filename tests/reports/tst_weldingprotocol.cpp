// The welding protocol: the settings applied to the template, the command
// from the table and from the text view, the preview with its wait window,
// the failures, and prepared protocol files.

#include "Fixtures.h"
#include "ImageFixtures.h"
#include "MainWindowBench.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "platform/Paths.h"
#include "platform/ReportEngine.h"
#include "records/StringGrid.h"
#include "reports/ProtocolWeldLines.h"
#include "reports/WaitInfoWindow.h"
#include "reports/WeldingProtocol.h"
#include "settings/Settings.h"
#include "texts/Tekstyekranowe.h"
#include "transfers/PobieranieDanych.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace {

using WeldingProtocol::Objects;

std::unique_ptr<TSettings> settingsOf(const QList<std::pair<const char *, const char *>> &values)
{
    auto s = std::make_unique<TSettings>(QStringLiteral("test"));
    for (const auto &[key, value] : values)
        s->WriteValue(QLatin1String(key), QString::fromUtf8(value));
    return s;
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// What one preview saw.
struct Shown {
    ReportOrientation orientation;
    int pages = 0;
    QList<QStringList> pageTexts; // Text items per page
    QStringList lines;            // the weld lines of all pages, in order
    QString plainText;
    bool waitWindowShown = false;
    bool waitWindowOnTop = false; // kept over every other window
    QString waitText;
    bool commandsDisabled = false;
    QByteArray pdf;
    QList<QStringList> pageWeldLines; // the weld lines of each page
    double weldsPointSize = 0;        // the size the weld lines are laid out in
    double widestWeldLineMm = 0;      // the widest weld line in that font
    double weldsWidthMm = 0;          // the width the weld lines have
};

// Installs a presenter that records what each preview shows, and puts the
// previous one back at the end.
class Previews {
public:
    explicit Previews(TMForm &form) : form_(form)
    {
        previous_ = installReportPresenter([this](ReportEngine &engine, QWidget *) {
            Shown s;
            const ReportLayout &layout = engine.Pages();
            s.orientation = layout.orientation;
            s.pages = layout.pageCount();
            for (const ReportPage &page : layout.pages) {
                QStringList texts;
                QStringList weldLines;
                for (const ReportPageItem &item : page.items) {
                    if (item.kind == ReportPageItem::Kind::Text) {
                        texts << item.text;
                    } else if (item.object == QLatin1String("WeldsEditor")) {
                        s.lines += item.lines;
                        weldLines += item.lines;
                        const QFont &font = layout.fonts[size_t(item.font)];
                        const QFontMetricsF metrics(font);
                        s.weldsPointSize = font.pixelSize() * 72.0 / ReportRender::DotsPerInch;
                        s.weldsWidthMm = item.rect.width();
                        for (const QString &line : item.lines)
                            s.widestWeldLineMm =
                                std::max(s.widestWeldLineMm, metrics.horizontalAdvance(line) * 25.4
                                                                 / ReportRender::DotsPerInch);
                    }
                }
                s.pageTexts << texts;
                s.pageWeldLines << weldLines;
            }
            s.plainText = ReportRender::plainText(layout);
            s.waitWindowShown = FormLoading && FormLoading->isVisible();
            s.waitWindowOnTop =
                FormLoading && FormLoading->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            s.waitText = FormLoading ? FormLoading->PanelMessage->text() : QString();
            s.commandsDisabled = !form_.GenerujProtokZgrzewania->isEnabled()
                                 && !form_.GenerujProtokolButton->isEnabled();
            if (keepPdf) {
                QBuffer buffer(&s.pdf);
                buffer.open(QIODevice::WriteOnly);
                ReportRender::writePdf(layout, buffer, engine.DocumentTitle);
            }
            shown.append(s);
            if (during)
                during(engine);
        });
    }
    ~Previews() { installReportPresenter(previous_); }

    QList<Shown> shown;
    bool keepPdf = false;
    std::function<void(ReportEngine &)> during;

private:
    TMForm &form_;
    ReportPresenter previous_;
};

// `welds` rows of distinct, short cells, shown in Grid.
void showTable(TMForm &form, int welds)
{
    QList<QStringList> rows;
    for (int w = 1; w <= welds; ++w) {
        QStringList cells;
        for (int c = 0; c < 41; ++c)
            cells << QStringLiteral("%1.%2").arg(w).arg(c);
        rows << cells;
    }
    form.Grid->cellsData() = gridOf(41, rows);
    form.Grid->refresh();
    form.Grid->show();
    form.StringGridFiltr->hide();
    form.ApplyLanguageTexts();
}

// The full text report of the shown table, as its command writes it into
// Editor: the lines the protocol takes.
QStringList reportLines(TMForm &form)
{
    form.BuildTextReport(0);
    return form.Editor->toPlainText().split(QLatin1Char('\n'));
}

int countPdfPages(const QByteArray &pdf)
{
    return int(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace

class TestWeldingProtocol : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Paths::enterWorkingFolder()); }

    // ---- The settings table ----

    // Each key applied with its fallbacks. The template starts from what an
    // earlier build might have left (stretched logo, hidden bands, landscape,
    // odd font sizes) so that "unchanged" shows.
    void settingsTable_data()
    {
        QTest::addColumn<QStringList>("settings"); // key=value
        QTest::addColumn<bool>("stretched");
        QTest::addColumn<double>("weldsFont");
        QTest::addColumn<double>("companyFont");
        QTest::addColumn<double>("subtitleFont");
        QTest::addColumn<bool>("subtitleShown");
        QTest::addColumn<bool>("numberingShown");
        QTest::addColumn<bool>("summaryShown");
        QTest::addColumn<bool>("landscape");

        QTest::newRow("all absent: flags unchanged, sizes default")
            << QStringList() << true << 9.0 << 11.0 << 11.0 << false << false << false << true;
        QTest::newRow("values")
            << QStringList{"StretchLogo=False",      "WeldsEditorFontSize=12",
                           "CompanyNameFontSize=14", "ReportSubtitleFontSize=8",
                           "ShowSubtitle=True",      "ShowLineNumbering=true",
                           "ShowReportSummary=TRUE", "ReportPageLandscape=false"}
            << false << 12.0 << 14.0 << 8.0 << true << true << true << false;
        QTest::newRow("numbers as flags")
            << QStringList{"StretchLogo=2", "ShowSubtitle=0", "ShowLineNumbering=-1",
                           "ShowReportSummary=1", "ReportPageLandscape=0"}
            << true << 9.0 << 11.0 << 11.0 << false << true << true << false;
        QTest::newRow("not convertible: defaults")
            << QStringList{"StretchLogo=yes",      "WeldsEditorFontSize=abc",
                           "CompanyNameFontSize=", "ReportSubtitleFontSize=12pt",
                           "ShowSubtitle=maybe",   "ShowLineNumbering=",
                           "ShowReportSummary=x",  "ReportPageLandscape=landscape"}
            << false << 9.0 << 11.0 << 11.0 << true << true << true << false;
        QTest::newRow("sizes that are no size")
            << QStringList{"WeldsEditorFontSize=0", "CompanyNameFontSize=-4",
                           "ReportSubtitleFontSize=99999999999"}
            << true << 9.0 << 11.0 << 11.0 << false << false << false << true;
    }
    void settingsTable()
    {
        QFETCH(QStringList, settings);
        ReportTemplate report = WeldingProtocol::MakeTemplate();
        const std::optional<Objects> o = WeldingProtocol::FindObjects(report);
        QVERIFY(o);
        o->Logo1->Stretched = true;
        o->WeldsEditor->Font.PointSize = 20;
        o->WeldsEditor->Font.Family = QStringLiteral("Arial");
        o->DaneFirmy->Font.PointSize = 20;
        o->EdytorOpisInwestycji->Font.PointSize = 20;
        o->OpisInwestycji->Visible = false;
        o->PageNumbering->Visible = false;
        o->ReportSummary->Visible = false;
        report.Orientation = ReportOrientation::Landscape;

        TSettings s(QStringLiteral("test"));
        for (const QString &kv : settings)
            s.WriteValue(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        WeldingProtocol::ApplySettings(s, report, *o, ReportImages::loadImageFile);

        QTEST(o->Logo1->Stretched, "stretched");
        QTEST(o->WeldsEditor->Font.PointSize, "weldsFont");
        QTEST(o->DaneFirmy->Font.PointSize, "companyFont");
        QTEST(o->EdytorOpisInwestycji->Font.PointSize, "subtitleFont");
        QTEST(o->OpisInwestycji->Visible, "subtitleShown");
        QTEST(o->PageNumbering->Visible, "numberingShown");
        QTEST(o->ReportSummary->Visible, "summaryShown");
        QTEST(report.Orientation == ReportOrientation::Landscape, "landscape");
        QCOMPARE(o->WeldsEditor->Font.Family, QStringLiteral("Courier New"));
    }

    // Texts: split at "<br/>", what follows the last tag shown too, as the
    // options window shows it; the company data replace what was there;
    // absent keys keep the texts.
    void textsAndLogo()
    {
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        const QString script = dir.filePath(QStringLiteral("logo.jpg"));
        writeFile(logo, pngBytes(30, 10, Qt::green));
        writeFile(script, "#!/bin/sh\nrm -rf ~\n");

        ReportTemplate report = WeldingProtocol::MakeTemplate();
        const std::optional<Objects> o = WeldingProtocol::FindObjects(report);
        QVERIFY(o);
        const QStringList sampleSubtitle = o->EdytorOpisInwestycji->Lines;
        o->DaneFirmy->Lines = {QStringLiteral("old")};

        auto s = settingsOf({{"ReportSubtitle", "Linia 1<br/>Linia 2<br/>reszta"},
                             {"CompanyData", "Firma ABC bez znacznika"},
                             {"LogoFilename", logo.toUtf8().constData()}});
        WeldingProtocol::ApplySettings(*s, report, *o, ReportImages::loadImageFile);
        QCOMPARE(o->EdytorOpisInwestycji->Lines, QStringList({"Linia 1", "Linia 2", "reszta"}));
        QCOMPARE(o->DaneFirmy->Lines, QStringList({"Firma ABC bez znacznika"}));
        QCOMPARE(o->Logo1->ImageData, pngBytes(30, 10, Qt::green));

        // A logo file that holds no picture, or is gone, leaves the logo.
        for (const QString &name : {script, dir.filePath(QStringLiteral("gone.png")), QString()}) {
            s = settingsOf({{"LogoFilename", name.toUtf8().constData()}});
            WeldingProtocol::ApplySettings(*s, report, *o, ReportImages::loadImageFile);
            QCOMPARE(o->Logo1->ImageData, pngBytes(30, 10, Qt::green));
        }
        // Absent keys keep the texts.
        s = settingsOf({});
        WeldingProtocol::ApplySettings(*s, report, *o, ReportImages::loadImageFile);
        QCOMPARE(o->EdytorOpisInwestycji->Lines, QStringList({"Linia 1", "Linia 2", "reszta"}));
        QCOMPARE(o->DaneFirmy->Lines, QStringList({"Firma ABC bez znacznika"}));
        QVERIFY(!sampleSubtitle.isEmpty());
    }

    // ---- The command and the preview ----

    // A protocol of 200 welds in each language: the weld lines of the full
    // report across the pages, the page header texts with their numbers, the
    // band visibility cases, the wait window, the disabled commands, and the
    // PDF with as many pages.
    void protocolOf200Welds_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("numbering");
        QTest::addColumn<QString>("summary");
        QTest::newRow("Polish, description and summary hidden") << 0 << "false"
                                                                << "true"
                                                                << "false";
        QTest::newRow("English, page numbers hidden") << 1 << "True"
                                                      << "False"
                                                      << "True";
        QTest::newRow("Polish, values that don't convert show the bands") << 0 << "?"
                                                                          << "?"
                                                                          << "?";
    }
    void protocolOf200Welds()
    {
        QFETCH(int, language);
        QFETCH(QString, subtitle);
        QFETCH(QString, numbering);
        QFETCH(QString, summary);
        const bool subtitleShown = subtitle != QLatin1String("false");
        const bool numberingShown = numbering != QLatin1String("False");
        const bool summaryShown = summary != QLatin1String("false");

        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        form.UiLanguage = language;
        form.AppSettings = settingsOf({{"CompanyData", "Firma Budowlana<br/>ul. Długa 1<br/>"},
                                       {"ReportSubtitle", "Sieć wodociągowa<br/>"},
                                       {"ShowSubtitle", subtitle.toUtf8().constData()},
                                       {"ShowLineNumbering", numbering.toUtf8().constData()},
                                       {"ShowReportSummary", summary.toUtf8().constData()}});
        showTable(form, 200);
        QVERIFY(form.GenerujProtokZgrzewania->isEnabled());
        Previews previews(form);
        previews.keepPdf = true;

        form.GenerujProtokolButton->click();
        QCOMPARE(previews.shown.size(), 1);
        QVERIFY(asked->asked.isEmpty());
        const Shown &s = previews.shown[0];

        // Every line of the full report, in order, across the pages.
        QStringList expected = reportLines(form);
        QVERIFY(expected.size() >= 200);
        QCOMPARE(s.lines.join(QString()).remove(u' '), expected.join(QString()).remove(u' '));
        QVERIFY(s.pages >= 3);

        const QString title = TxtProtocolTitle.text(language);
        QCOMPARE(s.pageTexts[0].contains(title), true);
        QCOMPARE(s.pageTexts[0].contains(TxtContractorName.text(language)), true);
        for (int p = 0; p < s.pages; ++p) {
            const QString tag = language == 0 ? QStringLiteral("Strona: %1 z %2")
                                              : QStringLiteral("Page: %1 of %2");
            QCOMPARE(s.pageTexts[p].contains(tag.arg(p + 1).arg(s.pages)), numberingShown);
            if (p > 0)
                QVERIFY(!s.pageTexts[p].contains(title));
        }
        QCOMPARE(s.pageTexts.last().contains(TxtSignature.text(language)), summaryShown);
        QCOMPARE(s.pageTexts.last().contains(TxtDate.text(language)), summaryShown);
        QCOMPARE(s.plainText.contains(QStringLiteral("Sieć wodociągowa")), subtitleShown);
        QVERIFY(s.plainText.contains(QStringLiteral("ul. Długa 1")));
        // The text export has every weld line as a row of its own, in order.
        const QStringList rows = s.plainText.split(QStringLiteral("\r\n"));
        qsizetype row = 0;
        for (const QString &line : s.lines) {
            QString wanted = line;
            while (wanted.endsWith(u' '))
                wanted.chop(1);
            if (wanted.isEmpty())
                continue;
            while (row < rows.size() && rows[row] != wanted)
                ++row;
            QVERIFY2(row < rows.size(), qPrintable(wanted));
        }

        QVERIFY(s.waitWindowShown);
        QVERIFY(!s.waitWindowOnTop); // the preview goes over it
        QCOMPARE(s.waitText, TxtGeneratingProtocol.text(language));
        QVERIFY(s.commandsDisabled);
        QCOMPARE(countPdfPages(s.pdf), s.pages);
        QVERIFY(s.pdf.contains("/Title <FEFF"));

        // Afterwards: the wait window is closed, its animation stopped, the
        // commands are back.
        QVERIFY(!FormLoading->isVisible());
        QVERIFY(!FormLoading->animationRunning());
        QVERIFY(form.GenerujProtokZgrzewania->isEnabled());
        QVERIFY(form.GenerujProtokolButton->isEnabled());
        QCOMPARE(form.WeldingProtocolRuns, 0);

        if (const QByteArray keep = qgetenv("SOLVARENKO_KEEP_PROTOCOLS"); !keep.isEmpty())
            writeFile(QString::fromLocal8Bit(keep)
                          + QStringLiteral("/protocol-%1.pdf").arg(QTest::currentDataTag()),
                      s.pdf);
    }

    // A welder that records traceability codes gives 125-character weld
    // lines: on A4 portrait their font shrinks below the stored size so each
    // line fits the width whole (no line wraps, the text export has it on one
    // row); a stored size already small enough stays. Each weld's block stays
    // on one page: every page's weld lines end with a block's rule.
    void wideWeldLinesFitThePage_data()
    {
        QTest::addColumn<QString>("storedSize");
        QTest::addColumn<double>("largest");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("9 pt shrinks") << "9" << 9.0 << true;
        QTest::newRow("default size shrinks") << "" << 9.0 << true;
        QTest::newRow("6 pt stays") << "6" << 6.0 << false;
    }
    void wideWeldLinesFitThePage()
    {
        QFETCH(QString, storedSize);
        QFETCH(double, largest);
        QFETCH(bool, shrinks);
        TMForm form;
        form.WelderConfigRegister = 0x02;
        form.AppSettings =
            storedSize.isEmpty()
                ? settingsOf({})
                : settingsOf({{"WeldsEditorFontSize", storedSize.toUtf8().constData()}});
        showTable(form, 120);
        Previews previews(form);
        form.GenerujProtokZgrzewaniaClick();
        QCOMPARE(previews.shown.size(), 1);
        const Shown &s = previews.shown[0];

        const QStringList expected = reportLines(form);
        QCOMPARE(expected.value(2).size(), 125);
        QCOMPARE(s.lines, expected); // not one line wrapped
        QVERIFY2(s.widestWeldLineMm <= s.weldsWidthMm,
                 qPrintable(
                     QStringLiteral("%1 mm > %2 mm").arg(s.widestWeldLineMm).arg(s.weldsWidthMm)));
        QVERIFY(s.weldsPointSize <= largest + 0.1);
        QCOMPARE(s.weldsPointSize < largest - 0.1, shrinks);
        const QStringList rows = s.plainText.split(QStringLiteral("\r\n"));
        for (const QString &line : expected)
            QVERIFY2(rows.contains(QString(line).remove(QRegularExpression(QStringLiteral(" +$")))),
                     qPrintable(line));

        QVERIFY(s.pages >= 3);
        const QString rule(125, QLatin1Char('-'));
        for (int p = 0; p + 1 < s.pages; ++p) {
            if (s.pageWeldLines[p].isEmpty())
                continue;
            QCOMPARE(s.pageWeldLines[p].last(), rule);
        }
    }

    // Landscape sticks: a second protocol without the key is landscape too;
    // the template is configured in place from one build to the next.
    void orientationCarriedBetweenBuilds()
    {
        TMForm form;
        showTable(form, 3);
        Previews previews(form);
        form.AppSettings = settingsOf({{"ReportPageLandscape", "true"}});
        form.GenerujProtokZgrzewaniaClick();
        form.AppSettings = settingsOf({});
        form.GenerujProtokZgrzewaniaClick();
        form.AppSettings = settingsOf({{"ReportPageLandscape", "false"}});
        form.GenerujProtokZgrzewaniaClick();
        QCOMPARE(previews.shown.size(), 3);
        QCOMPARE(previews.shown[0].orientation, ReportOrientation::Landscape);
        QCOMPARE(previews.shown[1].orientation, ReportOrientation::Landscape);
        QCOMPARE(previews.shown[2].orientation, ReportOrientation::Portrait);
    }

    // While a protocol is previewed, neither the command nor the builder
    // starts another.
    void noSecondProtocolWhilePreviewed()
    {
        TMForm form;
        showTable(form, 3);
        Previews previews(form);
        previews.during = [&](ReportEngine &) {
            if (previews.shown.size() > 1)
                return;
            form.GenerujProtokZgrzewaniaClick();
            form.GenerujProtokZgrzewania->trigger();
            form.BuildWeldingProtocol(*form.AppSettings, form.Editor);
        };
        form.GenerujProtokZgrzewania->trigger();
        QCOMPARE(previews.shown.size(), 1);
        QCOMPARE(form.WeldingProtocolRuns, 0);
    }

    // Over a large table the protocol is made with the progress window up,
    // modal: first the weld lines, then the pages. Its cancel, or closing it,
    // in either stops the protocol with nothing of it shown: no preview, the
    // wait window closed, the commands back. Not stopped, the preview has
    // every weld line.
    void largeProtocolShowsProgressAndCancels_data()
    {
        QTest::addColumn<QString>("stop"); // "cancel", "close" (the window) or none
        QTest::addColumn<bool>("inPages"); // while the pages are made, else the lines
        QTest::newRow("cancelled in the weld lines") << "cancel" << false;
        QTest::newRow("closed in the weld lines") << "close" << false;
        QTest::newRow("cancelled in the pages") << "cancel" << true;
        QTest::newRow("closed in the pages") << "close" << true;
        QTest::newRow("shown") << "" << false;
    }
    void largeProtocolShowsProgressAndCancels()
    {
        QFETCH(QString, stop);
        QFETCH(bool, inPages);
        MainWindowBench bench;
        TMForm &form = *bench.window;
        TFPobieranieDanych progressWindow;
        form.AttachProgressWindow(progressWindow);
        showTable(form, 2500);
        Previews previews(form);

        bool modalInLines = false, modalInPages = false, stopped = false;
        QTimer look;
        look.setInterval(0);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!progressWindow.isVisible() || stopped)
                return;
            const bool pages = FormLoading && FormLoading->isVisible();
            const bool modal = progressWindow.windowModality() == Qt::ApplicationModal;
            (pages ? modalInPages : modalInLines) = modal;
            if (stop.isEmpty() || pages != inPages)
                return;
            stopped = true;
            if (stop == QLatin1String("cancel"))
                progressWindow.Button->click();
            else
                progressWindow.close();
        });
        look.start();
        form.GenerujProtokZgrzewaniaClick();
        look.stop();

        QVERIFY(modalInLines);
        QCOMPARE(modalInPages, inPages || stop.isEmpty());
        QVERIFY(progressWindow.isHidden());
        QCOMPARE(progressWindow.windowModality(), Qt::NonModal);
        QVERIFY(!FormLoading || !FormLoading->isVisible());
        QVERIFY(form.GenerujProtokZgrzewania->isEnabled());
        QCOMPARE(form.WeldingProtocolRuns, 0);
        QCOMPARE(bench.asked->asked.size(), 0);
        if (!stop.isEmpty()) {
            QVERIFY(stopped);
            QCOMPARE(previews.shown.size(), 0);
            return;
        }
        QCOMPARE(previews.shown.size(), 1);
        const QStringList expected = reportLines(form);
        QVERIFY(expected.size() >= 2500);
        QCOMPARE(previews.shown[0].lines.join(QString()).remove(u' '),
                 expected.join(QString()).remove(u' '));
    }

    // When the full report can't be built, the protocol is not made from
    // what Editor held or anything else: the error box instead, and no wait
    // window.
    void textReportFailureShowsError()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        showTable(form, 3);
        form.Editor->setPlainText(QStringLiteral("stale lines of another table"));
        Previews previews(form);
        auto previous = installWeldLinesBuilder(
            [](TMForm &, const WeldLinesGoOn &) -> std::optional<QStringList> {
                throw std::runtime_error("text report failed");
            });
        form.GenerujProtokZgrzewaniaClick();
        installWeldLinesBuilder(previous);

        QCOMPARE(previews.shown.size(), 0);
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Error);
        QCOMPARE(asked->asked[0].text, TxtProtocolError.text(0));
        QVERIFY(!FormLoading || !FormLoading->isVisible());
    }

    // A preview that fails: one more build, then the error box; the wait
    // window closes and the commands come back either way.
    void failingPreviewClosesWaitWindow()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        showTable(form, 3);
        int attempts = 0;
        auto previous = installReportPresenter([&](ReportEngine &, QWidget *) {
            ++attempts;
            QVERIFY(FormLoading->isVisible());
            throw std::runtime_error("no printer");
        });
        form.GenerujProtokZgrzewaniaClick();
        installReportPresenter(previous);
        QCOMPARE(attempts, 2);
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].text, QStringLiteral("no printer"));
        QVERIFY(!FormLoading->isVisible());
        QVERIFY(form.GenerujProtokZgrzewania->isEnabled());
        QCOMPARE(form.WeldingProtocolRuns, 0);
    }

    // A template without one of the objects (or with one of another class)
    // gives the error box and no protocol.
    void missingTemplateObject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "WeldsEditor";
        QTest::newRow("of another class") << "Logo1";
        QTest::newRow("band of another kind") << "PageNumbering";
    }
    void missingTemplateObject()
    {
        QFETCH(QString, name);
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        showTable(form, 2);
        ReportTemplate &t = form.Report->Template;
        if (name == QLatin1String("PageNumbering")) {
            t.FindObjectAs<ReportBand>(name)->Kind = ReportBandKind::MasterData;
        } else {
            for (auto &band : t.Bands)
                for (auto &object : band->Objects)
                    if (object->Name == name) {
                        if (name == QLatin1String("Logo1"))
                            object = std::make_unique<ReportMemo>(name);
                        else
                            object->Name = QStringLiteral("Renamed");
                    }
        }
        Previews previews(form);
        form.GenerujProtokZgrzewaniaClick();
        QCOMPARE(previews.shown.size(), 0);
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].text, TxtProtocolError.text(0));
        QVERIFY(!FormLoading || !FormLoading->isVisible());
    }

    // From the text view: the command returns at once, the preview opens
    // from the message loop with the text view's lines, and the worker ends.
    // An empty text view with no table does nothing.
    void fromTextView()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        TMForm &form = *bench.window;
        form.Grid->hide();
        form.StringGridFiltr->hide();
        Previews previews(form);

        form.GenerujProtokZgrzewaniaClick();
        QTest::qWait(50);
        QCOMPARE(previews.shown.size(), 0);
        QCOMPARE(form.WeldingProtocolRuns, 0);

        form.Pulpit->setPlainText(QStringLiteral("first\nsecond\nthird\n"));
        form.GenerujProtokZgrzewaniaClick();
        QCOMPARE(previews.shown.size(), 0);
        QCOMPARE(form.WeldingProtocolRuns, 1); // waiting: a second click starts nothing
        form.GenerujProtokZgrzewaniaClick();
        QTRY_COMPARE_WITH_TIMEOUT(previews.shown.size(), 1, 5000);
        QCOMPARE(previews.shown[0].lines, QStringList({"first", "second", "third"}));
        QTRY_COMPARE_WITH_TIMEOUT(form.WeldingProtocolRuns, 0, 5000);
        QTest::qWait(50);
        QCOMPARE(previews.shown.size(), 1);
        QVERIFY(asked->asked.isEmpty());
    }

    // The options window builds with its working copy of the settings, not
    // with AppSettings.
    void buildWithWorkingCopy()
    {
        TMForm form;
        form.AppSettings = settingsOf({{"CompanyData", "Saved company<br/>"}});
        auto work = settingsOf({{"CompanyData", "Unsaved company<br/>"}});
        form.Pulpit->setPlainText(QStringLiteral("sample"));
        Previews previews(form);
        form.BuildWeldingProtocol(*work, form.Pulpit);
        QCOMPARE(previews.shown.size(), 1);
        QVERIFY(previews.shown[0].plainText.contains(QStringLiteral("Unsaved company")));
        QVERIFY(!previews.shown[0].plainText.contains(QStringLiteral("Saved company")));
    }

    // ---- Prepared protocols ----

    // Saved from the preview and opened through File > Open's loader, the
    // protocol shows the same pages; the table is hidden for it.
    void preparedProtocolRoundTrip()
    {
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("protocol.fp3"));
        TMForm &form = *bench.window;
        showTable(form, 60);
        Previews previews(form);
        previews.during = [&](ReportEngine &engine) {
            if (previews.shown.size() == 1)
                QVERIFY(engine.SavePreparedReport(name).ok());
        };
        form.GenerujProtokZgrzewaniaClick();
        // Another protocol in between changes the template, not the file.
        showTable(form, 5);
        form.GenerujProtokZgrzewaniaClick();
        QCOMPARE(previews.shown.size(), 2);

        form.LoadReportFile(name);
        QCOMPARE(previews.shown.size(), 3);
        QCOMPARE(previews.shown[2].pages, previews.shown[0].pages);
        QCOMPARE(previews.shown[2].plainText, previews.shown[0].plainText);
        QVERIFY(form.Grid->isHidden());
        QVERIFY(form.StringGridFiltr->isHidden());
        QVERIFY(asked->asked.isEmpty());
        QVERIFY(!FormLoading || !FormLoading->isVisible());
    }

    // A prepared file of another program, or a damaged one, is reported and
    // the table stays on screen.
    void preparedProtocolRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("another program's")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport/>")
            << "Nieznany format pliku!";
        QTest::newRow("damaged") << QByteArray(
            "<?xml version=\"1.0\"?><SolvarenkoXPreparedReport version=\"1\"><Band")
                                 << "Błąd odczytu danych. Zawartość pliku niepoprawna!";
    }
    void preparedProtocolRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        MainWindowBench bench;
        ScriptedPrompts *asked = bench.asked;
        const QTemporaryDir &dir = bench.dir;
        const QString name = dir.filePath(QStringLiteral("other.fp3"));
        writeFile(name, bytes);
        TMForm &form = *bench.window;
        showTable(form, 2);
        Previews previews(form);
        form.LoadReportFile(name);
        QCOMPARE(previews.shown.size(), 0);
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].text, message);
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Error);
        QVERIFY(!form.Grid->isHidden());
    }
};

QTEST_MAIN(TestWeldingProtocol)
#include "tst_weldingprotocol.moc"
