// The order window's row filled from a request: the check of the request
// against the logged-on markets, the side, book, contract, price and client
// of the request, the participant of an account, and the re-layout of the
// contract fields when the dealer steps to another instrument.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/OrderEntrySettings.h"
#include "common/OtRequestKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/COrderWindowParts.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "runtime/HostUnits.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

using localdb::FieldText;
using orderentry::IsCaption;
using orderentry::SetText;
using orderentry::StringText;
using orderentry::TrimRight;
using namespace orderwindow;

namespace {
bool IsBookTypeOfRow(const std::string& book) {
    for (const char* b : {"RL", "ST", "OL", "RD", "AU", "SL", "NT", "MT"})
        if (book == b) return true;
    return false;
}
}  // namespace

// A request for a contract of a market that is not logged on is refused
// before the row shows anything of it.
int COrderWindow::CheckRequestMarket() {
    if (!m_pRequest) return 0;
    const bool cm = Session(0).m_LoggedOn.load() != 0, cd = Session(1).m_LoggedOn.load() != 0;
    if (cm == cd) return 1;
    std::string instrument = localdb::FieldText(m_pRequest->instrument);
    if (instrument.empty()) instrument = cm ? "EQUITY" : "FUTCUR";
    const bool any = IsCaption(instrument, kTextInstr);
    const int code = InstrumentCode(instrument);
    std::string book = localdb::FieldText(m_pRequest->bookType);
    if (book.empty()) book = "RL";
    unsigned refusal = 0;
    if (cm) {
        if ((!any && code > 200) || book == "MT") refusal = kTextLogIntoCdMarket;
    } else if ((!any && code < 201 && book != "AU") || book == "OL" || book == "RD") {
        refusal = kTextLogIntoCmMarket;
    }
    if (refusal == 0) return 1;
    orderentry::ShowMessage(StringText(refusal));
    return 0;
}

// The participant the client master holds for an account of the request's
// market; empty when the master does not know the account.
int COrderWindow::LookupParticipant(const std::string& account, std::string& participant) const {
    participant.clear();
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db) return 1;
    const int market = RequestMarket();
    const std::string key = TrimRight(account).substr(0, 16);
    std::vector<ldb_client_info> clients;
    if (db->GetClientAccInfo(key.c_str(), localdb::FieldText(Session(market).m_MemberId).c_str(), clients,
                             static_cast<int16_t>(market)) == 0 &&
        !clients.empty())
        participant = localdb::FieldText(clients.front().participant_id);
    return 1;
}

// The market of the row's request: a derivatives contract is CD's.
int COrderWindow::RequestMarket() const {
    if (!m_pRequest) return MemberMarket();
    if (InstrumentCode(localdb::FieldText(m_pRequest->instrument)) > 200) return 1;
    return m_pRequest->market == 0 || m_pRequest->market == 1 ? m_pRequest->market : MemberMarket();
}

// The symbol field completes from the symbols of the instrument's market:
// the capital market's for codes up to 100, the currency segment's for
// derivatives.
void COrderWindow::BindSymbolList(int code) {
    ui::CUiServices* u = ui::GetUiServices();
    CGEdit* symbol = Edit(FLD_SYMBOL);
    if (!u || !symbol || (code > 100 && code <= 200)) return;
    symbol->SetCompanionList(u->GetSymbolList(code > 200));
}

