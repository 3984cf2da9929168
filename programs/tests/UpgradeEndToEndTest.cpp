// The upgrade through the real terminal: the demo dealer logs on and off, the
// terminal ends and lets go of its single-instance name, the installer runs
// again from a package folder (this build's) onto the same drive, and the
// terminal started again on the same folders logs the dealer on; the
// Upgrade copy holds the old application folder byte for byte. The dealer's
// own data (clients, a debarred client, a portfolio and the order-entry
// default, made through their dialogs) is there again after the upgrade.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "LogonEndToEnd.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryDefault.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "securities/CSecListSheet.h"
#include "securities/CSecurityList.h"
#include "test-support/ModalScript.h"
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

// The ids of the client master's controls (the debarred clients' dialog has the same).
enum : int { kMasterAccount = 1082, kMasterName = 1004, kMasterPan = 1130, kMasterAdd = 1000, kMasterExit = 8,
             kMasterStatus = 1005 };
// The command of the order-entry defaults dialog.
constexpr UINT kCommandOrderEntryDefaults = 32809;

std::string ItemText(HWND dialog, int id) {
    char text[128] = {};
    ::GetWindowText(::GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

std::string Field(const char* text, size_t size) { return std::string(text, ::strnlen(text, size)); }

// What the dealer made, as the terminal's readers give it back.
struct DealerData {
    std::vector<std::string> clients;  // account, name, participant and PAN of the member's clients
    bool debarred = false;
    std::vector<int32_t> portfolio;  // the portfolio's contracts
    std::string orderDefault;        // quantity mode, quantity, remarks
    bool operator==(const DealerData&) const = default;
};

std::string Shown(const DealerData& d) {
    std::string text = "clients:";
    for (const std::string& c : d.clients) text += " [" + c + "]";
    text += d.debarred ? "; debarred" : "; not debarred";
    text += "; portfolio:";
    for (int32_t token : d.portfolio) text += " " + std::to_string(token);
    return text + "; default [" + d.orderDefault + "]";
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

    // A client dialog opened by Ctrl+Shift and the letter; the dialog was a
    // window of its own, so the terminal's frame is made active again.
    bool InDialogOpenedBy(char letter, const char* caption, HWND& dialog,
                          std::vector<testsupport::ModalScript::Step> steps) {
        const bool done = LogonEndToEnd::InDialogOpenedBy(letter, caption, dialog, std::move(steps));
        ::SetActiveWindow(t.Frame()->GetSafeHwnd());
        return done;
    }
    // Two steps that type the text (letters and digits) into a dialog's edit
    // and wait until it shows it.
    static void TypeInto(std::vector<testsupport::ModalScript::Step>& steps, HWND& dialog, int id, std::string text) {
        steps.push_back([&dialog, id, text] {
            ::SetFocus(::GetDlgItem(dialog, id));
            for (char c : text) platform::display::InjectKeyPress(static_cast<UINT>(c));
            return true;
        });
        steps.push_back([&dialog, id, text] { return ItemText(dialog, id) == text; });
    }
    // Account, name and PAN typed into the client master and added.
    static void AddClient(std::vector<testsupport::ModalScript::Step>& steps, HWND& dialog, const char* account,
                          const char* name, const char* pan) {
        TypeInto(steps, dialog, kMasterAccount, account);
        TypeInto(steps, dialog, kMasterName, name);
        if (pan) TypeInto(steps, dialog, kMasterPan, pan);
        steps.push_back([&dialog] {
            ::SendDlgItemMessage(dialog, kMasterAdd, BM_CLICK, 0, 0);
            EXPECT_EQ(ItemText(dialog, kMasterStatus), " Add Successful ");
            return true;
        });
    }

    CSecurityList* OpenTheSecurityList() {
        shell::GetHooks().showToolWindow(t.Frame(), ID_SECURITY_LIST, CSecListSheet::kObjectSlot);
        PumpUntil([] { return CSecurityList::GetOpen() != nullptr; }, 5000);
        return CSecurityList::GetOpen();
    }
    static void Click(CSecurityList& page, UINT id) {
        ::SendMessage(::GetDlgItem(page.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }

    // The dealer's day before the upgrade: two clients in the client master,
    // one debarred client, a portfolio of every contract the security list
    // finds, and the order-entry default enabled with a fixed quantity and
    // remarks.
    void MakeTheDealersData() {
        HWND dialog = nullptr;
        std::vector<testsupport::ModalScript::Step> steps;
        AddClient(steps, dialog, "UPCLI1", "FIRSTCLIENT", "ABCDE1234F");
        AddClient(steps, dialog, "UPCLI2", "SECONDCLIENT", "ABCDE1234G");
        steps.push_back([&dialog] {
            ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
            return true;
        });
        ASSERT_TRUE(InDialogOpenedBy('M', "Client Master", dialog, steps));
        steps.clear();
        AddClient(steps, dialog, "UPBAR1", "BARREDCLIENT", nullptr);
        steps.push_back([&dialog] {
            ::SendDlgItemMessage(dialog, kMasterExit, BM_CLICK, 0, 0);
            return true;
        });
        ASSERT_TRUE(InDialogOpenedBy('D', "Debarred Client Master", dialog, steps));

        CSecurityList* page = OpenTheSecurityList();
        ASSERT_NE(page, nullptr);
        ::SetWindowText(::GetDlgItem(page->GetSafeHwnd(), CSecurityList::kSecurityName), "");
        Click(*page, CSecurityList::kSearch);
        ASSERT_FALSE(page->ContractRows().empty()) << page->GetStatus();
        ::SetWindowText(::GetDlgItem(page->GetSafeHwnd(), CSecurityList::kPortfolioCombo), "UPGPF");
        Click(*page, CSecurityList::kRemoveAll);
        Click(*page, CSecurityList::kSelectAll);
        Click(*page, CSecurityList::kMove);
        ASSERT_FALSE(page->PortfolioRows().empty());
        Click(*page, CSecurityList::kSave);
        EXPECT_EQ(page->GetStatus(), "Portfolio has been Saved");
        CSecListSheet::GetOpen()->SendMessage(WM_CLOSE, 0, 0);
        testsupport::PumpPending();

        testsupport::ModalScript defaults;
        HWND shown = nullptr;
        std::string status;
        defaults.Add([&] {
            shown = ::FindWindow(nullptr, "Order Entry Default");
            if (!shown || !::IsWindowVisible(shown)) return false;
            ::SendDlgItemMessage(shown, COrderEntryDefault::kEnable, BM_CLICK, 0, 0);
            ::SendDlgItemMessage(shown, COrderEntryDefault::kDefaultQty, BM_CLICK, 0, 0);
            ::SetWindowText(::GetDlgItem(shown, COrderEntryDefault::kDefaultQtyEdit), "7");
            ::SetWindowText(::GetDlgItem(shown, COrderEntryDefault::kRemarks), "KEPTBYUPGRADE");
            ::SendDlgItemMessage(shown, COrderEntryDefault::kSave, BM_CLICK, 0, 0);
            status = ItemText(shown, COrderEntryDefault::kStatus);
            ::SendDlgItemMessage(shown, COrderEntryDefault::kExit, BM_CLICK, 0, 0);
            return true;
        });
        defaults.Start();
        AfxGetApp()->OnCmdMsg(kCommandOrderEntryDefaults, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return defaults.Done() && !::IsWindow(shown); }, 15000))
            << "steps left " << defaults.Remaining() << "; boxes " << BoxTexts();
        EXPECT_EQ(defaults.Abandoned(), 0);
        EXPECT_EQ(status, " Default Values Stored  ") << BoxTexts();
        ::SetActiveWindow(t.Frame()->GetSafeHwnd());
    }

    // The dealer's data as the logged-on terminal reads it.
    DealerData ReadTheDealersData() {
        DealerData d;
        CKorvexDB& db = *t.Session().m_pDatabase;
        const std::string member(t.Session().GetMarketSession(1).m_MemberId);
        std::vector<ldb_client_info> clients;
        db.ReadClientInfo(member.c_str(), clients);
        for (const ldb_client_info& c : clients)
            d.clients.push_back(Field(c.account_number, sizeof c.account_number) + "," +
                                Field(c.client_name, sizeof c.client_name) + "," +
                                Field(c.participant_id, sizeof c.participant_id) + "," + Field(c.pan, sizeof c.pan));
        d.debarred = db.IsDebarredClient("UPBAR1", member.c_str()) == -5;
        std::vector<ldb_security_info> contracts;
        std::vector<ldb_portf_info> entries;
        db.GetMultipleSecByPorf("UPGPF", contracts, entries, 1);
        for (const ldb_security_info& c : contracts) d.portfolio.push_back(static_cast<int32_t>(c.token));
        ldb_ord_default_info o{};
        if (db.GetOrdDefault(o, 1) == 0)
            d.orderDefault = std::to_string(static_cast<int16_t>(o.quantity_mode)) + "," +
                             Field(o.default_quantity, sizeof o.default_quantity) + "," +
                             Field(o.remarks, sizeof o.remarks);
        return d;
    }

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

namespace {

// The dealer's clients, debarred client, portfolio and order-entry default
// made through their dialogs before the upgrade are read back the same after
// it, at the next logon (the upgrade empties the application folder, so the
// logon takes them in from what the installer saved); the master files are
// uploaded again, as a fresh installation needs them.
TEST_F(UpgradeEndToEnd, AnUpgradeKeepsTheDealersClientsPortfolioAndOrderEntryDefault) {
    ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
    ASSERT_NO_FATAL_FAILURE(MakeTheDealersData());
    const DealerData before = ReadTheDealersData();
    ASSERT_EQ(before.clients.size(), 2u) << Shown(before);
    ASSERT_EQ(before.clients[0], "UPCLI1,FIRSTCLIENT,,ABCDE1234F");
    ASSERT_TRUE(before.debarred);
    ASSERT_FALSE(before.portfolio.empty());
    ASSERT_EQ(before.orderDefault, "2,7,KEPTBYUPGRADE");

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_EQ(t.Session().GetLoggedOnMarketCount(), 0);
    ASSERT_TRUE(t.Stop());
    const std::string package = MakePackage();
    ASSERT_FALSE(package.empty());
    ASSERT_EQ(RunInstaller(package), 0) << "the install did not end with \"Installation Done!\": " << ReadOutput();
    // The new application folder holds the package's empty client master:
    // what comes back comes through the installer's backup folder.
    const fs::path app = Entry(t.DriveFolder('D'), "VranCDDB-QWX");
    const fs::path pristine = fs::path(package) / "VranCDDB-QWX" / "ComVranCDDB" / "ldbclientinfo.dat";
    ASSERT_TRUE(fs::exists(pristine));
    EXPECT_TRUE(Bytes(Entry(Entry(app, "ComVranCDDB"), "ldbclientinfo.dat")) == Bytes(pristine));
    const fs::path backups = Entry(t.DriveFolder('D'), "BackUpCDDB-QWX");
    ASSERT_FALSE(backups.empty());
    EXPECT_FALSE(Entry(backups, "ldbclientinfo.dat").empty());
    EXPECT_FALSE(Entry(backups, "ldbdebarredcliinfo.dat").empty());

    ASSERT_TRUE(t.Start()) << BoxTexts();
    ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000))
        << BoxTexts();
    ASSERT_NO_FATAL_FAILURE(UploadMasterFilesAndLogOn());
    const DealerData after = ReadTheDealersData();
    EXPECT_TRUE(after == before) << "before: " << Shown(before) << "\nafter:  " << Shown(after);
    // Taken in once: the saved client files are gone.
    EXPECT_TRUE(Entry(backups, "ldbclientinfo.dat").empty());
    EXPECT_TRUE(Entry(backups, "ldbdebarredcliinfo.dat").empty());
}

}  // namespace
