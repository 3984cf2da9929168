// The derivatives formatter's limit messages (branch, user and dealer order
// value limits) and post-trade messages (exercise and position liquidation,
// give-up, collateral).
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "messages/CExPlHostHelper.h"
#include "messages/CFOMessage.h"
#include "messages/COTHostHelperFO.h"
#include "printing/CPrintThrdHndlr.h"
#include "messages/MessageGlobals.h"
#include "messages/TextIds.h"
#include "platform/sys/StringTable.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

// The give-up handlers copy this many bytes from the start of m.data whatever the message's code,
// so the message has to be at least this long when they run.
constexpr size_t kGiveUpReplyCopy = kGiveUpRecordLength;
constexpr size_t kGiveUpFlagCopy = MessageLengthOf(TC_GIVEUP_FLAG);

// Posts a give-up copy to the first window of kind 23, when one is open.
void PostToGiveUpWindow(CAppSession& session, const uint8_t* data, size_t length) {
    // By its handle: the window lives on the main thread, this runs on the formatter's.
    const HWND window = session.GetRegisteredWindowHandle(kKindGiveUpTrdDlg, 0);
    if (window) session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 0, data, length);
}

}  // namespace

// Appends to whatever the line already holds, so the caller writes the head and the opening text
// first. A limit of exactly -1 means no limit: it gets its own text and the function returns
// before any amount is formatted.
void CFOMessage::AppendLimitPart(char* line, int number, double limit) const {
    char text[96];
    std::snprintf(text, sizeof text, "%d ", number);
    Append(line, text);
    Append(line, platform::StringText(kTextLimitHasBeenSetTo));
    AppendChar(line, ' ');
    if (limit == -1) {
        Append(line, platform::StringText(kTextLimitUnlimitedCapital));
        return;
    }
    Append(line, platform::StringText(kTextLimitRupees));
    Append(line, "  ");
    // The limit is divided by 1e12 before it is shown with two decimals: 250000000000000 becomes
    // 250.
    std::snprintf(text, sizeof text, BuildFloatFormat(10, 2, 0).c_str(), limit / 1000000000000.0);
    Append(line, text);
    AppendChar(line, ' ');
    Append(line, platform::StringText(kTextLimitLakhs));
}

// Builds four lines from one message, one for each limit. A header error sets flags to 0, so the
// record is neither shown nor stored, and the record itself is left untouched.
void CFOMessage::OnBranchLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (HeaderError(m) != 0) {
        *flags = 0;
        return;
    }
    uint8_t* d = m.data;
    std::memcpy(r->category, "SPD", 4);
    r->message_time = HeaderTime(m);
    r->line_count = 4;
    *flags = 7;
    const int branch = Reverse16(d + 70);
    // Paired by index with texts below: futures buy at 72, futures sell at 80, options buy at 104,
    // options sell at 112. The two pairs are not adjacent in the message, so the offsets cannot be
    // computed with a fixed step.
    const size_t offsets[4] = {72, 80, 104, 112};
    const UINT texts[4] = {kTextBranchFuturesBuyLimit, kTextBranchFuturesSellLimit, kTextBranchOptionsBuyLimit,
                           kTextBranchOptionsSellLimit};
    // Only the first line carries the time and machine head; the other three start with a tab
    // instead.
    WriteLineHead(m, r->lines[0], MachineDigit(m));
    for (int i = 0; i < 4; ++i) {
        char* line = r->lines[i];
        if (i > 0) AppendChar(line, '\t');
        Append(line, platform::StringText(texts[i]));
        Append(line, "  ");
        AppendLimitPart(line, branch, ReverseDouble(d + offsets[i]));
    }
    AppendChar(r->lines[3], '\t');
}

