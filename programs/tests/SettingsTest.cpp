// The settings object on its own registry: the configuration check, the
// profiles and the user keys, with the values a damaged registry can hold.
#include <gtest/gtest.h>

#include <functional>

#include "app/CAppCommands.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/FieldText.h"
#include "app/CKORVEXApp.h"
#include "app/CPosition.h"
#include "harness/TerminalHarness.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"

namespace {

const std::string kRoot = CAppRegistry::kRootPath;

void Write(const std::string& path, const char* name, const char* value) {
    CRegistry key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, path, "", 1), 1);
    key.WriteString(name, value);
}

std::string Value(const std::string& path, const char* name) {
    CRegistry key;
    return key.Open(HKEY_CURRENT_USER, path, "", 0) == 1 ? key.ReadString(name) : "<no key>";
}

TEST(Settings, ConfigurationCheck) {
    harness::TerminalHarness t;  // its own registry
    CAppRegistry r;
    EXPECT_EQ(r.ReadAppSettings(), 0);
    ASSERT_TRUE(t.Configure());
    EXPECT_EQ(r.ReadAppSettings(), 1);

    // A template user without Menu gets the four template values back.
    CRegistry tmpl;
    ASSERT_EQ(tmpl.Open(HKEY_CURRENT_USER, kRoot + "\\User Settings\\CD", "0", 0), 1);
    tmpl.DeleteValue("Menu");
    tmpl.Close();
    EXPECT_EQ(r.ReadAppSettings(), 1);
    EXPECT_EQ(Value(kRoot + "\\User Settings\\CD\\0", "Menu"), "1");

    // Any market but CD is not configured; nor is a profile that is gone.
    Write(kRoot, "DefaultMarket", "CM");
    EXPECT_EQ(r.ReadAppSettings(), 0);
    Write(kRoot, "DefaultMarket", "CD");
    Write(kRoot + "\\Application Settings", "CDDefault", "GONE");
    EXPECT_EQ(r.ReadAppSettings(), 0);
}

TEST(Settings, ProfilesAndReportConnection) {
    harness::TerminalHarness t;
    CONNECTION_SETTINGS rec{};
    CConfig::SetField(rec.Market, "CM");
    CConfig::SetField(rec.InteractiveProtocol, "TCP");
    CConfig::SetField(rec.InteractiveCallData, "AB_CD_X");
    CAppRegistry r;
    // A profile of another market is written but names no default.
    EXPECT_EQ(r.WriteConnectionSettings(rec, "P1"), 0);
    EXPECT_EQ(Value(kRoot + "\\Application Settings\\P1", "InteractiveCallData"), "AB_CD_X");
    EXPECT_EQ(Value(kRoot, "DefaultMarket"), "");
    EXPECT_EQ(Value(kRoot + "\\Application Settings", "CDDefault"), "");

    CConfig config;
    config.LoadConnection("P1");
    EXPECT_EQ(localdb::FieldText(config.m_Report.InteractiveCallData), "AB_CD_rpt");
    Write(kRoot + "\\Application Settings\\P1", "InteractiveCallData", "NOSEP");
    config.LoadConnection("P1");
    EXPECT_EQ(localdb::FieldText(config.m_Report.InteractiveCallData), "rpt");

    // A value longer than its field is cut, keeping the terminating zero.
    Write(kRoot + "\\Application Settings\\P1", "LogDrive", "DRIVE");
    config.LoadConnection("P1");
    EXPECT_EQ(localdb::FieldText(config.m_Current.LogDrive), "DRI");

    // A name that names no profile reads empty and leaves no profile behind.
    config.LoadConnection("P1X");
    EXPECT_EQ(localdb::FieldText(config.m_Current.Market), "");
    EXPECT_EQ(localdb::FieldText(config.m_Current.InteractiveCallData), "");
    EXPECT_EQ(Value(kRoot + "\\Application Settings\\P1X", "Market"), "<no key>");
}

TEST(Settings, DatabaseDriveIsOneLetterOrTheWorkingFolder) {
    harness::TerminalHarness t;
    EXPECT_EQ(CKORVEXApp::GetDBDrive(), ".\\");
    Write(kRoot + "\\Application Settings", "CDDefault", "P");
    EXPECT_EQ(CKORVEXApp::GetDBDrive(), ".\\");  // no profile key
    Write(kRoot + "\\Application Settings\\P", "Market", "CD");
    EXPECT_EQ(CKORVEXApp::GetDBDrive(), ".\\");  // no LogDrive
    for (const char* bad : {"", "DD", "1", "D:"}) {
        Write(kRoot + "\\Application Settings\\P", "LogDrive", bad);
        EXPECT_EQ(CKORVEXApp::GetDBDrive(), ".\\") << bad;
    }
    Write(kRoot + "\\Application Settings\\P", "LogDrive", "D");
    EXPECT_EQ(CKORVEXApp::GetDBDrive(), "D:\\VRANCDDB-QWX\\");
}

