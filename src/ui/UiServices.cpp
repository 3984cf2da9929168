#include "ui/UiServices.h"

#include <atomic>

#include "runtime/SessionLink.h"

namespace ui {
namespace {
std::atomic<CUiServices*> g_services{nullptr};

const std::vector<double> kNoDates;
const std::vector<HWND> kNoHistory;
const std::vector<WNDZORDER> kNoLevels;
}  // namespace

void SetUiServices(CUiServices* services) { g_services.store(services); }
CUiServices* GetUiServices() { return g_services.load(); }

CUiServices& Services() {
    static CUiServices none;
    CUiServices* u = g_services.load();
    return u ? *u : none;
}

const std::vector<double>& CUiServices::GetExpiryDates() { return kNoDates; }

int CUiServices::RegisterWindow(int kind, CWnd* window, DWORD threadId) {
    CSessionLink* s = GetSessionLink();
    return s ? s->RegisterWindow(kind, window, threadId, 1) : -1;
}

bool CUiServices::UnregisterWindow(int kind, CWnd* window) {
    CSessionLink* s = GetSessionLink();
    return s && s->UnregisterWindow(kind, window);
}

int CUiServices::GetWindowCount(int kind) {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetWindowCount(kind) : 0;
}

int CUiServices::GetWindowCapacity(int kind) {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetRegistryCapacity(kind) : 0;
}

CWnd* CUiServices::GetRegisteredWindow(int kind, int index) {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetRegisteredWindow(kind, index) : nullptr;
}

HWND CUiServices::GetRegisteredWindowHandle(int kind, int index) {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetRegisteredWindowHandle(kind, index) : nullptr;
}

bool CUiServices::GetRegistryEntry(int kind, int index, TASK_INFO& out) {
    CSessionLink* s = GetSessionLink();
    return s && s->GetRegistryEntry(kind, index, out);
}

std::vector<TASK_INFO> CUiServices::GetRegisteredEntries(int kind) {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetRegisteredEntries(kind) : std::vector<TASK_INFO>{};
}

bool CUiServices::SetFreeFlag(int kind, int index, int flag) {
    CSessionLink* s = GetSessionLink();
    return s && s->SetRegistryFreeFlag(kind, index, flag);
}

CWnd* CUiServices::GetMainFrame() {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetMainFrame() : nullptr;
}

bool CUiServices::KeepsFocusHistory() { return GetSessionLink() != nullptr; }

const std::vector<HWND>& CUiServices::GetFocusHistory() {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetFocusHistory() : kNoHistory;
}

void CUiServices::AddToFocusHistory(HWND frame) {
    if (CSessionLink* s = GetSessionLink()) s->AddToFocusHistory(frame);
}

void CUiServices::RestoreFocusAfterHide(HWND frame) {
    if (CSessionLink* s = GetSessionLink()) s->RestoreFocusAfterHide(frame);
}

void CUiServices::FocusMainWindow() {
    if (CSessionLink* s = GetSessionLink()) s->FocusMainWindow();
}

int CUiServices::SetSharedFocusFlag(int value) {
    CSessionLink* s = GetSessionLink();
    return s ? s->SetSharedFocusFlag(value) : 0;
}

void CUiServices::UpdateZOrder(CWnd* frame, uint8_t level) {
    if (CSessionLink* s = GetSessionLink()) s->UpdateZOrder(frame, level);
}

void CUiServices::RemoveFromZOrder(CWnd* frame) {
    if (CSessionLink* s = GetSessionLink()) s->RemoveFromZOrder(frame);
}

const std::vector<WNDZORDER>& CUiServices::GetZOrderList() {
    CSessionLink* s = GetSessionLink();
    return s ? s->GetZOrderList() : kNoLevels;
}

bool CUiServices::GetScreenScale(double& x, double& y) {
    CSessionLink* s = GetSessionLink();
    if (!s) return false;
    float fx = 1.0f, fy = 1.0f;
    s->GetScreenFactors(fx, fy);
    x = fx;
    y = fy;
    return true;
}

bool CUiServices::GetDefaultWindowRect(RECT& out) {
    CSessionLink* s = GetSessionLink();
    if (!s) return false;
    out = s->GetDefaultWindowRect();
    return true;
}

void CUiServices::GetThemeScale(double& x, double& y) {
    float fx = 1.0f, fy = 1.0f;
    if (CSessionLink* s = GetSessionLink()) s->GetThemeFactors(fx, fy);
    x = fx;
    y = fy;
}

}  // namespace ui
