/*
 * Prepares what a demo terminal reads at its first logon. WriteDemoSettings goes through the
 * settings objects in turn: defaults, connection profile, the logon values beside it, one value
 * per demo dealer, then the view settings; the first write that fails ends it with 0, and what was
 * written before stays. WriteDemoDatabases resolves a folder on a mapped drive and starts the
 * database engine only if one of two databases is missing there.
 */
#include "demosetup/DemoSettings.h"

#include <cstdlib>
#include <filesystem>

#include "app/CAppRegistry.h"
#include "app/CConfig.h"
#include "localdb/CRDMAppDatabase.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "platform/sys/Paths.h"
#include "runtime/CRegistry.h"

namespace demosetup {

namespace {
// hostsim's demo.conf: the segment's default initial password.
constexpr char kDemoInitialPassword[] = "init1234";
// The PRO PAN each demo dealer has saved in the order-entry defaults: a
// proprietary order is refused without one.
constexpr struct {
    // Also the name of the dealer's own key below "User Settings\CD".
    const char* user;
    const char* pan;
} kDemoProPans[] = {{"1001", "DEMOD1001A"}, {"1002", "DEMOD1002A"}};
}  // namespace

std::string DemoLogonKeyFile() {
    const char* keys = std::getenv("VRAN_DEMO_LOGON_KEYS");
    // An empty variable counts as unset.
    return keys && *keys ? keys : VRAN_DEMO_LOGON_KEYS_DEFAULT;
}

int WriteDemoSettings(const DemoPorts& ports) {
    CAppRegistry registry;
    if (!registry.WriteDefaultAppSettings()) return 0;
    CONNECTION_SETTINGS r{};
    CConfig::SetField(r.Market, "CD");
    CConfig::SetField(r.KeyBoard, "Standard");
    CConfig::SetField(r.LocalIPAddress, "127.0.0.1");
    CConfig::SetField(r.LogDrive, "D");
    CConfig::SetField(r.ReportDrive, "D");
    CConfig::SetField(r.InteractiveProtocol, "TCP");
    CConfig::SetField(r.InteractiveIPAddress, "127.0.0.1");
    CConfig::SetField(r.InteractiveTCPPort, ports.interactivePort);
    CConfig::SetField(r.PrimaryMarketProtocol, "UDP");
    CConfig::SetField(r.PrimaryMarketAddressUDP, "239.255.42.1");
    CConfig::SetField(r.PrimaryMarketCallDataUDP, ports.broadcastPort);
    // The secondary market gets the same group and port as the primary, so a changed broadcast
    // port moves both.
    CConfig::SetField(r.SecondaryMarketProtocol, "UDP");
    CConfig::SetField(r.SecondaryMarketAddressUDP, "239.255.42.1");
    CConfig::SetField(r.SecondaryMarketCallDataUDP, ports.broadcastPort);
    if (!registry.WriteConnectionSettings(r, "DEMO")) return 0;
    // What the logon reads of the profile beside the record.
    CRegistry profile;
    if (profile.Open(HKEY_CURRENT_USER, std::string(CAppRegistry::kRootPath) + "\\Application Settings", "DEMO", 1) !=
            1 ||
        !profile.WriteString("LogonKeyFile", DemoLogonKeyFile().c_str()) ||
        !profile.WriteString("DefaultInitialPassword", kDemoInitialPassword))
        return 0;
    for (const auto& dealer : kDemoProPans) {
        CRegistry user;
        if (user.Open(HKEY_CURRENT_USER, std::string(CAppRegistry::kRootPath) + "\\User Settings\\CD", dealer.user,
                      1) != 1 ||
            !user.WriteString("PRO PAN Value", dealer.pan))
            return 0;
    }
    USER_VIEW_SETTINGS view{1, 1, 0, 0};
    return registry.WriteViewSettings(view, "0", 1);
}

int WriteDemoDatabases(std::string& error) {
    std::string root;
    if (!platform::ResolvePath("D:\\VRANCDDB-QWX", root)) {
        error = "drive D is not configured";
        return 0;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(root, ec);
    // The .dbd file itself is looked for, so a folder left without it counts as missing. The same
    // goes for a lookup that fails, since exists then answers false.
    const bool haveInitial = fs::exists(fs::path(root) / localdb::kInitialFolder / "IdvVranCDDB.dbd", ec);
    const bool haveCommon = fs::exists(fs::path(root) / "ComVranCDDB" / "ComVranCDDB.dbd", ec);
    if (haveInitial && haveCommon) return 1;
    if (CRDMAppDatabase::TfsInit(root.c_str()) != 0) {
        error = "the database engine does not start on " + root;
        return 0;
    }
    // An existing database short-circuits its own write and is left alone; a failure on the first
    // skips the second, so error keeps the first reason.
    const bool ok = (haveInitial || localdb::WriteInitialUserDatabase(root, error)) &&
                    (haveCommon || localdb::WriteEmptyCommonDatabase(root, error));
    // Reached whether or not the writes succeeded, so each successful TfsInit is matched by one
    // TfsTerm.
    CRDMAppDatabase::TfsTerm();
    return ok ? 1 : 0;
}

}  // namespace demosetup
