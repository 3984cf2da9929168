// The order window's re-layouts when a pick list of the row takes a new
// value: the book type's lower row and the auction contract, the validity's
// date and days fields, and the account fields of a proprietary or client order.
#include <cstdio>

#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/OtRequestKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"

using localdb::FieldText;
using orderentry::StringText;

void COrderWindow::OnArrowKey(int field) {
    if (!m_pRequest) return;
    if (m_pRequest->requestKind == otrequest::kQuickCancel) {
        OnQuickCancelFieldChanged(field);
        return;
    }
    switch (field) {
        case FLD_BOOK_TYPE:
            if (!IsAuctionBook()) {
                // Leaving the auction contract brings the row's own contract back.
                if (FieldText(FLD_INSTRUMENT) != "UNDIRD") {
                    m_RequestInstrument = FieldText(FLD_INSTRUMENT);
                    m_RequestSymbol = FieldText(FLD_SYMBOL);
                }
                RestoreEntryFields();
            }
            LayoutBook();
            // The instruments (with both markets, by book), open/close and
            // validities of the new book.
            FillInstrumentList(FLD_INSTRUMENT);
            FillOpenCloseList(FLD_OPEN_CLOSE);
            FillValidityList(FLD_VALIDITY);
            if (m_ReplyKind != 1) {
                FillProCliList(FLD_PRO_CLI);
                ApplyBookToClient(FieldText(FLD_BOOK_TYPE));
            }
            SetFieldText(FLD_REMARKS, "");
            ShowField(FLD_REMARKS, false);
            if (IsAuctionBook()) SetAuctionContract();
            break;
        case FLD_INSTRUMENT: OnInstrumentChanged(); break;
        case FLD_PRICE_MODE: OnPriceModeChanged(); break;
        case FLD_VALIDITY: {
            const std::string validity = FieldText(FLD_VALIDITY);
            if (validity == "GTDT") ShowGoodTillDateField();
            else if (validity == "GTD") ShowGoodForDaysField();
            else if (validity == "DAY" || validity == "IOC" || validity == "GTC" || validity == "BOC")
                ApplyValidityRules();
            break;
        }
        case FLD_MF_AON:
            if (FieldText(FLD_MF_AON) == "MF") ShowMinFillQtyField();
            else if (FieldText(FLD_MF_AON) == "AON") HideMinFillFields();
            break;
        case FLD_PRO_CLI:
            if (FieldText(FLD_PRO_CLI) == StringText(kTextProCliCli)) ShowParticipantFields();
            else SetProAccountFields();
            break;
        default: break;
    }
}

