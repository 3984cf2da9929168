// The checks of a spread line (its format, and in full when a spread file is
// loaded), the client-master look-ups every order goes through, and how a
// failure is kept: one error code, and the message it came from.
#include <cstring>
#include <memory>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "localdb/CKorvexDB.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineCodes.h"
#include "offline/OfflineLines.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"

using localdb::TrimmedField;
using orderentry::StringText;
using namespace offline::codes;

namespace {
constexpr int kCd = 1;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The NUL test comes first because strchr also finds the terminator, so an empty field would
// otherwise pass as an allowed letter.
bool OneOf(char c, const char* allowed) { return c != '\0' && std::strchr(allowed, c) != nullptr; }

// The client-master entry of exactly this account (trailing blanks cut),
// searched with the member's id when one is given.
bool FindClient(CKorvexDB* db, const std::string& account, const std::string& member, ldb_client_info& out) {
    // The search may bring back more than the one account, so each entry is compared in full and
    // the first exact match wins: "AB1  " is searched as "AB1", and an entry "AB12" is passed
    // over. On false, out is left as it was.
    std::string wanted = account;
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    CLIENT_SEARCH search;
    search.account_number = wanted;
    search.broker_id = member;
    search.market_index = kCd;
    std::vector<ldb_client_info> clients;
    if (db == nullptr || db->SearchClientDB(search, clients) != 0) return false;
    for (const ldb_client_info& c : clients) {
        if (localdb::FieldText(c.account_number) != wanted) continue;
        out = c;
        return true;
    }
    return false;
}
}  // namespace

// ---- Failures ----------------------------------------------------------------------

int COfflnOrdHelperFO::Fail(int32_t code) {
    // The fixed 0 lets a check end with "return Fail(code)"; the code stays in the member for
    // whoever reports or marks the failure.
    m_nErrorCode = code;
    return 0;
}

void COfflnOrdHelperFO::SetMessage(int32_t messageId) {
    m_nMessageId = messageId;
    m_MessageText = StringText(static_cast<unsigned>(messageId));
}

int COfflnOrdHelperFO::FailMessage(int32_t messageId, int32_t code) {
    SetMessage(messageId);
    return Fail(code);
}

// The order object keeps its own error after a failed check. Its message id and text are taken
// over first, because MapOrderMessageToCode gets no argument and works from what is already stored
// here.
int COfflnOrdHelperFO::FailOrderObject(COrderFO& order) {
    std::string text;
    int32_t field = 0;
    m_nMessageId = order.GetErrorText(text, field);
    m_MessageText = text;
    MapOrderMessageToCode();
    return 0;
}

// Writes the code kept at this moment, so Fail or one of its relatives must have run before.
void COfflnOrdHelperFO::MarkLineError(SPD_OFF_LINE_ORDER& line) { offline::PutErrorMark(line.ResultText, m_nErrorCode); }

// ---- The spread line -----------------------------------------------------------------

int COfflnOrdHelperFO::CheckPriceDiffText(SPD_OFF_LINE_ORDER& line) {
    // Cut after the leg's own precision, as the price checks of a normal line are.
    return offline::CheckDecimalSlot(line.PriceDiff, sizeof line.PriceDiff, true,
                                     PriceDecimals(line.Symbol1, sizeof line.Symbol1))
               ? 1
               : 0;
}

