// The collateral limits of the trading member and participant codes the host
// lists for the member: the code list, inquiry and setting requests of the
// derivatives market, their replies read into the page's display record, an
// error reply's text and the printed report's data line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "limits/CLimitsHelpers.h"

class CMarketSession;
struct HostMessage;

namespace collateral {
constexpr size_t kCodeListRequestLength = 46;
constexpr size_t kLimitMessageLength = 116;  // COLL_LIMIT_MSG
constexpr int kMaxCodes = 80;
constexpr size_t kCodeWidth = 12;
constexpr double kLakhUnits = 10000000.0;  // wire value per lakh of rupees
constexpr double kUnlimitedSet = -1.0;
constexpr double kNoUsedLimit = -10.0;
constexpr const char* kUnlimited = "Unlimited";
constexpr const char* kNotApplicable = "N.A";
constexpr const char* kBadResponse = "Error in response - Please Try Again ";

// The page's states.
enum State : int {
    kCodeListAsked = 1,
    kLimitAsked = 2,
    kModifySent = 3,
    kCodeListShown = 4,
    kLimitShown = 5,
    kCodeListError = 6,
    kModifyError = 7,
    kQueryError = 8,
};

// COLL_LIMIT_MSG's fields.
constexpr size_t kMemberAt = 40, kCodeAt = 45, kSetAt = 58, kUsedAt = 66, kNameAt = 74, kUserAt = 110, kTypeAt = 114;
constexpr size_t kCountAt = 42, kCodesAt = 49;  // the code list reply
constexpr size_t kNameWidth = 25;
}  // namespace collateral

struct COLL_LIMIT_DISPLAY {
    int nextState = 0;
    std::vector<std::string> codes;
    std::string code;
    std::string name;
    std::string codeLabel;
    std::string nameLabel;
    std::string newLimit;
    std::string setLimit;
    std::string usedLimit;
    std::string remainingLimit;
    std::string message;
};

struct COLL_LIMIT_INPUT {
    bool unlimited = false;
    std::string newLimit;
    std::string setLimit;
    std::string usedLimit;
    std::string code;
    std::string name;
    bool codeChosen = false;
};

class CCollateralLimit {
public:
    // The session is the derivatives market's: its member and user id go
    // into every request.
    explicit CCollateralLimit(const CMarketSession& session,
                              limits::RequestSink sink = limits::InteractiveConnectionSink());
    virtual ~CCollateralLimit() = default;

    bool SendCodeListRequest(int& state);
    // commandId: the page's OK (an inquiry, 5304) or Modify (a setting, 5718).
    bool SendLimitRequest(COLL_LIMIT_INPUT input, unsigned commandId, int& state);
    // False for a count past 80, a negative one, or codes beyond the bytes that came.
    bool ParseCodeList(COLL_LIMIT_DISPLAY& display, const HostMessage& reply) const;
    // False for another member's, or a reply shorter than its record.
    bool ParseLimitReply(COLL_LIMIT_DISPLAY& display, const HostMessage& reply) const;
    void SetErrorReply(COLL_LIMIT_DISPLAY& display, const HostMessage& reply, int state) const;
    void FormatReportLine(const COLL_LIMIT_DISPLAY& display, std::string& line) const;

    static constexpr unsigned kQueryCommand = 1003;
    static constexpr unsigned kModifyCommand = 1010;

private:
    bool Post(const uint8_t* bytes, size_t length);
    const CMarketSession& m_Session;
    limits::RequestSink m_Sink;
};

namespace collateral {
// An amount in lakhs as shown: "%10.2f" without its leading blanks.
std::string LakhText(double lakhs);
// The wire value of a set limit for a setting: -1.0 for unlimited, else the
// text's number in lakhs (the shown set limit when no new one was typed; a
// shown "Unlimited" stays unlimited).
double SetLimitToSend(const COLL_LIMIT_INPUT& input);
// The new limit box's rule for the character before the caret p: true when it stays.
bool NewLimitKeyStays(const std::string& text, int p);
}  // namespace collateral