// The lower row of a book type: the fields each book asks for (disclosed and
// minimum-fill quantities, the trigger price, the counter-party, the auction's
// number, settlement and periods), the others off.
void COrderWindow::LayoutBook() {
    const std::string book = FieldText(FLD_BOOK_TYPE);
    const bool stopLoss = book == "SL" || book == "MT", terms = book == "ST" || stopLoss;
    const bool negotiated = book == "NT", oddLot = book == "OL" || book == "RD", auction = book == "AU";
    FillValidityList(FLD_VALIDITY);
    EnableField(FLD_VALIDITY, true);
    auto set = [this](int field, const std::string& text, bool on, bool shown) {
        SetFieldText(field, text);
        EnableField(field, on);
        ShowField(field, shown);
    };
    const bool modify = m_ReplyKind == 1 && m_pRetrieved;
    // A modification shows the order's own value where it has one.
    auto kept = [](const std::string& retrieved, unsigned caption) {
        return retrieved.empty() ? std::string(StringText(caption)) : retrieved;
    };
    if (book == "RL" || book == "ST") {
        set(FLD_DISCLOSED, kept(modify ? localdb::FieldText(m_pRetrieved->disclosed_quantity) : "", kTextDisclosed), true, true);
    } else {
        set(FLD_DISCLOSED, "", false, true);
    }
    for (int n : {FLD_TRIGGER_INT, FLD_TRIGGER_DEC}) {
        SetFieldText(n, stopLoss ? (n == FLD_TRIGGER_INT ? StringText(kTextNoPrice) : std::string(4, '0')) : "");
        EnableField(n, stopLoss);
        ShowField(n, stopLoss);
    }
    SetLabelText(8, stopLoss ? "." : "");
    ShowLabel(8, stopLoss);
    set(FLD_CPID, negotiated ? kept(modify ? localdb::FieldText(m_pRetrieved->counterparty_id) : "", kTextCpid) : "", negotiated,
        negotiated);
    set(FLD_GTD_DATE, "", false, !auction);
    set(FLD_DAYS, "", false, false);
    ClearCtrlList(FLD_MF_AON);
    if (terms) {
        AddCtrlListItem(FLD_MF_AON, "MF", 0);
        AddCtrlListItem(FLD_MF_AON, "AON", 1);
        SetCtrlListWrap(FLD_MF_AON, TRUE);
        SelectListEntry(FLD_MF_AON, "MF");
        EnableField(FLD_MF_AON, true);
        ShowField(FLD_MF_AON, true);
        set(FLD_MF_QTY, kept(modify ? localdb::FieldText(m_pRetrieved->min_fill_quantity) : "", kTextMinFillQtyField), true,
            true);
    } else {
        set(FLD_MF_AON, "", false, !auction);
        set(FLD_MF_QTY, "", false, true);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_pRequest ? m_pRequest->auctionNumber : 0);
    set(FLD_AUCTION_NO, auction ? (m_pRequest && m_pRequest->source == 17 ? number : StringText(kTextAuctionNoField)) : "", auction,
        auction);
    set(FLD_SETTLEMENT, "", false, auction);
    set(FLD_TIME_1, "", false, auction);
    set(FLD_TIME_2, "", false, auction);
    if (auction) ShowAuctionPeriods();
    (void)oddLot;
    LimitPriceDecimals();
}

// The auction's settlement choice and its two periods ("MM:SS") of the market
// that is logged on (CM first).
void COrderWindow::ShowAuctionPeriods() {
    const bool modify = m_ReplyKind == 2 && m_pRetrieved;
    char text[16];
    std::snprintf(text, sizeof text, "%d", modify ? m_pRetrieved->settlement_choice : 7);
    SetFieldText(FLD_SETTLEMENT, text);
    if (modify) {
        SetFieldText(FLD_TIME_1, localdb::FieldText(m_pRetrieved->first_time));
        SetFieldText(FLD_TIME_2, localdb::FieldText(m_pRetrieved->second_time));
        return;
    }
    const CMarketSession& market = Session(Session(0).m_LoggedOn.load() != 0 ? 0 : 1);
    for (int n : {0, 1}) {
        CUtility::SecondsToMinSec(static_cast<int16_t>(market.m_SystemValues70[3 + n]), text);
        SetFieldText(n == 0 ? FLD_TIME_1 : FLD_TIME_2, text);
    }
}

// The auction book's contract: the auction is named by symbol and series;
// the quantity, price and client come from the auction and stay fixed.
void COrderWindow::SetAuctionContract() {
    SetFieldText(FLD_INSTRUMENT, "UNDIRD");
    EnableField(FLD_INSTRUMENT, false);
    SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
    EnableField(FLD_SYMBOL, false);
    SetFieldText(FLD_SERIES, "GS");
    ShowField(FLD_SERIES, true);
    ShowField(FLD_EXPIRY, false);
    for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
        EnableField(n, false);
        ShowField(n, false);
    }
    ShowField(FLD_YIELD, false);
    for (int n : {FLD_QUANTITY, FLD_PRICE_INT, FLD_PRO_CLI, FLD_ACCOUNT, FLD_PARTICIPANT}) EnableField(n, false);
    SetFieldText(FLD_SETTLEMENT, StringText(kTextSettlement7));
    ShowField(FLD_SETTLEMENT, true);
    char text[16];
    for (int n : {0, 1}) {
        CUtility::SecondsToMinSec(static_cast<int16_t>(Session(1).m_SystemValues70[3 + n]), text);
        SetFieldText(n == 0 ? FLD_TIME_1 : FLD_TIME_2, text);
    }
}

