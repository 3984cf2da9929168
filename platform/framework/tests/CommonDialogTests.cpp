// Common dialogs answered by the script: default extension, overwrite prompt,
// folders and files that must exist, paths that leave the drive, colours,
// folders and print setup, and what each request carried.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Framework.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

namespace {

using platform::fw::CommonDialogAnswer;
using platform::fw::CommonDialogKind;
using platform::fw::CommonDialogService;

// Builds an accepted answer from a path alone; the folder requests use it too, with the folder as
// the path.
CommonDialogAnswer Ok(const std::string& path) {
    CommonDialogAnswer a;
    a.ok = true;
    a.path = path;
    return a;
}

// Gives each test its own folder holding Export/old.txt, reachable as D:\Export\old.txt through
// the drive map. The dialog and message box services are shared instances, so both are cleared
// before and after a test; an answer left in a queue would be taken by the next dialog that asks.
class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::MakeTempFolder("vran-cdlg");
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directories(root + "/Export");
        std::ofstream(root + "/Export/old.txt") << "x";
        platform::SetDriveMap({{'D', root}});
        CommonDialogService::Instance().Clear();
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        CommonDialogService::Instance().Clear();
        platform::MessageBoxService::Instance().Clear();
        platform::ResetDriveMap();
        testsupport::RemoveFolder(root);
    }
    std::string root;
};

// Pairs of label and pattern divided by bars, with a double bar at the end: two pairs here, which
// is the count the first test expects in the logged request.
constexpr const char* kFilter = "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv||";

TEST_F(CommonDialogTest, SaveAddsTheDefaultExtensionAndCarriesTheRequest) {
    // The default extension starts with a dot and contains a second one. It must be joined as it
    // stands, giving OSDataExport.csv.txt with no doubled dot.
    CFileDialog dlg(FALSE, ".csv.txt", "OSDataExport", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    kFilter);
    dlg.m_ofn.lpstrInitialDir = "D:\\Export";
    CommonDialogService::Instance().PushAnswer(Ok("D:\\Export\\OSDataExport"));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "D:\\Export\\OSDataExport.csv.txt");
    EXPECT_EQ(dlg.GetFileName(), "OSDataExport.csv.txt");
    // The extension is what follows the last dot, so .csv.txt gives txt.
    EXPECT_EQ(dlg.GetFileExt(), "txt");
    EXPECT_EQ(dlg.GetFolderPath(), "D:\\Export");
    const auto log = CommonDialogService::Instance().Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, CommonDialogKind::kSaveFile);
    // The log keeps the request as it was made, so the name has no extension here although the
    // result above has one.
    EXPECT_EQ(log[0].fileName, "OSDataExport");
    EXPECT_EQ(log[0].initialDir, "D:\\Export");
    ASSERT_EQ(log[0].filters.size(), 2u);
    EXPECT_EQ(log[0].filters[1], std::make_pair(std::string("Comma Separated Files (*.csv)"), std::string("*.csv")));
}

// Each row scripts a bad answer and then a good one. The final path and the two logged requests
// together show that the first was refused and the dialog asked again, where a cancel would have
// ended it.
TEST_F(CommonDialogTest, RefusedAnswersAreAskedAgain) {
    struct Case {
        BOOL open;
        DWORD flags;
        const char* first;
        // Zero queues no answer, for the rows whose box only reports an error.
        int boxAnswer;  // for the overwrite prompt
        const char* message;
    };
    const Case cases[] = {
        {FALSE, OFN_OVERWRITEPROMPT, "D:\\Export\\old.txt", IDNO,
         "D:\\Export\\old.txt already exists.\nDo you want to replace it?"},
        {FALSE, OFN_PATHMUSTEXIST, "D:\\Missing\\new.txt", 0, "D:\\Missing\\new.txt\nThe folder does not exist."},
        {TRUE, OFN_FILEMUSTEXIST, "D:\\Export\\none.txt", 0, "D:\\Export\\none.txt\nFile not found."},
        {TRUE, 0, "D:\\..\\..\\etc\\passwd", 0, "D:\\..\\..\\etc\\passwd\nThe path is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        CommonDialogService::Instance().Clear();
        platform::MessageBoxService::Instance().Clear();
        if (c.boxAnswer) platform::MessageBoxService::Instance().PushAnswer(c.boxAnswer);
        CommonDialogService::Instance().PushAnswer(Ok(c.first));
        // This file exists in an existing folder, so it passes each row's path checks.
        CommonDialogService::Instance().PushAnswer(Ok("D:\\Export\\old.txt"));
        CFileDialog dlg(c.open, nullptr, nullptr, c.flags);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), "D:\\Export\\old.txt");
        EXPECT_EQ(CommonDialogService::Instance().Log().size(), 2u);
        // At least one and not exactly one: in the first row the second answer names the same
        // existing file, so the overwrite question can come up again. Only the first text is
        // compared for that reason.
        ASSERT_GE(platform::MessageBoxService::Instance().Count(), 1u);
        EXPECT_EQ(platform::MessageBoxService::Instance().Texts()[0], c.message);
    }
}

TEST_F(CommonDialogTest, OverwriteConfirmedAndCancelWithNothingScripted) {
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    CommonDialogService::Instance().PushAnswer(Ok("D:\\Export\\old.txt"));
    CFileDialog save(FALSE, "txt");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "D:\\Export\\old.txt");
    // The save dialog used up the only scripted answer. A dialog that finds the queue empty counts
    // as cancelled and has an empty path.
    CFileDialog none(TRUE);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    EXPECT_EQ(none.GetPathName(), "");
}

TEST_F(CommonDialogTest, ColourFolderAndPrintSetup) {
    // Nothing is queued yet, so this one is cancelled and must keep the colour it was given.
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    CommonDialogAnswer colour;
    colour.ok = true;
    colour.color = RGB(200, 10, 20);
    CommonDialogService::Instance().PushAnswer(colour);
    CColorDialog chosen(RGB(1, 2, 3));
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetColor(), RGB(200, 10, 20));

    char name[260] = {};
    BROWSEINFO bi;
    bi.lpszTitle = "Select CM Path";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    // Receives the last part of the chosen path, Export, while the full path comes from the
    // returned list.
    bi.pszDisplayName = name;
    CommonDialogService::Instance().PushAnswer(Ok("D:\\Export"));
    LPITEMIDLIST list = SHBrowseForFolder(&bi);
    ASSERT_NE(list, nullptr);
    char path[260] = {};
    EXPECT_TRUE(SHGetPathFromIDList(list, path));
    EXPECT_STREQ(path, "D:\\Export");
    EXPECT_STREQ(name, "Export");
    // The returned list belongs to the caller and has to be freed.
    CoTaskMemFree(list);
    CommonDialogService::Instance().PushAnswer(Ok("D:\\NoSuchFolder"));
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);  // only existing file-system folders

    CommonDialogAnswer printer;
    printer.ok = true;
    printer.printer = "Office";
    printer.landscape = true;
    CommonDialogService::Instance().PushAnswer(printer);
    CPrintDialog setup(TRUE);
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetDeviceName(), "Office");
    EXPECT_TRUE(setup.IsLandscape());
    const auto log = CommonDialogService::Instance().Log();
    // Cancelled requests are logged too: entries 0 and 1 are the two colour dialogs, so the first
    // folder request is entry 2. The print setup was asked last and is read from the end.
    EXPECT_EQ(log[2].title, "Select CM Path");
    EXPECT_EQ(log.back().kind, CommonDialogKind::kPrintSetup);
}

}  // namespace
