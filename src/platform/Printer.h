#pragma once
// The printer the program prints on, as a small canvas of device pixels: a
// document of pages with a title, a font of a given height and name, and text
// put at a position (its top-left corner). The program uses a QPrinter with
// the print and page set-up dialogs of Qt; tests install a recording stand-in.
// What the user chooses in the dialogs (printer, paper, orientation) holds
// for the printouts that follow.

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

class Printer {
public:
    virtual ~Printer() = default;

    // The print dialog; true when the user confirms it.
    virtual bool execPrintDialog(QWidget *parent) = 0;
    // The printer set-up dialog (printer, paper, orientation).
    virtual void execSetupDialog(QWidget *parent) = 0;

    // The job title, set before beginDoc().
    virtual void setTitle(const QString &title) = 0;
    // Starts the document on page 1; false when the printer can't start it.
    virtual bool beginDoc() = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // Ends a document that was begun without printing the rest.
    virtual void abortDoc() = 0;

    // The printable area of a page, in device pixels.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // The canvas font: height in device pixels, and name.
    virtual void setFontHeight(int pixels) = 0;
    virtual void setFontName(const QString &name) = 0;
    virtual int fontHeight() const = 0;
    // The width `text` takes in the canvas font, in device pixels.
    virtual int textWidth(const QString &text) const = 0;

    // Text with its top-left corner at (x, y) of the current page; what falls
    // beyond the page is clipped.
    virtual void textOut(int x, int y, const QString &text) = 0;
};

// The printer in force. Never null: until something is installed, a QtPrinter.
Printer &printer();

// Installs `p` (null: a new QtPrinter) and returns the previous one.
std::unique_ptr<Printer> installPrinter(std::unique_ptr<Printer> p);

// The Qt printer: 600 device pixels per inch, so that a margin of 300 is half
// an inch and 75 rows fill a page.
class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    // Prints into a PDF file instead of on the printer (no dialog needed).
    void setPdfOutput(const QString &fileName);
    QPrinter &qprinter();

    bool execPrintDialog(QWidget *parent) override;
    void execSetupDialog(QWidget *parent) override;
    void setTitle(const QString &title) override;
    bool beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void abortDoc() override;
    int pageWidth() const override;
    int pageHeight() const override;
    void setFontHeight(int pixels) override;
    void setFontName(const QString &name) override;
    int fontHeight() const override;
    int textWidth(const QString &text) const override;
    void textOut(int x, int y, const QString &text) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
