// The report layer: the template model, the page layout with its two passes,
// the PDF, plain-text and prepared-file outputs, and the preview window.

#include "ImageFixtures.h"
#include "ScriptedPrompts.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreparedFile.h"
#include "platform/ReportPreviewWindow.h"
#include "platform/ReportTemplate.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// A report with a title, a numbered page header, a splitting band of
// `lines` numbered lines and a summary with two texts on one row.
ReportTemplate numberedReport(int lines, double fontSize = 10)
{
    ReportTemplate t;
    ReportBand *title = t.addBand(QStringLiteral("Title"), ReportBandKind::ReportTitle, 20);
    auto memo = std::make_unique<ReportMemo>(QStringLiteral("TitleText"));
    memo->Width = 190;
    memo->Height = 8;
    memo->Align = ReportAlign::Width;
    memo->Text = QStringLiteral("Title");
    memo->Font = {QStringLiteral("Arial"), 14, true};
    title->add(std::move(memo));

    ReportBand *header = t.addBand(QStringLiteral("Header"), ReportBandKind::PageHeader, 5);
    auto tag = std::make_unique<ReportMemo>(QStringLiteral("Tag"));
    tag->Width = 40;
    tag->Height = 5;
    tag->Align = ReportAlign::Right;
    tag->AutoWidth = true;
    tag->Text = QStringLiteral("Page [PAGE#] of [TOTALPAGES#]");
    tag->Font = {QStringLiteral("Arial"), 9, false};
    header->add(std::move(tag));

    ReportBand *body = t.addBand(QStringLiteral("Body"), ReportBandKind::MasterData, 30);
    body->Grows = true;
    body->AllowSplit = true;
    auto text = std::make_unique<ReportRichText>(QStringLiteral("BodyText"));
    text->Width = 190;
    text->Height = 30;
    text->Align = ReportAlign::Width;
    text->Grows = true;
    text->Font = {QStringLiteral("Courier New"), fontSize, false};
    for (int i = 1; i <= lines; ++i)
        text->Lines << QStringLiteral("line %1").arg(i, 5, 10, QLatin1Char('0'));
    body->add(std::move(text));

    ReportBand *summary = t.addBand(QStringLiteral("Summary"), ReportBandKind::ReportSummary, 30);
    for (auto [name, left] : {std::pair{"Left", 10.0}, std::pair{"Right", 110.0}}) {
        auto m = std::make_unique<ReportMemo>(QLatin1String(name));
        m->Left = left;
        m->Top = 20;
        m->Width = 60;
        m->Height = 6;
        m->Text = QLatin1String(name);
        m->Font = {QStringLiteral("Arial"), 10, true};
        summary->add(std::move(m));
    }
    return t;
}

// The texts of the Lines items of a page, in order.
QStringList pageLines(const ReportPage &page)
{
    QStringList out;
    for (const ReportPageItem &item : page.items)
        if (item.kind == ReportPageItem::Kind::Lines)
            out += item.lines;
    return out;
}

QStringList pageTexts(const ReportPage &page)
{
    QStringList out;
    for (const ReportPageItem &item : page.items)
        if (item.kind == ReportPageItem::Kind::Text)
            out << item.text;
    return out;
}

