// The theme tests' fixtures: a view that keeps a state record and notes every
// state it is given, a theme session over the MDI fixtures' registry and a
// temporary drive, and theme files read and written as bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../../ui/tests/MdiTestSupport.h"
#include "test-support/TempFolder.h"
#include "themes/CTheme.h"
#include "themes/ThemeSession.h"

namespace themetest {

// A view whose state is `state`; a theme's restore with no data puts the
// default state back.
class StateView : public CMDIChildView {
    DECLARE_DYNCREATE(StateView)
public:
    static int s_kind;
    StateView() { m_nWindowKind = s_kind; }
    void RestoreWindowState(const BYTE* blob, size_t length) override;
    uint16_t SaveWindowState(BYTE** blob) override;
    int GetWindowKind() override;

    std::vector<uint8_t> state{'d', 'e', 'f'};
    std::vector<std::vector<uint8_t>> given;  // every state a theme gave, in order
    int resets = 0;                            // restores with no data
    int watchNumber = 0;
};

class FakeThemeSession : public CThemeSession {
public:
    FakeThemeSession(mditest::FakeShellSession& shell, const std::string& themeFolder)
        : m_Shell(shell), m_Folder(themeFolder) {}

    int WindowCount(int kind) const override { return m_Shell.g_WindowList.Count(kind); }
    int WindowLimit(int kind) const override { return mditest::FakeWindowList::Capacity(kind); }
    bool IsKindShown(int kind) const override;
    bool WithView(int kind, int index, const std::function<void(CMDIChildView&)>& work) override;
    int WatchNumber(CMDIChildView& view) const override;
    int FindMarketWatchIndex(int number) const override;
    std::vector<int> FreeMarketWatchNumbers() const override;
    void ClearZOrder() override { ++zOrderCleared; }
    void BringLogonStatusToTop() override { ++logonStatusRaised; }
    std::string GetThemeName() const override { return themeName; }
    uint32_t GetThemeChecksum() const override { return themeChecksum; }
    void SetTheme(const std::string& name, uint32_t checksum) override {
        themeName = name;
        themeChecksum = checksum;
    }
    void SetThemeName(const std::string& name) override { themeName = name; }
    int CurrentMarket() const override { return market; }
    int UserId(int m) const override { return m == 1 ? 1001 : 2002; }
    int LoggedOnMarketCount() const override { return loggedOn; }
    std::string ThemeFolder() const override { return m_Folder; }
    std::string GetDefaultTheme(int m) override { return defaults[m]; }
    void SetDefaultTheme(const std::string& name, int m) override { defaults[m] = name; }
    void WritePreviousView() override { ++previousViewWritten; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void WriteLog(const std::string& line) override { log.push_back(line); }

    std::string themeName;
    uint32_t themeChecksum = 0;
    int market = 1;
    int loggedOn = 1;
    std::map<int, std::string> defaults;
    std::vector<std::string> messages, log;
    int zOrderCleared = 0, logonStatusRaised = 0, previousViewWritten = 0;
    std::vector<int> closedNumbers;  // numbers with no pane, beyond those of the open views

private:
    mditest::FakeShellSession& m_Shell;
    std::string m_Folder;
};

struct ThemeTest : mditest::MdiTest {
    testsupport::TempFolder drive{"vranthemes"};
    std::unique_ptr<FakeThemeSession> themes;

    void SetUp() override;
    void TearDown() override;
    // "D:\Data\Theme", the common theme folder of the tests.
    static std::string Folder() { return "D:\\Data\\Theme"; }
    static std::string UserFolder() { return Folder() + "\\User1001CD"; }
    CMDIChild* OpenState(int kind, CRect rect = CRect(10, 10, 310, 210), int watchNumber = 0);
    static StateView* StateOf(CMDIChild* f) { return dynamic_cast<StateView*>(f->GetView()); }
    std::vector<uint8_t> Read(const std::string& path) const;
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) const;
    bool Exists(const std::string& path) const;
    // A theme file of that name, class and body, with its right checksum.
    void WriteTheme(const std::string& path, const std::string& name, uint16_t themeClass,
                    const std::vector<uint8_t>& body = {}) const;
};

}  // namespace themetest
