/*
 * Gives CMapStringToPtr runtime class information, with CObject recorded as its base.
 */
#include "platform/framework/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
