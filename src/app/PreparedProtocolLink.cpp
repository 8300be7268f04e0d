// File > Open of a prepared protocol (.fp3). Stand-in until the welding
// protocol's report engine is part of the build: the table makes way as for
// the preview, and the user is told that the preview can't be shown. Point
// this function at the report engine's preview when it exists.

#include "app/FileCommandHooks.h"
#include "app/Mainform.h"

#include "platform/Prompts.h"
#include "records/StringGrid.h"
#include "reports/WaitInfoWindow.h"
#include "texts/ControlTexts.h"

#include <QWidget>

namespace {
const TextPair TxtNoProtocolPreview{
    u"Podgląd przygotowanych protokołów zgrzewania nie jest dostępny w tej wersji programu.",
    u"Prepared welding reports can't be previewed in this version of the program."};
}

void ShowPreparedProtocolFile(TMForm &form, const QString &)
{
    form.Grid->hide();
    form.StringGridFiltr->hide();
    form.PanelZgrzewu->hide();
    showInformation(&form, uiText(TxtNoProtocolPreview));
    if (FormLoading)
        FormLoading->close();
}
