// Stand-in for the weld grid's column headers until the weld table exists.
// Delete this file when TMForm::SetGridHeaders is defined in WeldTable.cpp
// (weak, so that definition wins).
#include "app/Mainform.h"

__attribute__((weak)) void TMForm::SetGridHeaders() {}
