/*
 * Implements the Printer seam on a QPrinter and a QPainter, both kept in Impl. printer() creates a
 * QtPrinter at its first use. Calls go setTitle, beginDoc (which starts the painter and applies
 * the font), then textOut and newPage, then endDoc or abortDoc. A font set before beginDoc is only
 * stored and takes effect when the painter starts; before that, textWidth gives 0 and textOut
 * draws nothing.
 */
#include "platform/Printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

namespace {

constexpr int DevicePixelsPerInch = 600;

std::unique_ptr<Printer> &current()
{
    static std::unique_ptr<Printer> p;
    return p;
}

} // namespace

Printer &printer()
{
    std::unique_ptr<Printer> &p = current();
    // installPrinter(nullptr) leaves the slot empty, so the next call here makes a new QtPrinter.
    if (!p)
        p = std::make_unique<QtPrinter>();
    return *p;
}

std::unique_ptr<Printer> installPrinter(std::unique_ptr<Printer> p)
{
    current().swap(p);
    return p;
}

struct QtPrinter::Impl {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QString title;
    QString fontName = QStringLiteral("Courier New");
    int fontHeight = 12;
    int ascent = 0;

    void applyFont()
    {
        QFont f(fontName);
        // Where the named font is missing, a fixed-pitch one stands in.
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        // A height of zero or less keeps the font's default size.
        if (fontHeight > 0)
            f.setPixelSize(fontHeight);
        if (painter.isActive()) {
            painter.setFont(f);
            // The ascent is kept so that textOut can turn a top-left y into the baseline that
            // drawText needs.
            ascent = painter.fontMetrics().ascent();
        }
    }
};

QtPrinter::QtPrinter() : d(std::make_unique<Impl>())
{
    d->printer.setResolution(DevicePixelsPerInch);
}

QtPrinter::~QtPrinter()
{
    // Ends a document still open, so it is closed even without endDoc.
    if (d->painter.isActive())
        d->painter.end();
}

void QtPrinter::setPdfOutput(const QString &fileName)
{
    d->printer.setOutputFormat(QPrinter::PdfFormat);
    d->printer.setOutputFileName(fileName);
}

QPrinter &QtPrinter::qprinter()
{
    return d->printer;
}

bool QtPrinter::execPrintDialog(QWidget *parent)
{
    QPrintDialog dialog(&d->printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrinter::execSetupDialog(QWidget *parent)
{
    QPageSetupDialog dialog(&d->printer, parent);
    dialog.exec();
}

void QtPrinter::setTitle(const QString &title)
{
    d->title = title;
}

bool QtPrinter::beginDoc()
{
    d->printer.setDocName(d->title);
    // The resolution is forced back in case it changed after construction, so that page sizes and
    // font pixels stay at 600 per inch.
    if (d->printer.resolution() != DevicePixelsPerInch)
        d->printer.setResolution(DevicePixelsPerInch);
    if (!d->painter.begin(&d->printer))
        return false;
    d->applyFont();
    return true;
}

void QtPrinter::newPage()
{
    d->printer.newPage();
}

void QtPrinter::endDoc()
{
    if (d->painter.isActive())
        d->painter.end();
}

void QtPrinter::abortDoc()
{
    d->printer.abort();
    if (d->painter.isActive())
        d->painter.end();
}

int QtPrinter::pageWidth() const
{
    // Converted at the printer's resolution: a printable width of 8 inches gives 4800.
    return d->printer.pageLayout().paintRectPixels(d->printer.resolution()).width();
}

int QtPrinter::pageHeight() const
{
    return d->printer.pageLayout().paintRectPixels(d->printer.resolution()).height();
}

void QtPrinter::setFontHeight(int pixels)
{
    d->fontHeight = pixels;
    d->applyFont();
}

void QtPrinter::setFontName(const QString &name)
{
    d->fontName = name;
    d->applyFont();
}

int QtPrinter::fontHeight() const
{
    return d->fontHeight;
}

int QtPrinter::textWidth(const QString &text) const
{
    if (!d->painter.isActive())
        return 0;
    // Rounded up so that a measured width never falls short; the measurement uses the printer as
    // its device.
    return static_cast<int>(
        std::ceil(QFontMetricsF(d->painter.font(), &d->printer).horizontalAdvance(text)));
}

void QtPrinter::textOut(int x, int y, const QString &text)
{
    // drawText places the baseline: y 300 with an ascent of 40 draws at 340.
    if (d->painter.isActive())
        d->painter.drawText(x, y + d->ascent, text);
}
