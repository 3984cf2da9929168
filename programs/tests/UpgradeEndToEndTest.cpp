// The upgrade through the real terminal: the demo dealer logs on and off, the
// terminal ends and lets go of its single-instance name, the installer runs
// again from a package folder (this build's) onto the same drive, and the
// terminal started again on the same folders logs the dealer on; the
// Upgrade copy holds the old application folder byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "LogonEndToEnd.h"
#include "common/WindowMessages.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace logone2e;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) out[fs::relative(e.path(), folder).string()] = Bytes(e.path());
    return out;
}

// The entry of a folder whose name matches regardless of case, as the
// terminal's paths do; empty when there is none.
fs::path Entry(const fs::path& folder, const std::string& name) {
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (upper(e.path().filename().string()) == upper(name)) return e.path();
    return {};
}

class UpgradeEndToEnd : public LogonEndToEnd {
protected:
    // The package folder as scripts/package makes it from this build.
    std::string MakePackage() {
        const std::string folder = work.path + "/package";
        const std::string command = std::string("BUILD='") + VRAN_BUILD_DIR + "' VRAN_PACKAGE_NO_BUILD=1 '" +
                                    VRAN_SOURCE_DIR + "/scripts/package' '" + folder + "' > /dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? folder : "";
    }
    // One install from the package folder onto drive D, by the installer in
    // a process of its own on the terminal's registry, drives and runtime
    // folder, its desktop and menu entries under a home folder of the test's.
    int RunInstaller(const std::string& package) {
        const std::string home = work.path + "/home";
        fs::create_directories(home);
        const std::string f = t.Folder();
        const std::string command = "HOME='" + home + "' XDG_DATA_HOME='" + home + "/.local/share' XDG_CONFIG_HOME='" +
                                    home + "/.config' VRAN_DISPLAY=headless '" + INSTALL_CHILD + "' '" + package +
                                    "' '" + f + "/C' '" + f + "/D' '" + f + "/registry' '" + f + "/runtime' > '" +
                                    work.path + "/installer.out' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string ReadOutput() { return Bytes(work.path + "/installer.out"); }

    testsupport::TempFolder work{"vran-upgrade"};
};

TEST_F(UpgradeEndToEnd, AnUpgradeCopiesTheStoppedTerminalWholeAndItsNextStartLogsTheDealerOn) {
    ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_EQ(s.GetLoggedOnMarketCount(), 0);
    ASSERT_TRUE(t.Stop());
    const fs::path databases = Entry(t.DriveFolder('D'), "VranCDDB-QWX");
    ASSERT_FALSE(databases.empty());
    const std::map<std::string, std::string> old = Files(databases);
    ASSERT_FALSE(old.empty());

    const std::string package = MakePackage();
    ASSERT_FALSE(package.empty());
    ASSERT_EQ(RunInstaller(package), 0) << "the install did not end with \"Installation Done!\": " << ReadOutput();

    // The whole old application folder, copied before anything changed.
    fs::path upgrade;
    const fs::path backups = Entry(t.DriveFolder('D'), "BackUpCDDB-QWX");
    ASSERT_FALSE(backups.empty()) << ReadOutput();
    for (auto& e : fs::directory_iterator(backups))
        if (e.path().filename().string().rfind("Upgrade-", 0) == 0) upgrade = e.path();
    ASSERT_FALSE(upgrade.empty());
    EXPECT_TRUE(fs::exists(upgrade / "Complete.txt"));
    const fs::path copy = Entry(upgrade, "VranCDDB-QWX");
    ASSERT_FALSE(copy.empty());
    const std::map<std::string, std::string> copied = Files(copy);
    EXPECT_EQ(copied.size(), old.size());
    for (const auto& [name, bytes] : old) {
        const auto it = copied.find(name);
        ASSERT_NE(it, copied.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs from the old file";
    }

    // The terminal again, on the same folders: the dealer logs on.
    ASSERT_TRUE(t.Start()) << BoxTexts();
    CAppSession& again = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(again, 1)) != nullptr; }, 10000)) << BoxTexts();
    ASSERT_NO_FATAL_FAILURE(LogOnAndWaitForDownloads());
    EXPECT_TRUE(fs::exists(Entry(t.DriveFolder('D'), "VranCDDB-QWX") / "vran-fxd"));
}

}  // namespace
