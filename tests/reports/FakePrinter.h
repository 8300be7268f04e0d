#pragma once
// A printer that prints nothing and records every call, for the printing tests.

#include "platform/Printer.h"

#include <QStringList>

class FakePrinter final : public Printer {
public:
    int width = 4800;
    int height = 6600;
    bool confirmDialog = true;
    bool canBegin = true;
    // The font height the canvas reports back; -1: the height that was set.
    int fontHeightReadBack = -1;

    QStringList calls; // "Title ...", "BeginDoc", "Font 88 Courier New", "Text x y text", ...
    int dialogs = 0;
    int setupDialogs = 0;

    bool execPrintDialog(QWidget *) override
    {
        ++dialogs;
        return confirmDialog;
    }
    void execSetupDialog(QWidget *) override { ++setupDialogs; }
    void setTitle(const QString &title) override { calls << QStringLiteral("Title ") + title; }
    bool beginDoc() override
    {
        calls << QStringLiteral("BeginDoc");
        return canBegin;
    }
    void newPage() override { calls << QStringLiteral("NewPage"); }
    void endDoc() override { calls << QStringLiteral("EndDoc"); }
    void abortDoc() override { calls << QStringLiteral("AbortDoc"); }
    int pageWidth() const override { return width; }
    int pageHeight() const override { return height; }
    void setFontHeight(int pixels) override
    {
        fontHeight_ = pixels;
        calls << QStringLiteral("FontHeight %1").arg(pixels);
    }
    void setFontName(const QString &name) override { calls << QStringLiteral("FontName ") + name; }
    int fontHeight() const override
    {
        return fontHeightReadBack >= 0 ? fontHeightReadBack : fontHeight_;
    }
    // A fixed-pitch font: each character is 3/5 of the font height wide.
    int textWidth(const QString &text) const override
    {
        return static_cast<int>(text.size()) * fontHeight_ * 3 / 5;
    }
    void textOut(int x, int y, const QString &text) override
    {
        calls << QStringLiteral("Text %1 %2 %3").arg(x).arg(y).arg(text);
    }

private:
    int fontHeight_ = 0;
};
