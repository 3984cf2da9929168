// The upload status dialog as the upload drives it.
#include <gtest/gtest.h>

#include <filesystem>

#include "localdb/upload/CUploadUI.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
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

}  // namespace