// Does two jobs: it may tighten the session's own order value limit, then formats the four limits
// as lines. The limits are read once into an array because both jobs use them.
void CFOMessage::OnUserLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (HeaderError(m) != 0) {
        *flags = 0;
        return;
    }
    uint8_t* d = m.data;
    const int user = Reverse32(d + 74);
    const size_t offsets[4] = {112, 120, 176, 184};
    double limits[4];
    for (int i = 0; i < 4; ++i) limits[i] = ReverseDouble(d + offsets[i]);
    // -1 stands for unlimited and is not an amount, so a sum is formed only when all four limits
    // are real values. With one of them unlimited, the session's values stay as they are.
    if (limits[0] != -1 && limits[1] != -1 && limits[2] != -1 && limits[3] != -1) {
        const double sum = limits[0] + limits[1] + limits[2] + limits[3];
        CMarketSession& cd = m_Session.GetMarketSession(1);
        // Only a message about the logged-on user counts, and only outside a message download;
        // other users' limits are still formatted below.
        if (user == cd.m_UserId && g_MsgDownloadActive.load() == 0) {
            double* v = cd.m_UserLimitValues;
            // Both values at -1 mean nothing is set yet, so the sum is taken as it is. After that
            // a message can only lower v[1]: from {-1, -1}, a sum of 400 gives {0, 400}, a later
            // 300 gives {0, 300}, and a later 500 changes nothing.
            if (v[0] == -1 && v[1] == -1) {
                v[0] = 0;
                v[1] = sum;
            } else if (sum < v[1]) {
                v[1] = sum;
            }
        }
    }
    std::memcpy(r->category, "SPD", 4);
    r->message_time = HeaderTime(m);
    r->line_count = 4;
    *flags = 7;
    const UINT texts[4] = {kTextUserFuturesBuyLimit, kTextUserFuturesSellLimit, kTextUserOptionsBuyLimit,
                           kTextUserOptionsSellLimit};
    WriteLineHead(m, r->lines[0], MachineDigit(m));
    for (int i = 0; i < 4; ++i) {
        char* line = r->lines[i];
        if (i > 0) AppendChar(line, '\t');
        Append(line, platform::StringText(texts[i]));
        Append(line, "  ");
        AppendLimitPart(line, user, limits[i]);
    }
}

namespace {

// Shared body of the two dealer limit messages, which differ only in the opening text. The line
// head comes in as a callback because WriteLineHead and MachineDigit are private members of
// CFOMessage, out of reach for a free function.
void DealerLine(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags, UINT openingText,
                const std::function<void(HostMessage, char*)>& writeHead) {
    const int16_t error = HeaderError(m);
    // These four errors are worth a line of their own and go on to the switch; with any other
    // error the record is dropped through flags 0.
    if (error != 0 && error != ERR_VALUE_ABOVE_CM_LIMIT && error != ERR_FUNCTION_NOT_AVAILABLE &&
        error != ERR_INVALID_USER && error != ERR_NOT_FOUND) {
        *flags = 0;
        return;
    }
    std::memcpy(r->category, "SPD", 4);
    r->line_count = 1;
    r->message_time = HeaderTime(m);
    *flags = 7;
    char* line = r->lines[0];
    writeHead(m, line);
    // An error line ends here, before the user, quantity and value are read from the body.
    switch (error) {
    case ERR_VALUE_ABOVE_CM_LIMIT: Append(line, "The value lmt exceeds the lmt set by CM."); return;
    case ERR_FUNCTION_NOT_AVAILABLE: Append(line, "Function Not Available"); return;
    case ERR_INVALID_USER: Append(line, "Invalid User"); return;
    case ERR_NOT_FOUND: Append(line, "not found."); return;
    default: break;
    }
    uint8_t* d = m.data;
    const int user = Reverse32(d + 46);
    const double quantity = ReverseDouble(d + 50);
    const double value = ReverseDouble(d + 58);
    char text[96];
    Append(line, platform::StringText(openingText));
    AppendChar(line, ' ');
    Append(line, platform::StringText(kTextLimitOrderQtyForUser));
    AppendChar(line, ' ');
    std::snprintf(text, sizeof text, "%d ", user);
    Append(line, text);
    Append(line, platform::StringText(kTextLimitHaveBeenSetTo));
    AppendChar(line, ' ');
    // The value alone decides: at -1 the line says unlimited and the quantity is not shown.
    if (value == -1) {
        Append(line, platform::StringText(kTextLimitUnlimited));
    } else {
        Append(line, platform::StringText(kTextLimitRupees));
        AppendChar(line, ' ');
        std::snprintf(text, sizeof text, BuildFloatFormat(10, 2, 0).c_str(), value / 1000000000000.0);
        Append(line, text);
        AppendChar(line, ' ');
        Append(line, platform::StringText(kTextLimitLakhs));
        AppendChar(line, ' ');
        Append(line, platform::StringText(kTextLimitAnd));
        AppendChar(line, ' ');
        // The quantity follows the value, the order that the closing "respectively" text relies
        // on. A value of 50000000000000 and a quantity of 1200 appear as 50 and 1200; snprintf
        // cuts an extremely large quantity to the buffer.
        std::snprintf(text, sizeof text, "%.0f ", quantity);
        Append(line, text);
        Append(line, platform::StringText(kTextLimitRespectively));
    }
    AppendChar(line, '\t');
}

}  // namespace

void CFOMessage::OnDealerLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    DealerLine(m, r, flags, kTextDealerOrderValue,
               [this](HostMessage msg, char* line) { WriteLineHead(msg, line, MachineDigit(msg)); });
}

void CFOMessage::OnDealerSpreadLimitMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    DealerLine(m, r, flags, kTextDealerSpreadOrderValue,
               [this](HostMessage msg, char* line) { WriteLineHead(msg, line, MachineDigit(msg)); });
}

