// Printing the text view: the pagination rule on its own, the print command
// on a recording printer, and a real printout into a PDF file.

#include "FakePrinter.h"
#include "ScriptedPrompts.h"
#include "app/Mainform.h"
#include "records/StringGrid.h"
#include "reports/TextPrintout.h"

#include <QAction>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

QStringList numberedLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// Installs a printer for the life of the guard, then puts the previous one back.
class PrinterGuard {
public:
    explicit PrinterGuard(std::unique_ptr<Printer> p) : previous_(installPrinter(std::move(p))) {}
    ~PrinterGuard() { installPrinter(std::move(previous_)); }

private:
    std::unique_ptr<Printer> previous_;
};

// The text view shows `lines`, no table is shown, and the window's commands
// are enabled as for that view.
void showTextView(TMForm &form, const QStringList &lines)
{
    form.Grid->hide();
    form.StringGridFiltr->hide();
    form.Pulpit->setPlainText(lines.join(QLatin1Char('\n')));
    form.Pulpit->show();
    form.ApplyLanguageTexts();
}

// A printer that prints into a PDF file and confirms its dialog at once.
class PdfPrinter final : public Printer {
public:
    explicit PdfPrinter(const QString &file) { pdf.setPdfOutput(file); }
    QtPrinter pdf;
    bool execPrintDialog(QWidget *) override { return true; }
    void execSetupDialog(QWidget *) override {}
    void setTitle(const QString &t) override { pdf.setTitle(t); }
    bool beginDoc() override { return pdf.beginDoc(); }
    void newPage() override { pdf.newPage(); }
    void endDoc() override { pdf.endDoc(); }
    void abortDoc() override { pdf.abortDoc(); }
    int pageWidth() const override { return pdf.pageWidth(); }
    int pageHeight() const override { return pdf.pageHeight(); }
    void setFontHeight(int px) override { pdf.setFontHeight(px); }
    void setFontName(const QString &n) override { pdf.setFontName(n); }
    int fontHeight() const override { return pdf.fontHeight(); }
    int textWidth(const QString &t) const override { return pdf.textWidth(t); }
    void textOut(int x, int y, const QString &t) override
    {
        // How far right each line reaches, in the font it is printed in.
        rightEdges << x + pdf.textWidth(t);
        pdf.textOut(x, y, t);
    }
    QList<int> rightEdges;
};

