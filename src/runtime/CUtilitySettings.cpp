// What happens as a market logs off: the close action, the saving of the
// user's settings and the windows' save request, and the bookkeeping that
// leaves the other market current or returns to the logon view.
#include <cstdio>
#include <cstring>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/framework/CWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/MarketWatchNumbers.h"
#include "runtime/SessionLink.h"

namespace {

// The user options saved as "1" or "0", in the order they are written.
const char* const kUserOptions[] = {"DisablePrimary", "MarketWatchPriceFont", "AssetWindowPriceFont",
                                    "OrderConfirmation", "OrderPriceFocus", "ImpVolatility", "OptionGreeks"};

bool IsFontOption(const std::string& name) {
    return name == "MarketWatchPriceFont" || name == "AssetWindowPriceFont";
}

int AskToSave() {
    return AfxMessageBox("Do You Want To Save the Settings", MB_YESNO | MB_ICONQUESTION);
}

// The market watch's temporary file in the market's user database folder
// (the market watch's own test of it uses no window).
bool MarketWatchTempFileExists(int market) {
    return platform::FileExists(CUtility::GetPath(static_cast<int16_t>(market), 7) + "\\MWTemp.dat");
}

// The live registered windows of a kind, in registry order.
template <typename Fn>
bool ForEachValidWindow(const CSessionLink& session, int kind, Fn fn) {
    TASK_INFO entry{};
    for (int i = 0; session.GetRegistryEntry(kind, i, entry); ++i)
        if (CUtility::IsValidWindow(entry.window) && !fn(entry.window)) return false;
    return true;
}

}  // namespace

int CUtility::AskSaveSettings(int market) {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return 6;
    const bool connectionLoss = session->GetConnectionLossFlag() != 0;
    if (session->GetLoggedOnMarketCount() >= 2) {
        if (market == session->GetLastLogonMarket()) return 1;
        if (connectionLoss) return 3;
        return AskToSave() == IDYES ? 2 : 3;
    }
    if (MarketWatchTempFileExists(market)) {
        if (connectionLoss) return 5;
        return AskToSave() == IDYES ? 4 : 5;
    }
    return connectionLoss ? 5 : 6;
}

void CUtility::SaveDefaultFromMW(int market) {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr) return;
    session->SetUserValue("DefaultFromMW", session->GetUserOption("DefaultFromMW") != 0 ? "1" : "0", market);
}

int CUtility::SaveUserSettings(int16_t market, int action) {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr) return 0;
    const RUNTIME_FEATURES& features = GetRuntimeFeatures();

    if (action != 3 && action != 5) {
        for (const char* name : kUserOptions) {
            const int value = session->GetUserOption(name);
            const bool set = IsFontOption(name) ? value == 1 : value != 0;
            session->SetUserValue(name, set ? "1" : "0", market);
        }
        SaveDefaultFromMW(market);
    }
    if (action == 4) session->StoreScreenSize(market);
    session->StoreUserSettings(market, action);
    if (features.theme != nullptr) features.theme->SaveTheme(action, market);

    CLIENT_DETAIL detail{};
    if (features.orderEntry != nullptr) detail = features.orderEntry->GetClientDetail(market);
    char text[64];
    std::snprintf(text, sizeof text, "%d;%.10s;%d;%d;%.12s", detail.remember_account, detail.account, detail.pro_cli,
                  detail.remember_participant, detail.participant);
    session->SetUserValue("Client Detail", text, market);
    if (features.orderEntry != nullptr) {
        detail.remember_account = 0;
        detail.remember_participant = 0;
        detail.pro_cli = 0;
        std::memset(detail.account, 0, sizeof detail.account);
        std::memset(detail.participant, 0, sizeof detail.participant);
        features.orderEntry->SetClientDetail(market, detail);
    }

    session->SetSettingsSavedFlag(1);

    // The market watches and their definitions store answer on this thread.
    const auto send = [&](CWnd* window) {
        return ::SendMessage(window->GetSafeHwnd(), WM_SAVE_USER_SETTINGS, static_cast<WPARAM>(market),
                             static_cast<LPARAM>(action)) != 0;
    };
    MarketWatchFirstWindowFlag.store(1);
    if (!ForEachValidWindow(*session, kKindMarketWatch, send)) return 0;
    if (!ForEachValidWindow(*session, kKindMktWatchDBHandler, send)) return 0;

    const auto post = [&](CWnd* window) {
        return ::PostMessage(window->GetSafeHwnd(), WM_SAVE_USER_SETTINGS, static_cast<WPARAM>(market),
                             static_cast<LPARAM>(action)) != 0;
    };
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        if (kind == kKindMarketWatch || kind == kKindMktWatchDBHandler) continue;
        if (!ForEachValidWindow(*session, kind, post)) return 0;
    }
    for (int slot = 0; slot < kObjectTableSlots; ++slot) {
        const OBJECT_TABLE_ENTRY entry = session->GetObjectEntry(slot);
        if (entry.window == nullptr) continue;
        // An entry whose window is gone counts as a failed post (never a
        // post to the thread's own queue).
        const HWND hwnd = entry.window->GetSafeHwnd();
        if (hwnd == nullptr || !::PostMessage(hwnd, WM_SAVE_USER_SETTINGS, static_cast<WPARAM>(market), 0)) return 0;
    }
    return 1;
}

