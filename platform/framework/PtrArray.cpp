/*
 * Registers CPtrArray's runtime class information, naming CObject as its base.
 */
#include "platform/framework/PtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