// A line of the simplified report: 179 characters from "|" to "|".
QString reportLine(int length)
{
    QString line(length, QLatin1Char('8'));
    line[0] = line[length - 1] = QLatin1Char('|');
    return line;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void breakRow_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("row");
        QTest::newRow("6600 / 88") << 6600 << 88 << 74;
        QTest::newRow("5625 / 75") << 5625 << 75 << 74;
        QTest::newRow("read back taller") << 6600 << 100 << 65;
        QTest::newRow("three rows") << 300 << 100 << 2;
        QTest::newRow("two rows") << 299 << 100 << 1;
        QTest::newRow("no line height") << 50 << 0 << 0;
        QTest::newRow("negative") << 6600 << -5 << 0;
    }
    void breakRow()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, lineHeight);
        QFETCH(int, row);
        QCOMPARE(TextPrintout::breakRow(pageHeight, lineHeight), row);
        QCOMPARE(TextPrintout::layout({QStringLiteral("x")}, 1000, pageHeight, lineHeight, 0)
                     .has_value(),
                 row >= 2);
    }

    // Pages break before a line that no longer fits: 73 lines fill one page
    // exactly, with no second page holding only its label.
    void pageBreaks_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 line") << 1 << 1;
        QTest::newRow("73 lines, one full page") << 73 << 1;
        QTest::newRow("74 lines") << 74 << 2;
        QTest::newRow("146 lines") << 146 << 2;
        QTest::newRow("147 lines") << 147 << 3;
    }
    void pageBreaks()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        const auto steps = TextPrintout::layout(numberedLines(lines), 4800, 6600, 88, 1);
        QVERIFY(steps);
        int newPages = 0;
        int printed = 0;
        for (const TextPrintout::Step &s : *steps) {
            if (s.kind == TextPrintout::Step::NewPage) {
                ++newPages;
                continue;
            }
            if (s.x == TextPrintout::LeftMargin) {
                ++printed;
                QVERIFY(s.y >= 88 && s.y <= 73 * 88);
            }
        }
        QCOMPARE(newPages + 1, pages);
        QCOMPARE(printed, lines);
        QCOMPARE(steps->back().text, QStringLiteral("line %1").arg(lines));
    }

    // 100 lines on a page of 6600 device pixels: font 88, label "Strona 1"
    // at the middle of the top, rows 1..73 at y = row × 88, then a new page.
    void printsOnTheFakePrinter_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("Polish") << 0 << "Zizero - Drukowanie danych..."
                                << "Strona ";
        QTest::newRow("English") << 1 << "Zizero - Printing data..."
                                 << "Page ";
    }
    void printsOnTheFakePrinter()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, label);
        auto fake = std::make_unique<FakePrinter>();
        FakePrinter *p = fake.get();
        PrinterGuard guard(std::move(fake));
        TMForm form;
        form.UiLanguage = language;
        showTextView(form, numberedLines(100));
        QVERIFY(form.Drukuj1->isEnabled());
        form.Drukuj1->trigger();

        QStringList expected = {QStringLiteral("Title ") + title, QStringLiteral("BeginDoc"),
                                QStringLiteral("FontHeight 88"),
                                QStringLiteral("FontName Courier New"),
                                QStringLiteral("Text 2400 0 ") + label + QStringLiteral("1")};
        for (int i = 1; i <= 73; ++i)
            expected << QStringLiteral("Text 300 %1 line %2").arg(i * 88).arg(i);
        expected << QStringLiteral("NewPage")
                 << QStringLiteral("Text 2400 0 ") + label + QStringLiteral("2");
        for (int i = 74; i <= 100; ++i)
            expected << QStringLiteral("Text 300 %1 line %2").arg((i - 73) * 88).arg(i);
        expected << QStringLiteral("EndDoc");
        QCOMPARE(p->calls, expected);
        QCOMPARE(p->dialogs, 1);
    }

    // Nothing to print, a cancelled dialog, a printer that can't start and a
    // page too small for one line: nothing printed, and the message says why.
    void printFailures_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("canBegin");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("readBack");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty text view") << QStringList{} << true << true << 6600 << -1
                                         << QStringList{} << "Brak danych do wydrukowania!";
        QTest::newRow("dialog cancelled")
            << QStringList{"a"} << false << true << 6600 << -1 << QStringList{} << "";
        QTest::newRow("printer won't start")
            << QStringList{"a"} << true << false << 6600 << -1
            << QStringList{"Title Zizero - Drukowanie danych...", "BeginDoc"}
            << "Nie można rozpocząć wydruku.";
        QTest::newRow("page lower than 75 pixels")
            << QStringList{"a"} << true << true << 50 << -1
            << QStringList{"Title Zizero - Drukowanie danych...", "BeginDoc", "FontHeight 0",
                           "FontName Courier New", "AbortDoc"}
            << "Strona wydruku jest za mała, aby zmieścić choć jeden wiersz.";
        QTest::newRow("font taller than a third of the page")
            << QStringList{"a"} << true << true << 6600 << 2300
            << QStringList{"Title Zizero - Drukowanie danych...", "BeginDoc", "FontHeight 88",
                           "FontName Courier New", "AbortDoc"}
            << "Strona wydruku jest za mała, aby zmieścić choć jeden wiersz.";
    }
    void printFailures()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, confirm);
        QFETCH(bool, canBegin);
        QFETCH(int, height);
        QFETCH(int, readBack);
        QFETCH(QStringList, calls);
        QFETCH(QString, message);
        auto fake = std::make_unique<FakePrinter>();
        FakePrinter *p = fake.get();
        p->confirmDialog = confirm;
        p->canBegin = canBegin;
        p->height = height;
        p->fontHeightReadBack = readBack;
        PrinterGuard guard(std::move(fake));
        ScriptedPrompts *prompts = nullptr;
        const auto promptGuard = ScriptedPrompts::install(prompts);
        TMForm form;
        showTextView(form, lines);
        form.Drukuj1Click();
        QCOMPARE(p->calls, calls);
        QCOMPARE(p->dialogs, lines.isEmpty() ? 0 : 1);
        if (message.isEmpty()) {
            QVERIFY(prompts->asked.isEmpty());
        } else {
            QCOMPARE(prompts->asked.size(), 1);
            QCOMPARE(prompts->asked[0].kind, Prompt::Kind::Error);
            QCOMPARE(prompts->asked[0].text, message);
        }
    }

    // The font is chosen from the page's width too: the longest line ends
    // inside the page, a short one keeps the font of the page's height, and a
    // line too long even for a third of that font is clipped at that size.
    void longLinesFitThePageWidth_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("font");
        QTest::addColumn<bool>("fits");
        QTest::newRow("179 characters, portrait") << 179 << 4800 << 41 << true;
        QTest::newRow("179 characters, landscape") << 179 << 6600 << 58 << true;
        QTest::newRow("85 characters keep the height's font") << 85 << 4800 << 88 << true;
        QTest::newRow("600 characters: smallest font, clipped") << 600 << 4800 << 29 << false;
    }
    void longLinesFitThePageWidth()
    {
        QFETCH(int, length);
        QFETCH(int, width);
        QFETCH(int, font);
        QFETCH(bool, fits);
        auto fake = std::make_unique<FakePrinter>();
        FakePrinter *p = fake.get();
        p->width = width;
        PrinterGuard guard(std::move(fake));
        TMForm form;
        showTextView(form, {QStringLiteral("Zgrzewarka: ZX-1"), reportLine(length)});
        form.Drukuj1Click();
        QCOMPARE(p->fontHeight(), font);
        QCOMPARE(TextPrintout::LeftMargin + p->textWidth(reportLine(length)) <= width, fits);
        // The line goes out whole, one row below the page label.
        QVERIFY(
            p->calls.contains(QStringLiteral("Text 300 %1 ").arg(2 * font) + reportLine(length)));
        QCOMPARE(p->calls.last(), QStringLiteral("EndDoc"));
    }

    void setupDialogFromMenuAndToolBar()
    {
        auto fake = std::make_unique<FakePrinter>();
        FakePrinter *p = fake.get();
        PrinterGuard guard(std::move(fake));
        TMForm form;
        form.Ustawieniadrukarki1->trigger();
        form.PrintDialog->click();
        QCOMPARE(p->setupDialogs, 2);
        QVERIFY(p->calls.isEmpty());
    }

    // The real printer layer: 100 lines into a PDF file make two pages.
    void printsIntoAPdfFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("print.pdf"));
        PrinterGuard guard(std::make_unique<PdfPrinter>(file));
        TMForm form;
        showTextView(form, numberedLines(100));
        form.Drukuj1Click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        const auto pages = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))
                               .globalMatch(QString::fromLatin1(pdf));
        int count = 0;
        for (auto it = pages; it.hasNext(); it.next())
            ++count;
        QCOMPARE(count, 2);
    }

    // On the real printer layer with its own font metrics: a 179-character
    // report line printed on A4 portrait ends inside the page.
    void reportLineFitsAnA4Page()
    {
        QTemporaryDir dir;
        auto pdf = std::make_unique<PdfPrinter>(dir.filePath(QStringLiteral("wide.pdf")));
        PdfPrinter *p = pdf.get();
        p->pdf.qprinter().setPageSize(QPageSize(QPageSize::A4));
        p->pdf.qprinter().setPageOrientation(QPageLayout::Portrait);
        PrinterGuard guard(std::move(pdf));
        TMForm form;
        showTextView(form, {reportLine(179), QStringLiteral("short")});
        form.Drukuj1Click();
        QCOMPARE(p->rightEdges.size(), 3); // the page label and the two lines
        for (int edge : p->rightEdges)
            QVERIFY2(edge <= p->pageWidth(),
                     qPrintable(QStringLiteral("%1 > %2").arg(edge).arg(p->pageWidth())));
        QVERIFY(p->pdf.fontHeight() < TextPrintout::fontHeightFor(p->pageHeight()));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
