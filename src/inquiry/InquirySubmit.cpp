// Enter on the criteria bar: reading and validating the legs, looking the
// contract up and starting the inquiry task of the mode; the host replies
// for a waiting task, and the selection message of the spread modes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "inquiry/CComInquiryWnd.h"
#include "inquiry/InquiryDb.h"
#include "inquiry/InquirySelection.h"
#include "inquiry/InquiryTexts.h"
#include "inquiry/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CMDIChild.h"

using namespace inquiry;
using localdb::SetText;

namespace {

using inquiry::Db;
// Gives 0 when there is no session. The value 1 matters twice: OnCriteriaMessage then reads the
// option chain's selection instead of the market watch's, and RunDefaultAction records a refused
// first leg in m_bLastFailed.
int SelectionSource() {
    CAppSession* s = GetAppSession();
    return s ? s->m_OptionChainFlag : 0;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using localdb::FieldText;

// The exchange time of a DDMMMYYYY text at 14:30 of that day.
int32_t ExpiryTime(const std::string& date) {
    int16_t parts[3] = {1980, 1, 1};
    return CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, date.c_str(), nullptr, nullptr));
}

// strtol stops at the first character that is no digit, so a text without leading digits gives 0
// and not an error. Callers that need "no strike" must pass -1 themselves, as KeyOfLeg and
// ContractExists do.
int32_t ImpliedStrike(const std::string& text) {
    std::string s = text;
    CUtility::ToImpliedDecimalText(s);
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

// The normalised text is written only on success, so a caller's string keeps its old value when
// the date is refused.
bool IsDate(const std::string& text, std::string* normalised = nullptr) {
    char out[16] = {};
    if (!CUtility::NormaliseDateText(text.c_str(), out, 0)) return false;
    if (normalised) *normalised = out;
    return true;
}

// A book type is present when its text is not empty and does not begin with a blank.
bool BookPresent(const std::string& t) { return !t.empty() && t[0] != ' '; }

// Reads the two bytes in the machine's own order, unlike the Be readers of HostMessage, and memcpy
// allows an odd address. There is no length test here: the caller must know that at + 2 bytes
// exist, which IsAwaitedReply establishes for offsets 10 and 12.
int16_t HeaderField(const uint8_t* data, size_t at) {
    int16_t v = 0;
    std::memcpy(&v, data + at, 2);
    return v;
}

}  // namespace

// Returns 0 in every case so that a validator can refuse with a single return statement. It leaves
// m_bLastFailed alone; callers that want the failure recorded set it themselves.
int CComInquiryWnd::RefuseField(UINT text, int focus) {
    ShowStatusText(text);
    FocusCtrl(focus);
    return 0;
}

// ---- Enter ------------------------------------------------------------------------------------

int CComInquiryWnd::RunDefaultAction() {
    CKorvexDB* db = Db();
    ldb_instrument_info instrument{};
    const std::string name = GetCtrlText(kInstrument);
    if (!db || db->ValidateInstrument(name.c_str(), &instrument) != 0) {
        RefuseField(kTextInvalidInstrumentName, kInstrument);
        m_bLastFailed = 1;
        return 0;
    }
    // Must be stored before the criteria are read: ReadLeg1Criteria, ValidateLeg1,
    // CheckAuctionBookType and KeyOfLeg all choose their branch by this code.
    m_nLeg1Code = instrument.instrument_id;
    if (!ReadLeg1Criteria()) {
        if (SelectionSource() == 1) m_bLastFailed = 1;
        return 0;
    }
    if (!CheckAuctionBookType()) return 0;
    // The spread check has to follow ReadLeg1Criteria, which clears both legs; run earlier, its
    // second-leg criteria would be wiped again.
    if (IsSpreadMode(m_nMode) && !CheckSpreadLegs()) return 0;
    // From here the bar is disabled. SubmitInquiry enables it again on each path that ends at
    // once; when it leaves a task waiting, OnDataArrived does so on the awaited reply. A new exit
    // from SubmitInquiry must keep this up.
    EnableCriteriaBar(0);
    ShowStatusText(kTextRequestBeingProcessed);
    return SubmitInquiry();
}