// The futures contract fields: the expiry to type, no series, strike or
// option type (the auction contract keeps its own).
void COrderWindow::ResetExpiryFields(int field) {
    if (IsAuctionBook() || field + 5 >= FLD_COUNT) return;
    SetFieldText(field + 2, "");
    EnableField(field + 2, false);
    ShowField(field + 2, false);
    SetFieldText(field + 3, StringText(kTextNoDate));
    EnableField(field + 3, true);
    ShowField(field + 3, true);
    for (int n : {field + 4, field + 5}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
}

// The options contract fields: expiry, strike and option type to enter.
void COrderWindow::SetDerivativeContractFields(int field) {
    if (IsAuctionBook() || field + 5 >= FLD_COUNT) return;
    SetFieldText(field + 2, "");
    EnableField(field + 2, false);
    ShowField(field + 2, false);
    SetFieldText(field + 3, StringText(kTextNoDate));
    SetFieldText(field + 4, StringText(kTextStrikeField));
    for (int n : {field + 3, field + 4, field + 5}) {
        EnableField(n, true);
        ShowField(n, true);
    }
    SetFieldText(field + 5, "");
    const bool quickCancel = m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel;
    if (CGEdit* e = Edit(field + 5))
        e->SelectListItem(quickCancel ? StringText(kTextOptionType) : StringText(kTextOptionCa), 0, TRUE);
}

// The capital-market contract fields: a series to type, no expiry.
void COrderWindow::SetBookFields(int field) {
    if (field != FLD_INSTRUMENT) return;
    SetFieldText(FLD_SERIES, StringText(kTextSeries));
    ShowField(FLD_SERIES, true);
    EnableField(FLD_SERIES, true);
    SetFieldText(FLD_EXPIRY, "");
    EnableField(FLD_EXPIRY, false);
    ShowField(FLD_EXPIRY, false);
    for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
        SetFieldText(n, "");
        EnableField(n, false);
    }
}

// The contract fields of the market the market field names.
void COrderWindow::ApplyMarketToContract() {
    const std::string market = FieldText(FLD_MARKET);
    if (market == "CD") SetDerivativeContractFields(FLD_INSTRUMENT);
    else if (market == "CM") SetBookFields(FLD_INSTRUMENT);
}

// The saved default quantity when the fixed-quantity mode has one, else the
// placeholder.
std::string COrderWindow::GetDefaultQtyText() const {
    CAppSession* s = GetAppSession();
    if (s) {
        const ldb_ord_default_info& d = s->GetOrderDefaultHolder().GetOrderDefault(1);
        const std::string quantity = localdb::FieldText(d.default_quantity);
        if (d.quantity_mode == 2 && std::atoi(quantity.c_str()) != 0) return quantity;
    }
    return StringText(kTextOrderQtyField);
}

// The digit limits of a derivatives price: three rupee digits, seven decimals.
void COrderWindow::SetDerivativeDigitLimits() {
    for (int n : {FLD_PRICE_INT, FLD_PRICE_DEC, FLD_TRIGGER_INT, FLD_TRIGGER_DEC, FLD_REMARKS})
        if (CGEdit* e = Edit(n)) e->ResetLimit();
    LimitCtrlText(FLD_PRICE_INT, 3);
    LimitCtrlText(FLD_PRICE_DEC, 7);
    LimitCtrlText(FLD_TRIGGER_INT, 3);
    LimitCtrlText(FLD_TRIGGER_DEC, 7);
    LimitCtrlText(FLD_REMARKS, 24);
}

// Another instrument in the row: the contract fields of its kind, and the
// contract, quantity and price to enter again.
void COrderWindow::OnInstrumentChanged() {
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    const int code = InstrumentCode(instrument);
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    BindSymbolList(code);
    // With both markets a step between a capital-market and a currency
    // instrument also changes the contract fields and the price's digits.
    const bool both = CmLoggedOn() && CdLoggedOn();
    if (code <= 200) {
        if (IsCaption(instrument, kTextInstr)) {
            ApplyMarketToContract();
        } else if (both && code > 0) {
            SetBookFields(FLD_INSTRUMENT);
            SetCmWholePriceLimits();
        }
    } else if (code > 1000) {
        ShowField(FLD_PRICE_MODE, false);
        for (int l : {9, 10, 11}) ShowLabel(l, false);
        for (int n : {FLD_YIELD, FLD_REMARKS}) {
            SetFieldText(n, "");
            ShowField(n, false);
        }
        SetDerivativeContractFields(FLD_INSTRUMENT);
        if (both) SetCdDigitLimits();
        else SetDerivativeDigitLimits();
    } else {
        SetFieldText(FLD_REMARKS, "");
        ShowField(FLD_REMARKS, false);
        ResetExpiryFields(FLD_INSTRUMENT);
        if (both) SetCdDigitLimits();
        else SetDerivativeDigitLimits();
        if (kind != 6 && kind != 7) LayOutIrfFields();
    }
    if (kind == 6) {
        ApplyQuickCancelMarket();
        SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
        return;
    }
    FillOpenCloseList(FLD_OPEN_CLOSE);
    FillValidityList(FLD_VALIDITY);
    SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
    SetFieldText(FLD_QUANTITY, g_FixedQtyMode.load() == 1 ? GetDefaultQtyText() : std::string(StringText(kTextOrderQtyField)));
    SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
    if (!FieldShown(FLD_PRICE_INT)) {
        // A market order's price comes back as a price to type.
        ShowField(FLD_PRICE_INT, true);
        ShowLabel(7, true);
        m_MarketPrice = 0;
    }
    SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
    LimitPriceDecimals();
}

