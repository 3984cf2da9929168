// Every folder and registry key of a market, named in one place from the
// market's drive letters, user id and suffix.
#include <cstdio>

#include "platform/registry/Registry.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace {

constexpr const char kRegistryRoot[] = "SOFTWARE\\ZEMLO\\VranCD-QWX";

struct MarketParts {
    std::string drive;   // LogDrive, without the colon
    std::string id;      // the market's user id in decimal
    std::string suffix;  // "CD" for market 1, else empty
};

MarketParts PartsOf(int market) {
    MarketParts parts;
    int id = 0;
    if (const CSessionLink* session = GetSessionLink()) {
        parts.drive = session->GetMarketProfile(market).logDrive;
        id = session->GetMarketUserId(market);
    }
    parts.id = std::to_string(id);
    parts.suffix = market == 1 ? "CD" : "";
    return parts;
}

}  // namespace

std::string CUtility::GetPath(int16_t market, int16_t kind) {
    const MarketParts p = PartsOf(market);
    const std::string data = p.drive + ":\\VranCDData-QWX";
    const std::string root = kRegistryRoot;
    switch (kind) {
        case 0: return data;
        case 1: return data + "\\Colour";
        case 2: return data + "\\Images";
        case 3: return data + "\\" + p.suffix + "\\User" + p.id;
        case 4: return p.drive + ":\\VRANCDDB-QWX";
        case 5: return p.drive + ":\\VranCDDB-QWX\\BACKUP";
        case 6: return p.drive + ":\\VRANCDDB-QWX\\INITIAL";
        case 7: return p.drive + ":\\VRANCDDB-QWX" + (market == 0 ? "CM" : "") + "\\User" + p.id;
        case 8: return root;
        case 9: return root + "\\Application Settings";
        case 10: return root + "\\User Settings\\" + p.id;
        case 11: return data + "\\Theme";
        case 12: return root + "\\User Settings\\" + p.suffix;
        case 13: return data + "\\MWBackup";
        default: return p.drive + ":\\";
    }
}

std::string CUtility::GetBackupFolder(int market, const std::string& tail, int userFolder, int backupDrive) {
    const MarketParts p = PartsOf(market);
    std::string drive = p.drive;
    if (backupDrive == 1) {
        // Read only: a missing value is not written back.
        CRegistry key;
        drive.clear();
        if (key.Open(HKEY_CURRENT_USER, kRegistryRoot, "Application Settings", 0) == 1)
            drive = key.ReadString("BackUPDrive");
        if (drive.empty()) drive = "A";
    }
    std::string folder = drive + ":" + (backupDrive == 1 ? "\\BackUpCDDB-QWX\\" : "\\VRANCDDB-QWX\\");
    if (userFolder == 1) {
        if (market == 0) folder += "CM\\";
        if (market == 1) folder += "CD\\";
        folder += "User" + p.id + "\\";
    }
    return folder + tail;
}

std::string CUtility::GetColourKeyName() {
    int market = 0;
    if (const CSessionLink* session = GetSessionLink()) market = session->GetLastLogonMarket();
    const MarketParts p = PartsOf(market);
    return "Color_" + p.id + "_" + p.suffix;
}
