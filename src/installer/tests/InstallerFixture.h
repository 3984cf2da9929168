/*
 * Gives a test its own small machine and takes it away again. SetUp builds the folders and points
 * the environment, drive map, registry, runtime folder and working folder at them; Open then
 * creates the dialog, and TearDown destroys it before those settings go back. The settings belong
 * to the whole process, so a dialog must not outlive its test. The file helpers take paths
 * relative to the temporary folder, the registry helpers take subkeys of the settings key.
 */
#pragma once
// An installer on a temporary machine: drives C and D, a home folder with
// its XDG folders, a registry folder, a runtime folder for the named mutexes
// and a package folder as the working folder. The dialog is made modeless,
// on drive D (the second entry of the drive list).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "installer/CInstallerDlg.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "test-support/TempFolder.h"

namespace installertest {

namespace fs = std::filesystem;

class InstallerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        ASSERT_FALSE(temp.path.empty());
        for (const char* d : {"drives/C", "drives/D", "home", "config", "data", "registry", "runtime", "package"})
            fs::create_directories(temp.path + "/" + d);
        // An unset variable and an empty one are both kept as "", and TearDown unsets either.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            saved[name] = v ? v : "";
        }
        setenv("HOME", (temp.path + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp.path + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (temp.path + "/data").c_str(), 1);
        platform::SetDriveMap({{'C', temp.path + "/drives/C"}, {'D', temp.path + "/drives/D"}});
        platform::SetRegistryFolder(temp.path + "/registry");
        platform::SetRuntimeFolder(temp.path + "/runtime");
        // Must be read before the next line moves into the package; TearDown and the picture tests
        // need the starting folder.
        oldCwd = fs::current_path();
        fs::current_path(temp.path + "/package");
        platform::MessageBoxService::Instance().Clear();
    }
    void TearDown() override {
        // The window goes while its object still lives. A test may have destroyed it already,
        // hence the check of the handle.
        if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
        dialog.reset();
        // An uninstall may have removed the folder the process stands in; the stored path is
        // absolute, so the way back still works.
        fs::current_path(oldCwd);
        for (auto& [name, value] : saved) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        platform::SetRegistryFolder("");
        platform::SetRuntimeFolder("");
        platform::ResetDriveMap();
        platform::MessageBoxService::Instance().Clear();
    }

    // The dialog as the user sees it, on drive D; its clock stands at a fixed time.
    CInstallerDlg& Open() {
        dialog = std::make_unique<CInstallerDlg>("");
        // The clock is set before Create, so that code run during creation already reads the fixed
        // time.
        dialog->SetClock([] { return int64_t{1767225600}; });
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns a reference.
        EXPECT_TRUE(dialog->Create(CInstallerDlg::IDD));
        return *dialog;
    }

    std::string Native(const std::string& rel) const { return temp.path + "/" + rel; }
    // rel below the temporary machine: "drives/D/VranCDDB-QWX/x".
    void Put(const std::string& rel, const std::string& text) const {
        // Missing parent folders are made first, and an existing file is replaced. The text is
        // written by its length in binary mode, so zero bytes survive.
        fs::create_directories(fs::path(Native(rel)).parent_path());
        std::ofstream(Native(rel), std::ios::binary) << text;
    }
    // A missing file reads as "", just like an empty one; use Exists where the difference matters.
    std::string Text(const std::string& rel) const {
        std::ifstream in(Native(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Looks at the entry itself and does not follow a link, so a link whose target is gone still
    // counts as existing. An error counts as missing.
    bool Exists(const std::string& rel) const {
        std::error_code ec;
        return fs::exists(fs::symlink_status(Native(rel), ec));
    }
    // Counts regular files at every depth; a folder that cannot be opened gives 0.
    int FilesBelow(const std::string& rel) const {
        int n = 0;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(Native(rel), ec))
            if (e.is_regular_file()) ++n;
        return n;
    }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }

    // A value of the settings key of the current user ("" when missing).
    static std::string Value(const std::string& subKey, const char* name) {
        HKEY key = nullptr;
        const std::string path = std::string("SOFTWARE\\ZEMLO\\VRANCD-QWX\\") + subKey;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
        // Zero-filled, so a text shorter than the buffer ends properly even if stored without a
        // terminator.
        char text[256] = {};
        DWORD size = sizeof text;
        const LSTATUS s = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return s == ERROR_SUCCESS ? std::string(text) : std::string();
    }
    static void SetValue(HKEY root, const std::string& subKey, const char* name, const std::string& text) {
        HKEY key = nullptr;
        // An empty subkey means the settings key itself; "User Settings\\User11\\Bar" is appended
        // after one backslash.
        const std::string path = std::string("SOFTWARE\\ZEMLO\\VRANCD-QWX") + (subKey.empty() ? "" : "\\" + subKey);
        ASSERT_EQ(RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size includes the terminating zero: "1" is stored as two bytes.
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
    static bool ValueExists(const std::string& subKey, const char* name) {
        HKEY key = nullptr;
        const std::string path = std::string("SOFTWARE\\ZEMLO\\VRANCD-QWX\\") + subKey;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        // Without a data buffer the query tells just whether the value is there, so an empty text
        // counts as existing, unlike in Value.
        const bool found = RegQueryValueEx(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }

    // A small package: the program, the help file, a database folder and the data folder.
    void MakePackage() const {
        Put("package/vran-fxd-install", "installer");
        Put("package/VranCDDB-QWX/vran-fxd", "program v2");
        Put("package/VranCDDB-QWX/Vran-FXDHelp.chm", "help");
        Put("package/VranCDDB-QWX/INITIAL/ComVranCDDB.dbd", "initial dictionary");
        Put("package/VRANCDData-QWX/Colour/VranCD.ncf", "scheme");
    }

    // Declared before dialog, so it is destroyed after it.
    testsupport::TempFolder temp{"installer"};
    std::unique_ptr<CInstallerDlg> dialog;
    fs::path oldCwd;
    std::map<std::string, std::string> saved;
};

}  // namespace installertest
