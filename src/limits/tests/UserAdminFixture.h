// The user administration dialogs' bench: the headless display, a session
// whose derivatives market is logged on as corporate manager 1234 of DEM01
// (capital market user 77), a sink that keeps every request with its market,
// the host's replies as it lays them out, and Run, which plays steps inside a
// dialog's modal loop.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "limits/CUserAdminDialog.h"
#include "runtime/CUtility.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/gfx/Images.h"
#include "platform/window/Window.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/WindowText.h"

namespace useradmintest {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kOwnCd = 1234, kOwnCm = 77;

struct Sent {
    int market;
    Bytes bytes;
};

inline int16_t Native16(const Bytes& b, size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
inline int16_t Code(const Bytes& b) { return Native16(b, 10); }
inline bool AllZero(const Bytes& b, size_t from, size_t to) {  // [from, to)
    for (size_t i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}
inline std::string Text(const Bytes& b, size_t at, size_t n) { return std::string(b.begin() + at, b.begin() + at + n); }

// A reply: the header in the terminal's order, a zero body.
inline Bytes Reply(int16_t code, size_t length, int16_t error = 0, const char* marker = "  ") {
    Bytes m(length, 0);
    m[8] = static_cast<uint8_t>(marker[0]);
    m[9] = static_cast<uint8_t>(marker[1]);
    std::memcpy(m.data() + 10, &code, 2);
    std::memcpy(m.data() + 12, &error, 2);
    return m;
}
// A user list reply; `count` other than the ids' number claims more or fewer.
inline Bytes UserList(int16_t code, const std::vector<int32_t>& ids, int count = -1) {
    Bytes m = Reply(code, 48 + 4 * ids.size());
    wire::PutBe16(m.data() + 40, static_cast<uint16_t>(count < 0 ? static_cast<int>(ids.size()) : count));
    for (size_t i = 0; i < ids.size(); ++i) wire::PutBe32(m.data() + 48 + 4 * i, static_cast<uint32_t>(ids[i]));
    return m;
}

class UserAdminTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = kOwnCd;
        cd.m_UserType = 4;
        std::memcpy(cd.m_MemberId, "DEM01", 6);
        CMarketSession& cm = session.GetMarketSession(0);
        cm.m_UserId = kOwnCm;
        std::memcpy(cm.m_MemberId, "CMM01", 6);
    }
    useradmin::MarketSink Sink() {
        return [this](int market, const Bytes& b) {
            sent.push_back({market, b});
            return posted;
        };
    }

    // Runs the dialog with the steps, the first waiting until it is shown;
    // the dialog is ended after them.
    void Run(CUserAdminDialog& dialog, std::vector<std::function<void()>> steps) {
        current = &dialog;
        testsupport::ModalScript script;
        script.Add([&dialog] { return dialog.GetSafeHwnd() && ::IsWindowVisible(dialog.GetSafeHwnd()); });
        for (auto& s : steps)
            script.Add([s] {
                s();
                return true;
            });
        script.Add([&dialog] {
            if (dialog.GetSafeHwnd()) dialog.EndDialog(IDCANCEL);
            return true;
        });
        script.Start();
        dialog.DoModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Abandoned(), 0);
        current = nullptr;
    }

    HWND Item(UINT id) const { return ::GetDlgItem(current->GetSafeHwnd(), static_cast<int>(id)); }
    std::string TextOf(UINT id) const { return testsupport::WindowText(Item(id)); }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(Item(id)); }
    bool Focused(UINT id) const { return ::GetFocus() == Item(id); }
    void Press(UINT id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
    // A reply as the connection hands it over (a pooled copy, its length in
    // wParam's high word), read at once.
    void Deliver(const Bytes& m) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
        ASSERT_TRUE(node);
        ::SendMessage(current->GetSafeHwnd(), WM_HOST_DATA, MAKEWPARAM(1, static_cast<WORD>(m.size())),
                      reinterpret_cast<LPARAM>(node));
    }
    // Chooses a combo entry as the user does, its change told to the dialog.
    void Choose(UINT combo, const std::string& text) {
        const LRESULT at = ::SendMessage(Item(combo), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_NE(at, CB_ERR) << text;
        ::SendMessage(Item(combo), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        ::SendMessage(current->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(Item(combo)));
    }
    std::vector<std::string> Entries(UINT combo) const {
        std::vector<std::string> out;
        const LRESULT n = ::SendMessage(Item(combo), CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[64] = {};
            ::SendMessage(Item(combo), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    }
    // Every text the dialog's windows hold.
    std::string AllTexts() const {
        std::string all = testsupport::WindowText(current->GetSafeHwnd());
        ::EnumChildWindows(
            current->GetSafeHwnd(),
            [](HWND h, LPARAM p) -> BOOL {
                *reinterpret_cast<std::string*>(p) += "|" + testsupport::WindowText(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&all));
        return all;
    }
    void Save(const char* name) {
        ::RedrawWindow(current->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(current->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    std::vector<Sent> Codes(int16_t code) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (Code(s.bytes) == code) out.push_back(s);
        return out;
    }

    CAppSession session;
    std::vector<Sent> sent;
    bool posted = true;
    CUserAdminDialog* current = nullptr;
};

}  // namespace useradmintest
