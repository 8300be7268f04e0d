#include "app/ExchangeWindows.h"

#include "app/Mainform.h"
#include "texts/ControlTexts.h"
#include "transfers/PobieranieDanych.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

void ProgressWindowSeam::showActivity(const TextPair &text)
{
    if (!FPobieranieDanych)
        return;
    if (FPobieranieDanych->isHidden())
        FPobieranieDanych->show();
    FPobieranieDanych->Panel1->setText(uiText(text));
}

void ProgressWindowSeam::setProgress(int value, int maximum)
{
    form_.ProgressBar->setMaximum(maximum);
    form_.ProgressBar->setValue(value);
}

bool ProgressWindowSeam::stopRequested()
{
    QApplication::processEvents();
    return FPobieranieDanych && FPobieranieDanych->CancelRequested();
}

void ProgressWindowSeam::welderNotResponding()
{
    SignalWelderNotResponding();
}

void CloseProgressWindow()
{
    if (FPobieranieDanych)
        FPobieranieDanych->close();
}
