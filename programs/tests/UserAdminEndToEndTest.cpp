// The user administration of the member against the host simulator, each
// dialog opened by its keys in the running terminal: the demo corporate
// manager resets the password of a disabled dealer (who must then set a new
// one), resets the user id of a dealer logged on by a second client (whose
// connection the host closes), switches a user's trade modification off and
// sees it on a fresh check, and unlocks a locked user twice (the host answers
// the second with 16810). A dealer pressing the four keys opens nothing and
// sends nothing; the default password is in no log and no transcript.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "limits/CResetPassword.h"
#include "limits/CResetUserDlg.h"
#include "limits/CTrdModStatus.h"
#include "limits/CUnlockUser.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/gfx/Images.h"
#include "sim/Messages.h"
#include "sim/tests/TestClient.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using namespace logone2e;
using testsupport::PumpPending;

constexpr const char* kDefaultPassword = "init1234";

class UserAdminEndToEnd : public LogonEndToEnd {
protected:
    explicit UserAdminEndToEnd(const std::string& config = "user = 1101, deal1101, DEM01, 0, Disabled Dealer, status=D\n"
                                                           "user = 1102, deal1102, DEM01, 0, Second Dealer\n"
                                                           "user = 1103, deal1103, DEM01, 0, Locked Dealer, locked, "
                                                           "ip=10.1.1.7;10.1.1.8;10.1.1.9\n")
        : LogonEndToEnd(config) {
        std::string error;
        EXPECT_TRUE(keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", error)) << error;
    }
    void LogOnAs(const char* user, const char* password, const char* newPassword = "") {
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->GetCtrl(CLogon::kNewPassword)->SetWindowText(newPassword);
        logon->OnControlEnter(CLogon::kConfirm, 0);
    }
    void WaitLoggedOn() {
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; },
                              30000))
            << logon->GetStatusText() << BoxTexts() << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        platform::MessageBoxService::Instance().Clear();
    }
    // Ctrl+Shift and a key, as the user presses them: the frame's
    // accelerators first; a modal dialog runs inside.
    void PressCtrlShift(UINT key) {
        ::SetFocus(t.Frame()->GetSafeHwnd());
        platform::display::InjectKey(VK_CONTROL, true, 0);
        platform::display::InjectKey(VK_SHIFT, true, 0);
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0; }, 5000);
        MSG m{::GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        platform::display::InjectKey(VK_SHIFT, false, 0);
        platform::display::InjectKey(VK_CONTROL, false, 0);
        PumpPending();
    }
    // Runs `steps` inside the dialog that the keys open: a step answers false
    // while what it waits for has not come. The dialog is left with Exit.
    void RunDialog(UINT key, int kind, std::vector<testsupport::ModalScript::Step> steps) {
        testsupport::ModalScript script;
        script.Add([this, kind] {
            dialog = t.Session().GetRegisteredWindow(kind, 0);
            return dialog && ::IsWindowVisible(dialog->GetSafeHwnd());
        });
        for (auto& s : steps) script.Add([this, s] { return !dialog || s(); });
        script.Add([this] {
            if (dialog) Click(IDCANCEL);
            return true;
        });
        script.Start();
        PressCtrlShift(key);
        PumpUntil([&] { return script.Done(); }, 30000);
        EXPECT_EQ(script.Abandoned(), 0) << "remaining " << script.Remaining() << "\n" << sim.Log();
        EXPECT_EQ(t.Session().GetRegisteredWindow(kind, 0), nullptr);
        dialog = nullptr;
    }
    HWND Item(UINT id) const { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
    std::string Text(UINT id) const {
        char text[128] = {};
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }
    void Click(UINT id) { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
    bool Pick(UINT combo, const std::string& id) {
        const LRESULT at = ::SendMessage(Item(combo), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(id.c_str()));
        if (at == CB_ERR) return false;
        ::SendMessage(Item(combo), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(combo)));
        return true;
    }
    void Save(const char* name) {
        ::RedrawWindow(dialog->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        auto picture = platform::display::Compose(dialog->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    // A second terminal's logon on its own connection; the host's error code.
    int ClientLogon(hostsim::test::TestClient& client, int32_t user, const char* password, const char* newPassword = "") {
        if (!client.Send(client.LogonRequest(user, password, "DEM01", newPassword))) return -1;
        hostsim::test::InFrame f;
        while (client.Receive(f, 5000))
            if (hostsim::MsgCode(f.message) == hostsim::kTcLogonReply) {
                hostsim::Bytes plain;
                if (!client.DecipherLogonReply(f.message, plain)) return -2;
                return hostsim::MsgError(plain);
            }
        return -3;
    }
    std::string Transcript() {
        const std::string path = sim.Folder() + "/transcript.txt";
        EXPECT_EQ(sim.Command("dump " + path).substr(0, 2), "ok");
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    hostsim::KeyConfig keys;
    CWnd* dialog = nullptr;
};

// The hex of the default password as a transcript would show its bytes.
std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool FileHolds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    return all.find(text) != std::string::npos;
}

TEST_F(UserAdminEndToEnd, TheCorporateManagerResetsSwitchesAndUnlocks) {
    LogOnAs("7001", "corp7001");
    ASSERT_NO_FATAL_FAILURE(WaitLoggedOn());

    using RP = CResetPassword;
    std::string shown, done;
    RunDialog('T', kKindResetPassword, {
        [&] { return Pick(RP::kUser, "1101"); },
        [&] {
            Click(RP::kCheckStatus);
            return true;
        },
        [&] { return Text(RP::kStatus) == "DISABLED"; },
        [&] {
            Save("reset_password.png");
            Click(RP::kReset);
            return true;
        },
        [&] { return Text(RP::kStatusLine) == RP::kTextResetDone; },
        [&] {
            done = Text(RP::kStatus);
            return true;
        },
    });
    EXPECT_EQ(done, "INACTIVE");
    // The dealer now has the default password, good only for setting a new one.
    {
        hostsim::test::TestClient dealer(keys);
        ASSERT_TRUE(dealer.Connect(sim.Port()));
        EXPECT_EQ(ClientLogon(dealer, 1101, "deal1101"), 16001);
        EXPECT_EQ(ClientLogon(dealer, 1101, kDefaultPassword), 16053);
        EXPECT_EQ(ClientLogon(dealer, 1101, kDefaultPassword, "fresh123"), 0);
    }

    // A dealer logged on elsewhere is taken off by the reset.
    hostsim::test::TestClient second(keys);
    ASSERT_TRUE(second.Connect(sim.Port()));
    ASSERT_EQ(ClientLogon(second, 1102, "deal1102"), 0);
    using RU = CResetUserDlg;
    std::string resetText;
    RunDialog('R', kKindResetUserDlg, {
        [&] { return Pick(RU::kUser, "1102"); },
        [&] {
            Click(RU::kReset);
            return true;
        },
        [&] { return Text(RU::kStatusLine) == "User ID: 1102  reset successfully."; },
        [&] {
            Save("reset_user.png");
            return true;
        },
    });
    EXPECT_TRUE(second.WaitClosed(5000)) << sim.Log();

    using TM = CTrdModStatus;
    std::string fresh;
    RunDialog('N', kKindTrdModStatus, {
        [&] { return Pick(TM::kUser, "1102"); },
        [&] {
            Click(TM::kCheckTradeMod);
            return true;
        },
        [&] { return Text(TM::kTradeModStatus) == "Enable"; },
        [&] {
            Click(TM::kChangeTradeMod);
            return true;
        },
        [&] { return Text(TM::kStatusLine) == "Modify Successful" && Text(TM::kTradeModStatus) == "Disable"; },
        [&] { return Pick(TM::kUser, "1102"); },
        [&] {
            Click(TM::kCheckTradeMod);
            return true;
        },
        [&] { return !Text(TM::kTradeModStatus).empty(); },
        [&] {
            fresh = Text(TM::kTradeModStatus);
            Save("trade_mod_status.png");
            return true;
        },
    });
    EXPECT_EQ(fresh, "Disable");

    using UU = CUnlockUser;
    std::string primary, first, second16810;
    int rows = 0;
    RunDialog('U', kKindUnlockUser, {
        [&] { return Pick(UU::kUser, "1103"); },
        [&] {
            Click(UU::kGetDetails);
            return true;
        },
        [&] { return ::IsWindowEnabled(Item(UU::kSendRequest)) != FALSE; },
        [&] {
            primary = Text(UU::kPrimary);
            rows = static_cast<int>(::SendMessage(Item(UU::kAddresses), LVM_GETITEMCOUNT, 0, 0));
            first = static_cast<CUnlockUser*>(dialog)->Addresses().GetItemText(0, 0);
            Save("unlock_user.png");
            // Pressed twice before the host answers: the second finds the user unlocked.
            Click(UU::kSendRequest);
            Click(UU::kSendRequest);
            return true;
        },
        [&] { return Text(UU::kStatusLine) == "User 1103 Already Unlocked "; },
    });
    EXPECT_EQ(primary, "10.1.1.7");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(first, "10.1.1.9");
    EXPECT_TRUE(sim.LogContains("user 1103 unlocked by user 7001, reason \"VSAT/LL DOWN\"")) << sim.Log();
    EXPECT_TRUE(sim.LogContains("refused with 16810")) << sim.Log();

    // The default password went to the host in 5740 alone and shows nowhere.
    EXPECT_EQ(sim.Log().find(kDefaultPassword), std::string::npos);
    const std::string transcript = Transcript();
    EXPECT_FALSE(transcript.empty());
    EXPECT_EQ(transcript.find(Hex(kDefaultPassword)), std::string::npos);
    EXPECT_NE(transcript.find(Hex("********")), std::string::npos);  // the 5740 that carried it, masked
    EXPECT_EQ(sim.Command("faults"), "ok 0") << sim.Log();
    // Of the terminal's files, only its settings hold it (the demo set it there).
    std::vector<std::string> holders;
    for (const auto& e : std::filesystem::recursive_directory_iterator(t.Folder()))
        if (e.is_regular_file() && FileHolds(e.path().string(), kDefaultPassword))
            holders.push_back(std::filesystem::relative(e.path(), t.Folder()).string());
    EXPECT_EQ(holders, (std::vector<std::string>{"registry/HKEY_CURRENT_USER.reg"}));
}

class DealerUserAdminEndToEnd : public UserAdminEndToEnd {
protected:
    // The dealer's password reset: he has the default one.
    DealerUserAdminEndToEnd() : UserAdminEndToEnd("user = 1101, , DEM01, 0, Reset Dealer\n") {}
};

TEST_F(DealerUserAdminEndToEnd, ADealerLogsOnWithTheDefaultPasswordAndTheFourKeysOpenNothing) {
    LogOnAs("1101", kDefaultPassword);
    ASSERT_TRUE(PumpUntil([&] { return !logon->IsTimerRunning(); }, 15000)) << sim.Log();
    EXPECT_FALSE(t.Session().IsMarketLoggedOn(1));
    EXPECT_EQ(logon->GetStatusText(), "Password must be changed") << sim.Log();
    LogOnAs("1101", kDefaultPassword, "fresh123");
    EXPECT_EQ(logon->GetStatusText(), "Retype New Password to confirm");
    LogOnAs("1101", kDefaultPassword, "fresh123");
    ASSERT_NO_FATAL_FAILURE(WaitLoggedOn());

    for (UINT key : {'T', 'R', 'N', 'U'}) {
        PressCtrlShift(key);
        for (int kind : {kKindResetPassword, kKindResetUserDlg, kKindTrdModStatus, kKindUnlockUser})
            EXPECT_EQ(t.Session().GetRegisteredWindow(kind, 0), nullptr) << char(key);
    }
    for (const char* code : {"5135", "5126", "5116", "5322", "5740", "5723", "5584", "5277", "5298", "5738", "5744",
                             "5118", "5427"})
        EXPECT_FALSE(sim.LogContains(std::string("user list ") + code) || sim.LogContains(std::string("request ") + code))
            << code << "\n" << sim.Log();
    EXPECT_FALSE(sim.LogContains("password status")) << sim.Log();
    EXPECT_EQ(sim.Log().find(kDefaultPassword), std::string::npos);
}

}  // namespace
