// Stand-in for Save as until the file commands exist: nothing is saved, so a
// close that waits for the save does not go on. Delete this file when
// TMForm::Zapiszjako1Click is defined elsewhere (weak, so that definition wins).
#include "app/Mainform.h"

__attribute__((weak)) bool TMForm::Zapiszjako1Click()
{
    return false;
}