int CComInquiryWnd::CheckSpreadLegs() {
    CKorvexDB* db = Db();
    ldb_instrument_info leg2{};
    const std::string name = GetCtrlText(kLeg2Instrument);
    auto fail = [this](UINT text, int focus) {
        RefuseField(text, focus);
        m_bLastFailed = 1;
        return 0;
    };
    if (!db || db->ValidateInstrument(name.c_str(), &leg2) != 0)
        return fail(kTextInvalidInstrumentName, kLeg2Instrument);
    // Needed by ReadLeg2Criteria at the end of this method, which decides by it whether strike and
    // option type are read from the bar.
    m_nLeg2Code = leg2.instrument_id;
    std::string first;
    if (!IsDate(GetCtrlText(kExpiry), &first)) return fail(kTextNotAValidContract, kExpiry);
    // Replaces the typed text that ReadLeg1Criteria stored, so KeyOfLeg later computes the first
    // leg's expiry from the normalised form.
    SetText(m_Criteria[0].expiry_date, first);
    const std::string expiry = GetCtrlText(kLeg2Expiry);
    const std::string symbol = GetCtrlText(kLeg2Symbol);
    if (symbol.empty() || symbol == "SYMBOL") return fail(kTextAllFieldsMustBeEntered, kLeg2Symbol);
    if (expiry.empty() || expiry == "DDMMMYYYY") return fail(kTextAllFieldsMustBeEntered, kLeg2Expiry);
    std::string second;
    if (!IsDate(expiry, &second)) return fail(kTextNotAValidContract, kLeg2Expiry);
    // Both dates are taken at the same time of day, so this compares days. Equal expiries pass;
    // only a second leg that expires before the first is refused.
    if (ExpiryTime(second) < ExpiryTime(first)) return fail(kTextSecondLegExpiry, kLeg2Expiry);
    return ReadLeg2Criteria();
}

int CComInquiryWnd::ReadLeg1Criteria() {
    // Clears the whole array, not just the first leg, so fields that the branches below skip, such
    // as the auction number, read as empty instead of keeping the last inquiry's text.
    std::memset(m_Criteria, 0, sizeof m_Criteria);
    INQ_CRITERIA_LEG& c = m_Criteria[0];
    SetText(c.instrument_name, GetCtrlText(kInstrument));
    // Mode 4 trims blanks at both ends and writes the result back, because the symbol is read from
    // the control again below. A symbol of blanks alone becomes empty and is then refused by
    // ValidateLeg1.
    if (m_nMode == 4) {
        std::string s = GetCtrlText(kSymbol);
        const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
        s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        SetCtrlText(kSymbol, s);
    }
    SetText(c.symbol, GetCtrlText(kSymbol));
    SetText(c.book_type_name, GetCtrlText(kBookType));
    std::string typedStrike;
    // The code picks the key fields: up to 100 a series, 101 to 1000 an expiry, above 1000 expiry,
    // strike and option type. Fields that do not apply get the fillers "XX" and "-1", so
    // validation does not take them for missing input.
    if (m_nLeg1Code > 100) {
        SetText(c.series, "XX");
        SetText(c.expiry_date, GetCtrlText(kExpiry));
        if (m_nLeg1Code <= 1000) {
            SetText(c.strike_price, "-1");
            SetText(c.option_type, "XX");
            typedStrike = "-1";
            if (m_nMode == 2) {
                SetText(c.int_text, "");
                SetText(c.div_text, GetCtrlText(kDiv));
            }
        } else {
            typedStrike = GetCtrlText(kStrike);
            CAppSession* s = GetAppSession();
            const int decimals = s ? s->GetUtility().GetPriceDecimals(FieldText(c.symbol)) : 4;
            char strike[32] = {};
            // atof turns an empty or placeholder strike into 0, which would then look like a typed
            // price. The raw text is therefore kept in typedStrike and handed to ValidateLeg1,
            // which tests that and not the formatted strike.
            FormatFloat(strike, sizeof strike, std::atof(typedStrike.c_str()), -1, decimals, 1);
            SetText(c.strike_price, strike);
            SetText(c.option_type, GetCtrlText(kOptionType));
            if (m_nMode == 2) {
                SetText(c.int_text, GetCtrlText(kInt));
                SetText(c.div_text, GetCtrlText(kDiv));
            }
        }
    } else {
        SetText(c.series, GetCtrlText(kSeries));
        SetText(c.expiry_date, "-1");
        SetText(c.strike_price, "-1");
        SetText(c.option_type, "XX");
        typedStrike = "-1";
        if (m_nMode == 0 || IsCtrlEnabled(kAuctionNo)) SetText(c.auction_number, GetCtrlText(kAuctionNo));
    }
    // LetterOfBook answers 'N' for a blank name too, so the letter cannot show that the book type
    // is missing. ValidateLeg1 tests the name for that reason.
    c.book_type[0] = LetterOfBook(FieldText(c.book_type_name));
    c.token = 0;
    return ValidateLeg1(typedStrike);
}

