// An upgrade copies the whole old installation first, or changes nothing.
#include "InstallerFixture.h"

namespace installertest {
namespace {

using OldInstallation = InstallerTest;

// Gives the name of the single entry of a folder, or "" when there are none or several, which then
// fails the caller's check of the name. A missing folder throws, and the test fails.
std::string Only(const std::string& native) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(native)) names.push_back(e.path().filename().string());
    return names.size() == 1 ? names[0] : "";
}

TEST_F(OldInstallation, IsCopiedWholeWithItsSettingsBeforeAnythingChanges) {
    MakePackage();
    // Ten bytes: six letters, the three escaped bytes and the literal's own terminator. Without
    // the length the string would end after "orders", and the copy of binary data would go
    // untested.
    Put("drives/D/VranCDDB-QWX/User11/ldborders.dat", std::string("orders\0\x01\xff", 10));
    Put("drives/D/VranCDDB-QWX/ComVranCDDB/ldbclientinfo.dat", "clients");
    Put("drives/D/VRANCDData-QWX/MWTemp.dat", "temp");
    // The slash is deliberate: the name of the copy's folder must start with "Upgrade-3.5_2-", not
    // open a subfolder "Upgrade-3.5".
    SetValue(HKEY_CURRENT_USER, "Application Settings", "Version", "3.5/2");
    SetValue(HKEY_CURRENT_USER, "Application Settings", "DBRetentionDrive_CD", "D");
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Bar", "ToolButtons", "1");
    Open().OnInstall();
    const std::string name = Only(Native("drives/D/BackUpCDDB-QWX"));
    ASSERT_EQ(name.rfind("Upgrade-3.5_2-", 0), 0u) << name;  // a version is no path
    const std::string up = "drives/D/BackUpCDDB-QWX/" + name;
    EXPECT_EQ(Text(up + "/VranCDDB-QWX/User11/ldborders.dat"), std::string("orders\0\x01\xff", 10));
    EXPECT_EQ(Text(up + "/VranCDDB-QWX/ComVranCDDB/ldbclientinfo.dat"), "clients");
    EXPECT_EQ(Text(up + "/VRANCDData-QWX/MWTemp.dat"), "temp");
    const std::string settings = Text(up + "/Settings.txt");
    // Searching for both lines as one text proves that the value stands directly below the heading
    // of its own key.
    EXPECT_NE(settings.find("[HKEY_CURRENT_USER\\SOFTWARE\\ZEMLO\\VRANCD-QWX\\User Settings\\User11\\Bar]\n"
                            "ToolButtons=1:31\n"),
              std::string::npos)
        << settings;
    EXPECT_TRUE(Exists(up + "/Complete.txt"));
    // And then the install went on.
    EXPECT_FALSE(Exists("drives/D/VranCDDB-QWX/User11"));
    EXPECT_FALSE(ValueExists("User Settings\\User11\\Bar", "ToolButtons"));
}

TEST_F(OldInstallation, ThatCannotBeCopiedFaithfullyIsLeftAsItWas) {
    MakePackage();
    Put("drives/D/VranCDDB-QWX/User11/ldborders.dat", "orders");
    Put("drives/D/VranCDDB-QWX/target.dat", "t");
    // The target exists and lies inside the installation, so it is the link itself that stops the
    // copy, not a broken target.
    fs::create_symlink(Native("drives/D/VranCDDB-QWX/target.dat"), Native("drives/D/VranCDDB-QWX/User11/link.dat"));
    SetValue(HKEY_CURRENT_USER, "User Settings\\User11\\Bar", "ToolButtons", "1");
    SetValue(HKEY_CURRENT_USER, "Application Settings", "Version", "3.5.2");
    Open().OnInstall();
    // Comparing the whole list also proves that no second box, such as a success message,
    // followed.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Backup of the installed terminal failed. Nothing was changed."}));
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX/User11/ldborders.dat"), "orders");
    EXPECT_EQ(Value("User Settings\\User11\\Bar", "ToolButtons"), "1");
    EXPECT_EQ(Value("Application Settings", "Version"), "3.5.2");
    // The backup folder may have been created, but no partial copy may remain in it.
    EXPECT_TRUE(!Exists("drives/D/BackUpCDDB-QWX") || fs::is_empty(Native("drives/D/BackUpCDDB-QWX")));
}

TEST_F(OldInstallation, AFileWhereTheApplicationFolderBelongsStopsTheInstall) {
    MakePackage();
    // Put makes a regular file under the name that the install uses for a folder. It must be
    // reported like a failed copy and keep its content.
    Put("drives/D/VranCDDB-QWX", "a file");
    Open().OnInstall();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Backup of the installed terminal failed. Nothing was changed."}));
    EXPECT_EQ(Text("drives/D/VranCDDB-QWX"), "a file");
}

}  // namespace
}  // namespace installertest
