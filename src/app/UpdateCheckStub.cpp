// Stand-in for the update check until it exists. Delete this file when
// TMForm::StartUpdateCheck is defined elsewhere (weak, so that definition wins).
#include "app/Mainform.h"

__attribute__((weak)) void TMForm::StartUpdateCheck() {}
