#pragma once
// The About box (dialog 100), run modally; the application's About command opens it.

void RunAboutBox();
