// The upload status dialog as the upload drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "localdb/upload/CUploadUI.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "tools/mastergen/MasterGen.h"

namespace {

struct NoDatabase : MasterUploadTarget {
    int ReadParticipant(int32_t, const char*) override { return -2; }
    int ReadContract(int32_t) override { return -2; }
    int UpdateParticipant(int32_t, const char*, PARTICIPANT_FILE_LINE*, int, platform::CrtFile*) override { return 0; }
    int UpdateContract(int32_t, CONTRACT_FILE_LINE*, int, platform::CrtFile*) override { return 0; }
    int WriteAsset(const AssetLine&) override { return 0; }
    void ClearSpreads() override {}
    int AddSpread(SPDCONTRACT_FILE_LINE*, int32_t) override { return 0; }
    void ClearCrossCurrency() override {}
    int AddCrossCurrency(CROSSCURR_FILE_LINE*, int32_t) override { return 0; }
};

class UploadDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        dir = testsupport::MakeTempFolder("s2b-uploadui");
        ASSERT_FALSE(dir.empty());
        platform::SetDriveMap({{'Q', dir}});
        CUploadUI::RegisterTemplate();
    }
    void TearDown() override {
        platform::ResetDriveMap();
        platform::controls::SetControlServices(nullptr);
        testsupport::RemoveFolder(dir);
    }
    static std::string Text(CUploadUI& ui, UINT id) {
        std::string s;
        ui.GetDlgItemText(int(id), s);
        return s;
    }
    platform::controls::MemoryServices services;
    std::string dir;
};

TEST_F(UploadDialogTest, ShowsFoundFilesUploadsAndProgress) {
    mastergen::Options o;
    o.contracts = 3;
    std::string error;
    ASSERT_TRUE(mastergen::WriteMasterFiles(dir, o, error));
    std::filesystem::remove(dir + "/cd_comb_contract.txt");
    CUploadUI ui;
    ASSERT_TRUE(ui.Create(CUploadUI::IDD));
    ui.ShowWindow(SW_SHOW);
    EXPECT_EQ(Text(ui, CUploadUI::IDC_PARTICIPANT_TEXT), "Participant");
    EXPECT_FALSE(ui.GetDlgItem(IDOK)->IsWindowEnabled());
    NoDatabase db;
    MasterUploadSteps steps{[] { return true; }, [] {}, nullptr};
    EXPECT_EQ(RunMasterUpload(db, 'Q', ui, steps), 1);
    EXPECT_EQ(Text(ui, CUploadUI::IDC_PARTICIPANT_TEXT), "Participant File.............Uploaded");
    EXPECT_EQ(Text(ui, CUploadUI::IDC_CONTRACT_TEXT), "Contract File...................Uploaded");
    EXPECT_EQ(Text(ui, CUploadUI::IDC_SPREAD_TEXT), "Spread Contract...................Uploaded");
    EXPECT_EQ(Text(ui, CUploadUI::IDC_COMB_TEXT), "Currency Combination Contract......File Not Found");
    EXPECT_EQ(ui.SendDlgItemMessage(CUploadUI::IDC_PARTICIPANT_CHECK, BM_GETCHECK), LRESULT(BST_CHECKED));
    EXPECT_EQ(ui.SendDlgItemMessage(CUploadUI::IDC_COMB_CHECK, BM_GETCHECK), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(ui.SendDlgItemMessage(CUploadUI::IDC_PROGRESS, PBM_GETPOS), 4);
    EXPECT_EQ(Text(ui, CUploadUI::IDC_STATUS), "Upload Completed Successfully");
    EXPECT_TRUE(ui.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(ui.IsWindowVisible());  // closed as by OK
    ui.DestroyWindow();
}

TEST_F(UploadDialogTest, MissingContractFileFailsTheUpload) {
    CUploadUI ui;
    ASSERT_TRUE(ui.Create(CUploadUI::IDD));
    NoDatabase db;
    EXPECT_EQ(RunMasterUpload(db, 'Q', ui, {}), 0);
    EXPECT_EQ(Text(ui, CUploadUI::IDC_PARTICIPANT_TEXT), "Participant.........File Not Found");
    EXPECT_EQ(Text(ui, CUploadUI::IDC_CONTRACT_TEXT), "Contract..............File Not Found");
    EXPECT_EQ(Text(ui, CUploadUI::IDC_STATUS), "Upload Failed.");
    EXPECT_EQ(ui.SendDlgItemMessage(CUploadUI::IDC_PROGRESS, PBM_GETPOS), 4);
    ui.DestroyWindow();
}

// The rightmost dark pixel of a control's row in a picture of its dialog.
int InkRight(platform::gfx::MemorySurface& picture, const CRect& dialog, CWnd& control) {
    CRect r;
    control.GetWindowRect(&r);
    r.OffsetRect(-dialog.left, -dialog.top);
    int right = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = picture.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 240) right = std::max(right, x);
        }
    return right;
}

TEST_F(UploadDialogTest, RowsLineUpAndEveryPartFitsInsideTheDialog) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    CUploadUI ui;
    ASSERT_TRUE(ui.Create(CUploadUI::IDD));
    ui.ShowWindow(SW_SHOW);
    CRect window, client, progress;
    ui.GetWindowRect(&window);
    ui.GetClientRect(&client);
    ui.ClientToScreen(&client);
    ui.GetDlgItem(CUploadUI::IDC_PROGRESS)->GetWindowRect(&progress);
    EXPECT_NEAR(client.right - progress.right, progress.left - client.left, 1) << "margins of the progress bar";
    for (UINT box : {CUploadUI::IDC_PARTICIPANT_CHECK, CUploadUI::IDC_CONTRACT_CHECK, CUploadUI::IDC_SPREAD_CHECK})
        EXPECT_FALSE(Text(ui, box).empty()) << box;

    // Found, then uploaded: each state's results end at one place.
    const std::vector<std::function<void()>> states = {
        [&] {
            ui.SetParticipantFileState(FILE_FOUND);
            ui.SetContractFileState(FILE_NOT_FOUND);
            ui.SetSpdContractFileState(FILE_FOUND);
        },
        [&] {
            ui.MarkParticipantUploaded();
            ui.MarkContractUploaded();
            ui.MarkSpdContractUploaded();
        },
    };
    const char* pictures[] = {"upload_dialog_found.png", "upload_dialog_uploaded.png"};
    for (size_t i = 0; i < states.size(); ++i) {
        states[i]();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(ui.GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(pictures[i])));
        const int participant = InkRight(*picture, window, *ui.GetDlgItem(CUploadUI::IDC_PARTICIPANT_TEXT));
        EXPECT_GT(participant, 0);
        EXPECT_LT(participant, client.right - window.left);
        EXPECT_NEAR(InkRight(*picture, window, *ui.GetDlgItem(CUploadUI::IDC_CONTRACT_TEXT)), participant, 1) << i;
        EXPECT_NEAR(InkRight(*picture, window, *ui.GetDlgItem(CUploadUI::IDC_SPREAD_TEXT)), participant, 1) << i;
    }
    EXPECT_EQ(Text(ui, CUploadUI::IDC_SPREAD_TEXT), "Spread Contract...................Uploaded");
    ui.DestroyWindow();
    platform::display::Stop();
}

}  // namespace