// Stops at the first field that fails, which gets the message and the focus, and returns 1 only
// when all tests pass. It reads m_Criteria[0] as ReadLeg1Criteria filled it, apart from the
// market, which comes from the control.
int CComInquiryWnd::ValidateLeg1(const std::string& typedStrike) {
    const INQ_CRITERIA_LEG& c = m_Criteria[0];
    const std::string symbolMark = Upper(platform::StringText(kTextSymbolPlaceholder));
    const std::string strikeMark = Upper(platform::StringText(kTextStrikePlaceholder));
    const std::string symbol = FieldText(c.symbol), expiry = FieldText(c.expiry_date);
    const std::string book = FieldText(c.book_type_name);
    const int code = m_nLeg1Code;
    // Codes 201 to 1000 refuse only the exact placeholder, the others any symbol that begins with
    // it. With a placeholder of SYMBOL, the text SYMBOLX would pass the first test and fail the
    // second.
    auto placeholderSymbol = [&](bool futures) {
        return futures ? symbol == symbolMark : symbol.rfind(symbolMark, 0) == 0;
    };
    const UINT all = kTextAllFieldsMustBeEntered;
    if (code > 200 && code <= 1000) {
        if (symbol.empty() || placeholderSymbol(true)) return RefuseField(all, kSymbol);
        if (expiry.empty() || expiry == "DDMMMYYYY") return RefuseField(all, kExpiry);
        if (m_nMode == 2 && FieldText(c.div_text).empty()) return RefuseField(all, kDiv);
    } else if (code > 100) {
        if (symbol.empty() || placeholderSymbol(false)) return RefuseField(all, kSymbol);
        if (expiry.empty() || expiry == "DDMMMYYYY") return RefuseField(all, kExpiry);
        if (typedStrike.empty() || typedStrike == strikeMark) return RefuseField(all, kStrike);
        if (m_nMode == 2 && FieldText(c.int_text).empty()) return RefuseField(all, kInt);
        if (m_nMode == 2 && FieldText(c.div_text).empty()) return RefuseField(all, kDiv);
    } else {
        if (symbol.empty() || placeholderSymbol(false)) return RefuseField(all, kSymbol);
        const std::string series = FieldText(c.series);
        if (series.empty() || series == "SE") return RefuseField(all, kSeries);
        if (GetCtrlText(kMkt) == "A") {
            const std::string auction = FieldText(c.auction_number);
            if (m_nMode == 0 && auction.empty()) return RefuseField(all, kAuctionNo);
            // atoi reads leading digits only: "0" and "abc" both give 0 and are refused, while
            // "12x" counts as 12 and passes.
            if (m_nMode == 0 && std::atoi(auction.c_str()) == 0)
                return RefuseField(kTextEnterValidAuctionNumber, kAuctionNo);
            if (m_nMode == 6 && auction.empty()) return RefuseField(kTextAuctionNumberMustBeEntered, kAuctionNo);
        }
    }
    if (!BookPresent(book)) return RefuseField(all, kBookType);
    return 1;
}

