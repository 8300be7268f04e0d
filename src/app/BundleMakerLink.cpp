// File > Open of a name that asks for the update bundle. Stand-in until the
// bundle maker is part of the build: point this function at
// TMForm::MakeZipBundleAndManifest when it exists.

#include "app/FileCommandHooks.h"
#include "app/Mainform.h"

#include "platform/Prompts.h"
#include "texts/ControlTexts.h"
#include "util/EventLog.h"

namespace {
const TextPair TxtNoBundleMaker{
    u"Tworzenie pakietu aktualizacji nie jest dostępne w tej wersji programu.",
    u"The update bundle can't be made by this version of the program."};
}

void StartBundleMaker(TMForm &form)
{
    LogEvent(QStringLiteral("Update bundle requested; the bundle maker is not built in"));
    showInformation(&form, uiText(TxtNoBundleMaker));
}
