// Stand-in for Save as until the file commands exist: nothing is saved, so a
// close that waits for the save does not go on. Delete this file when
// TMForm::Zapiszjako1Click is defined elsewhere (a second definition fails to
// link, so the stand-in can't silently win over the real one).
#include "app/Mainform.h"

bool TMForm::Zapiszjako1Click()
{
    return false;
}
