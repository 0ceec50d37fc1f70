/*
 * Checks the About box as the application opens it: a host window runs it modally from its About
 * command. Each test queues steps that run against the open box, and RunAbout always adds a last
 * step that closes it with IDOK. SetUp points an environment variable at a scratch log, from which
 * Opened reads back the addresses the links opened. It also resolves the program folder where
 * shortcut files are written. Pictures of the box are compared with kept references.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AboutIds.h"
#include "BrimvaleResources.h"
#include "controls/ImageButton.h"
#include "controls/MarkupStatic.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/ResourceModule.h"
#include "platform/com/InternetShortcut.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"
#include "platform/user/User.h"
#include "shell/about/AboutDlg.h"
#include "tests/framework/WindowTestSupport.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::ui::TestDriver;

// The command id the host's message map routes to OnAppAbout.
constexpr UINT ID_APP_ABOUT = 57664;

// Stands in for the application: the About command runs the box modally while the count of open
// modal dialogs says so.
class AboutHost : public CWnd {
protected:
    void OnAppAbout()
    {
        // The guard counts the box as an open modal dialog only while DoModal runs: the first test
        // reads 1 inside and 0 after.
        ModalDialogGuard guard;
        CAboutDlg dialog(this);
        dialog.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AboutHost, CWnd)
    ON_COMMAND(ID_APP_ABOUT, &AboutHost::OnAppAbout)
END_MESSAGE_MAP()

std::u16string ResourceString(UINT id)
{
    const WCHAR* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a pointer to the resource's own text and
    // returns its length. That text is not terminated, so the length bounds the copy, and a
    // missing string gives 0 and so an empty result.
    int length = LoadStringW(nullptr, id, reinterpret_cast<LPWSTR>(&text), 0);
    return std::u16string(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

class AboutDlgTest : public fwtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::SetProgramResourceModule(BrimvaleResources());
        log = testsupport::ScratchFolder("shell") / "opened.txt";
        // TearDown removes the variable again, so later tests do not write to this log.
        setenv("BRIMVALE_SHELL_OPEN_LOG", log.c_str(), 1);
        programFolder = *platform::ResolvePath(platform::ProgramFolderPath().c_str());
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"Brimvale Backup Pro", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                                  nullptr, nullptr));
    }
    void TearDown() override
    {
        unsetenv("BRIMVALE_SHELL_OPEN_LOG");
        WindowTest::TearDown();
    }

    // Runs the About command; each step sees the open box once the loop is idle.
    void RunAbout(std::vector<std::function<void(HWND)>> steps)
    {
        for (auto& step : steps)
            TestDriver::QueueModalStep(std::move(step));
        // Queued last, after the test's steps, so the box closes only once they have all run.
        TestDriver::QueueModalStep([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
        // SendMessage returns only after DoModal has ended, so the code after RunAbout sees the
        // box closed.
        host.SendMessage(WM_COMMAND, ID_APP_ABOUT);
    }

    static CImageButton* Button(HWND dialog, int id)
    {
        // FromHandlePermanent finds only windows the framework has attached to an object, and the
        // cast is null for any other class, so callers assert on it.
        return dynamic_cast<CImageButton*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, id)));
    }

    static POINT Centre(HWND control)
    {
        RECT rect{};
        GetWindowRect(control, &rect);
        // GetWindowRect is in screen coordinates, the ones the driver's mouse moves and clicks
        // take.
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    void Snapshot(HWND dialog, const std::string& state)
    {
        std::string name = "aboutbox-" + state;
        auto taken = fwtest::SaveSnapshot(dialog, name);
        testsupport::CompareWithReferenceIfKept(taken, "about", name);
    }

    // No log file means nothing was opened, read as an empty string.
    std::string Opened() { return std::filesystem::exists(log) ? testsupport::ReadFile(log) : std::string(); }

    std::filesystem::path log;
    std::filesystem::path programFolder;
    AboutHost host;
};

TEST_F(AboutDlgTest, OpensFromTheAboutCommandWithFlatBlueLinksAndTheFormattedText)
{
    int flagInside = 0;
    RunAbout({[&](HWND dialog) {
        // Read inside a step, while the box is open.
        flagInside = ModalDialogFlag.load();
        for (int id : {IDC_PRODUCT_PAGE, IDC_MAIL_US}) {
            CImageButton* button = Button(dialog, id);
            ASSERT_NE(button, nullptr) << id;
            // Indexes 1, 3 and 5 are the ones made blue here; index 0 keeps the button face
            // colour.
            for (BYTE index : {1, 3, 5})
                EXPECT_EQ(button->GetColor(index), static_cast<COLORREF>(0x00FF0000)) << id;
            EXPECT_EQ(button->GetColor(0), GetSysColor(COLOR_BTNFACE));
            EXPECT_EQ(button->SetFlat(TRUE, FALSE), CImageButton::BTNST_OK);
        }
        auto* text = dynamic_cast<CMarkupStatic*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, IDC_ABOUT_TEXT)));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(TestDriver::Text(text->m_hWnd), ResourceString(IDS_ABOUT_TEXT));
        // The box's face colour behind the text, not the window colour.
        EXPECT_EQ(text->SetBkColor(GetSysColor(COLOR_BTNFACE)), GetSysColor(COLOR_BTNFACE));
        Snapshot(dialog, "idle");
        // A change of the system colours gives the links the default colours back.
        CImageButton* page = Button(dialog, IDC_PRODUCT_PAGE);
        page->SendMessage(WM_SYSCOLORCHANGE);
        // Index 3 returns to the button text colour after WM_SYSCOLORCHANGE.
        EXPECT_EQ(page->GetColor(3), GetSysColor(COLOR_BTNTEXT));
    }});
    EXPECT_EQ(flagInside, 1);
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

TEST_F(AboutDlgTest, LinkButtonRisesUnderTheMouseAndTakesTheFocus)
{
    bool hovered = false;
    // Two steps, so the hover state is read only after the loop has gone idle once the mouse has
    // moved.
    RunAbout({[&](HWND dialog) { TestDriver::MoveMouse(Centre(GetDlgItem(dialog, IDC_PRODUCT_PAGE))); },
              [&](HWND dialog) {
                  CImageButton* button = Button(dialog, IDC_PRODUCT_PAGE);
                  hovered = button->IsHovered();
                  button->SetFocus();
                  TestDriver::PumpUntilIdle();
                  Snapshot(dialog, "link-hovered-focused");
              }});
    EXPECT_TRUE(hovered);
}

// The buttons open the shortcuts in the program folder; without them the browser gets the page
// and the file manager the mail address.
TEST_F(AboutDlgTest, LinksOpenTheShortcutsElseTheirFallbacks)
{
    std::string shortcutName = "Brimvale Backup Pro.url";
    // The test's file name must match the one the resources name.
    ASSERT_EQ(ResourceString(IDS_PRODUCT_PAGE_SHORTCUT) + u".url", u"Brimvale Backup Pro.url");
    testsupport::WriteFile(programFolder / shortcutName, "[InternetShortcut]\r\nURL=https://shortcut.example/page\r\n");
    testsupport::WriteFile(programFolder / "Mail.url", "[InternetShortcut]\r\nURL=mailto:shortcut@example.invalid\r\n");
    auto clickBoth = [](HWND dialog) {
        TestDriver::Click(Centre(GetDlgItem(dialog, IDC_PRODUCT_PAGE)));
        TestDriver::Click(Centre(GetDlgItem(dialog, IDC_MAIL_US)));
    };
    std::string withShortcuts;
    // Both links are clicked once with the shortcuts present. The log and both shortcuts are then
    // removed, and both are clicked again, so the log left at the end holds only the fallbacks.
    RunAbout({clickBoth, [&](HWND) {
                  withShortcuts = Opened();
                  std::filesystem::remove(log);
                  std::filesystem::remove(programFolder / shortcutName);
                  std::filesystem::remove(programFolder / "Mail.url");
              },
              clickBoth});
    // Each opening is one line of the log, in click order: page first, then mail.
    EXPECT_EQ(withShortcuts, "https://shortcut.example/page\nmailto:shortcut@example.invalid\n");
    EXPECT_EQ(Opened(), "https://brimvale.example/backup/\nmailto:help@brimvale.example\n");
}

// The shortcuts installed with the program hold the addresses the box falls back to.
TEST_F(AboutDlgTest, InstalledShortcutsHoldTheBoxsAddresses)
{
    const struct {
        const char* file;
        std::u16string address;
    } cases[] = {
        {"Brimvale Backup Pro.url", ResourceString(IDS_PRODUCT_PAGE_URL)},
        {"Mail.url", u"mailto:" + ResourceString(IDS_MAIL_ADDRESS)},
    };
    for (const auto& c : cases) {
        // Read from the source tree's resources folder, so the check covers the files shipped and
        // not ones written by a test.
        auto bytes = testsupport::ReadFile(std::filesystem::path(BRIMVALE_SOURCE_DIR) / "resources" / c.file);
        // An empty result means the file has no readable address.
        auto url = platform::ReadInternetShortcut(bytes);
        ASSERT_TRUE(url) << c.file;
        EXPECT_EQ(*url, c.address) << c.file;
    }
}

} // namespace
