#pragma once
// The whole window system in one include, for the program's user-interface code.

#include "platform/ui/DefWindowProc.h"
#include "platform/ui/EnvironmentProfile.h"
#include "platform/ui/Hooks.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Rectangles.h"
#include "platform/ui/Threads.h"
#include "platform/ui/Timers.h"
#include "platform/ui/UserTypes.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowData.h"
#include "platform/ui/WindowGeometry.h"
#include "platform/ui/WindowLifetime.h"
#include "platform/ui/WindowTree.h"
