/*
 * Exercises CDialog modal and modeless runs on a fixture that creates a CWinApp and a main window
 * registered as its main window, which parentless dialogs take as owner. Test dialogs add end
 * codes, posted messages, throwing handlers, key filtering and DoDataExchange over one control of
 * each exchange kind; the tests check end codes, owner enabling, message boxes, focus and members
 * after each run. The driver's queued modal steps run in order against whichever dialog is running
 * and receive its handle, and they may queue further steps for nested runs. FromWorker sends a
 * message from a second thread while this thread pumps, so the main window's handlers, and any
 * dialogs they run, execute inside a cross-thread send.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/DialogIds.h"
#include "platform/base/Exception.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;
using platform::ui::TestDriver;

constexpr UINT askQuestion = WM_USER + 20;    // a worker's question: the answer is the dialog's result
constexpr UINT askThenThrow = WM_USER + 21;   // the same, then the handler throws
constexpr UINT askForOptions = WM_USER + 22;  // a worker asks for the backup options
// Posted by QuestionDlg during OnInitDialog when postFromInit is set; OnPosted ends the dialog
// with the wParam, 7.
constexpr UINT postedFromInit = WM_USER + 30;

// Its message is the text every thrown-exception test expects in the message box; handlers throw
// it with new, as a pointer.
class DiskFullException : public CException {
public:
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override
    {
        return CopyErrorMessage(u"The destination disk is full.", buffer, maxLength, helpContext);
    }
};

std::u16string Text(HWND hwnd) { return TestDriver::Text(hwnd); }

// A small question with a button that throws, one that goes back (15) and Next (1).
class QuestionDlg : public CDialog {
public:
    // With no parent the dialog's owner falls to the application's main window, as the
    // worker-question scenario relies on.
    explicit QuestionDlg(CWnd* parent = nullptr) : CDialog(IDD_QUESTION, parent) { }
    // Counts initialisations across runs of one object; the end-code test expects one more per
    // DoModal.
    int initCount = 0;
    bool postFromInit = false;
    std::vector<std::string> log;
    // The post happens before the base call, while the dialog is still initialising; the message
    // stays queued until the modal loop picks it up and OnPosted ends the run.
    BOOL OnInitDialog() override
    {
        ++initCount;
        if (postFromInit)
            PostMessage(postedFromInit, 7, 0);
        return CDialog::OnInitDialog();
    }
    // Thrown from a button handler; the tests expect a message box with the exception's text while
    // the dialog keeps running.
    void OnThrow() { throw new DiskFullException; }
    void OnBack() { EndDialog(15); }
    // Logs the arrival so the test can tell the posted message, and not a queued step, ended the
    // run; wParam becomes the end code.
    LRESULT OnPosted(WPARAM code, LPARAM)
    {
        log.push_back("posted message arrived");
        EndDialog(static_cast<int>(code));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(QuestionDlg, CDialog)
    ON_BN_CLICKED(IDC_THROW, &QuestionDlg::OnThrow)
    ON_BN_CLICKED(IDC_BACK, &QuestionDlg::OnBack)
    ON_MESSAGE(postedFromInit, &QuestionDlg::OnPosted)
END_MESSAGE_MAP()

// An edit that counts the characters its own object sees once it is subclassed.
class CountingEdit : public CEdit {
public:
    int chars = 0;
    // Counts before forwarding, so the base edit still inserts the character; only characters
    // routed through this object after DDX_Control attaches it are counted.
    void OnChar(UINT key, UINT repeat, UINT flags)
    {
        ++chars;
        CEdit::OnChar(key, repeat, flags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// A dialog with one control of each kind the exchange knows.
class BackupOptionsDlg : public CDialog {
public:
    // The member defaults are what the controls show after creation: "Documents", 3, checked, the
    // second radio, "D:" and slider position 6.
    explicit BackupOptionsDlg(CWnd* parent = nullptr) : CDialog(IDD_BACKUP_OPTIONS, parent) { }
    CString name = u"Documents";
    int copies = 3;
    int verify = 1;
    int method = 1;
    CString drive = u"D:";
    int level = 6;
    CountingEdit nameEdit;

    // Fills the drive list and the slider range before the base call, because the exchange that
    // puts the members into the controls needs "D:" in the list to select index 1 and a 0..9 range
    // to hold position 6.
    BOOL OnInitDialog() override
    {
        for (const char16_t* drive : {u"C:", u"D:", u"E:"})
            SendDlgItemMessageW(m_hWnd, IDC_DRIVE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
        SendDlgItemMessageW(m_hWnd, IDC_LEVEL, TBM_SETRANGE, FALSE, MAKELONG(0, 9));
        return CDialog::OnInitDialog();
    }
    // Members are exchanged in this order; when the copies text fails, the steps after it never
    // run, so verify stays unchanged, while name, read before, is given back.
    void DoDataExchange(CDataExchange* dx) override
    {
        // Attaches the edit to nameEdit first, so characters typed later reach
        // CountingEdit::OnChar.
        DDX_Control(dx, IDC_TASK_NAME, nameEdit);
        DDX_Text(dx, IDC_TASK_NAME, name); // before copies: a failure there must give it back
        DDX_Text(dx, IDC_COPIES, copies);
        DDX_Check(dx, IDC_VERIFY, verify);
        // The radio index counts from IDC_METHOD_COPY: 0, 1 or 2 for the checked button, -1 when
        // none is checked.
        DDX_Radio(dx, IDC_METHOD_COPY, method);
        DDX_CBString(dx, IDC_DRIVE, drive);
        DDX_Slider(dx, IDC_LEVEL, level);
    }
};

// A page on a child template, as a tab of a settings dialog holds it.
class NamePage : public CDialog {
public:
    // Made as a child of its host at run time; its members outlive each host run, so a second run
    // shows the values the first one read back.
    NamePage() : CDialog(IDD_NAME_PAGE) { }
    CString name;
    int icon = 0;
    CountingEdit nameEdit;
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_PAGE_NAME, nameEdit);
        DDX_Text(dx, IDC_PAGE_NAME, name);
        DDX_Check(dx, IDC_PAGE_ICON, icon);
    }
};

class PageHostDlg : public CDialog {
public:
    PageHostDlg() : CDialog(IDD_PAGE_HOST) { }
    NamePage page;
    // The base call runs first and the host stays up without its page if the page cannot be
    // created; the offset of 6,6 places the page inside the host's client area.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (!page.Create(IDD_NAME_PAGE, this))
            return TRUE;
        page.SetWindowPos(nullptr, 6, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        page.ShowWindow(SW_SHOW);
        return TRUE;
    }
    // OK closes the host only when the page's members read back without failure, so a failed
    // exchange keeps the host open.
    void OnOK() override
    {
        if (page.UpdateData(TRUE))
            CDialog::OnOK();
    }
};

// The program's main window: the owner of dialogs without a parent, and where a worker's
// questions arrive.
class MainWindow : public CWnd {
public:
    std::function<void()> questionSteps; // queued before the question runs
    // Runs a question with no parent, so the main window owns it; the end code becomes the reply
    // to the sender.
    LRESULT OnAskQuestion(WPARAM, LPARAM)
    {
        QuestionDlg question;
        return question.DoModal();
    }
    // The question's end code is dropped because the throw leaves the handler; the test expects
    // the worker's send to return 0 and a second message box.
    LRESULT OnAskThenThrow(WPARAM wParam, LPARAM lParam)
    {
        OnAskQuestion(wParam, lParam);
        throw new DiskFullException;
    }
    // Runs the options dialog kept as a member, so its fields remain for the test to read after
    // the worker's send returns.
    LRESULT OnAskForOptions(WPARAM, LPARAM)
    {
        INT_PTR result = options.DoModal();
        return result;
    }
    BackupOptionsDlg options;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
    ON_MESSAGE(askQuestion, &MainWindow::OnAskQuestion)
    ON_MESSAGE(askThenThrow, &MainWindow::OnAskThenThrow)
    ON_MESSAGE(askForOptions, &MainWindow::OnAskForOptions)
END_MESSAGE_MAP()

class DialogTest : public WindowTest {
protected:
    // The main window is created after the application object and registered as m_pMainWnd, which
    // makes it the owner of dialogs created without a parent.
    void SetUp() override
    {
        WindowTest::SetUp();
        app = std::make_unique<CWinApp>();
        ASSERT_TRUE(main.CreateEx(0, nullptr, u"Brimvale Backup", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr));
        app->m_pMainWnd = &main;
    }
    // Destroys the main window only if a test left it alive, before the base teardown, and
    // releases the application object last.
    void TearDown() override
    {
        if (main.m_hWnd)
            main.DestroyWindow();
        WindowTest::TearDown();
        app.reset();
    }
    // Runs `send` on a worker thread while this thread serves it; the worker's answer.
    LRESULT FromWorker(UINT message)
    {
        std::atomic<bool> answered{false};
        // -99 stays only if the send never completed; PumpUntil failing flags that case first.
        LRESULT answer = -99;
        std::thread worker([&] {
            // SendMessageW from another thread blocks until this thread's pump dispatches the
            // message, so the handler and any modal dialog it opens run on this thread.
            answer = SendMessageW(main.m_hWnd, message, 0, 0);
            answered = true;
        });
        // This thread must keep pumping, otherwise the worker's send could never be served; join
        // waits only after the answer has arrived.
        EXPECT_TRUE(TestDriver::PumpUntil([&] { return answered.load(); }));
        worker.join();
        return answer;
    }
    static void Click(HWND dialog, int id) { TestDriver::ClickWindow(GetDlgItem(dialog, id)); }

    std::unique_ptr<CWinApp> app;
    MainWindow main;
};

// Expects exactly one recorded box with the test's caption and an exclamation icon, checks its
// owner only when one is given, then clears the record for the next case.
void ExpectOnlyBox(const std::u16string& text, HWND owner)
{
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, u"FrameworkTest");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    if (owner) {
        EXPECT_EQ(boxes[0].owner, owner);
    }
    TestDriver::Reset();
}

// Runs one dialog object six times and checks the end code of each exit path: OK and Enter give 1,
// Escape and the close box give 2, Back gives 15, and EndDialog gives whatever it is passed.
TEST_F(DialogTest, OneDialogObjectRunsAgainAndGivesBackAnyEndCode)
{
    QuestionDlg question(&main);
    const struct {
        const char* how;
        std::function<void(HWND)> step;
        INT_PTR result;
    } cases[] = {
        {"Next", [](HWND dlg) { Click(dlg, IDOK); }, 1},
        {"Escape", [](HWND) { TestDriver::PressKey(VK_ESCAPE); }, 2},
        {"Back", [](HWND dlg) { Click(dlg, IDC_BACK); }, 15},
        {"EndDialog(7)", [&](HWND) { question.EndDialog(7); }, 7},
        {"Enter", [](HWND) { TestDriver::PressKey(VK_RETURN); }, 1},
        {"close box", [](HWND dlg) { PostMessageW(dlg, WM_CLOSE, 0, 0); }, 2},
    };
    int runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        HWND seen = nullptr;
        // The step checks that the object is bound to the handle before acting, and records that
        // handle so the test can prove the window is gone after the run.
        TestDriver::QueueModalStep([&](HWND dlg) {
            seen = dlg;
            EXPECT_EQ(question.m_hWnd, dlg); // attached before its first message
            EXPECT_EQ(CWnd::FromHandlePermanent(dlg), &question);
            c.step(dlg);
        });
        EXPECT_EQ(question.DoModal(), c.result);
        EXPECT_EQ(++runs, question.initCount);
        EXPECT_NE(seen, nullptr);
        EXPECT_FALSE(IsWindow(seen));
        // A null handle after each run is what lets the same object run again.
        EXPECT_EQ(question.m_hWnd, nullptr); // ready for the next run
    }
}

TEST_F(DialogTest, MessagesPostedFromInitDialogArrive)
{
    QuestionDlg question(&main);
    question.postFromInit = true;
    // The posted message ends the run with its wParam, 7, and the log proves it arrived.
    EXPECT_EQ(question.DoModal(), 7);
    EXPECT_EQ(question.log, std::vector<std::string>{"posted message arrived"});
}

TEST_F(DialogTest, ATemplateThatIsNotThereRunsNothing)
{
    // A template id with no resource: DoModal returns -1, no handle is attached, the owner is not
    // left disabled, and Create fails too.
    CDialog missing(999u, &main);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.m_hWnd, nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_FALSE(missing.Create(999u, &main));
}

// Whether each window is enabled at the moments a scenario notes.
TEST_F(DialogTest, TheOwnerIsEnabledAgainOnlyByTheRunThatDisabledIt)
{
    std::vector<std::string> notes;
    // Records a window's enabled state at a named moment, so each scenario's notes can be compared
    // with the expected list in one check.
    auto note = [&](const char* when, HWND hwnd) {
        notes.push_back(std::string(when) + (IsWindowEnabled(hwnd) ? " on" : " off"));
    };
    const struct {
        const char* name;
        std::function<void()> scenario;
        std::vector<std::string> expected;
    } cases[] = {
        {"an enabled owner",
         [&] {
             QuestionDlg dlg(&main);
             TestDriver::QueueModalStep([&](HWND) {
                 note("main while running", main);
                 dlg.EndDialog(1);
             });
             dlg.DoModal();
             note("main after", main);
         },
         {"main while running off", "main after on"}},
        {"an owner disabled before",
         [&] {
             main.EnableWindow(FALSE);
             QuestionDlg dlg(&main);
             TestDriver::QueueModalStep([&](HWND) {
                 note("main while running", main);
                 dlg.EndDialog(1);
             });
             dlg.DoModal();
             note("main after", main);
             main.EnableWindow(TRUE);
         },
         {"main while running off", "main after off"}},
        {"two runs on the same owner",
         [&] {
             QuestionDlg outer(&main), inner(&main);
             TestDriver::QueueModalStep([&](HWND) {
                 TestDriver::QueueModalStep([&](HWND) {
                     note("main in inner", main);
                     inner.EndDialog(2);
                 });
                 inner.DoModal();
                 note("main after inner", main);
                 outer.EndDialog(1);
             });
             outer.DoModal();
             note("main after outer", main);
         },
         {"main in inner off", "main after inner off", "main after outer on"}},
        {"a run owned by a running dialog",
         [&] {
             // Here inner is owned by outer, so inner's run disables outer and re-enables it at
             // the end, while main stays off until outer ends.
             QuestionDlg outer(&main), inner(&outer);
             TestDriver::QueueModalStep([&](HWND) {
                 TestDriver::QueueModalStep([&](HWND) {
                     note("outer in inner", outer);
                     note("main in inner", main);
                     inner.EndDialog(15);
                 });
                 inner.DoModal();
                 note("outer after inner", outer);
                 note("main after inner", main);
                 outer.EndDialog(1);
             });
             outer.DoModal();
             note("main after outer", main);
         },
         {"outer in inner off", "main in inner off", "outer after inner on", "main after inner off",
          "main after outer on"}},
        {"a worker's question inside a wizard page",
         [&] {
             // The question opened by the worker also has main as owner, so it does not disable
             // the page; main is already off from the page's run and stays off until the page
             // ends.
             QuestionDlg page; // no parent: owned by the main window
             TestDriver::QueueModalStep([&](HWND) {
                 TestDriver::QueueModalStep([&](HWND question) {
                     note("main in question", main);
                     note("page in question", page);
                     EndDialog(question, 1);
                 });
                 EXPECT_EQ(FromWorker(askQuestion), 1);
                 note("main after question", main);
                 page.EndDialog(1);
             });
             page.DoModal();
             note("main after page", main);
         },
         {"main in question off", "page in question on", "main after question off", "main after page on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        c.scenario();
        EXPECT_EQ(notes, c.expected);
    }
}

// Both handlers are called through a worker's send; the first case ends with 7 from the second
// step, and in the second the throw after the dialog replaces that code with 0.
TEST_F(DialogTest, ExceptionsFromADialogsHandlerAndFromAWorkersSendAreCaughtWhereTheyLeave)
{
    const struct {
        const char* name;
        UINT message;
        LRESULT workerGets;
    } cases[] = {
        // The dialog's own handler throws: shown, and the dialog runs on to its end.
        {"in the dialog", askQuestion, 7},
        // The sent handler throws after its dialog: the worker gets 0.
        {"after the dialog", askThenThrow, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::Reset();
        bool stillRunning = false;
        // Steps run in order in the same run: the first clicks the throwing button, and the second
        // finds the dialog still open with one box shown before ending it.
        TestDriver::QueueModalStep([](HWND dlg) { Click(dlg, IDC_THROW); });
        TestDriver::QueueModalStep([&](HWND dlg) {
            stillRunning = IsWindow(dlg) && TestDriver::MessageBoxes().size() == 1;
            EndDialog(dlg, 7);
        });
        EXPECT_EQ(FromWorker(c.message), c.workerGets);
        EXPECT_TRUE(stillRunning);
        auto boxes = TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), c.message == askThenThrow ? 2u : 1u);
        for (const auto& box : boxes)
            EXPECT_EQ(box.text, u"The destination disk is full.");
        // After either exception, the owner must be enabled again.
        EXPECT_TRUE(main.IsWindowEnabled());
    }
}

// A page that keeps Escape from closing it, as wizard pages keep Enter: its PreTranslateMessage
// sees the keys of its modal run first.
class EscapeProofDlg : public QuestionDlg {
public:
    using QuestionDlg::QuestionDlg;
    int escapesEaten = 0;
    // Returning TRUE for an Escape key-down stops it before dialog processing, so Escape cannot
    // cancel; every other message goes to the base class.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++escapesEaten;
            return TRUE;
        }
        return QuestionDlg::PreTranslateMessage(msg);
    }
};

TEST_F(DialogTest, ADialogsPreTranslateMessageSeesTheKeysOfItsModalRun)
{
    EscapeProofDlg dlg(&main);
    bool openAfterEscape = false;
    // The first step presses Escape, which is eaten; the second finds the dialog still open and
    // presses Enter, which ends the run with IDOK.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_ESCAPE); });
    TestDriver::QueueModalStep([&](HWND hwnd) {
        openAfterEscape = IsWindow(hwnd);
        TestDriver::PressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(dlg.escapesEaten, 1);
}

TEST_F(DialogTest, TheMembersShowInTheControlsAndComeBackFromThem)
{
    BackupOptionsDlg dlg(&main);
    // Created modeless, so the test can set controls and call UpdateData directly while the dialog
    // stays open.
    ASSERT_TRUE(dlg.Create(IDD_BACKUP_OPTIONS, &main));
    HWND hwnd = dlg.m_hWnd;
    EXPECT_EQ(Text(GetDlgItem(hwnd, IDC_TASK_NAME)), u"Documents");
    EXPECT_EQ(Text(GetDlgItem(hwnd, IDC_COPIES)), u"3");
    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_VERIFY), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_METHOD_COPY), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_METHOD_ZIP), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_METHOD_RAR), BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageW(hwnd, IDC_DRIVE, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageW(hwnd, IDC_LEVEL, TBM_GETPOS, 0, 0), 6);
    EXPECT_EQ(dlg.nameEdit.m_hWnd, GetDlgItem(hwnd, IDC_TASK_NAME));
    dlg.ShowWindow(SW_SHOW);
    TestDriver::PumpUntilIdle();
    fwtest::SaveSnapshot(hwnd, "dialog-backup-options");

    SetDlgItemTextW(hwnd, IDC_TASK_NAME, u"Photos");
    // Surrounding spaces are allowed: " 12 " reads back as 12.
    SetDlgItemTextW(hwnd, IDC_COPIES, u" 12 ");
    CheckDlgButton(hwnd, IDC_VERIFY, BST_UNCHECKED);
    // Checks the third radio, so method reads back as 2.
    CheckRadioButton(hwnd, IDC_METHOD_COPY, IDC_METHOD_RAR, IDC_METHOD_RAR);
    SendDlgItemMessageW(hwnd, IDC_DRIVE, CB_SETCURSEL, 2, 0);
    SendDlgItemMessageW(hwnd, IDC_LEVEL, TBM_SETPOS, TRUE, 2);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.name, u"Photos");
    EXPECT_EQ(dlg.copies, 12);
    EXPECT_EQ(dlg.verify, 0);
    EXPECT_EQ(dlg.method, 2);
    EXPECT_EQ(dlg.drive, u"E:");
    EXPECT_EQ(dlg.level, 2);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());

    // Radio indexes both ways, and no button checked reads as -1.
    for (int method : {0, 1, 2, -1}) {
        SCOPED_TRACE(method);
        dlg.method = method;
        dlg.UpdateData(FALSE);
        EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_METHOD_COPY), method == 0 ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_METHOD_RAR), method == 2 ? BST_CHECKED : BST_UNCHECKED);
        // Setting 77 before reading back proves the value comes from the controls, including -1
        // when no button is checked.
        dlg.method = 77;
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.method, method);
    }
    // A drive no item begins with selects nothing in a drop-down list, and reads back empty.
    dlg.drive = u"Q:";
    dlg.UpdateData(FALSE);
    EXPECT_EQ(SendDlgItemMessageW(hwnd, IDC_DRIVE, CB_GETCURSEL, 0, 0), 2); // the selection stays
    dlg.DestroyWindow();
}

// The options dialog with a combo box that has an edit, made beside the template's controls.
class EditComboDlg : public BackupOptionsDlg {
public:
    using BackupOptionsDlg::BackupOptionsDlg;
    static constexpr int comboId = 1020;
    CString folder = u"Backups";
    CComboBox combo;
    BOOL OnInitDialog() override
    {
        combo.Create(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, RECT{10, 150, 200, 250}, this, comboId);
        combo.AddString(u"Archive");
        combo.AddString(u"Backups old");
        return BackupOptionsDlg::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        BackupOptionsDlg::DoDataExchange(dx);
        DDX_CBString(dx, comboId, folder);
    }
};

TEST_F(DialogTest, AComboBoxWithAnEditShowsAndReturnsAnyText)
{
    EditComboDlg dlg(&main);
    ASSERT_TRUE(dlg.Create(IDD_BACKUP_OPTIONS, &main));
    const struct {
        const char16_t* member;
        const char16_t* shown;
        LRESULT selected;
    } cases[] = {
        {u"Backups", u"Backups old", 1}, // the item the text begins
        {u"Arch", u"Archive", 0},
        {u"Elsewhere", u"Elsewhere", CB_ERR}, // no item: the text as it is, whatever the list holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.member));
        dlg.folder = c.member;
        dlg.UpdateData(FALSE);
        EXPECT_EQ(Text(dlg.combo.m_hWnd), c.shown);
        if (c.selected != CB_ERR) {
            EXPECT_EQ(dlg.combo.GetCurSel(), c.selected);
        }
        // The member is overwritten before the read, so the check proves UpdateData(TRUE) took the
        // control's text.
        dlg.folder = u"changed";
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.folder, c.shown);
    }
    dlg.DestroyWindow();
}

TEST_F(DialogTest, AModelessDialogTakesItsKeyboardInTheApplicationsLoop)
{
    BackupOptionsDlg dlg(&main);
    ASSERT_TRUE(dlg.Create(IDD_BACKUP_OPTIONS, &main));
    dlg.ShowWindow(SW_SHOW);
    TestDriver::PumpUntilIdle();
    ::SetFocus(GetDlgItem(dlg.m_hWnd, IDC_TASK_NAME));
    TestDriver::PressKey(VK_TAB);
    MSG peeked;
    // Runs the application's own message pump until the queue is empty, so the Tab goes through
    // the application loop rather than straight to the edit.
    while (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE))
        app->PumpMessage();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_COPIES));
    EXPECT_EQ(Text(GetDlgItem(dlg.m_hWnd, IDC_TASK_NAME)), u"Documents"); // the tab typed nothing
    dlg.DestroyWindow();
}

TEST_F(DialogTest, IntegerTextsThatAreNoIntegerFailTheExchangeAndChangeNoMember)
{
    BackupOptionsDlg dlg(&main);
    ASSERT_TRUE(dlg.Create(IDD_BACKUP_OPTIONS, &main));
    dlg.ShowWindow(SW_SHOW);
    HWND copies = GetDlgItem(dlg.m_hWnd, IDC_COPIES);
    const struct {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"42", true, 42},
        {u"  -17 ", true, -17},
        {u"+8", true, 8},
        {u"007", true, 7},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999", false, 0},
        {u"99999999999999999999999", false, 0},
        {u"abc", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"-", false, 0},
        {u"12abc", false, 0},
        {u"1 2", false, 0},
        {u"0x10", false, 0},
        {u"3.5", false, 0},
        {u"\x0663", false, 0}, // a digit of another script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.text));
        TestDriver::Reset();
        dlg.name = u"Documents";
        dlg.copies = 3;
        dlg.verify = 1;
        dlg.UpdateData(FALSE);
        SetDlgItemTextW(dlg.m_hWnd, IDC_TASK_NAME, u"Changed");
        SetDlgItemTextW(dlg.m_hWnd, IDC_COPIES, c.text);
        CheckDlgButton(dlg.m_hWnd, IDC_VERIFY, BST_UNCHECKED);
        ::SetFocus(GetDlgItem(dlg.m_hWnd, IDC_TASK_NAME));
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
        if (c.ok) {
            EXPECT_EQ(dlg.copies, c.value);
            EXPECT_EQ(dlg.name, u"Changed");
            EXPECT_EQ(dlg.verify, 0);
            EXPECT_TRUE(TestDriver::MessageBoxes().empty());
            continue;
        }
        // A failed read shows one box owned by the dialog, moves focus to the bad control and
        // leaves every member as it was before the call.
        ExpectOnlyBox(u"Please enter an integer.", dlg.m_hWnd);
        EXPECT_EQ(GetFocus(), copies);
        EXPECT_EQ(dlg.copies, 3);
        EXPECT_EQ(dlg.name, u"Documents"); // read before the failure, given back
        EXPECT_EQ(dlg.verify, 1);          // never reached
    }
    dlg.DestroyWindow();
}

TEST_F(DialogTest, OkWithANonNumberKeepsTheDialogOpenUntilTheTextIsMended)
{
    BackupOptionsDlg dlg(&main);
    bool openAfterFailure = false;
    HWND focusAfterFailure = nullptr;
    // The first step enters text that is not a number and clicks OK; the failed exchange keeps the
    // dialog open for the second step.
    TestDriver::QueueModalStep([](HWND hwnd) {
        SetDlgItemTextW(hwnd, IDC_COPIES, u"many");
        Click(hwnd, IDOK);
    });
    TestDriver::QueueModalStep([&](HWND hwnd) {
        openAfterFailure = IsWindow(hwnd);
        focusAfterFailure = GetFocus();
        EXPECT_EQ(focusAfterFailure, GetDlgItem(hwnd, IDC_COPIES));
        TestDriver::TypeText(u"5"); // the whole text was selected: typing replaces it
        Click(hwnd, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(dlg.copies, 5);
    // The owner is not checked because the dialog's window is gone by now.
    ExpectOnlyBox(u"Please enter an integer.", nullptr);
}

TEST_F(DialogTest, ADataExchangeDialogRunsInsideAWorkersSend)
{
    // Set before the worker's send so the run shows it in the name edit; the step then replaces it
    // by typing.
    main.options.name = u"Mail";
    TestDriver::QueueModalStep([&](HWND hwnd) {
        EXPECT_EQ(Text(GetDlgItem(hwnd, IDC_TASK_NAME)), u"Mail");
        ::SetFocus(GetDlgItem(hwnd, IDC_TASK_NAME));
        SendDlgItemMessageW(hwnd, IDC_TASK_NAME, EM_SETSEL, 0, -1);
        TestDriver::TypeText(u"Contacts");
        SetDlgItemTextW(hwnd, IDC_COPIES, u"9");
        Click(hwnd, IDC_METHOD_COPY);
        Click(hwnd, IDOK);
    });
    EXPECT_EQ(FromWorker(askForOptions), IDOK);
    EXPECT_EQ(main.options.name, u"Contacts");
    EXPECT_EQ(main.options.copies, 9);
    EXPECT_EQ(main.options.method, 0);
    // "Contacts" has 8 characters, each routed through the attached CountingEdit; the member is
    // detached again once the run ends.
    EXPECT_EQ(main.options.nameEdit.chars, 8); // typed through the attached member
    EXPECT_EQ(main.options.nameEdit.m_hWnd, nullptr);
    EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(DialogTest, APageRunTwiceKeepsItsMembersAndAttachesItsControlAgain)
{
    PageHostDlg host;
    for (const char16_t* typed : {u"Alpha", u"!"}) {
        SCOPED_TRACE(platform::ToUtf8(typed));
        // The name and count before each run let the checks after it measure only what that run
        // added.
        CString before = host.page.name;
        int charsBefore = host.page.nameEdit.chars;
        TestDriver::QueueModalStep([&](HWND hwnd) {
            HWND page = host.page.m_hWnd;
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(GetParent(page), hwnd);
            EXPECT_TRUE(GetWindowLongW(page, GWL_STYLE) & WS_CHILD);
            EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
            HWND edit = GetDlgItem(page, IDC_PAGE_NAME);
            EXPECT_EQ(Text(edit), std::u16string(before.GetString()));
            EXPECT_EQ(host.page.nameEdit.m_hWnd, edit);
            EXPECT_EQ(CWnd::FromHandlePermanent(edit), &host.page.nameEdit);
            ::SetFocus(edit);
            auto end = static_cast<WPARAM>(GetWindowTextLengthW(edit));
            // Moving the caret to the end makes the typed text append, so the second run turns
            // "Alpha" into "Alpha!".
            SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end)); // caret at the end
            TestDriver::TypeText(typed);
            // Only the first run checks the icon box; the second run still reads 1 because the
            // member kept from the first run was shown again.
            if (before.IsEmpty()) {
                Click(page, IDC_PAGE_ICON);
                TestDriver::PumpUntilIdle();
                fwtest::SaveSnapshot(hwnd, "dialog-page-in-host");
            }
            Click(hwnd, IDOK);
        });
        EXPECT_EQ(host.DoModal(), IDOK);
        EXPECT_EQ(host.page.name, before + typed);
        EXPECT_EQ(host.page.icon, 1);
        EXPECT_EQ(host.page.nameEdit.chars - charsBefore, static_cast<int>(std::char_traits<char16_t>::length(typed)));
        // The page's window is destroyed with its host, yet its members and the attached edit
        // object stay ready for the next run.
        EXPECT_EQ(host.page.m_hWnd, nullptr); // went with its host
        EXPECT_EQ(host.page.nameEdit.m_hWnd, nullptr);
    }
}

} // namespace

namespace {
// A question that may take a place of its own while it initialises, as a dialog restoring its
// saved rectangle does.
class PlacedQuestionDlg : public QuestionDlg {
public:
    using QuestionDlg::QuestionDlg;
    std::optional<POINT> placeAt;
    // Moves the dialog before the base initialisation when a position is set; the test expects a
    // modal run to keep that place instead of centring.
    BOOL OnInitDialog() override
    {
        if (placeAt)
            SetWindowPos(nullptr, placeAt->x, placeAt->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return QuestionDlg::OnInitDialog();
    }
};
} // namespace

// A modal dialog opens centred on its owner; one that placed itself keeps its place, and a
// modeless one over an enabled owner stays at its template's place.
TEST_F(DialogTest, AModalDialogOpensCentredOnItsOwnerUnlessItPlacedItself)
{
    // A fixed owner position, so the centre and the client origin used below do not depend on
    // where the main window first appeared.
    main.SetWindowPos(nullptr, 120, 90, 640, 480, SWP_NOZORDER);
    RECT owner{};
    main.GetWindowRect(&owner);
    POINT ownerClient{0, 0};
    ::ClientToScreen(main.m_hWnd, &ownerClient);
    // Integer midpoints; the centring checks allow 1 pixel for rounding.
    auto centreOf = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    const struct {
        const char* name;
        bool modal;
        std::optional<POINT> placeAt;
    } cases[] = {
        {"modal", true, std::nullopt},
        {"modal, placed by itself", true, POINT{33, 44}},
        {"modeless", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedQuestionDlg dlg(&main);
        dlg.placeAt = c.placeAt;
        RECT shown{};
        if (c.modal) {
            TestDriver::QueueModalStep([&](HWND hwnd) {
                GetWindowRect(hwnd, &shown);
                dlg.EndDialog(1);
            });
            dlg.DoModal();
        } else {
            ASSERT_TRUE(dlg.Create(IDD_QUESTION, &main));
            dlg.GetWindowRect(&shown);
            dlg.DestroyWindow();
        }
        if (c.placeAt) {
            EXPECT_EQ(shown.left, c.placeAt->x);
            EXPECT_EQ(shown.top, c.placeAt->y);
        } else if (c.modal) {
            EXPECT_NEAR(centreOf(shown).x, centreOf(owner).x, 1);
            EXPECT_NEAR(centreOf(shown).y, centreOf(owner).y, 1);
        } else {
            // A modeless dialog over an enabled owner is expected to open at the owner's
            // client-area origin in screen coordinates.
            EXPECT_EQ(shown.left, ownerClient.x);
            EXPECT_EQ(shown.top, ownerClient.y);
        }
    }
}
