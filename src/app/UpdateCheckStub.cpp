// Stand-in for the update check until it exists. Delete this file when
// TMForm::StartUpdateCheck is defined elsewhere (a second definition fails to
// link, so the stand-in can't silently win over the real one).
#include "app/Mainform.h"

void TMForm::StartUpdateCheck() {}
