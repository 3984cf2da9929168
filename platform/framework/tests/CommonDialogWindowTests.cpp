// The drawn common dialogs: browsing folders and choosing a file, a folder,
// a colour; each run modal and answered through its controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/CommonDialogWindows.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/print/PrintSettings.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::fw;
constexpr UINT kAct = WM_APP + 31;

// Plays the user while DoModal blocks the test. Each kAct message runs one step on the open dialog
// and posts the next kAct, so the dialog's own message loop carries the script forward. Steps and
// the first message must therefore be in place before DoModal is called.
class CActor : public CWnd {
public:
    std::vector<std::function<void(HWND)>> steps;
    size_t next = 0;
    int pokes = 0;

protected:
    afx_msg LRESULT OnAct(WPARAM, LPARAM) {
        HWND dlg = ActiveCommonDialog();
        if (!dlg) {
            // The first kAct may be handled before a dialog is up, so it is posted again. The
            // limit ends the polling when no dialog ever appears; the count runs on over all
            // dialogs of one test.
            if (++pokes < 1000) PostMessage(kAct);
            return 0;
        }
        if (next < steps.size()) {
            // The index moves on before the step runs, so a kAct handled inside the step would go
            // to the following one and not repeat this.
            steps[next++](dlg);
            PostMessage(kAct);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CActor, CWnd)
    ON_MESSAGE(kAct, OnAct)
END_MESSAGE_MAP()

std::vector<std::string> ListItems(HWND dlg) {
    // Reads the rows through the list's own messages, so they come back in the order shown, with
    // folders in brackets.
    HWND list = ::GetDlgItem(dlg, kCdList);
    std::vector<std::string> out;
    const int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[128] = {};
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// Selecting by message sends no notification, so the one a mouse would cause is sent by hand:
// LBN_SELCHANGE for a click, LBN_DBLCLK to open the entry. The search starts at the top and
// matches the beginning of an entry.
void Choose(HWND dlg, const std::string& entry, UINT code) {
    HWND list = ::GetDlgItem(dlg, kCdList);
    ::SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kCdList, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(list));
}

// Sent, not posted: the dialog has dealt with the click, including any refusal, when this returns.
void Press(HWND dlg, int id) {
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
}

// Builds a small tree on drive D, switches the common dialogs from scripted answers to drawn
// windows and creates the actor that works them. TearDown undoes the switch first, so later tests
// get scripted dialogs again.
class CommonDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::MakeTempFolder("vran-cdw");
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directories(root + "/Export/Sub");
        std::ofstream(root + "/Export/old.txt") << "x";
        std::ofstream(root + "/Export/data.csv") << "x";
        std::ofstream(root + "/Export/Sub/inner.txt") << "x";
        platform::SetDriveMap({{'D', root}});
        platform::controls::SetControlServices(&services);
        CommonDialogService::Instance().Clear();
        platform::MessageBoxService::Instance().Clear();
        InstallCommonDialogWindows(true);
        // Never shown; the window exists so that messages can be posted to it.
        ASSERT_TRUE(actor.CreateEx(0, AfxRegisterWndClass(0), "a", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override {
        InstallCommonDialogWindows(false);
        // The services are a member of this fixture, so the pointer to them must be withdrawn
        // before the fixture goes.
        platform::controls::SetControlServices(nullptr);
        CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        testsupport::RemoveFolder(root);
    }
    std::string root;
    platform::controls::MemoryServices services;
    CActor actor;
};

TEST_F(CommonDialogWindowTest, SaveListsTheFolderByTypeAndAddsTheExtension) {
    std::vector<std::string> shown, inSub, csvOnly;
    actor.steps = {
        [&](HWND d) { shown = ListItems(d); },
        [&](HWND d) { Choose(d, "[Sub]", LBN_DBLCLK); },
        [&](HWND d) {
            // The double click was handled within the send, and this step already sees the list of
            // the subfolder.
            inSub = ListItems(d);
            Choose(d, "[..]", LBN_DBLCLK);
        },
        [&](HWND d) {
            ::SendMessage(::GetDlgItem(d, kCdType), CB_SETCURSEL, 1, 0);
            ::SendMessage(d, WM_COMMAND, MAKEWPARAM(kCdType, CBN_SELCHANGE), 0);
            // Type index 1 is the csv filter; the list is refilled during the notification and can
            // be read at once.
            csvOnly = ListItems(d);
            ::SetDlgItemText(d, kCdName, "report");
            Press(d, IDOK);
        }};
    // Posted ahead of DoModal, which does not return until the steps have closed the dialog.
    actor.PostMessage(kAct);
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT,
                    "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv||", &actor);
    dlg.m_ofn.lpstrInitialDir = "D:\\Export";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The first filter is active at the start: data.csv is left out, while folders are listed
    // whatever the filter.
    EXPECT_EQ(shown, (std::vector<std::string>{"[..]", "[Sub]", "old.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"[..]", "inner.txt"}));
    EXPECT_EQ(csvOnly, (std::vector<std::string>{"[..]", "[Sub]", "data.csv"}));
    // The name was typed without an extension and gets the default one, txt, although the csv type
    // was selected at the time.
    EXPECT_EQ(dlg.GetPathName(), "D:\\Export\\report.txt");
}

TEST_F(CommonDialogWindowTest, OpenByDoubleClickFolderAndColour) {
    actor.steps = {[](HWND d) { Choose(d, "old.txt", LBN_DBLCLK); }};
    actor.PostMessage(kAct);
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All (*.*)|*.*||");
    open.m_ofn.lpstrInitialDir = "D:\\Export";
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "D:\\Export\\old.txt");

    // The actor is used again, so its index must go back to 0 or the new step would be passed
    // over.
    actor.next = 0;
    actor.steps = {[](HWND d) {
        // Selected with a single click, the folder is the answer to OK; a double click would enter
        // it.
        Choose(d, "[Sub]", LBN_SELCHANGE);
        Press(d, IDOK);
    }};
    actor.PostMessage(kAct);
    BROWSEINFO bi;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    // The browsing starts from this folder. It lives on the stack, so only the returned list is
    // freed below.
    ITEMIDLIST start{"D:\\Export"};
    bi.pidlRoot = &start;
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->path, "D:\\Export\\Sub");
    CoTaskMemFree(chosen);

    actor.next = 0;
    actor.steps = {[](HWND d) {
                       ::SetDlgItemText(d, kCdRed, "300");  // out of range: stays open
                       Press(d, IDOK);
                   },
                   [](HWND d) {
                       ::SetDlgItemText(d, kCdRed, "10");
                       ::SetDlgItemText(d, kCdGreen, "20");
                       ::SetDlgItemText(d, kCdBlue, "30");
                       Press(d, IDOK);
                   }};
    actor.PostMessage(kAct);
    CColorDialog colour(RGB(1, 2, 3));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));
    // One message for the refused 300 and none for the second, valid try.
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
}

std::string ComboText(HWND dlg, UINT id, int index) {
    // Zeroed first, so an index the combo does not know gives an empty string.
    char buf[256] = {};
    ::SendDlgItemMessage(dlg, static_cast<int>(id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
    return buf;
}

// The print dialog over the printers of the settings: an IPP printer that does
// not answer and "PDF Files". Each bad input keeps it open with its message.
TEST_F(CommonDialogWindowTest, PrintDialogRefusesBadInputAndGivesTheChosenPrinterAndPages) {
    // Settings and print output go under the test's folder, and the CUPS address is one that does
    // not answer, so printers set up on the machine cannot appear in the list.
    platform::SetRegistryFolder(root + "/config");
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    const std::string gone = "ipp://127.0.0.1:1/ipp/gone";
    platform::print::SetPrintSetting("IppPrinters", gone);
    // The last step composes a picture of the dialog, which needs a running display.
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(800, 600);

    std::vector<std::string> printers;
    int selected = -1;
    BOOL rangeEnabled = FALSE;
    actor.steps = {
        [&](HWND d) {
            for (int i = 0; i < static_cast<int>(::SendDlgItemMessage(d, kCdPrinter, CB_GETCOUNT, 0, 0)); ++i)
                printers.push_back(ComboText(d, kCdPrinter, i));
            selected = static_cast<int>(::SendDlgItemMessage(d, kCdPrinter, CB_GETCURSEL, 0, 0));
            rangeEnabled = ::IsWindowEnabled(::GetDlgItem(d, kCdFromPage));
            ::SetDlgItemText(d, kCdCopies, "0");
            Press(d, IDOK);
        },
        [&](HWND d) {
            ::SetDlgItemText(d, kCdCopies, "100");
            Press(d, IDOK);
        },
        [&](HWND d) {
            ::SetDlgItemText(d, kCdCopies, "2");
            ::CheckDlgButton(d, kCdAllPages, BST_UNCHECKED);
            ::CheckDlgButton(d, kCdPageRange, BST_CHECKED);
            ::SetDlgItemText(d, kCdFromPage, "3");
            ::SetDlgItemText(d, kCdToPage, "1");
            // The range 3 to 1 runs backwards. A refusal leaves the dialog and its fields as they
            // are, so the 2 copies and the checked range button set here last through the later
            // steps.
            Press(d, IDOK);
        },
        [&](HWND d) {
            ::SetDlgItemText(d, kCdFromPage, "1");
            ::SetDlgItemText(d, kCdToPage, "9");  // past the last page
            Press(d, IDOK);
        },
        [&](HWND d) {
            ::SetDlgItemText(d, kCdToPage, "3");
            ::SetDlgItemText(d, kCdFromPage, "2");
            ::SendDlgItemMessage(d, kCdPrinter, CB_SETCURSEL, 0, 0);
            // The range is now a valid 2 to 3, so the printer is the only thing left to refuse.
            // The combo still lists it, which makes OK look it up anew.
            platform::print::SetPrintSetting("IppPrinters", "");  // the printer goes before OK
            Press(d, IDOK);
        },
        [&](HWND d) {
            ::SendDlgItemMessage(d, kCdPrinter, CB_SETCURSEL, 1, 0);
            ::CheckDlgButton(d, kCdPortrait, BST_UNCHECKED);
            ::CheckDlgButton(d, kCdLandscape, BST_CHECKED);
            ::SendDlgItemMessage(d, kCdPaper, CB_SETCURSEL, 1, 0);
            ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // The forced redraw has painted the dialog and its controls, so the picture shows the
            // choices just made.
            auto picture = platform::display::Compose(d);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("print_dialog.png")));
            Press(d, IDOK);
        }};
    actor.PostMessage(kAct);
    // Flags given here replace the default ones, and without PD_NOPAGENUMS the page fields can be
    // used.
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION, &actor);
    // The pages run from 1 to 3, which is what makes 9 invalid above.
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 3;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    platform::display::Stop();