// The head is written before the helper is called, so without a helper the line still has its
// head. Replies only produce text; confirmations also queue a slip, and only when the header has
// no error.
void CFOMessage::OnExPlMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    char* line = r->lines[0];
    WriteLineHead(m, line, MachineDigit(m));
    *flags = 7;
    std::unique_ptr<CExPlHostHelper> helper = MakeExPlHostHelper();
    // Read before the helper is given the message, so the slip decision rests on the header as it
    // arrived.
    const bool accepted = HeaderError(m) == 0;
    switch (HeaderCode(m)) {
    case TC_EXPL_ENTRY_REPLY: if (helper) helper->OnExPlEntryResponse(m, r, line); break;
    case TC_EXPL_MODIFY_REPLY: if (helper) helper->OnExPlModResponse(m, r, line); break;
    case TC_EXPL_CANCEL_REPLY: if (helper) helper->OnExPlCxlResponse(m, r, line); break;
    case TC_EXPL_ENTRY_CONF: {
        // The slip is the message as received, taken before the helper reads it.
        const std::vector<uint8_t> copy(m.data, m.data + kExPlSlipLength);
        if (helper) helper->OnExPlEntryConfirmation(m, r, line);
        if (accepted) CPrintThrdHndlr::QueueOnlineSlip2033(copy.data(), 1);
        break;
    }
    case TC_EXPL_MODIFY_CONF:
    case TC_EXPL_CANCEL_CONF: {
        if (helper) {
            if (HeaderCode(m) == TC_EXPL_MODIFY_CONF)
                helper->OnExPlModConfirmation(m, r, line);
            else
                helper->OnExPlCxlConfirmation(m, r, line);
        }
        if (accepted) {
            const std::vector<uint8_t> copy(m.data, m.data + kExPlSlipLength);
            CPrintThrdHndlr::QueueOnlineSlip2033(copy.data(), 1);
        }
        break;
    }
    default: break;
    }
}

void CFOMessage::OnGiveUpReply(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    // Taken before anything below reads the message, so the give-up window gets the bytes as they
    // arrived.
    const std::vector<uint8_t> copy(m.data, m.data + kGiveUpReplyCopy);
    COTHostHelperFO* h = m_HostHelpers[1];
    // Set before the formatting call, since the helper is kept between messages and would
    // otherwise still hold the type of an earlier one.
    if (h) h->SetInstrumentType(InstrumentValue(m, 60));
    const int16_t book = Reverse16(m.data + 98);
    if (h) {
        // Book 7 takes the auction-free path; every other book number is formatted as an auction.
        if (book == 7)
            h->OnGiveUpMsg(m, r, r->lines[0]);
        else
            h->OnGiveUpMsgAuction(m, r, r->lines[0]);
    }
    *flags = 7;
    // Other codes handled here are formatted but not passed to the window.
    const int16_t code = HeaderCode(m);
    if (code == TC_GIVEUP_REPLY || code == TC_GIVEUP_REPLY_2) PostToGiveUpWindow(m_Session, copy.data(), copy.size());
}

void CFOMessage::OnGiveUpMsg4501(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    if (COTHostHelperFO* h = m_HostHelpers[1]) {
        h->SetInstrumentType(InstrumentValue(m, 60));
        h->OnMsg4501(m, r, r->lines[0]);
    }
    *flags = 7;
}

void CFOMessage::OnGiveUpMsg4508(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    // Also writes the line head and sets flags to 7, which is why neither is done here.
    COTHostHelperFO* h = BeginHelperLine(m, r, flags, 142);
    const std::vector<uint8_t> copy(m.data, m.data + kTradeSlipLength);
    if (h) {
        if (HeaderCode(m) == TC_GIVEUP_TRADE)
            h->OnMsg4508(m, r, r->lines[0]);
        else
            h->OnMsg4509(m, r, r->lines[0]);
    }
    // Queued for both codes, and also when there is no helper to format the line.
    CPrintThrdHndlr::QueueOnlineSlip2029(copy.data(), 1);
}

void CFOMessage::OnGiveUpMsg4511(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    // Copied before the helper sees the message; unlike in OnGiveUpReply, the window gets it
    // whatever the code.
    const std::vector<uint8_t> copy(m.data, m.data + kGiveUpFlagCopy);
    if (COTHostHelperFO* h = m_HostHelpers[1]) h->OnMsg4511(m, r, r->lines[0]);
    *flags = 7;
    PostToGiveUpWindow(m_Session, copy.data(), copy.size());
}

void CFOMessage::OnCollateralMsg(HostMessage m, MSG_AREA_RECORD* r, uint16_t* flags) {
    *flags = 7;
    if (COTHostHelperFO* h = m_HostHelpers[1]) h->OnCollateralMsg(m, r, r->lines[0]);
}
