#pragma once
// The framework's WinInet classes in one include, as the program's sources use them.

#include "platform/inet/FtpConnection.h"
#include "platform/inet/FtpFileFind.h"
#include "platform/inet/InternetException.h"
#include "platform/inet/InternetSession.h"
#include "platform/inet/WinInet.h"