int CComInquiryWnd::ReadLeg2Criteria() {
    // Clears this leg alone, because the first leg has already been read and validated and its
    // expiry normalised.
    std::memset(&m_Criteria[1], 0, sizeof m_Criteria[1]);
    INQ_CRITERIA_LEG& c = m_Criteria[1];
    SetText(c.instrument_name, GetCtrlText(kLeg2Instrument));
    SetText(c.symbol, GetCtrlText(kLeg2Symbol));
    SetText(c.book_type_name, GetCtrlText(kLeg2BookType));
    SetText(c.series, "XX");
    SetText(c.expiry_date, GetCtrlText(kLeg2Expiry));
    std::string typedStrike = "-1";
    if (m_nLeg2Code <= 1000) {
        SetText(c.strike_price, "-1");
        SetText(c.option_type, "XX");
    } else {
        // Kept unformatted for ValidateLeg2 for the same reason as in the first leg: after
        // formatting, an empty strike can no longer be told from 0.
        typedStrike = GetCtrlText(kLeg2Strike);
        CAppSession* s = GetAppSession();
        const int decimals = s ? s->GetUtility().GetPriceDecimals(FieldText(c.symbol)) : 4;
        char strike[32] = {};
        FormatFloat(strike, sizeof strike, std::atof(typedStrike.c_str()), -1, decimals, 1);
        SetText(c.strike_price, strike);
        SetText(c.option_type, GetCtrlText(kLeg2OptionType));
    }
    c.book_type[0] = LetterOfBook(FieldText(c.book_type_name));
    return ValidateLeg2(typedStrike);
}

int CComInquiryWnd::ValidateLeg2(const std::string& typedStrike) {
    const INQ_CRITERIA_LEG& c = m_Criteria[1];
    const std::string symbolMark = Upper(platform::StringText(kTextSymbolPlaceholder));
    const std::string strikeMark = Upper(platform::StringText(kTextStrikePlaceholder));
    const std::string symbol = FieldText(c.symbol), expiry = FieldText(c.expiry_date);
    const bool futures = m_nLeg2Code > 200 && m_nLeg2Code <= 1000;
    const bool symbolMarked = futures ? symbol == symbolMark : symbol.rfind(symbolMark, 0) == 0;
    const UINT all = kTextAllFieldsMustBeEntered;
    if (symbol.empty() || symbolMarked) return RefuseField(all, kLeg2Symbol);
    if (expiry.empty() || expiry == "DDMMMYYYY") return RefuseField(all, kLeg2Expiry);
    // Codes up to 200 count as not futures here but pass, since ReadLeg2Criteria gives them the
    // strike text "-1".
    if (!futures && (typedStrike.empty() || typedStrike == strikeMark)) return RefuseField(all, kLeg2Strike);
    return 1;
}

int CComInquiryWnd::CheckAuctionBookType() {
    // Only mode 0 with a code up to 100 is restricted, and there only the auction book is
    // accepted. Every other combination passes without a look at the book type.
    if (m_nMode != 0 || m_nLeg1Code > 100) return 1;
    if (GetCtrlText(kBookType) == platform::StringText(kTextBookAuction)) return 1;
    return RefuseField(kTextFunctionNotAvailable, kBookType);
}

// ---- Submission -------------------------------------------------------------------------------

namespace {

// The key fields of a leg by its instrument code; codes 101 to 200 set none.
void KeyOfLeg(CONTRACT_DESC& key, const INQ_CRITERIA_LEG& leg, int code) {
    if (code <= 100) {
        SetText(key.series, FieldText(leg.series));
        key.expiry_date = -1;
        key.strike_price = -1;
        SetText(key.option_type, "XX");
    } else if (code > 200) {
        // Only codes above 1000 carry a real strike and option type. A code of 500 gives series
        // XX, the leg's expiry, strike -1 and option type XX.
        SetText(key.series, "XX");
        key.expiry_date = ExpiryTime(FieldText(leg.expiry_date));
        key.strike_price = code > 1000 ? ImpliedStrike(FieldText(leg.strike_price)) : -1;
        SetText(key.option_type, code > 1000 ? FieldText(leg.option_type) : std::string("XX"));
    }
}

}  // namespace