    EXPECT_EQ(printers, (std::vector<std::string>{gone + " (Stopped)", "PDF Files (Ready)"}));
    EXPECT_EQ(selected, 1);  // the default printer
    EXPECT_TRUE(rangeEnabled);
    // One message for each of the five refused steps, in their order; the sixth step adds none.
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts(),
              (std::vector<std::string>{"Copies must be between 1 and 99.", "Copies must be between 1 and 99.",
                                        "The page range is not valid.", "The page range is not valid.",
                                        "The printer \"" + gone + "\" is not available."}));
    EXPECT_EQ(dlg.GetDeviceName(), "PDF Files");
    EXPECT_EQ(dlg.GetCopies(), 2);
    EXPECT_TRUE(dlg.IsLandscape());
    EXPECT_EQ(dlg.GetDevMode()->dmPaperSize, DMPAPER_LETTER);
    EXPECT_TRUE(dlg.PrintRange());
    // Entered in the step whose printer was refused, and still there when the next step succeeded.
    EXPECT_EQ(dlg.GetFromPage(), 2);
    EXPECT_EQ(dlg.GetToPage(), 3);
}

TEST_F(CommonDialogWindowTest, PrintDefaultsNeedNoDialogAndPageNumbersCanBeTurnedOff) {
    platform::SetRegistryFolder(root + "/config");
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    // PD_RETURNDC asks for a printer context as well, which the caller then owns and deletes.
    CPrintDialog defaults(FALSE, PD_RETURNDC);
    ASSERT_TRUE(defaults.GetDefaults());
    EXPECT_EQ(defaults.GetDeviceName(), "PDF Files");
    ASSERT_NE(defaults.m_pd.hDC, nullptr);
    EXPECT_EQ(::GetDeviceCaps(defaults.m_pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    ::DeleteDC(defaults.m_pd.hDC);
    // An empty log shows that the defaults were found without asking for a dialog.
    EXPECT_TRUE(CommonDialogService::Instance().Log().empty());

    // Starts as TRUE so that the final check fails if the step never ran.
    BOOL rangeEnabled = TRUE;
    actor.steps = {[&](HWND d) {
        rangeEnabled = ::IsWindowEnabled(::GetDlgItem(d, kCdPageRange));
        Press(d, IDCANCEL);
    }};
    actor.PostMessage(kAct);
    CPrintDialog noPages(FALSE);  // PD_NOPAGENUMS by default
    EXPECT_EQ(noPages.DoModal(), IDCANCEL);
    EXPECT_FALSE(rangeEnabled);
}

}  // namespace