// Stops at the first field that fails, so the order of the tests decides which code a line with
// several errors gets. Nothing is looked up here; only the text of the record is judged.
int COfflnOrdHelperFO::ValidateSpdOrderLine(SPD_OFF_LINE_ORDER& l) {
    if (!offline::HasOnlyPrintableText(reinterpret_cast<const char*>(&l), offsetof(SPD_OFF_LINE_ORDER, LineEnd),
                                       offsetof(SPD_OFF_LINE_ORDER, Remark), sizeof l.Remark))
        return Fail(kInvalidDataRecord);
    const int64_t instruction = ParseNumericField(l.Instruction);
    if (IsBlankField(l.Instruction) || (instruction != 1 && instruction != 5)) return Fail(kInvalidInstruction);
    if (IsBlankField(l.Terms) || ParseNumericField(l.Terms) != 1) return Fail(kInvalidTerms);
    if (IsBlankField(l.ColFlag) || IsLetter(l.ColFlag[0]) || IsLetter(l.ColFlag[1]) || ParseNumericField(l.ColFlag) > 1)
        return Fail(kInvalidOrderType);
    if (!OneOf(l.OpenClose1[0], "OC")) return Fail(kInvalidOpenClose);
    if (!OneOf(l.CoverUncover1[0], "UV")) return Fail(kInvalidCoverUncover);
    const int64_t side1 = ParseNumericField(l.BuySell1);
    if (side1 != 1 && side1 != 2) return Fail(kInvalidBuySell);
    // Blank is tested before zero so that a missing quantity gets its own code instead of the
    // format error.
    if (IsBlankField(l.Quantity1)) return Fail(kQuantityMandatory);
    if (ParseNumericField(l.Quantity1) == 0) return Fail(kInvalidVolumeFormat);
    // A leg price must stay blank: the line carries one price, the difference in PriceDiff. In the
    // same way the quantity stands only in leg 1, and leg 2 must leave its own blank.
    if (!IsBlankField(l.Price1)) return Fail(kInvalidPriceFormat);
    if (!OneOf(l.OpenClose2[0], "OC")) return Fail(kInvalidOpenClose);
    if (!OneOf(l.CoverUncover2[0], "UV")) return Fail(kInvalidCoverUncover);
    const int64_t side2 = ParseNumericField(l.BuySell2);
    if (side2 != 1 && side2 != 2) return Fail(kInvalidLeg2BuySell);
    if (!IsBlankField(l.Quantity2)) return Fail(kInvalidLeg2Quantity);
    if (!IsBlankField(l.Price2)) return Fail(kInvalidLeg2Price);
    if (TrimmedField(l.PriceDiff).empty() || !CheckPriceDiffText(l)) return Fail(kInvalidPriceDifference);
    // The legs must go opposite ways: 1 with 2 or 2 with 1 passes, 1 with 1 does not.
    if (side1 == side2) return Fail(kBuySellCombination);
    const int64_t proCli = ParseNumericField(l.ProCli);
    const bool noAccount = IsBlankField(l.AccountNo);
    // ProCli and the account must agree: 1 needs a blank account, 2 needs a filled one, and any
    // other value fails either way.
    if (!((proCli == 1 && noAccount) || (proCli == 2 && !noAccount))) return Fail(kInvalidProCli);
    if (proCli == 2 && !IsAlnumOrBlank(l.AccountNo, sizeof l.AccountNo)) return Fail(kInvalidAccount);
    return 1;
}

// Gives 1 only when both legs are found as futures contracts. Without a database it gives 0,
// unlike SpreadObjectChecks, which lets the order pass then.
int COfflnOrdHelperFO::SpdContractsExist(const SPD_OFF_LINE_ORDER& l) {
    CKorvexDB* db = Db();
    if (db == nullptr) return 0;
    struct Leg {
        // References to arrays keep the length of each field in the type, so sizeof and the field
        // helpers still work inside the loop.
        const char (&instrument)[6];
        const char (&symbol)[10];
        const char (&expiry)[10];
        const char (&strike)[11];
        const char (&optionType)[2];
    };
    const Leg legs[2] = {{l.InstrumentName1, l.Symbol1, l.ExpiryDate1, l.StrikePrice1, l.OptionType1},
                         {l.InstrumentName2, l.Symbol2, l.ExpiryDate2, l.StrikePrice2, l.OptionType2}};
    for (const Leg& leg : legs) {
        if (!IsBlankField(leg.strike) || !IsBlankField(leg.optionType)) return 0;  // futures only
        // A byte no contract holds is no contract (a NUL would cut the key short).
        const size_t span = static_cast<size_t>(leg.expiry + sizeof leg.expiry - leg.instrument);
        if (!offline::HasOnlyPrintableText(leg.instrument, span, 0, 0)) return 0;
        CONTRACT_DESC key{};
        localdb::SetText(key.instrument_name, TrimmedField(leg.instrument));
        localdb::SetText(key.symbol, TrimmedField(leg.symbol));
        localdb::SetText(key.series, "XX");
        key.expiry_date = CUtility::ExpiryTextToExchTime(TrimmedField(leg.expiry).c_str());
        // With options refused above, strike -1 and the "XX" texts are fixed parts of the key for
        // a futures contract.
        key.strike_price = -1;
        localdb::SetText(key.option_type, "XX");
        key.ca_level = -1;
        ldb_security_info contract{};
        if (db->LDBReadContract(key, &contract) != 0) return 0;
    }
    return 1;
}

