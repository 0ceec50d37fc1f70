#pragma once
// The standard and common controls: registration of their window classes, and the records,
// styles, messages and notifications they take and send, with Windows' values. One header per
// control beside its class; this one includes them all for callers that want everything.

#include "platform/controls/ButtonCodes.h"
#include "platform/controls/ComboBoxCodes.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/DateTimePickerCodes.h"
#include "platform/controls/EditCodes.h"
#include "platform/controls/HeaderCodes.h"
#include "platform/controls/ListBoxCodes.h"
#include "platform/controls/ListViewCodes.h"
#include "platform/controls/ProgressBarCodes.h"
#include "platform/controls/ScrollBarCodes.h"
#include "platform/controls/StaticCodes.h"
#include "platform/controls/StatusBarCodes.h"
#include "platform/controls/TabControlCodes.h"
#include "platform/controls/ToolbarCodes.h"
#include "platform/controls/TooltipsCodes.h"
#include "platform/controls/TrackbarCodes.h"
#include "platform/controls/TreeViewCodes.h"
#include "platform/controls/UpDownCodes.h"