int pdfPageCount(const QByteArray &pdf)
{
    return int(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// A progress window that says stop at its look `stopAt` (0: never) and
// counts its looks.
class StoppingProgress final : public ReportProgress {
public:
    StoppingProgress(int stopAt, int &looks) : stopAt_(stopAt), looks_(looks) {}
    bool goOn(int, int) override { return stopAt_ == 0 || ++looks_ < stopAt_; }

private:
    int stopAt_;
    int &looks_;
};

// The engine's long steps report to a StoppingProgress.
void stopAtLook(ReportEngine &engine, int stopAt, int &looks)
{
    engine.Progress = [stopAt, &looks](const TextPair &) {
        return std::make_unique<StoppingProgress>(stopAt, looks);
    };
}

// The fewest lines of numberedReport that lay out on `pages` pages.
int linesForPages(int pages)
{
    int low = 1, high = 1;
    while (ReportRender::layOut(numberedReport(high)).pageCount() < pages)
        high *= 2;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ReportRender::layOut(numberedReport(mid)).pageCount() < pages)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// A PDF without the times it was made at, which differ from run to run.
QByteArray withoutTimes(QByteArray pdf)
{
    return QString::fromLatin1(pdf)
        .replace(QRegularExpression(QStringLiteral("\\(D:[^)]*\\)")), QStringLiteral("(D:)"))
        .replace(QRegularExpression(QStringLiteral("/ID\\s*\\[[^]]*\\]")), QStringLiteral("/ID"))
        .toLatin1();
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pdfTextString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    // Objects are found by name and told apart by class; a copy of a
    // template is deep, so configuring one leaves the other as it was.
    void findByNameAndClassAndDeepCopy()
    {
        ReportTemplate t = numberedReport(3);
        QVERIFY(t.FindObjectAs<ReportBand>(QStringLiteral("Body")));
        QVERIFY(t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText")));
        QVERIFY(!t.FindObjectAs<ReportMemo>(QStringLiteral("BodyText")));
        QVERIFY(!t.FindObject(QStringLiteral("Missing")));

        ReportTemplate copy = t;
        copy.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines.clear();
        copy.FindObjectAs<ReportBand>(QStringLiteral("Body"))->Visible = false;
        QCOMPARE(t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines.size(), 3);
        QVERIFY(t.FindObjectAs<ReportBand>(QStringLiteral("Body"))->Visible);
    }

    // A growing band splits across pages line by line: every line is shown
    // once, in order, inside the margins, each page starts with the page
    // header, and the page texts carry their number and the page count.
    void splitKeepsEveryLineAndNumbersPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("one page") << 5 << false;
        QTest::newRow("several pages") << 400 << false;
        QTest::newRow("several pages, landscape") << 400 << true;
    }
    void splitKeepsEveryLineAndNumbersPages()
    {
        QFETCH(int, lines);
        QFETCH(bool, landscape);
        ReportTemplate t = numberedReport(lines);
        if (landscape)
            t.Orientation = ReportOrientation::Landscape;
        const ReportLayout layout = ReportRender::layOut(t);
        QCOMPARE(layout.pageWidth, landscape ? 297.0 : 210.0);
        const int pages = layout.pageCount();
        QVERIFY(pages >= 1);
        if (lines > 100)
            QVERIFY(pages > 1);

        QStringList all;
        for (int p = 0; p < pages; ++p) {
            const ReportPage &page = layout.pages[size_t(p)];
            all += pageLines(page);
            const QStringList texts = pageTexts(page);
            QVERIFY(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)));
            QCOMPARE(texts.contains(QStringLiteral("Title")), p == 0);
            for (const ReportPageItem &item : page.items) {
                QVERIFY2(item.rect.bottom() <= layout.pageHeight - 10 + 1e-6,
                         qPrintable(QStringLiteral("page %1").arg(p + 1)));
                if (item.kind == ReportPageItem::Kind::Text && item.text.startsWith(u"Page")) {
                    // Auto width: as wide as its text, kept at the right margin.
                    QVERIFY(qAbs(item.rect.right() - (layout.pageWidth - 10)) < 1e-6);
                    QVERIFY(item.rect.width() < 40);
                    // The page header is the first thing of every page but the first.
                    if (p > 0)
                        QCOMPARE(item.rect.top(), 10.0);
                }
            }
        }
        QCOMPARE(all.size(), lines);
        for (int i = 0; i < lines; ++i)
            QCOMPARE(all[i], QStringLiteral("line %1").arg(i + 1, 5, 10, QLatin1Char('0')));
        // The summary comes after the last line.
        QVERIFY(pageTexts(layout.pages.back()).contains(QStringLiteral("Right")));
    }

    // A band that may not split and does not fit goes whole to the next
    // page; hidden bands take no room.
    void bandsMoveWholeAndHiddenBandsTakeNoRoom()
    {
        ReportTemplate t = numberedReport(0);
        ReportBand *body = t.FindObjectAs<ReportBand>(QStringLiteral("Body"));
        body->Grows = false;
        body->AllowSplit = false;
        body->Height = 200;
        ReportBand *second = t.addBand(QStringLiteral("Second"), ReportBandKind::MasterData, 100);
        auto rule = std::make_unique<ReportLine>(QStringLiteral("Rule"));
        rule->Width = 50;
        rule->Top = 1;
        second->add(std::move(rule));
        // Summary is the last band of the list, but comes after every
        // master-data band.
        std::swap(t.Bands[3], t.Bands[4]);

        ReportLayout layout = ReportRender::layOut(t);
        QCOMPARE(layout.pageCount(), 2);
        // 10 (margin) + 20 (title) + 5 (header) + 200 fills the first page;
        // the second band starts below the header of page 2.
        const ReportPage &page2 = layout.pages[1];
        auto ruleItem = std::find_if(page2.items.begin(), page2.items.end(), [](const auto &i) {
            return i.kind == ReportPageItem::Kind::Rule;
        });
        QVERIFY(ruleItem != page2.items.end());
        QCOMPARE(ruleItem->rect.top(), 10.0 + 5 + 1);

        t.FindObjectAs<ReportBand>(QStringLiteral("Header"))->Visible = false;
        t.FindObjectAs<ReportBand>(QStringLiteral("Second"))->Visible = false;
        layout = ReportRender::layOut(t);
        QCOMPARE(layout.pageCount(), 1);
        for (const ReportPageItem &item : layout.pages[0].items)
            QVERIFY(item.kind != ReportPageItem::Kind::Rule && !item.text.startsWith(u"Page"));
    }

    // Long lines wrap at the object's width and keep every character; a line
    // higher than a page still makes progress, one page each.
    void wrapsLongLinesAndSurvivesHugeFonts()
    {
        ReportTemplate t = numberedReport(0);
        auto *text = t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"));
        const QString longLine = QStringLiteral("word ").repeated(60).trimmed();
        text->Lines = {longLine};
        ReportLayout layout = ReportRender::layOut(t);
        const QStringList shown = pageLines(layout.pages[0]);
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown.join(QString()).remove(u' '), QString(longLine).remove(u' '));

        ReportTemplate huge = numberedReport(0, 700);
        huge.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines = {"1", "2", "3"};
        layout = ReportRender::layOut(huge);
        QStringList all;
        for (const ReportPage &page : layout.pages)
            all += pageLines(page);
        QCOMPARE(all.size(), 3);
        QVERIFY(layout.pageCount() >= 3);
    }

    // Plain text: rows top to bottom, texts of one height on one row, no
    // empty rows, CR LF line ends.
    void plainTextRows()
    {
        ReportTemplate t = numberedReport(3);
        t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines.insert(1, QString());
        const QString text = ReportRender::plainText(ReportRender::layOut(t));
        const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QVERIFY(!text.contains(QStringLiteral("\r\n\r\n")));
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0].trimmed(), QStringLiteral("Title"));
        QVERIFY(rows[1].trimmed().startsWith(QStringLiteral("Page 1 of 1")));
        QCOMPARE(rows[2], QStringLiteral("line 00001"));
        QCOMPARE(rows[4], QStringLiteral("line 00003"));
        QVERIFY(rows[5].contains(QRegularExpression(QStringLiteral("^\\s*Left\\s+Right$"))));
    }

    // The PDF has the pages of the layout, A4 in its orientation, and names
    // this program as author, subject and creator.
    void pdfPagesAndDocumentInfo()
    {
        ReportTemplate t = numberedReport(300);
        t.Orientation = ReportOrientation::Landscape;
        const ReportLayout layout = ReportRender::layOut(t);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ReportRender::writePdf(layout, buffer, QStringLiteral("Protokół")));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pdfPageCount(pdf), layout.pageCount());
        QVERIFY(pdf.contains("/MediaBox [0 0 841.8") || pdf.contains("/MediaBox [0 0 842"));
        QVERIFY(pdf.contains("/Author " + pdfTextString(QStringLiteral("SolvarenkoX"))));
        QVERIFY(
            pdf.contains("/Subject " + pdfTextString(QStringLiteral("SolvarenkoX PDF export"))));
        QVERIFY(pdf.contains("/Title " + pdfTextString(QStringLiteral("Protokół"))));
        // The information dictionary is the one the last trailer names.
        const qsizetype trailer = pdf.lastIndexOf("trailer");
        QVERIFY(pdf.indexOf("/Info", trailer) > trailer);
        QVERIFY(pdf.indexOf("/Prev", trailer) > trailer);
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));

        // Printing puts the same pages on the printer, in the report's orientation.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        ReportRender::print(layout, printer);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QFile printed(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(printed.readAll()), layout.pageCount());
    }

    // The prepared file keeps every object and property: written again it
    // gives the same bytes, and laid out it gives the same pages.
    void preparedFileRoundTrip()
    {
        ReportTemplate t = numberedReport(150);
        t.Orientation = ReportOrientation::Landscape;
        ReportBand *title = t.FindObjectAs<ReportBand>(QStringLiteral("Title"));
        auto picture = std::make_unique<ReportPicture>(QStringLiteral("Logo"));
        picture->Left = 100;
        picture->Width = 80;
        picture->Height = 18;
        picture->Align = ReportAlign::Right;
        picture->Stretched = true;
        picture->ImageData = pngBytes(40, 10, Qt::red);
        title->add(std::move(picture));
        // Texts XML can't carry as they are.
        t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines[0] =
            QStringLiteral("tab\there, cr\r, bell\a, <tag> & \"quotes\" zażółć");
        t.FindObjectAs<ReportMemo>(QStringLiteral("Left"))->Text = QStringLiteral("two\nlines");
        auto *body = t.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"));
        body->FitWidth = true;
        body->BlockSeparator = QLatin1Char('-');

        // A file written before fitting and blocks were known reads as without them.
        QByteArray older = WritePreparedReport(t);
        QVERIFY(older.contains(" fitWidth=\"1\" blockSeparator=\"-\""));
        older.replace(" fitWidth=\"1\" blockSeparator=\"-\"", "");
        ReportTemplate olderBack;
        QCOMPARE(ReadPreparedReport(older, olderBack), PreparedReportError::None);
        QVERIFY(!olderBack.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->FitWidth);
        QVERIFY(olderBack.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))
                    ->BlockSeparator.isNull());

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("p.fp3"));
        QVERIFY(SavePreparedReportFile(name, t).ok());
        ReportTemplate back;
        QCOMPARE(LoadPreparedReportFile(name, back), PreparedReportError::None);
        QCOMPARE(WritePreparedReport(back), WritePreparedReport(t));
        QCOMPARE(back.FindObjectAs<ReportPicture>(QStringLiteral("Logo"))->ImageData,
                 pngBytes(40, 10, Qt::red));
        QVERIFY(back.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->FitWidth);
        QCOMPARE(back.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->BlockSeparator,
                 QLatin1Char('-'));

        const ReportLayout a = ReportRender::layOut(t);
        const ReportLayout b = ReportRender::layOut(back);
        QCOMPARE(b.pageCount(), a.pageCount());
        QCOMPARE(ReportRender::plainText(b), ReportRender::plainText(a));
        QCOMPARE(b.pictures.size(), size_t(1));
        QVERIFY(!b.pictures[0].isNull());
    }

    // A number read from a prepared file is written back as it was read, so
    // a file saved again opens again (a margin just inside its bound once
    // came back rounded onto the bound, and was refused).
    void preparedFileNumbersKeepEveryDigit()
    {
        QString text = QString::fromUtf8(WritePreparedReport(numberedReport(2)));
        text.replace(QRegularExpression(QStringLiteral("paperWidth=\"[^\"]*\"")),
                     QStringLiteral("paperWidth=\"10\""));
        text.replace(QRegularExpression(QStringLiteral("margin=\"[^\"]*\"")),
                     QStringLiteral("margin=\"4.499999999999\""));
        ReportTemplate first;
        QCOMPARE(ReadPreparedReport(text.toUtf8(), first), PreparedReportError::None);
        QCOMPARE(first.Margin, 4.499999999999);
        const QByteArray saved = WritePreparedReport(first);
        QVERIFY(saved.contains("margin=\"4.499999999999\""));
        ReportTemplate again;
        QCOMPARE(ReadPreparedReport(saved, again), PreparedReportError::None);
        QCOMPARE(WritePreparedReport(again), saved);
    }

    // Files that are not prepared reports of this program, or are ours but
    // damaged, are refused with their reason; `out` stays as it was.
    void preparedFileRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        const QByteArray ours = WritePreparedReport(numberedReport(2));
        const auto unknown = int(PreparedReportError::UnknownFormat);
        const auto damaged = int(PreparedReportError::Damaged);
        QTest::newRow("another program's XML")
            << QByteArray("<?xml version=\"1.0\"?><preparedreport><previewpages/></preparedreport>")
            << unknown;
        QTest::newRow("binary") << QByteArray("\x1f\x8b\x08\x00garbage", 12) << unknown;
        QTest::newRow("empty") << QByteArray() << unknown;
        QTest::newRow("newer version")
            << QByteArray(ours).replace("version=\"1\"", "version=\"2\"") << unknown;
        QTest::newRow("cut short") << ours.left(ours.size() / 2) << damaged;
        QTest::newRow("font size not a number")
            << QByteArray(ours).replace("fontSize=\"14\"", "fontSize=\"big\"") << damaged;
        QTest::newRow("height out of range")
            << QByteArray(ours).replace("height=\"30\"", "height=\"1e300\"") << damaged;
        QTest::newRow("unknown band kind")
            << QByteArray(ours).replace("kind=\"MasterData\"", "kind=\"Other\"") << damaged;
        QTest::newRow("margins leave no page")
            << QByteArray(ours).replace("margin=\"10\"", "margin=\"150\"") << damaged;
        QTest::newRow("picture not Base64")
            << QByteArray(ours).replace("</Band>",
                                        "<Picture name=\"P\" left=\"0\" top=\"0\" width=\"1\" "
                                        "height=\"1\" align=\"none\" stretched=\"0\" "
                                        "keepAspectRatio=\"1\" centered=\"1\" "
                                        "highQuality=\"1\" transparent=\"0\">*!</Picture></Band>")
            << damaged;
    }
    void preparedFileRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        ReportTemplate out = numberedReport(7);
        QCOMPARE(int(ReadPreparedReport(bytes, out)), expected);
        QCOMPARE(out.FindObjectAs<ReportRichText>(QStringLiteral("BodyText"))->Lines.size(), 7);
    }

    // A file that can't be read, and a save that fails, say so.
    void preparedFileErrors()
    {
        QTemporaryDir dir;
        ReportTemplate out;
        QCOMPARE(LoadPreparedReportFile(dir.filePath(QStringLiteral("none.fp3")), out),
                 PreparedReportError::CannotOpen);
        const SafeSaveResult saved = SavePreparedReportFile(
            dir.filePath(QStringLiteral("no/such/folder/x.fp3")), numberedReport(1));
        QVERIFY(!saved.ok());
        QVERIFY(!saved.reason.isEmpty());
    }

    // The engine: the preview's open event runs before the pages are laid
    // out (so texts set there show), the close event runs even when the
    // preview fails, and the prepared report is a copy the template's later
    // changes don't touch.
    void engineEventsAndPreparedCopy()
    {
        ReportEngine engine;
        engine.Template = numberedReport(2);
        QStringList events;
        engine.OnPreview = [&](QObject *sender) {
            QCOMPARE(sender, &engine);
            events << QStringLiteral("open");
            engine.PreviewDocument().FindObjectAs<ReportMemo>(QStringLiteral("TitleText"))->Text =
                QStringLiteral("Set on open");
        };
        engine.OnClosePreview = [&](QObject *) { events << QStringLiteral("close"); };
        QStringList shownTitle;
        auto previous = installReportPresenter([&](ReportEngine &e, QWidget *) {
            QVERIFY(e.PreviewOpen());
            shownTitle = pageTexts(e.Pages().pages[0]);
            events << QStringLiteral("shown");
        });
        engine.ShowReport();
        QCOMPARE(events, QStringList({"open", "shown", "close"}));
        QVERIFY(shownTitle.contains(QStringLiteral("Set on open")));
        QVERIFY(!engine.PreviewOpen());
        QCOMPARE(engine.Template.FindObjectAs<ReportMemo>(QStringLiteral("TitleText"))->Text,
                 QStringLiteral("Title"));

        events.clear();
        installReportPresenter([](ReportEngine &, QWidget *) { throw std::runtime_error("x"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, engine.ShowPreparedReport());
        QCOMPARE(events, QStringList({"open", "close"}));
        installReportPresenter(previous);
    }

    // A report of many lines is laid out and written a piece at a time with
    // the progress window up; made in pieces it equals the report made at
    // once, whichever side of a piece's end it stops: the layout (4096 lines
    // a piece), the PDF (100 pages) and the text (50 pages).
    void piecesEqualWhole_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("3 x 4096 lines - 1") << 3 * 4096 - 1;
        QTest::newRow("3 x 4096 lines") << 3 * 4096;
        QTest::newRow("3 x 4096 lines + 1") << 3 * 4096 + 1;
        for (int pages : {199, 200, 201})
            QTest::addRow("%d pages", pages) << linesForPages(pages);
    }
    void piecesEqualWhole()
    {
        QFETCH(int, lines);
        const ReportTemplate report = numberedReport(lines);
        const ReportLayout whole = ReportRender::layOut(report);
        int asked = 0;
        const std::optional<ReportLayout> pieces = ReportRender::layOut(report, [&](int, int) {
            ++asked;
            return true;
        });
        QVERIFY(pieces);
        QCOMPARE(asked, lines / 4096);
        QCOMPARE(pieces->pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) {
            QCOMPARE(pageLines(pieces->pages[size_t(p)]), pageLines(whole.pages[size_t(p)]));
            QCOMPARE(pageTexts(pieces->pages[size_t(p)]), pageTexts(whole.pages[size_t(p)]));
        }

        QTemporaryDir dir;
        ReportEngine engine;
        engine.Template = report;
        engine.PrepareReport();
        int looks = 0;
        stopAtLook(engine, 0, looks);
        QVERIFY(engine.LayOutPages());
        QCOMPARE(engine.Pages().pageCount(), whole.pageCount());
        const QString pdfName = dir.filePath(QStringLiteral("p.pdf"));
        const QString textName = dir.filePath(QStringLiteral("p.txt"));
        QVERIFY(engine.ExportPdf(pdfName).ok());
        QVERIFY(engine.ExportText(textName).ok());
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ReportRender::writePdf(whole, buffer, engine.DocumentTitle));
        QCOMPARE(withoutTimes(readFile(pdfName)), withoutTimes(pdf));
        QCOMPARE(readFile(textName), ReportRender::plainText(whole).toUtf8());
    }

    // The progress window's cancel stops a long step with nothing made of
    // it: no preview of part of the report, no file (an old one stays), the
    // page set-up's paper not taken. A short report shows no progress window.
    void longStepsStopWithNothingMade_data()
    {
        // Stopped at the progress window's first look, before the step starts.
        QTest::addColumn<QString>("step");
        QTest::newRow("preview") << "preview";
        QTest::newRow("page set-up") << "paper";
        QTest::newRow("PDF export") << "pdf";
        QTest::newRow("text export") << "text";
        QTest::newRow("short report, no window") << "short";
    }
    void longStepsStopWithNothingMade()
    {
        QFETCH(QString, step);
        constexpr int stopAt = 1;
        QTemporaryDir dir;
        ReportEngine engine;
        engine.Template = numberedReport(step == QLatin1String("short") ? 500 : 30000);
        int looks = 0;
        bool made = false;
        engine.Progress = [&](const TextPair &) {
            made = true;
            return std::make_unique<StoppingProgress>(stopAt, looks);
        };
        QStringList events;
        engine.OnClosePreview = [&](QObject *) { events << QStringLiteral("close"); };
        auto previous = installReportPresenter(
            [&](ReportEngine &, QWidget *) { events << QStringLiteral("shown"); });
        const auto restore = qScopeGuard([&] { installReportPresenter(previous); });

        if (step == QLatin1String("preview") || step == QLatin1String("short")) {
            const bool shown = engine.ShowReport();
            QCOMPARE(made, step != QLatin1String("short"));
            QCOMPARE(shown, !made);
            QCOMPARE(events, made ? QStringList{"close"} : QStringList({"shown", "close"}));
            return;
        }
        engine.PrepareReport();
        if (step == QLatin1String("paper")) {
            const int pages = engine.Pages().pageCount();
            QVERIFY(!engine.SetPreviewPaper(210, 297, ReportOrientation::Landscape));
            QCOMPARE(engine.Pages().pageCount(), pages);
            QCOMPARE(engine.PreviewDocument().Orientation, ReportOrientation::Portrait);
            return;
        }
        engine.Pages(); // laid out before the window comes
        const QString name = dir.filePath(QStringLiteral("out"));
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const ReportFileResult result =
            step == QLatin1String("pdf") ? engine.ExportPdf(name) : engine.ExportText(name);
        QVERIFY(result.cancelled);
        QCOMPARE(readFile(name), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out"});
    }

    // The preview window shows the pages; save, PDF and text export write
    // their files (the name gets its extension when it has none); every
    // button has a name.
    void previewWindowCommands()
    {
        QTemporaryDir dir;
        ReportEngine engine;
        engine.Template = numberedReport(200);
        engine.PrepareReport();
        const int pages = engine.Pages().pageCount();

        ReportPreviewWindow window(engine);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.pageCount(), pages, 5000);
        for (QAction *a : window.ToolBar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget *w = window.ToolBar->widgetForAction(a);
            QVERIFY(w);
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(a->objectName()));
        }
        window.ActionLastPage->trigger();
        QCOMPARE(window.currentPage(), pages);

        ScriptedPrompts *asked = nullptr;
        auto guard = ScriptedPrompts::install(asked);
        asked->files = {dir.filePath(QStringLiteral("saved")),
                        dir.filePath(QStringLiteral("out.pdf")),
                        dir.filePath(QStringLiteral("out.txt")), QString()};
        window.ActionSave->trigger();
        window.ActionExportPdf->trigger();
        window.ActionExportText->trigger();
        window.ActionSave->trigger(); // cancelled
        QVERIFY(asked->asked.isEmpty());

        ReportTemplate saved;
        QCOMPARE(LoadPreparedReportFile(dir.filePath(QStringLiteral("saved.fp3")), saved),
                 PreparedReportError::None);
        QFile pdf(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(pdf.readAll()), pages);
        QFile text(dir.filePath(QStringLiteral("out.txt")));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(text.readAll()), ReportRender::plainText(engine.Pages()));

        // A file that can't be written is reported.
        asked->files = {dir.filePath(QStringLiteral("missing/x.pdf"))};
        window.ActionExportPdf->trigger();
        QCOMPARE(asked->asked.size(), 1);
        QCOMPARE(asked->asked[0].kind, Prompt::Kind::Error);
        window.close();
    }

    // The image check: a picture file is taken with its bytes; anything else
    // leaves the buffer as it was.
    void imageFilesOnly()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        const QString fake = dir.filePath(QStringLiteral("fake.png"));
        QFile f(png);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pngBytes(8, 8, Qt::blue));
        f.close();
        QFile g(fake);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write("#!/bin/sh\necho not a picture\n");
        g.close();

        QByteArray image = "before";
        QVERIFY(!ReportImages::loadImageFile(fake, image));
        QVERIFY(!ReportImages::loadImageFile(dir.filePath(QStringLiteral("none.png")), image));
        QCOMPARE(image, QByteArray("before"));
        QVERIFY(ReportImages::loadImageFile(png, image));
        QCOMPARE(image, pngBytes(8, 8, Qt::blue));
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