int CComInquiryWnd::SubmitInquiry() {
    CKorvexDB* db = Db();
    CONTRACT_DESC key{};
    SetText(key.instrument_name, FieldText(m_Criteria[0].instrument_name));
    SetText(key.symbol, FieldText(m_Criteria[0].symbol));
    KeyOfLeg(key, m_Criteria[0], m_nLeg1Code);
    key.ca_level = 0;
    // Shared exit for a contract that has no usable token. It undoes the disabling done by
    // RunDefaultAction and records the failure. It is used only before a task is created, so it
    // has none to destroy.
    auto notFound = [this] {
        EnableCriteriaBar(1);
        ShowStatusText(kTextNotValidContract);
        m_bLastFailed = 1;
        return 0;
    };
    int32_t token1 = 0;
    if (!db || db->GetSecurityToken(key, &token1) != 0) return notFound();
    int32_t token2 = 0;
    const bool spread = IsSpreadMode(m_nMode);
    if (spread) {
        SetText(key.instrument_name, FieldText(m_Criteria[1].instrument_name));
        SetText(key.symbol, FieldText(m_Criteria[1].symbol));
        key.ca_level = 0;
        // The key still holds the first leg's values. With a second-leg code of 200 or less, only
        // name and symbol are replaced, and series, expiry, strike and option type stay those of
        // the first leg.
        if (m_nLeg2Code > 200) KeyOfLeg(key, m_Criteria[1], m_nLeg2Code);
        if (db->GetSecurityToken(key, &token2) != 0) return notFound();
    }
    // A contract without a token cannot be asked for; the bar is not left disabled.
    if (token1 == 0 || (spread && token2 == 0)) return notFound();
    // Stored only once every needed lookup has succeeded, so a refused spread does not leave one
    // leg with a token and the other without.
    m_Criteria[0].token = token1;
    if (spread) m_Criteria[1].token = token2;

    // The task of an earlier inquiry goes first, since m_pTask holds one at a time. Mode 0 with a
    // code above 100 creates no new one, and the null test below relies on the pointer having been
    // cleared here.
    DestroyTask();
    if (m_nMode != 0 || m_nLeg1Code <= 100) m_pTask = CreateInquiryTask(m_nMode);
    if (!m_pTask) {
        // Nothing was asked: the status line does not go on saying it is being processed.
        EnableCriteriaBar(1);
        ShowStatusText(0);
        return 0;
    }
    // The task works on m_Submitted, not m_Criteria, and the copy must be made after the tokens
    // are set. IsAwaitedReply compares with the submitted token, so reading the bar again cannot
    // change which reply is awaited.
    CopyLegCriteria();
    if (spread) {
        CopyLeg2Criteria();
        // A spread finishes within this call: the outcome goes to m_nSpreadResult, the task is
        // destroyed and the bar enabled, and m_bAwaitingReply is not set.
        m_pTask->StartFromSpread(m_Submitted, static_cast<int>(sizeof m_Submitted), &m_nSpreadResult);
        DestroyTask();
        EnableCriteriaBar(1);
    } else {
        m_pTask->m_InquiryKind = m_nMode;
        int32_t done = 0;
        if (!m_pTask->StartFromContract(m_Submitted[0], &done)) {
            ShowStatusText(kTextDataNotAvailable);
            DestroyTask();
            EnableCriteriaBar(1);
            m_bLastFailed = 1;
            return 0;
        }
        // With done at 1 the task has finished and nothing is awaited. Otherwise it must stay
        // alive, because RouteReply hands it the reply, and the bar remains disabled until then.
        if (done == 1) {
            DestroyTask();
            EnableCriteriaBar(1);
        } else {
            m_bAwaitingReply = 1;
        }
    }
    ShowStatusText(0);
    return 1;
}

// ---- Replies ----------------------------------------------------------------------------------

