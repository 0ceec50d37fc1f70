#pragma once
// What the dialog tests share: a clean window system per test over the program's resources, a
// profile key, message boxes answered with their first button and recorded, the sounds played
// recorded, and pictures saved for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/user/MessageBox.h"

namespace dialogstest {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sounds played so far, one "<flags> <file>" line each.
    std::string Played() const;
    // The message boxes shown so far, as "caption: text".
    static std::vector<std::u16string> Boxes();

    std::filesystem::path soundLog;
};

// Runs the steps, in order, one each time the dialog's modal loop waits.
void QueueSteps(const std::vector<std::function<void(HWND)>>& steps);
// Types text into a dialog's control, replacing what it held.
void SetText(HWND dialog, int id, const std::u16string& text);
std::u16string Text(HWND dialog, int id);
// Presses a dialog's button as the user does.
void Click(HWND dialog, int id);
// The dialog control that has the keyboard focus, 0 for none.
int FocusedId();

// Saves the window as <build>/snapshots/dialogs/<name>.png, compared with its reference when kept.
void SaveSnapshot(HWND hwnd, const std::string& name);

} // namespace dialogstest