int COfflnOrdHelperFO::SpreadObjectChecks(COrderFO& order, const SPREAD_ENTRY& e) {
    // The entry is checked before its legs, and the legs are skipped after a failure, so the error
    // read from the order object belongs to the check that failed.
    if (order.ValidateSpreadEntry(&e) != 0 || order.ValidateSpreadLegs(&e) != 0) return FailOrderObject(order);
    CKorvexDB* db = Db();
    if (db == nullptr) return 1;
    SPD_LIST_KEY key{};
    // Copying one byte less than the field into a zeroed key keeps a terminating NUL.
    std::memcpy(key.instrument, e.legs[0].instrument_name, sizeof key.instrument - 1);
    std::memcpy(key.leg1_symbol, e.legs[0].symbol, sizeof key.leg1_symbol - 1);
    std::memcpy(key.leg2_symbol, e.legs[1].symbol, sizeof key.leg2_symbol - 1);
    key.leg1_expiry = e.legs[0].expiry;
    key.leg2_expiry = e.legs[1].expiry;
    std::vector<std::unique_ptr<ldb_spdcontract_info>> read;
    // When no combination can be read there is no range to compare with, and the order passes.
    if (db->GetSpdContractsByLeg(key, read) != 0 || read.empty()) return 1;
    std::vector<ldb_spdcontract_info> combinations;
    for (const auto& c : read)
        if (c) combinations.push_back(*c);
    // The price difference travels as text in the price of leg 0.
    const double difference = std::atof(localdb::FieldText(e.legs[0].price).c_str());
    if (order.CheckComboPriceRange(combinations, difference, 0) != 0) return FailOrderObject(order);
    return 1;
}

// Goes from cheap to costly: the format, the order object's rules, the price difference, then
// account and participant. The line is converted only after its format passed, since the later
// steps work on the converted entry.
int COfflnOrdHelperFO::ValidateSpdOrder(SPD_OFF_LINE_ORDER& line) {
    // Every refusal (its code already kept) marks the line.
    auto refuse = [&](int /*failed*/) {
        MarkLineError(line);
        return 0;
    };
    if (!ValidateSpdOrderLine(line)) return refuse(0);
    SPREAD_ENTRY e;
    SpdLineToSpdOrder(line, e);
    if (!SpreadObjectChecks(*m_pCheckOrder, e)) return refuse(0);
    if (m_pCheckOrder->CheckSpreadPriceDiff() != 0) return refuse(Fail(kSpreadLimitExceeded));
    const std::string member = MemberId();
    const std::string account = localdb::FieldText(e.account);
    const std::string participant = localdb::FieldText(e.participant);
    if (e.client == 1) {
        if (account.empty() || orderentry::EqualsNoCase(account, StringText(kTextAccount)))
            return refuse(Fail(kInvalidAccount));
        if (account == member) return refuse(Fail(kMemberIdAsAccount));
        if (Link()->DebarredListPresent() && !IsAccountTradable(account, kCd))
            return refuse(FailMessage(kTextAccountDebarred, kAccountDebarred));
    } else if (participant != member) {
        return refuse(FailMessage(kTextProNotForParticipant, kInvalidParticipant));
    }
    // The member's own id needs no look-up; another participant must be in the database and must
    // not have status 'S'.
    if (participant != member) {
        ldb_participant_info p{};
        CKorvexDB* db = Db();
        if (db == nullptr || db->GetParticpantInfo(kCd, e.participant, &p) != 0)
            return refuse(FailMessage(kTextParticipantInvalid, kInvalidParticipant));
        if (p.participant_status == 'S') return refuse(FailMessage(kTextParticipantInactive, kParticipantNotActive));
    }
    if (e.client == 1) {
        // Left to the end because it may put a question and a modal dialog before the user. It
        // returns no result; the look-up in IsPanMissing afterwards decides.
        CheckClientInMaster(account);
        if (IsPanMissing(account, participant)) return refuse(FailMessage(kTextPanNotOfAccount, kPanNotOfAccount));
    }
    return 1;
}

// ---- The client master ------------------------------------------------------------------

void COfflnOrdHelperFO::CheckClientInMaster(const std::string& account) {
    ldb_client_info client{};
    // Searched without a member id, while the two PAN look-ups below pass MemberId().
    if (FindClient(Db(), account, std::string(), client)) return;
    if (g_ClientAcWarning[kCd].load() == 0) return;  // the answer counts as No
    if (!orderentry::AskYesNo(StringText(kTextAddAccountQuestion))) return;
    // Both the maker and the dialog it returns may be empty; the account is then simply not added.
    if (auto& make = ClientMasterMaker()) {
        if (std::unique_ptr<IClientMasterUpdt> dialog = make()) {
            std::string trimmed = account;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            dialog->SetClientInfo(IClientMasterUpdt::kMarketCd, trimmed);
            dialog->DoModal();
        }
    }
}

int COfflnOrdHelperFO::IsPanMissing(const std::string& account, const std::string& /*participant*/) {
    ldb_client_info client{};
    // An account that is not found, or a missing database, counts as a missing PAN too.
    return !FindClient(Db(), account, MemberId(), client) || localdb::FieldText(client.pan).empty() ? 1 : 0;
}

std::string COfflnOrdHelperFO::GetAccountPan(const std::string& account, const std::string& /*participant*/) {
    ldb_client_info client{};
    return FindClient(Db(), account, MemberId(), client) ? localdb::FieldText(client.pan) : std::string();
}
