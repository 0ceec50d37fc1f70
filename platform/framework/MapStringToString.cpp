/*
 * Gives CMapStringToString runtime class information, with CObject recorded as its base.
 */
#include "platform/framework/MapStringToString.h"

IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
