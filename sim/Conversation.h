// The host's side of one connection's conversation: logon (2300/2301, the
// dealer step 2310/2311), system status (1600/1601), local-database update
// (7300), system information (1110/1111), holidays (5326/5327), user limits
// (5133/5134) and message download (7000). Pure: a request in, the stamped
// replies out.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/AdminDesk.h"
#include "sim/HeldReplies.h"
#include "sim/HostConfig.h"
#include "sim/InquiryViewer.h"
#include "sim/LogonCipher.h"
#include "sim/MainIndex.h"
#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/MessageLog.h"
#include "sim/OfflineBatch.h"
#include "sim/OrderDesk.h"
#include "sim/ReportFaults.h"
#include "sim/Wire.h"

namespace hostsim {

// What every connection shares: settings, users, keys, master data and the
// numbering of messages.
// A scripted error for the next reply of one code (`refuse-step`).
struct StepRefusal {
    uint16_t error = 0;
    std::string text;
};

struct HostState {
    HostConfig config;
    std::map<uint16_t, StepRefusal> refuseSteps;  // by reply code: 1601, 1111, 5134, 5327
    bool downloadStall = false;                   // the next download ends without its 7031
    KeyConfig keys;
    MasterData master;
    MessageLog log;
    MarketFeed* feed = nullptr;                   // the broadcast feed's prices, once the server runs
    std::map<int32_t, uint16_t> quoteReplyErrors;  // `quote-reply-error`: token -> error code of its 1131
    uint32_t (*clock)() = nullptr;  // exchange time now; null = the real clock
    uint32_t Now() const;
    // The order side, made on first use (after the configuration is read).
    OrderDesk& Orders();
    // The offline batches of every connection, and what `hold` keeps back.
    OfflineBatches batches;
    HeldReplies held;
    // The member's administration (limits, users, switches), made on first use.
    AdminDesk& Admin();
    // The main index's walk (MainIndex.cpp), made on first use from the seed.
    MainIndex& Index();
    ReportFaults reportFaults;  // the report connection's faults on command

private:
    std::unique_ptr<OrderDesk> orders_;
    std::unique_ptr<AdminDesk> admin_;
    std::unique_ptr<MainIndex> index_;
};

struct Reply {
    Bytes message;
    bool packable = false;  // may travel inside a 7777 block
    uint32_t pauseMs = 0;   // waits this long after the reply before it (download_pause)
};

class Conversation {
public:
    explicit Conversation(HostState& host) : host_(host) {}
    // The server's number of the connection (an X.25 call's is negative),
    // by which the offline batches and held replies know it.
    void SetLink(int link) { link_ = link; }

    // Answers one message of the terminal. `notes` receives what the host
    // noticed (faults, refusals, steps), one line each.
    std::vector<Reply> OnMessage(const Bytes& msg, std::vector<std::string>& notes);

    // True once the logon (and a control user's dealer step) was accepted,
    // or at once while `assume_logon` names a user.
    bool LoggedOn() const { return (loggedOn_ && !dealerPending_) || host_.config.assumeUser != 0; }
    int32_t UserId() const { return userId_; }
    // The user whose orders the connection holds: the dealer a control user
    // acts for, else the logged-on user.
    int32_t OrderUser() const { return actsFor_ ? actsFor_ : userId_; }
    uint32_t LogonTime() const { return logonTime_; }

    // The reflected CRC-32 without inversion, as the 1600 request carries it.
    static uint32_t AddressChecksum(const std::string& text, uint32_t start);

private:
    std::vector<Reply> OnLogon(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnDealerLogon(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnSystemStatus(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnLdbUpdate(const Bytes& msg);
    std::vector<Reply> OnSystemInfo();
    std::vector<Reply> OnHolidays();
    std::vector<Reply> OnUserLimits(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnDownload(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnQuoteRequest(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnOrderRequest(const Bytes& msg, std::vector<std::string>& notes);
    // The offline batch request 9020 and what an order entry means to the
    // connection's batch and to a hold (OfflineRequests.cpp).
    std::vector<Reply> OnOfflineBatch(const Bytes& msg, std::vector<std::string>& notes);
    struct EntryWatch {
        bool entry = false, held = false;
        uint16_t code = 0;
        double firstOrder = 0;  // the book's next order number before the entry
    };
    EntryWatch WatchEntry(const Bytes& msg);
    std::vector<Reply> AnswerEntry(const EntryWatch& w, std::vector<Bytes> replies, std::vector<std::string>& notes);
    // The administration's requests (AdminRequests.cpp): limits, user lists,
    // passwords, resets, switches and unlocks.
    std::vector<Reply> OnAdminRequest(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnDepthInquiry(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnTradingInquiry(const Bytes& msg, std::vector<std::string>& notes);
    // 1090, 1100, 1120 and 1170, well-formed and not refused.
    std::vector<Reply> OnMarketInquiry(const Bytes& msg, std::vector<std::string>& notes);
    // The spread depth (1022) and spread outstanding orders (1240) inquiries
    // (SpreadInquiries.cpp).
    std::vector<Reply> OnSpreadInquiry(const Bytes& msg, std::vector<std::string>& notes);
    // 1040, 1030, 1060 and 1140, well-formed and not refused: the member's orders and fills as
    // the logged-on user may see them.
    std::vector<Reply> OnBookInquiry(const Bytes& msg, std::vector<std::string>& notes);
    std::vector<Reply> OnOrderStatus(const Bytes& msg, const InquiryViewer& v, std::vector<std::string>& notes);
    std::vector<Reply> OnPrevTrades(const Bytes& msg, const InquiryViewer& v, std::vector<std::string>& notes);

    Reply Stamped(Bytes m, int stream = 1, bool packable = false);
    // Takes on the user of `assume_logon`; false when there is none.
    bool Assume(std::vector<std::string>& notes);
    // The reply of a step that `refuse-step` refuses, once; false otherwise.
    bool RefusedStep(uint16_t code, std::vector<Reply>& out);
    // 2301 with a plain body of `plainLength` bytes, enciphered under the
    // reply key taken from its own header bytes 22-28.
    Reply LogonReply(Bytes plain, std::vector<std::string>& notes);

    HostState& host_;
    bool loggedOn_ = false;
    bool dealerPending_ = false;
    int link_ = 0;
    int32_t userId_ = 0;
    int16_t userType_ = 0;
    int16_t category_ = 2;  // the member type the logon reply (or the dealer step's) carried
    std::string member_;
    std::string localAddress_;
    uint32_t logonTime_ = 0;
    bool assumed_ = false;
    int32_t actsFor_ = 0;   // the dealer of a control user's dealer step
    int16_t actsForType_ = 0;
    // The streams header byte 8 of this connection's last 1601 named (0: no
    // 1601 yet), which sets the layout of the liquidity schedule's sides.
    int streamsSent_ = 0;  // logged on by assume_logon: no 1600 checksum to check
    // The streams this logon has downloaded; the portfolios go once all have.
    std::set<int> downloaded_;
    bool portfoliosSent_ = false;
};

}  // namespace hostsim