// The log-off save writes the user's Tools switches and price-font flags as
// the user left them, under the key the next logon reads them from: the
// user's own for a dealer, the second user number for user types 1 and 2.
TEST(Settings, TheLogOffSaveIsReadBackForEveryUserType) {
    harness::TerminalHarness t;
    CAppSession& s = t.Session();
    CMarketSession& cd = s.GetMarketSession(1);
    cd.m_UserId = 55;
    cd.m_LogonUserId = 77;
    struct Option {
        const char* name;
        std::function<void(int32_t)> set;
    };
    auto sw = [&s](int i) { return [&s, i](int32_t v) { s.m_Switches[i] = v; }; };
    const Option options[] = {
        {"DisablePrimary", sw(kSwitchDisableInquiry)},
        {"DefaultFromMW", sw(kSwitchOrdEntryFromMW)},
        {"OrderConfirmation", sw(kSwitchWarningCheck)},
        {"OrderPriceFocus", sw(kSwitchLimitPriceFocus)},
        {"ImpVolatility", sw(kSwitchImpliedVolatility)},
        {"OptionGreeks", sw(kSwitchOptionGreeks)},
        {"MarketWatchPriceFont", [&s](int32_t v) { s.m_MarketWatchPriceFont = v; }},
        {"AssetWindowPriceFont", [&s](int32_t v) { s.m_AssetWindowPriceFont = v; }},
    };
    for (int16_t type : {0, 1, 2}) {
        cd.m_UserType = type;
        // Both patterns in turn, so that every value is once "1" and once "0".
        for (int pattern = 0; pattern < 2; ++pattern) {
            SCOPED_TRACE("user type " + std::to_string(type) + ", pattern " + std::to_string(pattern));
            for (size_t i = 0; i < std::size(options); ++i) options[i].set((i + pattern) % 2 == 0 ? 1 : 0);
            ASSERT_EQ(CUtility::SaveUserSettings(1, 1), 1);
            for (size_t i = 0; i < std::size(options); ++i) {
                std::string text;
                EXPECT_EQ(CAppRegistry().GetUserValue(options[i].name, text, 1), 1) << options[i].name;
                EXPECT_EQ(text, (i + pattern) % 2 == 0 ? "1" : "0") << options[i].name;
            }
        }
        const std::string user = type == 0 ? "55" : "77";
        EXPECT_EQ(Value(kRoot + "\\User Settings\\CD\\" + user, "OrderConfirmation"), "0") << type;
    }
}

TEST(Settings, NumbersAndFlagsOfTheUserKey) {
    harness::TerminalHarness t;
    CAppRegistry r;
    // Numbers that are not numbers read as the defaults.
    EXPECT_EQ(CAppRegistry::ReadNumber("15", 0), 15);
    EXPECT_EQ(CAppRegistry::ReadNumber("15x", 7), 7);
    EXPECT_EQ(CAppRegistry::ReadNumber("", 1), 1);
    EXPECT_EQ(CAppRegistry::ReadNumber("99999999999", 3), 3);
    r.SetUserValue("SystemTimeOutPeriod", "ten", 1);
    EXPECT_EQ(r.GetSystemTimeOutPeriod(1), 0);
    r.SetUserValue("SwitchOver Flag", "tRuE", 1);
    EXPECT_EQ(r.GetSwitchOverFlag(1), 1);
}

TEST(Settings, FullMessageGeometry) {
    int height = 0, rows = 0;
    CPosition::FullMessageGeometry(768, 19, 0, height, rows);
    EXPECT_EQ(height, 713);
    EXPECT_EQ(rows, 41);
    EXPECT_EQ(rows * 17, 697);
}

TEST(Settings, Version) {
    harness::TerminalHarness t;
    EXPECT_EQ(t.Session().GetVersionText(), "3.5.3");
    EXPECT_EQ(t.Session().GetVersionText(1), "1.0.9");
    EXPECT_EQ(t.Session().m_ProgramVersion.GetVersionNumber(), 35300);
    EXPECT_EQ(t.Session().m_SecondVersion.GetVersionNumber(), 10900);
}

}  // namespace
