// The terminal core of the order and trade loop: the real terminal
// (shell, host link, logon view, message server) started in this process
// against a host simulator, with the order and trade host helper the
// program's wiring installs, and stand-ins for the windows the helper tells (order
// window, market watch, outstanding orders, order log). Shared by the
// end-to-end test and the crash test's terminal program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/OrderRecords.h"
#include "localdb/records/UserRecords.h"
#include "platform/framework/CWnd.h"
#include "platform/window/MessageBox.h"

class CAppSession;
class CLogon;
class COTHostHelperFOImpl;
namespace harness { class TerminalHarness; }

namespace orderloop {

// The order window's stand-in (kind 20): every reply goes through the
// helper's ProcessReply, and every invitation releases the waiting requests,
// as the window does it.
class ReplyWindow : public CWnd {
public:
    ReplyWindow();
    ~ReplyWindow() override;
    struct Reply {
        int code;
        int result;
        std::string text;
        double orderNumber;  // of the reversed reply, 0 for a short one
    };
    std::vector<Reply> replies;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The market watch's stand-in (kind 7): keeps the traded-quantity posts.
class TradedQtyWindow : public CWnd {
public:
    TradedQtyWindow();
    ~TradedQtyWindow() override;
    std::vector<MW_TRDQTY_UPDATE> posts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Every box takes its default button, except the self-trade prevention
// question of the first logon: the dealer keeps the default (a Yes opens the
// order-entry defaults dialog, which no one closes here).
class KeepTheStpDefault : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override;
};

// One order's rows of the user database: the versions and the fills.
struct OrderRows {
    std::vector<ldb_order_info> rows;
    int CurrentCount() const;
    const ldb_order_info* Current() const;
    std::vector<ldb_order_info> Fills() const;  // row kind 2
};

// The host's first future, as its master file describes it.
struct Contract {
    int32_t token = 0;
    std::string instrument, symbol, expiry;  // the expiry as the order window shows it
};
class Terminal {
public:
    // folder: the terminal's root (registry, drives); empty for a fresh
    // temporary one, removed at the end.
    explicit Terminal(const std::string& folder = "");
    ~Terminal();

    // Writes the demo profile for the simulator's port (settings and
    // databases only where missing), starts the terminal and waits for the
    // logon view; installs the stand-ins. Empty when done, else
    // what failed.
    std::string Start(int interactivePort);
    // Writes hostsim's master files onto the log drive (D) and uploads them
    // through the logon view's Upload, as a dealer does before a first
    // logon; the first future of them (token 0 when it failed).
    Contract UploadMasterFiles();
    // The dealer types user, member and password and confirms.
    void ConfirmLogon(const char* user = "1001", const char* member = "DEM01", const char* password = "demo1001");
    // Logged on with the message download done, within the bound.
    bool WaitForLoggedOn(int boundMs);
    // Closes the link (back to the logon view) and the terminal.
    bool Close();

    harness::TerminalHarness& Harness() { return *harness_; }
    // The native folder of one of the terminal's drives.
    std::string DriveFolder(char letter) const { return folder_ + "/" + std::string(1, letter); }
    CAppSession& Session();
    CLogon* Logon() const { return logon_; }
    COTHostHelperFOImpl& Helper();
    ReplyWindow& Replies() { return *replies_; }
    TradedQtyWindow& Watch() { return *watch_; }

    // ---- What the user database holds (read on the calling thread) --------
    OrderRows Rows(double orderNumber);
    std::vector<std::string> MessageLines();

    // The boxes shown so far, for failure messages.
    static std::string BoxTexts();

private:
    void RegisterStandIns();
    struct Windows;
    std::unique_ptr<harness::TerminalHarness> harness_;
    std::unique_ptr<ReplyWindow> replies_;
    std::unique_ptr<TradedQtyWindow> watch_;
    std::unique_ptr<Windows> books_;
    KeepTheStpDefault boxes_;
    std::string folder_;  // the root of its registry and drives
    CLogon* logon_ = nullptr;
};

// The order number as text ("%.0f").
std::string NumberText(double orderNumber);

// A text field of a record, NUL-padded.
template <size_t N>
void SetText(char (&f)[N], const char* text) {
    std::memset(f, 0, N);
    std::memcpy(f, text, std::min(std::strlen(text), N - 1));
}

// Writes hostsim's master files into the folder (made if missing) and reads
// the first future back; token 0 when that failed.
Contract FirstFuture(const std::string& folder);

// A day limit order of the demo dealer: side 1 buy, 2 sell.
ORDER_INFO LimitOrder(const Contract& c, int side, const char* quantity, const char* price);

}  // namespace orderloop
