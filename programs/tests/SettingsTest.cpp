// The settings object on its own registry: the configuration check, the
// profiles and the user keys, with the values a damaged registry can hold.
#include <gtest/gtest.h>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "app/CKORVEXApp.h"
#include "app/CPosition.h"
#include "harness/TerminalHarness.h"
#include "runtime/CRegistry.h"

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
    EXPECT_EQ(CConfig::Field(config.m_Report.InteractiveCallData), "AB_CD_rpt");
    Write(kRoot + "\\Application Settings\\P1", "InteractiveCallData", "NOSEP");
    config.LoadConnection("P1");
    EXPECT_EQ(CConfig::Field(config.m_Report.InteractiveCallData), "rpt");

    // A value longer than its field is cut, keeping the terminating zero.
    Write(kRoot + "\\Application Settings\\P1", "LogDrive", "DRIVE");
    config.LoadConnection("P1");
    EXPECT_EQ(CConfig::Field(config.m_Current.LogDrive), "DRI");

    // A name that names no profile reads empty and leaves no profile behind.
    config.LoadConnection("P1X");
    EXPECT_EQ(CConfig::Field(config.m_Current.Market), "");
    EXPECT_EQ(CConfig::Field(config.m_Current.InteractiveCallData), "");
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

TEST(Settings, UserKeysAndNumbers) {
    harness::TerminalHarness t;
    CAppSession& s = t.Session();
    CMarketSession& cd = s.GetMarketSession(1);
    cd.m_UserId = 55;
    cd.m_LogonUserId = 77;
    cd.m_UserType = 1;
    CAppRegistry r;
    // User types 1 and 2 read and write under one number.
    ASSERT_EQ(r.SetUserValue("OrderConfirmation", "1", 1), 1);
    std::string text;
    ASSERT_EQ(r.GetUserValue("OrderConfirmation", text, 1), 1);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(Value(kRoot + "\\User Settings\\CD\\77", "OrderConfirmation"), "1");
    cd.m_UserType = 0;
    EXPECT_EQ(r.GetUserValue("OrderConfirmation", text, 1), 0);  // user 55 has no key

    // Numbers that are not numbers read as the defaults.
    EXPECT_EQ(CAppRegistry::ReadNumber("15", 0), 15);
    EXPECT_EQ(CAppRegistry::ReadNumber("15x", 7), 7);
    EXPECT_EQ(CAppRegistry::ReadNumber("", 1), 1);
    EXPECT_EQ(CAppRegistry::ReadNumber("99999999999", 3), 3);
    r.SetUserValue("SystemTimeOutPeriod", "ten", 1);
    EXPECT_EQ(r.GetSystemTimeOutPeriod(1), 0);
    r.SetSystemTimeOutPeriod(12, 1);
    EXPECT_EQ(r.GetSystemTimeOutPeriod(1), 12);
    EXPECT_EQ(r.GetUseSystemTimeOut(1), 1);
    r.SetUseSystemTimeOut(0, 1);
    EXPECT_EQ(r.GetUseSystemTimeOut(1), 0);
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