// The disclosed quantity comes back when it was hidden.
void COrderWindow::ShowDisclosedField() {
    if (!FieldShown(FLD_DISCLOSED)) ShowField(FLD_DISCLOSED, true);
}

// Day, IOC, GTC and BOC: no date or days to type; an immediate order shows
// no disclosed quantity.
void COrderWindow::ApplyValidityRules() {
    if (FieldText(FLD_VALIDITY) != "IOC") {
        if (FieldText(FLD_MF_AON) != "AON") ShowDisclosedField();
    } else if (FieldShown(FLD_DISCLOSED)) {
        SetFieldText(FLD_DISCLOSED, StringText(kTextDisclosed));
        ShowField(FLD_DISCLOSED, false);
    }
    if (IsAuctionBook()) return;
    SetFieldText(FLD_GTD_DATE, "");
    EnableField(FLD_GTD_DATE, false);
    ShowField(FLD_GTD_DATE, true);
    for (int n : {FLD_DAYS, FLD_AUCTION_NO}) {
        SetFieldText(n, "");
        EnableField(n, false);
        ShowField(n, false);
    }
}

void COrderWindow::ShowGoodTillDateField() {
    if (!IsAuctionBook()) {
        const std::string kept = m_ReplyKind == 1 && m_pRetrieved ? localdb::FieldText(m_pRetrieved->good_till_date) : "";
        SetFieldText(FLD_GTD_DATE, kept.empty() ? std::string(StringText(kTextNoDate)) : kept);
        EnableField(FLD_GTD_DATE, true);
        ShowField(FLD_GTD_DATE, true);
        for (int n : {FLD_DAYS, FLD_AUCTION_NO}) {
            SetFieldText(n, "");
            EnableField(n, false);
            ShowField(n, false);
        }
    }
    if (FieldText(FLD_MF_AON) != "AON") ShowDisclosedField();
}

void COrderWindow::ShowGoodForDaysField() {
    if (!IsAuctionBook()) {
        SetFieldText(FLD_GTD_DATE, "");
        EnableField(FLD_GTD_DATE, false);
        ShowField(FLD_GTD_DATE, false);
        const std::string kept = m_ReplyKind == 1 && m_pRetrieved ? localdb::FieldText(m_pRetrieved->good_till_days) : "";
        SetFieldText(FLD_DAYS, kept.empty() ? std::string(StringText(kTextDaysField)) : kept);
        EnableField(FLD_DAYS, true);
        ShowField(FLD_DAYS, true);
        SetFieldText(FLD_AUCTION_NO, "");
        EnableField(FLD_AUCTION_NO, false);
        ShowField(FLD_AUCTION_NO, false);
    }
    if (FieldText(FLD_MF_AON) != "AON") ShowDisclosedField();
}

void COrderWindow::ShowMinFillQtyField() {
    const std::string kept = m_ReplyKind == 1 && m_pRetrieved ? localdb::FieldText(m_pRetrieved->min_fill_quantity) : "";
    SetFieldText(FLD_MF_QTY, kept.empty() ? std::string(StringText(kTextMinFillQtyField)) : kept);
    EnableField(FLD_MF_QTY, true);
    ShowField(FLD_MF_QTY, true);
    SetFieldText(FLD_TIME_2, "");
    EnableField(FLD_TIME_2, false);
    ShowField(FLD_TIME_2, false);
    if (FieldText(FLD_VALIDITY) != "IOC") ShowDisclosedField();
}

// All or none: no minimum fill, no disclosed quantity.
void COrderWindow::HideMinFillFields() {
    SetFieldText(FLD_MF_QTY, "");
    EnableField(FLD_MF_QTY, false);
    ShowField(FLD_MF_QTY, true);
    SetFieldText(FLD_TIME_2, "");
    EnableField(FLD_TIME_2, false);
    ShowField(FLD_TIME_2, false);
    if (FieldShown(FLD_DISCLOSED)) ShowField(FLD_DISCLOSED, false);
}

