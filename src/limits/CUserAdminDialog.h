// The common ground of the user administration dialogs (reset password,
// reset user id, the status switches, unlock user): one modal run as the
// registered window of its kind, its requests posted to a market's
// interactive connection, the host's replies handed over one at a time, and
// plain access to its controls by id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/CDialog.h"

class CMarketSession;
struct HostMessage;

namespace useradmin {

enum Market : int { kMarketCM = 0, kMarketCD = 1 };
// Where a dialog's requests go: the market and the bytes; true when posted.
using MarketSink = std::function<bool(int market, const std::vector<uint8_t>& request)>;
// The program's: a pooled copy to the market's interactive connection window.
MarketSink InteractiveSink();

}  // namespace useradmin

class CUserAdminDialog : public CDialog {
public:
    std::string Text(UINT id) const;
    bool IsEnabled(UINT id) const;
    UINT DefaultButton() const { return LOWORD(GetDefID()); }

protected:
    CUserAdminDialog(UINT templateId, int kind, UINT statusId, CWnd* parent, useradmin::MarketSink sink);
    ~CUserAdminDialog() override;

    // Enters the dialog as entry 0 of its kind, so the kind's replies reach it.
    void Register();
    bool Post(int market, const std::vector<uint8_t>& request);
    // One reply, its buffer given back after it; a message without data never comes here.
    virtual void OnHostData(const HostMessage& reply) = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static CMarketSession& Session(int market);
    static int16_t ReplyCode(const HostMessage& reply);

    void SetText(UINT id, const std::string& text);
    void SetStatusText(const std::string& text) { SetText(m_StatusId, text); }
    void Enable(UINT id, bool on);
    void Focus(UINT id);
    // The button that Enter presses, and the focus on it.
    void MakeDefault(UINT id);
    HWND Item(UINT id) const;
    void SelectFirst(UINT combo);
    // A user-list reply into the combo, both markets' own users left out, the
    // first entry chosen and the status line cleared; false with "Error in
    // Response" shown and the focus on `onError` when the list does not read.
    bool FillUserList(const HostMessage& reply, UINT combo, UINT onError);

private:
    int m_Kind;
    UINT m_StatusId;
    useradmin::MarketSink m_Sink;
    bool m_bRegistered = false;
};
