/*
 * Forwards the colour scheme's questions about windows, scheme names and folders to the
 * application session, the window registry or static utility calls. The object holds nothing but a
 * reference to the session, so the session must outlive it, and a scheme name set here is the one
 * that later reads return.
 */
#include "themes/CAppSchemeSession.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CWindowRegistry.h"
#include "platform/framework/CWnd.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

bool CAppSchemeSession::GetEntry(int kind, int index, TASK_INFO& out) const {
    return m_Session.g_WindowList.GetEntry(kind, index, out) && out.window != nullptr;
}

HWND CAppSchemeSession::GetHandle(int kind, int index) const { return m_Session.g_WindowList.GetHandle(kind, index); }

int CAppSchemeSession::WindowCount(int kind) const { return m_Session.g_WindowList.Count(kind); }

int CAppSchemeSession::WindowLimit(int kind) const { return CWindowRegistry::SchemeInstances(kind); }

std::string CAppSchemeSession::GetSchemeName() const { return m_Session.m_ColorSchemeName; }

void CAppSchemeSession::SetSchemeName(const std::string& name) { m_Session.m_ColorSchemeName = name; }

void CAppSchemeSession::StoreSchemeName() {
    CAppRegistry registry;
    registry.SetColorSchemeName(m_Session.GetCurrentMarket());
}

std::string CAppSchemeSession::ColourFolder() const {
    return CUtility::GetPath(static_cast<int16_t>(m_Session.GetDefaultMarket()), 1);
}

std::string CAppSchemeSession::UserSchemeName() const { return CUtility::GetColourKeyName(); }

std::vector<int> CAppSchemeSession::FreeMarketWatchNumbers() const {
    std::vector<int> numbers;
    CUtility::GetFreeMarketWatchNumbers(numbers);
    return numbers;
}

int CAppSchemeSession::WatchNumber(CWnd* window) const {
    // A null window, or one of another class, casts to null and gives 0.
    auto* rows = dynamic_cast<CMarketWatchRows*>(window);
    return rows ? rows->GetWatchNumber() : 0;
}

void CAppSchemeSession::ShowMessage(const char* text) { AfxMessageBox(text, MB_OK); }
