// Faults in .rc files stop the build: the compiler names the file and line, exits non-zero and
// writes no output.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

// One compiler run as the cases check it: the exit status, the captured text with the scratch
// folder's path taken out, and whether out.cpp exists after the run.
struct Outcome {
    int status;
    std::string message;
    bool wroteSource;
};

// Runs the compiler on `rc`, writing out.cpp, out.h and out.d beside it.
int RunCompiler(const std::filesystem::path& rc, std::string& output)
{
    std::filesystem::path folder = rc.parent_path();
    // The command starts from the BRIMVALE_RC_TOOL macro; each argument goes inside single quotes
    // so a path holding spaces stays one argument for the shell.
    std::string command = BRIMVALE_RC_TOOL;
    // The order is fixed: the .rc file, the source and header to write, the name Out, which the
    // second test finds in out.h as HINSTANCE Out();, and last the dependency file.
    for (const std::filesystem::path& argument : {rc, folder / "out.cpp", folder / "out.h", std::filesystem::path("Out"), folder / "out.d"})
        command += " '" + argument.string() + "'";
    // The status is returned as it stands; the tests expect 1 for every fault and 0 for a sound
    // file.
    return testsupport::RunCommand(command, &output);
}

// Compiles `rc` written as test.rc in a fresh folder, beside the given extra files.
Outcome Compile(const std::string& rc, const std::vector<std::pair<std::string, std::string>>& files = {})
{
    // A new folder per call keeps one case's test.rc, extra files and out.* files away from the
    // next case, whatever the order.
    std::filesystem::path folder = testsupport::ScratchFolder("rc");
    testsupport::WriteFile(folder / "test.rc", rc);
    // Extra files such as resource.h or images are written beside test.rc, so the names the .rc
    // text gives are found next to it.
    for (const auto& [name, bytes] : files)
        testsupport::WriteFile(folder / name, bytes);
    std::string output;
    int status = RunCompiler(folder / "test.rc", output);
    // Messages name files by the path given; the tests compare the name only.
    std::string prefix = (folder / "").string();
    // The search restarts from the beginning after each erase, so every copy goes, including one
    // later in the text such as the location after "first at".
    for (std::size_t at; (at = output.find(prefix)) != std::string::npos;)
        output.erase(at, prefix.size());
    // out.cpp is looked for after the run, so a compiler that wrote it and then failed is still
    // caught by the wroteSource check.
    return {status, output, std::filesystem::exists(folder / "out.cpp")};
}

const std::string bmp = std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4) + std::string(36, '\0');

} // namespace