void CUtility::LogOffMarket(int market) {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr) return;
    if (SaveUserSettings(static_cast<int16_t>(market), AskSaveSettings(market)) == 0) return;

    static const char kCmLoggedOff[] = "CM Market Logged OFF ";
    static const char kCdLoggedOff[] = "F&O Market Logged OFF ";
    const HWND messages = session->GetRegisteredWindowHandle(kKindMessageWindow, 0);
    if (messages != nullptr && ::IsWindow(messages))
        ::PostMessage(messages, WM_VIEW_REQUEST, reinterpret_cast<WPARAM>(market == 0 ? kCmLoggedOff : kCdLoggedOff),
                      0);

    const int loggedOn = session->GetLoggedOnMarketCount();
    if (loggedOn == 1)
        session->ClearZOrderList();
    else if (loggedOn > 1)
        SetCurrentMarket(static_cast<int16_t>(market));

    session->ClearMarketLoggedOn(market);
    const HWND connection = session->GetConnectionWindowHandle(market);
    if (connection != nullptr && ::IsWindow(connection)) ::SendMessage(connection, WM_CLOSE_CONNECTION, 0, 0);

    if (session->GetLoggedOnMarketCount() > 0) {
        session->RefreshInstrumentList();
        return;
    }
    CWnd* mainFrame = session->GetMainFrame();
    if (IsValidWindow(mainFrame)) ::PostMessage(mainFrame->GetSafeHwnd(), WM_CLOSE_CONNECTION, 0, 0);
    const HWND logon = session->GetRegisteredWindowHandle(kKindLogon, 0);
    if (logon != nullptr && ::IsWindow(logon)) ::EnableWindow(logon, TRUE);
    session->SetLoggedOffFlag(1);
    ShowLogonView();
    session->LoadMainFrameAccelerators(143);
}

void CUtility::SetCurrentMarket(int16_t market) {
    CSessionLink* session = GetSessionLink();
    if (session == nullptr) return;
    int current = session->GetCurrentMarket();
    if (market == current) {
        current = session->GetLastLogonMarket();
    } else {
        session->SetLastLogonMarket(current);
        session->SetCurrentUserId(session->GetMarketUserId(market));
    }
    session->SetCurrentMarket(current);

    CMessageWindows* messages = GetRuntimeFeatures().messages;
    if (session->GetLoggedOnMarketCount() > 1) {
        session->CloseIndividualDatabases(market);
        if (messages != nullptr && messages->GetMsgDownloadActive() != 0 && session->GetMarketMessageFlag(market) == 0) {
            messages->SetMsgDownloadActive(0);
            for (int i = 0; i < 2; ++i) {
                CWnd* window = session->GetRegisteredWindow(kKindMessageWindow, i);
                if (!IsWindowShown(window)) continue;
                messages->RefreshList(window);
                ::InvalidateRect(window->GetSafeHwnd(), nullptr, TRUE);
                ::UpdateWindow(window->GetSafeHwnd());
            }
        }
    } else if (messages != nullptr) {
        messages->SetMsgDownloadActive(0);
    }
    session->ResetMarketSession(market);
}
