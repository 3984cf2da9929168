/*
 * Holds one order with its contract and offers the checks that an entry, change or cancellation
 * runs over it. The field checks answer 1 to go on or 0 through Fail, which leaves the message and
 * the field to focus in the object; the order state checks leave the same two values but answer
 * kStatePass or kRefused. Limits, logon state and database come through the link, so it must
 * outlive the order.
 */
#include "orderentry/COrder.h"

#include <array>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/LdbContext.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/SessionValues.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"

using namespace orderentry;

namespace {
constexpr int32_t kDaySeconds = 86400;
}  // namespace

COrder::COrder(COrderEntryLink* link) : m_Link(link) {
    std::memset(&m_Order, 0, sizeof m_Order);
    std::memset(&m_Original, 0, sizeof m_Original);
    std::memset(&m_Contract, 0, sizeof m_Contract);
    // With -1 the eligibility check falls to its default branch and passes, and a confirm state of
    // -1 gives no confirm text.
    m_MarketType = -1;
    m_ErrorField = -1;
    m_ErrorMessage = -1;
    m_ConfirmState = -1;
}

COrder::~COrder() = default;

int COrder::LoadForChange(const char*, ORDER_INFO*, SPREAD_ENTRY*) { return 1; }
int COrder::LoadOrderForBook(const char*, ORDER_INFO*) { return 1; }

// Returns 0 so that a check can end in "return Fail(...)". Passing checks do not reset the two
// values, so they are meaningful only right after a refusal.
int COrder::Fail(int32_t message, int32_t field) {
    m_ErrorMessage = message;
    m_ErrorField = field;
    return 0;
}

CMarketSession& COrder::Session(int market) { return m_Link->Session(market); }
CKorvexDB* COrder::Db() { return m_Link->Db(); }

int32_t COrder::DateExchTime(const std::string& date) {
    // Every validation reads today's date and the contract's expiry from
    // texts: the last few answers are kept, a text's time never changes.
    struct Entry {
        std::string text;
        int32_t time = 0;
    };
    // One cache per thread, so no lock is needed. The entries are replaced in turn: a fifth
    // different date overwrites the first.
    thread_local std::array<Entry, 4> cache;
    thread_local size_t next = 0;
    for (const Entry& e : cache)
        if (!e.text.empty() && e.text == date) return e.time;
    int16_t parts[3] = {1980, 1, 1};
    const int32_t time = CUtility::DateTimeTextToExchTime(parts, date.c_str(), nullptr, nullptr);
    // An empty text marks an unused entry, so the answer for an empty date is not stored.
    if (!date.empty()) {
        cache[next] = {date, time};
        next = (next + 1) % cache.size();
    }
    return time;
}

int32_t COrder::TodayExchTime() { return DateExchTime(m_Link->TodayText()); }

// The answer repeats the confirm state, 1 or 2, and is 0 with a cleared text when there is nothing
// to confirm.
int COrder::GetConfirmText(std::string& text) const {
    if (m_ConfirmState == 1) {
        text = StringText(kTextPressConfirmToConfirm);
        return 1;
    }
    if (m_ConfirmState == 2) {
        const bool triggered = m_Order.book_type == book::kStopLoss || m_Order.book_type == book::kMarketIfTouched;
        text = StringText(triggered ? kTextFreezeOnTriggerConfirm : kTextFreezeConfirm);
        return 2;
    }
    text.clear();
    return 0;
}

void COrder::SetParticipant(const ORDER_INFO& record) {
    std::memcpy(m_Order.participant, record.participant, sizeof m_Order.participant);
}

void COrder::SetPan(const ORDER_INFO& record) { std::memcpy(m_Order.pan, record.pan, sizeof m_Order.pan); }

int COrder::CheckMarketEligibility(int market) {
    const CMarketSession& s = Session(market);
    // Logon is tested first, so a dealer who is not logged on is refused too; only the eligibility
    // flags below are passed over for dealers.
    if (s.m_LoggedOn.load() == 0) return Fail(kTextNotLoggedIntoMarket, 1);
    if (IsDealerLogon(s)) return 1;
    switch (m_MarketType) {
        case 1: return s.m_NormalMarketEligibility != 0 ? 1 : Fail(kTextIneligibleNormalMarket, 1);
        case 2: return s.m_OddLotMarketEligibility != 0 ? 1 : Fail(kTextIneligibleOddLotMarket, 1);
        case 3: return s.m_RetailDebtMarketEligibility != 0 ? 1 : Fail(kTextIneligibleRetailDebtMarket, 1);
        case 4: return s.m_AuctionMarketEligibility != 0 ? 1 : Fail(kTextIneligibleAuctionMarket, 1);
        default: return 1;
    }
}

// Orders with another validity pass at once, whatever the date field holds.
int COrder::CheckGtdDate(int market) {
    if (m_Order.validity != validity::kGoodTillDate) return 1;
    const std::string text = FieldText(m_Order.good_till_date);
    if (IsCaption(text, kTextNoDate)) return Fail(kTextInvalidGoodTillDate, 15);
    char normalised[16] = {};
    if (CUtility::NormaliseDateText(text.c_str(), normalised, 1) == 0) return Fail(kTextDateNotDdMmmYyyy, 15);
    // Widened to 64 bits so that the difference of two 32-bit times cannot overflow.
    const int64_t today = TodayExchTime();
    const int64_t date = DateExchTime(normalised);
    if (date <= today) return Fail(kTextDateNotWorkDateAfterToday, 15);
    // Whole days are counted: with a limit of 7, a date 604800 seconds ahead gives 7 and passes,
    // 691200 gives 8 and is refused. Today itself was already refused above.
    if ((date - today) / kDaySeconds > MaxGtdDays(Session(market))) return Fail(kTextMaximumGtdDays, 15);
    return 1;
}