// An auction order from the auction inquiry, shown as a new entry: the
// auction's contract and terms fixed, the dealer's quantity, price and client
// to type.
void COrderWindow::ShowAuctionOrder(const ORDER_INFO* order) {
    if (!order || !m_pRetrieved) return;
    orderentry::SetText(m_pRetrieved->instrument_name, "UNDIRD");
    SetFieldText(FLD_INSTRUMENT, "UNDIRD");
    SetFieldText(FLD_SYMBOL, localdb::FieldText(order->symbol));
    SetFieldText(FLD_SERIES, localdb::FieldText(order->series));
    SetFieldText(FLD_REMARKS, StringText(kTextRemarks));
    for (int n : {FLD_BOOK_TYPE, FLD_INSTRUMENT, FLD_SYMBOL, FLD_SERIES, FLD_AUCTION_NO, FLD_SETTLEMENT, FLD_TIME_1,
                  FLD_TIME_2})
        EnableField(n, false);
    char text[16];
    std::snprintf(text, sizeof text, "%d", order->settlement_choice);
    SetFieldText(FLD_AUCTION_NO, localdb::FieldText(order->auction_number));
    SetFieldText(FLD_SETTLEMENT, text);
    SetFieldText(FLD_TIME_1, localdb::FieldText(order->first_time));
    SetFieldText(FLD_TIME_2, localdb::FieldText(order->second_time));
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    ldb_security_info contract{};
    if (db && db->GetCMSecurityInfo(localdb::FieldText(order->symbol).c_str(), "GS", &contract) == 0) {
        orderentry::SetText(m_pRetrieved->instrument_name, localdb::FieldText(contract.instrument_name));
        SetFieldText(FLD_INSTRUMENT, localdb::FieldText(contract.instrument_name));
    }
    SetFieldText(FLD_SERIES, "GS");
    ShowField(FLD_SERIES, true);
    SetFieldText(FLD_QUANTITY, StringText(kTextOrderQtyField));
    SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
    SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
    for (int n : {FLD_QUANTITY, FLD_PRICE_INT, FLD_PRICE_DEC}) {
        EnableField(n, true);
        ShowField(n, true);
    }
    ShowLabel(7, true);
    LimitCmPriceDecimals();
    m_MarketPrice = 0;
    EnableField(FLD_PRO_CLI, true);
    const bool client = FieldText(FLD_PRO_CLI) == StringText(kTextProCliCli);
    EnableField(FLD_ACCOUNT, client);
    EnableField(FLD_PARTICIPANT, client);
    SetState(kEditing);
    FocusField(FLD_QUANTITY);
}

// The price decimals of a contract named by series (no expiry); 0 without it.
int COrderWindow::LimitCmPriceDecimals() {
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    if (!db) return 0;
    CONTRACT_DESC key{};
    orderentry::SetText(key.instrument_name, FieldText(FLD_INSTRUMENT));
    orderentry::SetText(key.symbol, FieldText(FLD_SYMBOL));
    orderentry::SetText(key.series, FieldText(FLD_SERIES));
    key.expiry_date = -1;
    key.strike_price = -1;
    orderentry::SetText(key.option_type, "XX");
    key.ca_level = 0;
    ldb_security_info contract{};
    if (db->LDBReadContract(key, &contract) != 0) return 0;
    const int decimals = contract.price_precision >= 0 && contract.price_precision <= 7 ? contract.price_precision : 7;
    LimitCtrlText(FLD_PRICE_DEC, decimals);
    const std::string text = FieldText(FLD_PRICE_DEC);
    if (static_cast<int>(text.size()) > decimals) SetFieldText(FLD_PRICE_DEC, text.substr(0, static_cast<size_t>(decimals)));
    return 1;
}