// Each case must make the compiler exit with 1, print a message beginning with the expected text,
// and leave no out.cpp beside the input.
TEST(CompilerErrors, FaultsAreReportedWithFileAndLine)
{
    // message is only a prefix: where it ends in "first at " or "number '", the rest of the line,
    // such as the earlier location or the number's own text, goes unchecked.
    struct Case {
        const char* name;
        std::string rc;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    } cases[] = {
        {"unknown statement", "1 TOOLBAR 16, 15\nBEGIN\nEND\n1 RCDATA \"x.bin\"\n", {},
         "test.rc:4: error: unknown statement 'RCDATA'"},
        {"unknown word at the top", "\nSTRINGTABEL\nBEGIN\nEND\n", {}, "test.rc:2: error: unknown statement 'STRINGTABEL'"},
        {"unknown menu item", "1 MENU\nBEGIN\n  MENUITME \"x\", 1\nEND\n", {},
         "test.rc:3: error: unknown statement 'MENUITME' in MENU"},
        {"unknown control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  TEXTBOX 1, 0, 0, 5, 5\nEND\n", {},
         "test.rc:3: error: unknown control statement 'TEXTBOX'"},
        {"missing bitmap", "\n\n5 BITMAP \"missing.bmp\"\n", {}, "test.rc:3: error: cannot open file 'missing.bmp'"},
        {"missing include", "#include \"resourse.h\"\n", {}, "test.rc:1: error: cannot open include file 'resourse.h'"},
        {"duplicate dialog", "7 TOOLBAR 1, 1\nBEGIN\nEND\n\n7 TOOLBAR 2, 2\nBEGIN\nEND\n", {},
         "test.rc:5: error: duplicate TOOLBAR 7 (first at "},
        {"duplicate string", "STRINGTABLE\nBEGIN\n  12 \"a\"\n  12 \"b\"\nEND\n", {},
         "test.rc:4: error: duplicate string id 12 (first at "},
        {"duplicate string across tables", "STRINGTABLE\nBEGIN\n  12 \"a\"\nEND\nSTRINGTABLE\nBEGIN\n  12 \"b\"\nEND\n", {},
         "test.rc:7: error: duplicate string id 12"},
        {"dialog width", "1 DIALOG 0, 0,\n  40000, 10\nBEGIN\nEND\n", {},
         "test.rc:2: error: dialog width 40000 is out of range -32768..32767"},
        {"menu id", "1 MENU\nBEGIN\n  MENUITEM \"x\", 70000\nEND\n", {},
         "test.rc:3: error: menu item id 70000 is out of range 0..65535"},
        {"resource id zero", "0 TOOLBAR 1, 1\nBEGIN\nEND\n", {}, "test.rc:1: error: resource id 0 is out of range 1..65535"},
        {"resource id too big", "65536 TOOLBAR 1, 1\nBEGIN\nEND\n", {}, "test.rc:1: error: resource id 65536 is out of range"},
        {"control id in DIALOG", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  PUSHBUTTON \"x\", 65536, 0, 0, 5, 5\nEND\n", {},
         "test.rc:3: error: control id 65536 is out of range"},
        {"toolbar button zero", "1 TOOLBAR 1, 1\nBEGIN\n  BUTTON 0\nEND\n", {}, "test.rc:3: error: button id 0 is out of range"},
        {"string id", "STRINGTABLE\nBEGIN\n  65536 \"x\"\nEND\n", {}, "test.rc:3: error: string id 65536 is out of range"},
        {"huge number", "1 TOOLBAR 99999999999, 1\nBEGIN\nEND\n", {}, "test.rc:1: error: number '"},
        {"undefined id", "#include \"resource.h\"\nIDD_MISSING DIALOG 0, 0, 9, 9\nBEGIN\nEND\n",
         {{"resource.h", "#define IDD_OTHER 5\n"}}, "test.rc:2: error: 'IDD_MISSING' is not defined"},
        {"undefined style", "1 DIALOG 0, 0, 9, 9\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN\nEND\n", {},
         "test.rc:2: error: 'WS_BOGUS' is not defined"},
        {"fault inside the header", "#include \"resource.h\"\n", {{"resource.h", "#define A 1\n#defne B 2\n"}},
         "resource.h:2: error: unknown directive #defne"},
        {"unterminated if", "#ifdef X\n1 TOOLBAR 1, 1\nBEGIN\nEND\n", {}, "test.rc:4: error: #if without #endif"},
        {"font flag without font", "1 DIALOG 0, 0, 9, 9\nSTYLE DS_SETFONT\nBEGIN\nEND\n", {},
         "test.rc:1: error: DS_SETFONT needs a FONT statement"},
        {"empty popup", "1 MENU\nBEGIN\n  POPUP \"x\"\n  BEGIN\n  END\nEND\n", {},
         "test.rc:4: error: a menu level needs at least one item"},
        {"shift without virtkey", "1 ACCELERATORS\nBEGIN\n  \"a\", 5, SHIFT\nEND\n", {},
         "test.rc:3: error: SHIFT and CONTROL need VIRTKEY"},
        {"not a bitmap", "1 BITMAP \"x.bmp\"\n", {{"x.bmp", "GIF89a and more bytes than a header"}},
         "test.rc:1: error: not a BMP file"},
        {"damaged icon", "1 ICON \"x.ico\"\n",
         {{"x.ico", std::string("\0\0\1\0\1\0\4\4\0\0\1\0\40\0\xFF\0\0\0\26\0\0\0", 22)}},
         "test.rc:1: error: damaged ICO file: image 1 lies outside the file"},
        {"cursor given as icon", "1 ICON \"x.cur\"\n", {{"x.cur", std::string("\0\0\2\0\1\0", 6)}},
         "test.rc:1: error: not an ICO file"},
        {"open string", "STRINGTABLE\nBEGIN\n  1 \"abc\nEND\n", {}, "test.rc:3: error: string without its closing quote"},
        {"invalid UTF-8", "STRINGTABLE\nBEGIN\n  1 \"\xC3\x28\"\nEND\n", {}, "test.rc:3: error: string is not valid UTF-8"},
        {"missing END", "1 TOOLBAR 1, 1\nBEGIN\n  BUTTON 5\n", {}, "test.rc:3: error: unexpected end of file"},
        {"help id in DIALOG", "1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 5, 5, 0, 0, 7\nEND\n", {},
         "test.rc:3: error: a control's help id needs DIALOGEX"},
    };
    for (const Case& c : cases) {
        Outcome outcome = Compile(c.rc, c.files);
        EXPECT_EQ(outcome.status, 1) << c.name << ": " << outcome.message;
        // rfind from position 0 can only match at index 0, so this is a starts-with test: the
        // expected text must open the output, not merely appear in it.
        EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << c.name << ": " << outcome.message;
        // Checked apart from the message, so a fault that was reported but still produced source
        // fails too.
        EXPECT_FALSE(outcome.wroteSource) << c.name;
    }
}

// One sound file covering the preprocessor: IDS_X computed from IDB_X as 5 * 2 = 10, #if with
// defined() and a comparison, an #else holding #error that must be skipped, an escaped backslash
// in a quoted path, a block comment over lines and a trailing line comment.
TEST(CompilerErrors, SoundFilesCompileAndNameTheirInputsInTheDepfile)
{
    std::filesystem::path folder = testsupport::ScratchFolder("rc-ok");
    testsupport::WriteFile(folder / "resource.h", "#define IDB_X 5\n#define IDS_X (IDB_X * 2)\n");
    // The bitmap lies in a subfolder, so the path the .rc gives with an escaped backslash must be
    // resolved to reach it.
    testsupport::WriteFile(folder / "pictures" / "x.bmp", bmp);
    testsupport::WriteFile(folder / "ok.rc",
                           "#include \"resource.h\"\n#include <windows.h>\n#if defined(IDB_X) && IDS_X == 10\n"
                           "IDB_X BITMAP \"pictures\\\\x.bmp\"\n#else\n#error wrong branch\n#endif\n"
                           "/* a comment\n   over lines */ STRINGTABLE BEGIN IDS_X \"ten\" END // trailing\n");
    std::string output;
    int status = RunCompiler(folder / "ok.rc", output);
    ASSERT_EQ(status, 0) << output;
    std::string depfile = testsupport::ReadFile(folder / "out.d");
    // Only base names are searched, so the test holds whether the dependency file lists paths
    // absolute or relative.
    for (const char* input : {"ok.rc", "resource.h", "x.bmp"})
        EXPECT_NE(depfile.find(input), std::string::npos) << input << " in " << depfile;
    // The fourth argument, Out, becomes a function declared in out.h that returns HINSTANCE.
    EXPECT_NE(testsupport::ReadFile(folder / "out.h").find("HINSTANCE Out();"), std::string::npos);
}
