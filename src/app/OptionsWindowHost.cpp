/*
 * Passes each options window request to the main window; login also switches its page control to
 * the second page.
 */
#include "app/OptionsWindowHost.h"

#include "app/Mainform.h"

#include <QTabWidget>

TSettings *OptionsWindowHost::settings()
{
    return form_.AppSettings.get();
}

void OptionsWindowHost::previewProtocol(const TSettings &work)
{
    form_.PreviewWeldingProtocol(work);
}

void OptionsWindowHost::login()
{
    form_.LoginClick();
    form_.MainPageControl->setCurrentIndex(1);
}