int COrder::CheckGtdDays(int market) {
    if (m_Order.validity != validity::kGoodTillDays) return 1;
    const std::string text = FieldText(m_Order.good_till_days);
    if (text.empty()) return Fail(kTextInvalidGoodTillDays, 16);
    // Must stand before the digit test, which would stop at the minus sign and report the other
    // message.
    if (text == "-1") return Fail(kTextMaximumGtdDays, 16);
    for (char c : text)
        if (!CUtility::IsDigit(static_cast<unsigned char>(c))) return Fail(kTextInvalidGoodTillDays, 16);
    if (EqualsNoCase(text, "DAYS")) return Fail(kTextInvalidGoodTillDays, 16);
    const int32_t days = Number(text);
    // One day is refused as well, so with a limit of 7 the accepted values are 2 to 7.
    if (days <= 1) return Fail(kTextInvalidGoodTillDays, 16);
    if (days > MaxGtdDays(Session(market))) return Fail(kTextMaximumGtdDays, 16);
    return 1;
}

// Matters only for fill condition 1. The session and the contract must both carry '2' or '3': a
// session with '3' and a contract with '1' is refused.
int COrder::CheckAonAllowed(int market) {
    if (m_Order.fill_condition != 1) return 1;
    const char session = FillPermission(Session(market));
    const char contract = m_Contract.ca_flags[3];
    const bool allowed = (session == '2' || session == '3') && (contract == '2' || contract == '3');
    return allowed ? 1 : Fail(kTextAonNotAllowed, 26);
}

int COrder::CheckParticipant(int market) {
    const CMarketSession& s = Session(market);
    const std::string member = TrimRight(FieldText(s.m_MemberId));
    const std::string participant = TrimRight(FieldText(m_Order.participant));
    // The member's own id passes without a database read. Both sides are trimmed first, so padding
    // blanks make no difference.
    if (EqualsNoCase(participant, member.c_str())) return 1;
    CKorvexDB* db = Db();
    char key[13] = {};
    // Twelve characters at most are copied into a zeroed array of 13, which keeps the key
    // terminated.
    std::memcpy(key, participant.data(), participant.size() < 12 ? participant.size() : 12);
    ldb_participant_info p{};
    // A missing database and an unknown participant give the same refusal.
    if (db == nullptr || db->GetParticpantInfo(market, key, &p) != 0) return Fail(kTextParticipantInvalid, 19);
    if (p.participant_status == 'S') return Fail(kTextParticipantInactive, 19);
    return 1;
}

int COrder::CheckDebarredAccount(ORDER_INFO record, int market) {
    char account[11] = {};
    // The key is the first ten characters of the account, terminated by the zeroed eleventh byte.
    std::memcpy(account, record.account, 10);
    CKorvexDB* db = Db();
    if (db == nullptr) return 1;
    const int r = db->IsDebarredClient(account, Session(market).m_MemberId);
    if (r == kLdbExists) return Fail(kTextAccountDebarred, 62);
    // When the lock was refused the client's status is unknown, so the order is held back with a
    // general message instead of passing.
    if (r == kLdbLockRefused) return Fail(kTextUnspecifiedError, 62);
    return 1;
}

// The namespace must be written out: the bare name would find this method again and recurse
// without end.
bool COrder::IsQuantityText(const std::string& text) { return orderentry::IsQuantityText(text); }

// Fail's own answer of 0 is dropped on purpose here, since callers compare with kRefused.
int COrder::CheckOrderState(int16_t status, int16_t) {
    switch (status) {
        case orderstatus::kFullyTraded: Fail(kTextOrderFullyTraded, 74); return kRefused;
        case orderstatus::kCancelled: Fail(kTextOrderAlreadyCancelled, 75); return kRefused;
        case orderstatus::kRejected: Fail(kTextOrderNumberNotInBook, 76); return kRefused;
        default: return kStatePass;
    }
}

int COrder::CheckAuctionOrderState(int16_t status, int16_t bookType, int16_t operation) {
    // The general state goes first, so a fully traded order reports field 74 even when the auction
    // rule would also refuse it with 77.
    if (CheckOrderState(status, operation) == kRefused) return kRefused;
    if (operation == 3 && bookType == 7) {
        Fail(kTextAuctionModifyRefused, 77);
        return kRefused;
    }
    return kStatePass;
}

// Applies to category 4 only, where the stored broker id must equal the member id. Otherwise
// operation 3 is refused at field 80 and operation 4 at 78, both with a beep; other operations
// pass silently.
int COrder::CheckOwnOrder(int16_t category, int16_t, int16_t operation, const char* storedBroker,
                          const char* memberId) {
    if (category != 4) return kStatePass;
    // The whole ids: a stored id that is only the start of the member id (or
    // empty) is another member's order.
    const std::string stored = TrimRight(std::string(storedBroker, strnlen(storedBroker, 6)));
    // Bounded at six characters because a full id may have no terminator; trimming then makes
    // "AB1" and "AB1   " equal.
    const std::string member = TrimRight(std::string(memberId, strnlen(memberId, 6)));
    if (stored == member) return kStatePass;
    if (operation == 3)
        Fail(kTextModifyOfOwnMemberRefused, 80);
    else if (operation == 4)
        Fail(kTextCancelOfOwnMemberRefused, 78);
    else
        return kStatePass;
    CUtility::Beep();
    return kRefused;
}