// The client fields after a change of book: a client request keeps its
// client on the books it was made for, any other book starts proprietary.
void COrderWindow::ApplyBookToClient(const std::string& book) {
    const bool regular = book == "ST" || book == "SL" || book == "NT" || book == "MT" || book == "AU";
    const std::string effective = regular ? "RL" : book;
    if (m_pRequest && localdb::FieldText(m_pRequest->bookType) == effective && m_pRequest->proClient == 2) {
        if (CGEdit* e = Edit(FLD_PRO_CLI)) e->SelectListItem(StringText(kTextProCliCli), 1, TRUE);
        ShowParticipantFields();
        const std::string account = localdb::FieldText(m_pRequest->account);
        if (!account.empty()) {
            SetFieldText(FLD_ACCOUNT, account);
            std::string participant;
            LookupParticipant(account, participant);
            if (!participant.empty()) SetFieldText(FLD_PARTICIPANT, participant);
        }
        return;
    }
    SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
    FillParticipantList(FLD_PARTICIPANT);
    SetProAccountFields();
}

int COrderWindow::ApplyRequestToRow(const OT_INIT_INFO* request) {
    if (!request) return 0;
    if (!CheckRequestMarket()) return 0;
    const std::string instrument = localdb::FieldText(request->instrument);
    if (request->requestKind == otrequest::kQuickCancel && IsCaption(instrument, kTextInstr)) {
        // Every instrument: the criteria keep their captions.
        SelectListEntry(FLD_INSTRUMENT, instrument.c_str());
        SelectListEntry(FLD_BOOK_TYPE,
                        localdb::FieldText(request->bookType).empty() ? "ALL" : localdb::FieldText(request->bookType).c_str());
        SetText(m_pRequest->bookType, FieldText(FLD_BOOK_TYPE));
        return 1;
    }
    const int market = RequestMarket();
    auto selectOrAdd = [this](int field, const std::string& text) {
        if (CGEdit* e = Edit(field)) e->SelectListItem(text.c_str(), static_cast<UINT>(e->GetListCount()), TRUE);
    };
    selectOrAdd(FLD_BUY_SELL, StringText(request->side == 1 ? kTextSideBuy : kTextSideSell));
    std::string book = localdb::FieldText(request->bookType);
    if (book.empty()) book = "RL";
    if (IsBookTypeOfRow(book)) {
        selectOrAdd(FLD_BOOK_TYPE, book);
        if (request->requestKind != otrequest::kQuickCancel) LayoutBook();
    }
    // No instrument named: the first contract kind of the market logged on.
    const bool cmAlone = CmLoggedOn() && !CdLoggedOn();
    const std::string shown = !instrument.empty() ? instrument : cmAlone ? std::string("EQUITY") : std::string("FUTCUR");
    selectOrAdd(FLD_INSTRUMENT, shown);
    const int code = InstrumentCode(shown);
    BindSymbolList(code);
    const std::string expiry = localdb::FieldText(request->expiry);
    const bool auction = IsAuctionBook() != 0;
    if ((code > 200 && code <= 1000) || auction) {
        ResetExpiryFields(FLD_INSTRUMENT);
        if (!auction && !expiry.empty() && expiry != "-1") SetFieldText(FLD_EXPIRY, expiry);
    } else if (code <= 200) {
        if (IsCaption(shown, kTextInstr)) {
            SetFieldText(FLD_INSTRUMENT, shown);
            SetFieldText(FLD_OPTION_TYPE, StringText(kTextOptionType));
            ApplyMarketToContract();
        } else if (code > 0) {
            // A capital-market contract is named by its series.
            SetBookFields(FLD_INSTRUMENT);
        }
    } else {
        SetDerivativeContractFields(FLD_INSTRUMENT);
        if (!expiry.empty() && expiry != "-1") SetFieldText(FLD_EXPIRY, expiry);
        if (request->strike[0]) SetFieldText(FLD_STRIKE, localdb::FieldText(request->strike));
        if (request->optionType[0]) selectOrAdd(FLD_OPTION_TYPE, localdb::FieldText(request->optionType));
    }
    m_RequestInstrument = instrument;
    m_RequestSymbol = localdb::FieldText(request->symbol);
    if (!m_RequestSymbol.empty()) SetFieldText(FLD_SYMBOL, m_RequestSymbol);
    const std::string quantity = localdb::FieldText(request->quantity);
    if (!quantity.empty()) SetFieldText(FLD_QUANTITY, quantity);
    if (request->requestKind != otrequest::kQuickCancel) LayOutIrfFields();
    const std::string price = localdb::FieldText(request->price);
    if (!price.empty() && runtime::HostUnits(price) != 0) {
        auto showPrice = [this](const std::string& text) {
            std::string whole, decimals;
            SplitPrice(text, whole, decimals);
            if (!whole.empty()) SetFieldText(FLD_PRICE_INT, whole);
            if (!decimals.empty()) SetFieldText(FLD_PRICE_DEC, decimals);
        };
        showPrice(price);
        if (instrument == "FUTIRD" || instrument == "FUTIRC") UpdateYieldField();
        if (instrument == "FUTIRT" && FieldText(FLD_BOOK_TYPE) == "RL" && request->requestKind != otrequest::kQuickCancel) {
            // A quote typed in another mode is shown in the window's mode.
            const double quote = std::strtod(price.c_str(), nullptr);
            if (m_PriceMode != "QP" && quote > 0) {
                m_QuoteConverted = 0;
                const double converted = CUtility::Round4(m_PriceMode == "YD" ? CUtility::TBillQuoteToYield(quote)
                                                                              : CUtility::TBillQuoteToPrice(quote));
                char text[32];
                std::snprintf(text, sizeof text, "%.4lf", converted);
                SetText(m_pRequest->price, text);
                showPrice(text);
                m_QuoteConverted = 1;
            }
            UpdatePriceConversions(quote);
        }
    } else if (price.empty() && (request->requestKind == otrequest::kOrderModify || request->requestKind == otrequest::kOrderCancel)) {
        // An order without a price is a market order.
        ShowField(FLD_PRICE_INT, false);
        ShowLabel(7, false);
        m_MarketPrice = 1;
        SetFieldText(FLD_PRICE_DEC, StringText(kTextMarket));
    }
    const CLIENT_DETAIL& remembered = g_ClientDetail[market];
    const std::string rememberedParticipant = localdb::FieldText(remembered.participant);
    const bool keepParticipant = remembered.remember_participant == 1 && !rememberedParticipant.empty();
    if (request->proClient == 2) {
        selectOrAdd(FLD_PRO_CLI, StringText(kTextProCliCli));
        ShowParticipantFields();
        const std::string account = localdb::FieldText(request->account);
        if (!account.empty()) {
            SetFieldText(FLD_ACCOUNT, account);
            std::string participant = rememberedParticipant;
            if (!keepParticipant) LookupParticipant(account, participant);
            if (!participant.empty()) SetFieldText(FLD_PARTICIPANT, participant);
        }
    } else {
        SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
        SetProAccountFields();
        if (keepParticipant) SetFieldText(FLD_PARTICIPANT, localdb::FieldText(Session(market).m_MemberId));
    }
    if (request->requestKind != otrequest::kQuickCancel) {
        const std::string remarks = localdb::FieldText(request->remarks);
        SetFieldText(FLD_REMARKS, remarks.empty() ? std::string(StringText(kTextRemarks)) : remarks);
    }
    if (request->requestKind == otrequest::kEntry) selectOrAdd(FLD_ORDER_CLASS, request->colOrder == 1 ? "COL" : "OTYPE");
    SetText(m_pRequest->bookType, FieldText(FLD_BOOK_TYPE));
    return 1;
}
