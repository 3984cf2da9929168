// The main frame's sign-off window: one object for the frame's life, shown
// when the user closes the frame while logged on and by the idle lock.
#include "app/CSignOff.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"

CVRANMain::CVRANMain() = default;
CVRANMain::~CVRANMain() = default;

CSignOff& CVRANMain::GetSignOff() {
    if (!m_pSignOff) m_pSignOff = std::make_unique<CSignOff>(this);
    return *m_pSignOff;
}

void CVRANMain::ShowSignOff(int lock) {
    CSignOff& signOff = GetSignOff();
    if (signOff.GetSafeHwnd()) return;
    signOff.m_LockRequest = lock ? 1 : 0;
    // A closed connection ends the window (the frame's connection handling).
    auto& hooks = shell::GetHooks();
    auto previous = hooks.endSignOff;
    hooks.endSignOff = [this] { EndSignOff(); };
    signOff.DoModal();
    hooks.endSignOff = previous;
}

void CVRANMain::EndSignOff() {
    if (m_pSignOff && m_pSignOff->GetSafeHwnd()) m_pSignOff->EndDialog(IDOK);
}
