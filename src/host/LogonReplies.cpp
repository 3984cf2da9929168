// The reply side of the currency-derivatives logon helper: the dispatcher
// and the handlers of every reply of the logon phase.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "host/CLogonHelper.h"
#include "host/CLogonHelperLink.h"
#include "host/HostWire.h"
#include "host/LogonCipher.h"
#include "host/LogonWire.h"
#include "runtime/CUtility.h"

using namespace logon_wire;

namespace {

// The same limit as kLogonDecryptArea, the most that DecryptLogonBody accepts.
constexpr int kMaxDecipheredLength = 2048;

// The reply's bytes that arrived, read through the bounded reader.
HostMessage View(const uint8_t* reply, int length) {
    // The cast is there only because HostMessage holds a non-const pointer. A negative length
    // becomes 0; converted directly it would turn into a huge size.
    return HostMessage{const_cast<uint8_t*>(reply), length > 0 ? static_cast<size_t>(length) : 0};
}

// The stream count that header byte 8 announces (a signed number), held to
// the streams a request's one digit can name: with 0 the first end of stream
// would find none left, above 9 the next stream's number would fall outside.
int16_t AnnouncedStreams(uint8_t mark) { return static_cast<int16_t>(std::clamp(int(int8_t(mark)), 1, 9)); }

// Clears the target and copies at most its size. The text ends in a zero only if the target is
// larger than the width, so a 26-byte field needs 27 bytes.
void CopyText(char* to, size_t toSize, const uint8_t* from, size_t width) {
    std::memset(to, 0, toSize);
    std::memcpy(to, from, std::min(width, toSize));
}

// The four 16-bit statuses at `at`.
void Statuses(int16_t* to, const HostMessage& m, size_t at) {
    for (size_t i = 0; i < 4; ++i) to[i] = m.Be16(at + 2 * i);
}

}  // namespace