// Only the reply of the submitted inquiry ends the wait: the code the mode's
// request is answered with, for the submitted token (or carrying an error).
bool CComInquiryWnd::IsAwaitedReply(const uint8_t* data, size_t length) const {
    // 14 bytes are the least that hold both header fields: the code at 10 and the error at 12, two
    // bytes each.
    if (!data || length < 14) return false;
    const int16_t code = HeaderField(data, 10);
    int16_t awaited = 0;
    if (m_nMode == 0) awaited = TC_MBO_INQUIRY_REPLY;
    else if (m_nMode == 1 || m_nMode == 11) awaited = TC_MBP_INQUIRY_REPLY;
    else if (m_nMode == 2) awaited = TC_MKT_INQUIRY_REPLY;
    // For modes without a code above, awaited stays 0 and no message is accepted, not even one
    // whose own code is 0.
    if (awaited == 0 || code != awaited) return false;
    // An error reply is accepted on its code alone and its token is not compared. A good reply
    // must hold the four big-endian token bytes at 40 and match the first submitted leg.
    if (HeaderField(data, 12) != 0) return true;
    const HostMessage m{const_cast<uint8_t*>(data), length};
    return m.Has(40, 4) && m.Be32(40) == m_Submitted[0].token;
}

int CComInquiryWnd::RouteReply(const uint8_t* data, size_t length, int market) {
    // A nonzero field here means an error reply: its text is shown and the frame brought up. This
    // path leaves m_pTask in place; SubmitInquiry destroys it before it creates another.
    if (HeaderField(data, 12) != 0) {
        SetStatusLine(GetReplyErrorText(data, length, market));
        if (CMDIChild* f = GetFrame()) f->ShowFrame(SW_SHOW);
        FocusCtrl(kInstrument);
        return 0;
    }
    ShowStatusText(0);
    if (!SelectListText(kMkt, "N")) SetCtrlText(kMkt, "N");
    // Puts the placeholders back. ValidateLeg1 refuses "SE" and "DDMMMYYYY", so a series or expiry
    // has to be entered again before the next inquiry.
    SetCtrlText(kSymbol, "SYMBOL");
    SetCtrlText(kSeries, "SE");
    SetCtrlText(kExpiry, "DDMMMYYYY");
    if (!m_pTask) return 0;
    const int16_t code = HeaderField(data, 10);
    if (code == TC_MBP_INQUIRY_REPLY) {
        m_pTask->m_InquiryKind = m_nMode;
        if (market != 0 && market != 1) return 0;
    }
    if (code == TC_MKT_INQUIRY_REPLY || code == TC_MBO_INQUIRY_REPLY || code == TC_MBP_INQUIRY_REPLY) {
        // The reply must be taken before the result window is opened. If the window does not open,
        // the task is kept and 0 returned; otherwise its work is done and it is destroyed.
        m_pTask->TakeReply(data, length);
        if (m_pTask->OpenResultWindow() == 0) return 0;
        DestroyTask();
        return 1;
    }
    return 1;
}

LRESULT CComInquiryWnd::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    const size_t length = message.length();
    // The low byte of wParam carries the market number, which RouteReply uses for the error text
    // and to accept market-by-price replies from markets 0 and 1 only.
    const int market = static_cast<int>(wParam & 0xFF);
    if (!message) return 1;
    const uint8_t* bytes = message.data();
    if (!m_bAwaitingReply || !IsAwaitedReply(bytes, length)) return 1;
    // Cleared before routing, so a second reply for the same token is dropped by the test above.
    // Messages that are not awaited also return 1, but leave the wait and the disabled bar as they
    // are.
    m_bAwaitingReply = 0;
    EnableCriteriaBar(1);
    return RouteReply(bytes, length, market);
}

// ---- The selection message of the spread modes ---------------------------------------------------

int CComInquiryWnd::ContractExists() {
    // Looks up the first leg as it stands in the bar, without validation or messages. Empty series
    // and option type become "XX" and an empty strike -1, the same fillers KeyOfLeg uses. A
    // missing database counts as "does not exist".
    CKorvexDB* db = Db();
    if (!db) return 0;
    CONTRACT_DESC key{};
    SetText(key.instrument_name, GetCtrlText(kInstrument));
    SetText(key.symbol, GetCtrlText(kSymbol));
    const std::string series = GetCtrlText(kSeries);
    SetText(key.series, series.empty() ? std::string("XX") : series);
    key.expiry_date = ExpiryTime(GetCtrlText(kExpiry));
    const std::string strike = GetCtrlText(kStrike);
    key.strike_price = strike.empty() ? -1 : ImpliedStrike(strike);
    const std::string option = GetCtrlText(kOptionType);
    SetText(key.option_type, option.empty() ? std::string("XX") : option);
    key.ca_level = 99;
    ldb_security_info contract{};
    return db->LDBReadContract(key, &contract) == 0 ? 1 : 0;
}

