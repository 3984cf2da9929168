// The frame's logon road driven by its own messages, as the broadcast window
// and the logon helper send them, with the later subsystems' windows as their
// placeholders: shared by the headless and the SDL runs.
#pragma once

#include <functional>
#include <vector>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "common/WindowMessages.h"
#include "harness/TerminalHarness.h"
#include "platform/window/MessageBox.h"
#include "test-support/Pump.h"

namespace scriptedlogon {

// What the logon road did: the status dialog's progress values and the kinds
// of the MDI windows in the order they were made.
struct Record {
    std::vector<int> progress;
    std::vector<int> shown;  // the status dialog's show flag at each step
    std::vector<int> kinds;
    std::function<CMDIChildWnd*(WND_CREATE_INFO*)> realMaker;  // put back by Uninstall
};

// Records the status dialog and the MDI windows made (the wiring's frame
// maker still makes them).
inline void Install(Record& record) {
    shell::Hooks& hooks = shell::GetHooks();
    hooks.setLogonStatus = [&record](const char*, int progress, int show) {
        record.progress.push_back(progress);
        record.shown.push_back(show);
    };
    record.realMaker = hooks.makeChildFrame;
    hooks.makeChildFrame = [&record](WND_CREATE_INFO* info) -> CMDIChildWnd* {
        record.kinds.push_back(info->kind);
        return record.realMaker ? record.realMaker(info) : nullptr;
    };
}

inline void Uninstall(Record& record) {
    shell::GetHooks().setLogonStatus = nullptr;
    shell::GetHooks().makeChildFrame = record.realMaker;
}

// The CD dealer 1001 of member DEM01 as the logon reply leaves the session.
inline void SetDealer(CAppSession& s, int market, int userId) {
    CMarketSession& m = s.GetMarketSession(market);
    m.m_UserId = m.m_LogonUserId = userId;
    m.m_UserType = 0;
    s.SetCurrentMarket(market);
}

// The broadcast start, then a completed first logon of market 1 ("No" to the
// self-trade prevention question). The caller marks the market logged on (the
// logon view's part) once the end of logon has run.
inline LRESULT FirstLogon(harness::TerminalHarness& t) {
    CVRANMain* frame = t.Frame();
    frame->SendMessage(WM_BCAST_STARTED, 1, 0);
    SetDealer(t.Session(), 1, 1001);
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    const LRESULT result = frame->SendMessage(WM_LOGON_STATE, 1, 0);
    testsupport::PumpPending();
    return result;
}

}  // namespace scriptedlogon
