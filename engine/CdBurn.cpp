#include "engine/CdBurn.h"

// The burning object is not available on this system yet: nothing is started.
bool StartCdBurning(HWND owner)
{
    (void)owner;
    return false;
}
