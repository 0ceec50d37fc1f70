#pragma once
// The whole window system in one include, for the program's user-interface code.

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Threads.h"
#include "platform/user/Timers.h"
#include "platform/user/UserTypes.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"
