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
#include "platform/framework/CommonDialogWindows.h"
#include "platform/framework/Framework.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::fw;
constexpr UINT kAct = WM_APP + 31;

class CActor : public CWnd {
public:
    std::vector<std::function<void(HWND)>> steps;
    size_t next = 0;
    int pokes = 0;

protected:
    afx_msg LRESULT OnAct(WPARAM, LPARAM) {
        HWND dlg = ActiveCommonDialog();
        if (!dlg) {
            if (++pokes < 1000) PostMessage(kAct);
            return 0;
        }
        if (next < steps.size()) {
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

void Choose(HWND dlg, const std::string& entry, UINT code) {
    HWND list = ::GetDlgItem(dlg, kCdList);
    ::SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kCdList, static_cast<WORD>(code)), reinterpret_cast<LPARAM>(list));
}

void Press(HWND dlg, int id) {
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
}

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
        ASSERT_TRUE(actor.CreateEx(0, AfxRegisterWndClass(0), "a", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override {
        InstallCommonDialogWindows(false);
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
            inSub = ListItems(d);
            Choose(d, "[..]", LBN_DBLCLK);
        },
        [&](HWND d) {
            ::SendMessage(::GetDlgItem(d, kCdType), CB_SETCURSEL, 1, 0);
            ::SendMessage(d, WM_COMMAND, MAKEWPARAM(kCdType, CBN_SELCHANGE), 0);
            csvOnly = ListItems(d);
            ::SetDlgItemText(d, kCdName, "report");
            Press(d, IDOK);
        }};
    actor.PostMessage(kAct);
    CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT,
                    "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv||", &actor);
    dlg.m_ofn.lpstrInitialDir = "D:\\Export";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"[..]", "[Sub]", "old.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"[..]", "inner.txt"}));
    EXPECT_EQ(csvOnly, (std::vector<std::string>{"[..]", "[Sub]", "data.csv"}));
    EXPECT_EQ(dlg.GetPathName(), "D:\\Export\\report.txt");
}

TEST_F(CommonDialogWindowTest, OpenByDoubleClickFolderAndColour) {
    actor.steps = {[](HWND d) { Choose(d, "old.txt", LBN_DBLCLK); }};
    actor.PostMessage(kAct);
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "All (*.*)|*.*||");
    open.m_ofn.lpstrInitialDir = "D:\\Export";
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "D:\\Export\\old.txt");

    actor.next = 0;
    actor.steps = {[](HWND d) {
        Choose(d, "[Sub]", LBN_SELCHANGE);
        Press(d, IDOK);
    }};
    actor.PostMessage(kAct);
    BROWSEINFO bi;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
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
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 1u);
}

}  // namespace
