#include "platform/framework/ObArray.h"

// Registers CObArray's runtime class information, with CObject as its base.
IMPLEMENT_DYNAMIC(CObArray, CObject)