// Takes the error code from the header and the text from the body, cut to the bytes that arrived
// and stripped of trailing blanks. A reply too short for a text gives an empty reason, not an
// unset one.
void CLogonHelperFO::TakeRefusal(const uint8_t* reply, int length) {
    m_ErrorCode = HeaderError(reply);
    std::string text;
    if (length > kErrorTextOffset) {
        const size_t n = std::min(kErrorTextLength, length - kErrorTextOffset);
        const char* p = reinterpret_cast<const char*>(reply + kErrorTextOffset);
        text.assign(p, strnlen(p, n));
        while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    m_ReasonText = text;
}

// For failures on this side, where no host reply supplies a code or text. It replaces any reason
// set earlier.
void CLogonHelperFO::SetCommunicationsFailed() {
    m_ErrorCode = -1;
    m_ReasonText = logon_text::kCommunicationsFailed;
}

// Expects the header in machine order already. The reason and error code are reset for each reply,
// so after the call they describe this reply alone.
int CLogonHelperFO::OnLogonReply(uint8_t* reply, int length) {
    m_ReasonText.reset();
    m_ErrorCode = 0;
    if (reply == nullptr || length < host::kHeaderLength) return 0;
    // The header's length may not claim more than arrived.
    const int claimed = host::HeaderLength(reply);
    // Only a smaller claim counts: with 300 bytes arrived, a claim of 262 cuts the length to 262,
    // while a claim of 400 or one below the 40 header bytes leaves it at 300.
    if (claimed >= host::kHeaderLength && claimed < length) length = claimed;
    const int16_t code = host::HeaderCode(reply);
    switch (code) {
    case TC_LOGON_REPLY: return HandleLogonReply(reply, length);
    case TC_DEALER_LOGON_REPLY: return OnDealerLogonReply(reply, length);
    case TC_SYSTEM_STATUS_REPLY:
    case TC_SYSTEM_STATUS_BCAST:
    case TC_SYSTEM_STATUS_UPDATE: return HandleSystemReply(reply, length);
    case TC_LDB_UPDATE_HEADER: m_ReasonText = logon_text::kUpdatingLocalDb; return 1;
    // The wrapped message has its own header, still in host order, so it is swapped before being
    // dispatched through this same function. Its result is dropped, so the 0 of an asset or
    // index-map update does not become the wrapper's result. Each nesting uses up 40 bytes, which
    // bounds the recursion.
    case TC_LDB_UPDATE_WRAPPER: {
        uint8_t* inner = reply + host::kHeaderLength;
        const int innerLength = length - host::kHeaderLength;
        if (innerLength < host::kHeaderLength) return 1;
        CUtility::SwapHeaderBytes(inner);
        OnLogonReply(inner, innerLength);
        return 1;
    }
    case TC_CONTRACT_UPDATE:
    case TC_CONTRACT_UPDATE_2:
    case TC_PARTICIPANT_UPDATE:
    case TC_SPD_CONTRACT_UPDATE:
    case TC_SPD_CONTRACT_UPDATE_2:
    case TC_SECURITY_STATUS_UPDATE:
    case TC_INSTRUMENT_UPDATE: m_Link.ApplyUpdate(code, reply, length); return 1;
    case TC_ASSET_UPDATE:
    case TC_INDEX_MAP_UPDATE: m_Link.ApplyUpdate(code, reply, length); return 0;
    case TC_LDB_UPDATE_TRAILER:
        // The value was kept from the logon reply. It is handed over only at the trailer, so a
        // download that breaks off earlier does not reach this call.
        m_Link.StoreDatabaseDate(m_Link.Session().m_ReplyValue118);
        m_ReasonText = logon_text::kLocalDbUpdated;
        // The send functions here return nonzero on success. On failure the reason just set is
        // replaced by the communications text.
        if (SendSystemInfoRequest() != 0) return 1;
        SetCommunicationsFailed();
        return 0;
    case TC_SYSTEM_INFO_REPLY: return OnSystemInfoListReply(reply, length);
    case TC_SYSTEM_INFO_BCAST: return StoreSystemInfoBroadcast(reply, length);
    case TC_USER_LIMITS_REPLY: return OnUserLimitsReply(reply, length);
    case TC_HOLIDAY_LIST_REPLY: return OnHolidayListReply(reply, length);
    case TC_LOGON_PHASE_NOTICE: return 1;
    case TC_GIVEUP_REPLY: case TC_GIVEUP_REPLY_2: case TC_GIVEUP_REPLY_3: case TC_GIVEUP_REPLY_4: case TC_GIVEUP_TRADE:
    case TC_GIVEUP_TRADE_APPROVED: case TC_GIVEUP_TRADE_REJECTED: case TC_COLLATERAL_MSG:
        m_Link.ForwardToOrderHelper(code, reply, length);
        return 1;
    default: return 0;
    }
}

// Deciphers the body into a copy, stores the session fields or the refusal, wipes the copy, and
// only then decides by user type how the logon continues. The caller's buffer stays enciphered.
int CLogonHelperFO::HandleLogonReply(uint8_t* reply, int length) {
    const int16_t error = HeaderError(reply);
    // The header is not enciphered, so its error code can tell which of two plain lengths the body
    // was padded from.
    const int plainLength = error == ERR_SHORT_LOGON_REPLY ? kShortLogonReplyLength : kLogonRequestLength;
    const int cipherLength = length - host::kHeaderLength;
    // A length that cannot be deciphered is refused before any buffer is used.
    if (length < plainLength || cipherLength % 16 != 0 || cipherLength > kMaxDecipheredLength) {
        SetCommunicationsFailed();
        return 0;
    }
    std::vector<uint8_t> copy(reply, reply + length);
    uint8_t key[8];
    // Taken from the header, which is readable before the body; the key for the body depends on
    // these bytes.
    std::memcpy(key, reply + 22, 8);
    char keyText[kLogonKeyTextArea] = {};
    int n = cipherLength;
    // The key text must exist before deciphering starts. What arrived beyond the plain length is
    // the padding, and the length test above keeps that count from being negative.
    const bool ok = BuildReplyKeyText(keyText, key) != 0 &&
                    DecryptLogonBody(copy.data() + 40, &n, length - plainLength, keyText) == 0;
    WipeBytes(keyText, sizeof keyText);
    if (!ok) {
        WipeBytes(copy.data(), copy.size());
        SetCommunicationsFailed();
        return 0;
    }
    // Only ever grows the copy, with zeros, because StoreLogonReply reads fixed offsets of a
    // full-length message.
    copy.resize(std::max<size_t>(static_cast<size_t>(kLogonRequestLength), copy.size()), 0);
    int result = 0;
    if (error != 0) {
        // Passes the plain length, so padding bytes are not taken for error text.
        TakeRefusal(copy.data(), plainLength);
    } else {
        // These two fields are wiped before anything is stored; StoreLogonReply does not read
        // them.
        WipeBytes(copy.data() + 52, 8);
        WipeBytes(copy.data() + 68, 8);
        StoreLogonReply(copy.data());
        // Marks acceptance without returning, so both outcomes pass through the wipe below.
        result = -1;
    }
    WipeBytes(copy.data(), copy.size());
    if (result == 0) return 0;

    CMarketSession& s = m_Link.Session();
    switch (s.m_UserType) {
    case 0: case 3: case 4: case 5: return OpenDatabasesAndSendSystemStatus();
    case 1: case 2:
        // Saved because the dealer's logon reply overwrites m_UserType with its own type. For
        // types 1 and 2 no system status request goes out yet; it follows from OnDealerLogonReply.
        s.m_DealerUserType = s.m_UserType;
        m_Link.OpenAndInitializeIdvDb();
        return 0;
    default: return 1;
    }
}

int CLogonHelperFO::OpenDatabasesAndSendSystemStatus() {
    // The individual databases are not tried when the common one fails. Either failure returns 0
    // before any request is sent.
    if (m_Link.OpenCommonDBOnAllThreads() == 0 || m_Link.OpenIndividualDBOnAllThreads() == 0) return 0;
    if (SendSystemStatusRequest() != 0) return 1;
    SetCommunicationsFailed();
    return 0;
}

void CLogonHelperFO::StoreLogonReply(const uint8_t* r) {
    const HostMessage m = View(r, kLogonRequestLength);  // the deciphered copy holds at least a request's bytes
    CMarketSession& s = m_Link.Session();
    const int32_t t = HeaderTime(r);
    s.m_LogonTime = t;
    char date[12] = {}, time[12] = {};  // the texts take 10 and 9 bytes
    CUtility::ExchTimeToDateTimeText(t, date, time);
    std::snprintf(s.m_LogonDateText, sizeof s.m_LogonDateText, "%s", date);
    s.m_HostTimeOffset = CUtility::ComputeHostOffset(t);
    // Only the first market to log on sets the host time; a later logon, with a market already
    // counted, leaves it alone.
    if (m_Link.GetLoggedOnMarketCount() == 0) m_Link.SetHostTime(t);
    // Both ids start equal. A dealer logon later changes only m_LogonUserId, and OnUserLimitsReply
    // compares with m_UserId, the one that stays.
    s.m_UserId = s.m_LogonUserId = m.Be32(40);
    CopyText(s.m_UserName, sizeof s.m_UserName, r + 76, 26);
    std::memcpy(s.m_MemberId, r + 106, 5);
    s.m_MemberId[5] = 0;
    s.m_UserTraderNumber = m.Be16(112);
    s.m_ReplyValue118 = m.Be32(118);
    s.m_ReplyByte122 = r[122];
    CopyText(s.m_MemberNameText, sizeof s.m_MemberNameText, r + 123, 50);
    s.m_UserType = m.Be16(174);
    // Eight bytes kept exactly as received, with no conversion to machine order.
    std::memcpy(s.m_MsgDownloadPoint, r + 176, 8);
    s.m_TurnoverState = static_cast<char>(r[198]);
    s.m_ReplyByte199 = r[199];
    // The top four bits of byte 200, one for each market: 0xA0 means normal and retail debt, but
    // neither odd lot nor auction.
    s.m_NormalMarketEligibility = (r[200] & 0x80) != 0;
    s.m_OddLotMarketEligibility = (r[200] & 0x40) != 0;
    s.m_RetailDebtMarketEligibility = (r[200] & 0x20) != 0;
    s.m_AuctionMarketEligibility = (r[200] & 0x10) != 0;
    s.m_UserCategory = m.Be16(202);
    s.m_ReplyByte204 = r[204];
    CopyText(s.m_NameText, sizeof s.m_NameText, r + 205, 25);
    s.m_ReplyByte230 = r[230];
    s.m_ReplyByte231 = r[231];
    s.m_LogonReplyReceived = 1;
    // Copies of the first logon's id and branch; OnDealerLogonReply replaces the originals but not
    // these.
    s.m_ReplyUserId = s.m_LogonUserId;
    s.m_ReplyBranchId = s.m_UserTraderNumber;
}

int CLogonHelperFO::OnDealerLogonReply(uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    // Tested before the length, because a refusal may be shorter than a full reply and still carry
    // its text.
    if (HeaderError(r) != 0) {
        TakeRefusal(r, length);
        return 0;
    }
    if (length < kLogonRequestLength) {
        SetCommunicationsFailed();
        return 0;
    }
    CMarketSession& s = m_Link.Session();
    s.m_LogonUserId = m.Be32(40);
    s.m_DealerLogonFlag = 1;
    // The id comes from the text held by this object, not from the reply; a text that does not
    // start with a number gives 0.
    s.m_DealerId = std::atoi(m_DealerIdText.c_str());
    s.m_UserTraderNumber = m.Be16(112);
    CopyText(s.m_MemberNameText, sizeof s.m_MemberNameText, r + 123, 50);
    CopyText(s.m_UserName, sizeof s.m_UserName, r + 76, 26);
    CopyText(s.m_NameText, sizeof s.m_NameText, r + 205, 25);
    s.m_DealerLogonUserType = s.m_UserType = m.Be16(174);
    std::memcpy(s.m_MemberId, r + 106, 5);
    s.m_MemberId[5] = 0;
    const int16_t category = m.Be16(202);
    // Category 4 is stored as 2; other values are kept as they came.
    s.m_UserCategory = category == 4 ? 2 : category;
    s.m_ReplyByte204 = r[204];
    s.m_ReplyByte230 = r[230];
    s.m_ReplyByte231 = r[231];
    return OpenDatabasesAndSendSystemStatus();
}

int CLogonHelperFO::OnReportLogonReply(uint8_t* r, int length) {
    // Building the view only stores the pointer, so it may come before the null test.
    const HostMessage m = View(r, length);
    m_ReasonText.reset();
    m_ErrorCode = 0;
    if (r == nullptr || length < host::kHeaderLength) return 0;
    if (HeaderError(r) != 0) {
        TakeRefusal(r, length);
        return 0;
    }
    // 176 is the end of the user type at 174, the only body field needed here.
    if (length < 176) return 0;
    const int16_t type = m.Be16(174);
    m_Link.Session().m_UserType = type;
    // Types 1 and 2 give 0 with the error code still 0 and no reason text, unlike a refusal by the
    // host.
    return type == 1 || type == 2 ? 0 : 1;
}

void CLogonHelperFO::StoreSystemReply(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    // The last field, at 102, ends at 106. A shorter message changes nothing in the session.
    if (length < 106) return;
    CMarketSession& s = m_Link.Session();
    const bool full = host::HeaderCode(r) == TC_SYSTEM_STATUS_REPLY;
    Statuses(s.m_MarketStatus, m, 40);
    Statuses(s.m_ExerciseMarketStatus, m, 48);
    Statuses(s.m_PLMarketStatus, m, 56);
    s.m_SystemValue66 = m.Be32(66);
    for (int i = 0; i < 9; ++i) s.m_SystemValues70[i] = m.Be16(70 + 2 * i);
    // Bytes 74 and 75 are stored twice: as read in m_SystemValues70[2], and here times 1000.
    s.m_SystemValue74 = int32_t{m.Be16(74)} * 1000;  // milliseconds: 33 s already needs more than 16 bits
    s.m_SystemValues88[0] = m.Be32(88);
    s.m_SystemValues88[1] = m.Be32(92);
    s.m_SystemValue96 = m.Be16(96);
    const uint8_t flags = r[98];
    s.m_SystemFlag02 = (flags & 0x02) != 0;
    const bool f4 = (flags & 0x04) != 0, f8 = (flags & 0x08) != 0;
    s.m_SystemFlagChar = f4 && f8 ? '3' : f4 ? '1' : f8 ? '2' : '0';
    // Bits 0x10, 0x20, 0x40 and 0x80 go to entries 0 to 3, so flags of 0x50 set entries 0 and 2.
    for (int i = 0; i < 4; ++i) s.m_SystemFlagsHigh[i] = (flags & (0x10 << i)) != 0;
    // Only sets the field. A later message without the bit leaves it at 1, while entry 3 above
    // follows each message.
    if ((flags & 0x80) != 0) s.m_SystemFlag80 = 1;
    s.m_SystemValue100 = m.Be16(100);
    s.m_SystemValue102 = m.Be32(102);

    // Must come before the next step, which may replace the host's period in the same field with
    // the user's own.
    m_Link.SetSystemTimeOutPeriod(s.m_SystemValues70[8]);
    // The lock period is 16 bits of seconds: a stored period beyond them
    // takes the longest (wrapped, it would lock at every message), a
    // negative one none.
    if (m_Link.GetUseSystemTimeOut() == 0)
        s.m_SystemValues70[8] =
            static_cast<int16_t>(std::clamp(m_Link.GetUserTimeOutPeriod(), 0, int{INT16_MAX}));
    if (full) {
        // A blank in header byte 8 announces no stream count, so a single stream is used.
        // Otherwise the byte is a number: 3 gives three streams, 0 is raised to 1 and 12 is cut to
        // 9.
        if (r[8] == ' ') {
            s.m_SystemHeaderMark = 1;
            m_Link.SetMessageStreams(0, 1);
        } else {
            s.m_SystemHeaderMark = AnnouncedStreams(r[8]);
            m_Link.SetMessageStreams(1, s.m_SystemHeaderMark);
        }
    }
}

int CLogonHelperFO::UpdateSecurityStatus() {
    m_ReasonText = logon_text::kUpdatingSecurityStatus;
    // Reads the first market status from the session, so callers store the new statuses before
    // calling. Any nonzero answer is reduced to 1.
    m_FullRefresh = m_Link.UpdateAllSecurityStatus(m_Link.Session().m_MarketStatus[0]) != 0 ? 1 : 0;
    return m_FullRefresh;
}

int CLogonHelperFO::HandleSystemReply(uint8_t* r, int length) {
    if (HeaderError(r) != 0) {
        TakeRefusal(r, length);
        return 0;
    }
    if (length < 106) return 0;
    const int16_t code = host::HeaderCode(r);
    if (code == TC_SYSTEM_STATUS_UPDATE) return HandleMarketStatusChange(r, length);
    StoreSystemReply(r, length);
    // A broadcast only refreshes the stored values. The steps below belong to the reply to our own
    // request and carry the logon forward.
    if (code == TC_SYSTEM_STATUS_BCAST) return 1;
    m_Link.Session().m_SystemByte64 = r[64];
    UpdateSecurityStatus();
    if (m_Link.IsIndexInfoConsistent() == 0) m_Link.SetIndexInconsistent();
    // The next step of the logon: security statuses and the index check come first, then the local
    // database download is requested.
    return SendLocalDbUpdateRequest() != 0 ? 1 : 0;
}

int CLogonHelperFO::HandleMarketStatusChange(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    if (length < 64) return 0;
    CMarketSession& s = m_Link.Session();
    Statuses(s.m_ExerciseMarketStatus, m, 48);
    Statuses(s.m_PLMarketStatus, m, 56);
    // Read into a local array, because the stored statuses are still needed for the comparison.
    // The exercise and PL statuses above are stored without one.
    int16_t statuses[4];
    Statuses(statuses, m, 40);
    if (std::equal(statuses, statuses + 4, s.m_MarketStatus)) {
        // Only a logon in progress is ended; a change after the end of logon
        // keeps the connection.
        if (s.m_LoggedOn.load() == 0) {
            m_Link.ShowErrorBox(logon_text::kMarketStatusChanging);
            m_Link.PostToMainFrame(WM_CLOSE_CONNECTION, 0, 0);
            return 0;
        }
        return 1;
    }
    // Stored before UpdateSecurityStatus, which takes the first of them from the session.
    std::copy(statuses, statuses + 4, s.m_MarketStatus);
    UpdateSecurityStatus();
    return 1;
}

int CLogonHelperFO::OnSystemInfoListReply(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    if (HeaderError(r) != 0) {
        TakeRefusal(r, length);
        m_Link.PostToMainFrame(WM_CLOSE_CONNECTION, 0, 0);
        return 0;
    }
    CMarketSession& s = m_Link.Session();
    if (length >= 42) {
        // The smallest of the announced count, the table's size and the whole entries that
        // arrived: 100 bytes hold (100 - 42) / 22 = 2. A negative count makes the loop run zero
        // times.
        const int n = std::min<int>({m.Be16(40), CMarketSession::kSystemInfoEntries, (length - 42) / 22});
        for (int i = 0; i < n; ++i) {
            const uint8_t* e = r + 42 + 22 * i;
            SYSTEM_INFO_ENTRY& entry = s.m_SystemInfo[i];
            // The code's two bytes are copied in host order, unlike the value, which is converted.
            std::memcpy(&entry.code, e, 2);
            std::memset(entry.text, 0, sizeof entry.text);
            std::memcpy(entry.text, e + 2, 15);
            // Integer division drops the last two digits: 12345 becomes 123.
            entry.value = m.Be32(42 + 22 * static_cast<size_t>(i) + 18) / 100;
        }
    }
    // Reached even when the list was too short to read, so the logon still completes. The market
    // is made current before the windows are told of the new state.
    m_Link.SetCurrentMarket(1);
    m_Link.SendToMainFrame(WM_LOGON_STATE, 1, 0);
    SendRequest5326();
    m_Link.PostToConnectionWindow(2, WM_LOGON_STATE, 0, 0);
    m_Link.PostToConnectionWindow(3, WM_LOGON_STATE, 0, 0);
    m_Link.PostToMainFrame(WM_LOGON_DONE, WM_LOGON_STATE, 0);
    return 1;
}

int CLogonHelperFO::StoreSystemInfoBroadcast(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    if (length < 42) return 0;
    CMarketSession& s = m_Link.Session();
    // Entries are 20 bytes here, not 22, because they carry no code. Entry i updates the text and
    // value of slot i, and the slot keeps the code from the list reply.
    const int n = std::min<int>({m.Be16(40), CMarketSession::kSystemInfoEntries, (length - 42) / 20});
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = r + 42 + 20 * i;
        std::memset(s.m_SystemInfo[i].text, 0, sizeof s.m_SystemInfo[i].text);
        std::memcpy(s.m_SystemInfo[i].text, e, 15);
        s.m_SystemInfo[i].value = m.Be32(42 + 20 * static_cast<size_t>(i) + 16) / 100;
    }
    return 0;
}

int CLogonHelperFO::OnUserLimitsReply(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    if (length < 66) return 1;
    CMarketSession& s = m_Link.Session();
    // Limits for another user id are ignored, and the result is 1 all the same.
    if (m.Be32(46) == s.m_UserId) {
        s.m_UserLimitValues[0] = m.BeDouble(50);
        s.m_UserLimitValues[1] = m.BeDouble(58);
    }
    return 1;
}

int CLogonHelperFO::OnHolidayListReply(const uint8_t* r, int length) {
    const HostMessage m = View(r, length);
    if (HeaderError(r) != 0 || length < 42) return 0;
    // Takes at most 20 dates, and only from entries that arrived whole. Each entry is 6 bytes, of
    // which the first 4 are read: 60 bytes hold (60 - 42) / 6 = 3.
    const int n = std::min<int>({m.Be16(40), 20, (length - 42) / 6});
    for (int i = 0; i < n; ++i) m_Link.AddHoliday(m.Be32(42 + 6 * i));
    return 0;
}
