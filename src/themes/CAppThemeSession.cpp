/*
 * Answers the theme code's queries by passing them to the application session, its window
 * registry, the stored user settings and static helpers. Views are not handed out: a caller names
 * one by kind and index and supplies the work, which is run through a call on the window's thread.
 * The theme name and checksum live in the session, which is referred to but not owned and so must
 * outlive this object.
 */
#include "themes/CAppThemeSession.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CWindowRegistry.h"
#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowThreadCall.h"
#include "runtime/CRegistry.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "ui/CMDIChildView.h"

namespace {

constexpr int kLogonStatusSlot = 24;  // the object-table slot of the main frame's logon progress dialog
constexpr int16_t kThemePathKind = 11;
constexpr int16_t kUserSettingsPathKind = 12;
constexpr int kDerivativesMarket = 1;

}  // namespace

int CAppThemeSession::WindowCount(int kind) const { return m_Session.g_WindowList.Count(kind); }

int CAppThemeSession::WindowLimit(int kind) const { return CWindowRegistry::Capacity(kind); }

bool CAppThemeSession::IsKindShown(int kind) const {
    // Index 0 alone speaks for the kind, and just the low byte of shown is compared: 0x0101 counts
    // as shown, 0x0100 does not.
    TASK_INFO entry{};
    return m_Session.g_WindowList.GetEntry(kind, 0, entry) && (entry.shown & 0xFF) == 1;
}

bool CAppThemeSession::WithView(int kind, int index, const std::function<void(CMDIChildView&)>& work) {
    const HWND handle = m_Session.g_WindowList.GetHandle(kind, index);
    // A stored handle can outlast its window, so it is tested before the call to the window's
    // thread.
    if (!handle || !::IsWindow(handle)) return false;
    // Set after the work has run, so a window that is no CMDIChildView gives false. It is captured
    // by reference, so the result relies on the thread call having finished before the return.
    bool ran = false;
    AfxCallOnWindowThread(handle, [&](CWnd& window) {
        if (auto* view = dynamic_cast<CMDIChildView*>(&window)) {
            work(*view);
            ran = true;
        }
    });
    return ran;
}

int CAppThemeSession::WatchNumber(CMDIChildView& view) const {
    auto* rows = dynamic_cast<CMarketWatchRows*>(&view);
    return rows ? rows->GetWatchNumber() : 0;
}

int CAppThemeSession::FindMarketWatchIndex(int number) const { return CUtility::FindMarketWatchIndex(number); }

std::vector<int> CAppThemeSession::FreeMarketWatchNumbers() const {
    std::vector<int> numbers;
    CUtility::GetFreeMarketWatchNumbers(numbers);
    return numbers;
}

void CAppThemeSession::ClearZOrder() { CUtility::ClearZOrderList(); }

void CAppThemeSession::BringLogonStatusToTop() {
    const OBJECT_TABLE_ENTRY entry = m_Session.g_ModelessTable.Get(kLogonStatusSlot);
    const HWND dialog = entry.window ? entry.window->GetSafeHwnd() : nullptr;
    // The flags make the zero position and size ignored and leave the activation alone, so nothing
    // but the z-order changes.
    if (dialog && ::IsWindow(dialog))
        ::SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::string CAppThemeSession::GetThemeName() const { return m_Session.m_ThemeName; }

uint32_t CAppThemeSession::GetThemeChecksum() const { return m_Session.m_ThemeChecksum; }

void CAppThemeSession::SetTheme(const std::string& name, uint32_t checksum) {
    m_Session.m_ThemeName = name;
    m_Session.m_ThemeChecksum = checksum;
}

// Unlike SetTheme, this leaves the stored checksum as it was.
void CAppThemeSession::SetThemeName(const std::string& name) { m_Session.m_ThemeName = name; }

int CAppThemeSession::CurrentMarket() const { return m_Session.GetCurrentMarket(); }

int CAppThemeSession::UserId(int market) const { return m_Session.GetMarketSession(market).m_UserId; }

int CAppThemeSession::LoggedOnMarketCount() const { return m_Session.GetLoggedOnMarketCount(); }

std::string CAppThemeSession::ThemeFolder() const {
    return CUtility::GetPath(static_cast<int16_t>(m_Session.GetCurrentMarket()), kThemePathKind);
}

std::string CAppThemeSession::GetDefaultTheme(int market) { return CAppRegistry().GetDefaultTheme(market); }

void CAppThemeSession::SetDefaultTheme(const std::string& name, int market) {
    CAppRegistry().SetDefaultTheme(name, market);
}

void CAppThemeSession::WritePreviousView() {
    CRegistry key;
    const std::string path = CUtility::GetPath(kDerivativesMarket, kUserSettingsPathKind);
    // The key belongs to the user of kDerivativesMarket, whichever market is current. A result
    // other than 1 from Open ends the call silently with nothing written.
    if (key.Open(HKEY_CURRENT_USER, path, std::to_string(UserId(kDerivativesMarket)), 1) != 1) return;
    key.WriteString("PreviousView", std::to_string(m_Session.m_StandardView).c_str());
}

void CAppThemeSession::ShowMessage(const std::string& text) { AfxMessageBox(text.c_str(), MB_OK); }

void CAppThemeSession::WriteLog(const std::string& line) { CUtility::WriteAppLog(line); }