// A leg of the spread bar (leg: kInstrument or kLeg2Instrument) from a
// derivatives selection of market `letter` and instrument code `code`.
void CComInquiryWnd::PrefillSpreadLeg(int leg, const CONTRACT_SELECTION& sel, const std::string& letter, int code) {
    // The second leg's control ids are the first leg's plus 10, so this spacing must hold for
    // every field set below. The market control has no offset, as both legs share it.
    const int o = leg == kLeg2Instrument ? 10 : 0;
    if (!SelectListText(kMkt, letter)) SetCtrlText(kMkt, letter);
    SelectListText(kInstrument + o, FieldText(sel.instrument_name));
    SetCtrlText(kSymbol + o, FieldText(sel.symbol));
    SelectListText(kBookType + o, BookNameOf(letter[0]));
    // Done before expiry, strike and option type are written, so the selection's values are the
    // last to reach those controls.
    if (code <= 1000) ResetLegFields(leg);
    else ApplyOptionFields(leg);
    SetCtrlText(kExpiry + o, FieldText(sel.expiry_date));
    if (code <= 1000) return;
    SetCtrlText(kStrike + o, FieldText(sel.strike_price));
    SelectListText(kOptionType + o, FieldText(sel.option_type));
}

// A spread is built from two selections. While the bar holds no existing contract, a selection
// fills the first leg; once it does, the next fills the second leg and starts the inquiry. A
// selection with book type 'S' brings both legs at once and is only prefilled, not submitted.
LRESULT CComInquiryWnd::OnCriteriaMessage(WPARAM, LPARAM) {
    if (!IsSpreadMode(m_nMode)) return 1;
    CONTRACT_SELECTION sel{};
    int32_t leg1 = 0, leg2 = 0;
    if (SelectionSource() == 1) InquirySelection().GetOptionChainSelection(sel);
    else InquirySelection().GetMarketWatchSelection(sel, leg1, leg2);
    if (sel.book_type[0] == 'S') {
        PrefillSpread(leg1, leg2);
        FocusCtrl(kSymbol);
        return 1;
    }
    const std::string name = FieldText(sel.instrument_name);
    CAppSession* s = GetAppSession();
    int16_t code = 0;
    // Only codes from 201 up can be a spread leg here. The test runs before any control is
    // touched, so a refused selection leaves the bar unchanged.
    if (name.empty() || !s || !s->GetInstrumentNumber(name, code) || code < 201) {
        ShowStatusText(kTextNotValidContract);
        return 0;
    }
    // An empty book type counts as 'N', so the text has exactly one character and PrefillSpreadLeg
    // may read letter[0].
    const std::string letter(1, sel.book_type[0] ? sel.book_type[0] : 'N');
    const bool hasSymbol = sel.symbol[0] != '\0';
    if (ContractExists()) {
        if (hasSymbol) PrefillSpreadLeg(kLeg2Instrument, sel, letter, code);
        // Stored only for the comparison below; RunDefaultAction clears the criteria and reads
        // them from the controls again. Without a symbol in the selection, the second leg is used
        // as it already stands in the bar.
        SetText(m_Criteria[0].expiry_date, GetCtrlText(kExpiry));
        SetText(m_Criteria[1].expiry_date, GetCtrlText(kLeg2Expiry));
        if (ExpiryTime(FieldText(m_Criteria[1].expiry_date)) < ExpiryTime(FieldText(m_Criteria[0].expiry_date))) {
            RefuseField(kTextSecondLegExpiry, kLeg2Expiry);
            return 0;
        }
        RunDefaultAction();
        return 1;
    }
    if (hasSymbol) {
        PrefillSpreadLeg(kInstrument, sel, letter, code);
        FocusCtrl(kSymbol);
    }
    return 1;
}
