// The order window's row reset and pick lists: what each list offers and
// which fields are on, shown and how long, by the logged-on markets (capital
// market, currency derivatives, both or neither), the book type, the
// instrument and the request kind; the account fields of each client kind.
#include <cstdio>
#include <memory>
#include <vector>

#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/OtRequestKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/UiServices.h"

using orderentry::StringText;
using localdb::FieldText;

namespace {

// The comparison is exact and case-sensitive, so "rl" does not match "RL", and an empty text
// matches none of the book lists used here.
bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* t : texts)
        if (text == t) return true;
    return false;
}

}  // namespace

// ---- Markets ---------------------------------------------------------------------------------

bool COrderWindow::CmLoggedOn() const { return Session(0).m_LoggedOn.load() != 0; }

// Session index 1 is the currency segment and 0 the capital market. ContractMarket returns the
// same two numbers, so its result can index Session once -1 is ruled out.
bool COrderWindow::CdLoggedOn() const { return Session(1).m_LoggedOn.load() != 0; }

// With one market logged on, that market is the answer; with none it is -1. With both, the book
// decides before the instrument: "MT" gives 1, "OL", "RD" and "AU" give 0, and other books go by
// the code, currency contracts starting at 201. So "AU" with a contract coded 201 still gives 0,
// while "RL" with the same contract gives 1.
int COrderWindow::ContractMarket() const {
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    if (cm != cd) return cd ? 1 : 0;
    if (!cm) return -1;
    const std::string book = FieldText(FLD_BOOK_TYPE);
    if (book == "MT") return 1;
    if (OneOf(book, {"OL", "RD", "AU"})) return 0;
    return InstrumentCode(FieldText(FLD_INSTRUMENT)) >= 201 ? 1 : 0;
}

// The entry limits of the price, trigger and remarks fields (-1 keeps one),
// whether the integer parts take a point, and the symbols the symbol field
// completes from. Each edit first forgets the limit it remembered.
void COrderWindow::SetEntryLimits(const EntryLimits& l) {
    auto limit = [this](int field, int length) {
        // The return comes before ResetLimit, so a field passed -1 keeps its remembered limit as
        // well as its current one.
        if (length < 0) return;
        if (CGEdit* e = Edit(field)) e->ResetLimit();
        LimitCtrlText(field, length);
    };
    limit(FLD_PRICE_INT, l.priceInt);
    limit(FLD_PRICE_DEC, l.priceDec);
    limit(FLD_TRIGGER_INT, l.triggerInt);
    limit(FLD_TRIGGER_DEC, l.triggerDec);
    limit(FLD_REMARKS, l.remarks);
    // The point rules and the symbol list have no "keep" value: they are set again even when the
    // lengths passed are -1.
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->EnableDecimalRules(l.pricePoint ? TRUE : FALSE);
    if (CGEdit* e = Edit(FLD_TRIGGER_INT)) e->EnableDecimalRules(l.triggerPoint ? TRUE : FALSE);
    ui::CUiServices* u = ui::GetUiServices();
    if (CGEdit* symbol = Edit(FLD_SYMBOL); u && symbol) symbol->SetCompanionList(u->GetSymbolList(l.cdSymbols));
}

// Three rupee digits and seven decimals: a currency-derivatives price.
void COrderWindow::SetCdDigitLimits() { SetEntryLimits({3, false, 7, 3, false, 7, 24, true}); }

// A capital-market price typed whole with its point in the integer fields.
void COrderWindow::SetCmWholePriceLimits() { SetEntryLimits({9, true, -1, 9, true, -1, 25, false}); }

// ---- The row reset -------------------------------------------------------------------------

void COrderWindow::RefreshForm() {
    // A window without a request counts as kind 5 here and in the list fillers, which gives it an
    // order row; kind 6 is the quick cancellation.
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const bool cd = CdLoggedOn();
    auto set = [this](int field, const std::string& text, bool on, bool shown) {
        SetFieldText(field, text);
        EnableField(field, on);
        ShowField(field, shown);
    };
    // For fields whose text a list filler has already chosen; using set there would overwrite the
    // selection.
    auto state = [this](int field, bool on, bool shown) {
        EnableField(field, on);
        ShowField(field, shown);
    };
    FillBuySellList(FLD_BUY_SELL);
    // The side is shown but locked. LayOutQuickCancelRow runs this reset first and unlocks the
    // field afterwards.
    state(FLD_BUY_SELL, false, true);
    ClearCtrlList(FLD_BOOK_TYPE);
    // The book list comes first because FillInstrumentList reads the selected book, and the
    // instrument list comes before open/close and validity because those fillers read both book
    // and instrument. Moving one of them up would filter by the row's former contents.
    BuildBookTypeList(FLD_BOOK_TYPE);
    state(FLD_BOOK_TYPE, true, true);
    if (kind != 6) {
        ShowField(FLD_OPEN_CLOSE, true);
        ShowField(FLD_ORDER_CLASS, true);
    }
    ClearCtrlList(FLD_INSTRUMENT);
    FillInstrumentList(FLD_INSTRUMENT);
    state(FLD_INSTRUMENT, true, true);
    ClearCtrlList(FLD_OPEN_CLOSE);
    FillOpenCloseList(FLD_OPEN_CLOSE);
    ClearCtrlList(FLD_ORDER_CLASS);
    FillOrderClassList(FLD_ORDER_CLASS);
    set(FLD_SYMBOL, StringText(kTextSymbolField), true, true);
    // The contract fields: an expiry to type with CD, a series without it.
    if (cd) {
        set(FLD_SERIES, "", false, true);
        set(FLD_EXPIRY, StringText(kTextNoDate), true, true);
        set(FLD_STRIKE, kind == 6 ? StringText(kTextStrikeField) : "", kind == 6, true);
    } else {
        set(FLD_SERIES, StringText(kTextSeries), true, true);
        set(FLD_EXPIRY, "", false, true);
        set(FLD_STRIKE, "", false, true);
    }
    ClearCtrlList(FLD_OPTION_TYPE);
    FillOptionTypeList(FLD_OPTION_TYPE);
    // FillOptionTypeList switches the field on whenever CD is logged on, so the state has to be
    // set after it. Otherwise an order row would begin with an open option type.
    if (cd && kind == 6) {
        SelectListEntry(FLD_OPTION_TYPE, StringText(kTextOptionType));
        state(FLD_OPTION_TYPE, true, true);
    } else {
        state(FLD_OPTION_TYPE, false, true);
    }
    // Yield and price mode are touched just when CD is logged on; with the capital market alone
    // both fields stay as they were.
    if (cd && kind != 6) {
        set(FLD_YIELD, StringText(kTextYield), false, true);
        state(FLD_PRICE_MODE, true, true);
        // The list is filled only while m_PriceMode is empty, so a reset with a mode already held
        // leaves its entries alone.
        if (m_PriceMode.empty()) FillPriceModeList(FLD_PRICE_MODE);
    } else if (cd) {
        set(FLD_YIELD, "", false, false);
    }
    set(FLD_QUANTITY, StringText(kTextOrderQtyField), true, true);
    set(FLD_PRICE_INT, StringText(kTextNoPrice), true, true);
    set(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals), true, true);
    ShowLabel(7, true);
    ClearCtrlList(FLD_VALIDITY);
    FillValidityList(FLD_VALIDITY);
    state(FLD_VALIDITY, true, true);
    set(FLD_GTD_DATE, "", false, true);
    // These fields start hidden and blank.
    for (int n : {FLD_DAYS, FLD_AUCTION_NO, FLD_TRIGGER_INT, FLD_TRIGGER_DEC, FLD_CPID}) set(n, "", false, false);
    set(FLD_DISCLOSED, StringText(kTextDisclosed), true, true);
    ShowLabel(8, false);
    ClearCtrlList(FLD_SETTLEMENT);
    FillSettlementList(FLD_SETTLEMENT);
    // FillSettlementList shows the field itself, so hiding it must come after that call.
    state(FLD_SETTLEMENT, false, false);
    ClearCtrlList(FLD_MF_AON);
    // The list stays empty here and the field blank; FillMfAonList supplies the entries when the
    // choice applies.
    SelectListEntry(FLD_MF_AON, "");
    state(FLD_MF_AON, false, true);
    for (int n : {FLD_TIME_1, FLD_TIME_2}) set(n, "", false, false);
    set(FLD_MF_QTY, "", false, true);
    ClearCtrlList(FLD_PRO_CLI);
    FillProCliList(FLD_PRO_CLI);
    state(FLD_PRO_CLI, true, true);
    if (kind == 6) {
        SetQuickCancelAccountFields();
    } else {
        // SetProAccountFields goes first because FillParticipantList looks at the participant
        // text: with both markets on, an empty one makes it take the currency segment, a filled
        // one the contract's market.
        SetProAccountFields();
        FillParticipantList(FLD_PARTICIPANT);
    }
    SetFieldText(FLD_REMARKS, "");
    ShowField(FLD_REMARKS, false);
    // A quick cancellation needs market, branch and user, and shows them again after this reset.
    // Calling RefreshForm later in its layout would hide them.
    for (int n : {FLD_MARKET, FLD_ORDER_NO, FLD_BRANCH, FLD_USER}) ShowField(n, false);
    for (int l : {3, 4, 5, 6}) ShowLabel(l, false);
}

// ---- The pick lists -------------------------------------------------------------------------

int COrderWindow::FillBuySellList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    ClearCtrlList(field);
    // The numbers are list entry numbers, not side codes: FillQuickCancelInfo derives 1, 2 and 3
    // from the selected text, so the texts are what must stay distinct.
    AddCtrlListItem(field, StringText(kTextSideBuy), 0);
    AddCtrlListItem(field, StringText(kTextSideSell), 1);
    if (kind == 6) AddCtrlListItem(field, StringText(kTextSideAll), 2);
    // Kind 6 starts on both sides. Otherwise side 1 in the request selects buy, and any other
    // value, or no request, selects sell.
    const unsigned selected = kind == 6 ? kTextSideAll : m_pRequest && m_pRequest->side == 1 ? kTextSideBuy : kTextSideSell;
    SelectListEntry(field, StringText(selected));
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The books the logged-on markets trade (a modification keeps the books its
// order may move between); a quick cancellation adds "ALL".
int COrderWindow::BuildBookTypeList(int field) {
    ClearCtrlList(field);
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    const std::string instrument = m_pRequest ? localdb::FieldText(m_pRequest->instrument) : std::string();
    const int code = InstrumentCode(instrument);
    const std::string requested = m_pRequest ? localdb::FieldText(m_pRequest->bookType) : std::string();
    // A modification returns from this block, so it skips LayoutBook and the general numbering
    // below. The books offered depend on the order's requested book, not on the logged-on markets.
    if (m_ReplyKind == 1 && m_pRequest) {
        struct Entry {
            unsigned id;
            UINT number;
        };
        std::vector<Entry> entries;
        // The entry numbers belong to the contract's family: "NT" is 6 for a capital-market
        // contract and 4 for a currency one. Don't compare numbers across the two lists.
        if (code < 201) {
            if (OneOf(requested, {"RL", "ST", "SL"})) entries = {{kTextRegularLotAbbr, 0}, {kTextSpecialTermsAbbr, 1}, {kTextStopLossAbbr, 2}};
            else if (requested == "RD") entries = {{kTextRetailDebtAbbr, 3}};
            else if (requested == "OL") entries = {{kTextOddLotAbbr, 4}};
            else if (requested == "AU") entries = {{kTextAuctionAbbr, 5}};
            else if (requested == "NT") entries = {{kTextNegotiatedAbbr, 6}};
        } else if (OneOf(requested, {"RL", "ST", "SL", "MT"})) {
            entries = {{kTextRegularLotAbbr, 0}, {kTextSpecialTermsAbbr, 1}, {kTextStopLossAbbr, 2}, {kTextBookMt, 3}};
        } else if (requested == "NT") {
            entries = {{kTextNegotiatedAbbr, 4}};
        }
        for (const Entry& e : entries) AddCtrlListItem(field, StringText(e.id), e.number);
        // The requested book is selected even when no group above matched and the list is empty.
        SelectListEntry(field, requested.c_str());
        SetCtrlListWrap(field, TRUE);
        return 1;
    }
    // A currency request with both markets puts the capital-market books last.
    const bool moved = cm && cd && code >= 201;
    // The order of this table fixes the entry numbers, from 0 for the regular lot to 8 for "ALL";
    // inserting a book in the middle renumbers those after it.
    static const unsigned kBooks[] = {kTextRegularLotAbbr, kTextSpecialTermsAbbr, kTextOddLotAbbr, kTextRetailDebtAbbr, kTextAuctionAbbr, kTextStopLossAbbr, kTextNegotiatedAbbr, kTextBookMt, kTextBookAll};
    UINT number = 0;
    for (unsigned id : kBooks) {
        const bool oddLot = id == kTextOddLotAbbr || id == kTextRetailDebtAbbr;
        const bool skip = (id == kTextBookAll && kind != 6) || (cm && !cd && id == kTextBookMt) || (cd && !cm && oddLot) ||
                          (moved && (oddLot || id == kTextAuctionAbbr));
        if (!skip) AddCtrlListItem(field, StringText(id), number);
        // The number advances for skipped books too, so a book in this loop has the same number
        // whatever is logged on. With CD alone, the odd lot (2) and retail debt (3) are left out
        // and the auction is still 4.
        ++number;
    }
    if (moved) {
        // The moved books take 9 to 11, past the table's last number 8, so they cannot collide
        // with a number given in the loop.
        AddCtrlListItem(field, StringText(kTextOddLotAbbr), 9);
        AddCtrlListItem(field, StringText(kTextRetailDebtAbbr), 10);
        AddCtrlListItem(field, StringText(kTextAuctionAbbr), 11);
    }
    if (kind == 6) {
        SelectListEntry(field, StringText(kTextBookAll));
    } else {
        SelectListEntry(field, "RL");
        // The layout follows the selection and is run just for the row's own book field; a list
        // built in another field must not rearrange the row.
        if (field == FLD_BOOK_TYPE) LayoutBook();
    }
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The open/close letter belongs to currency contracts, and only when the
// CD session permits it.
int COrderWindow::FillOpenCloseList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    const bool permitted = Session(1).m_SystemFlagsHigh[1] == 1;
    // Empties and locks the field without hiding it, and makes the filler return 0 for "no
    // open/close here".
    auto none = [this, field] {
        ClearCtrlList(field);
        SelectListEntry(field, "");
        EnableField(field, false);
        return 0;
    };
    if (cm && !cd) return none();
    if (cm && cd) {
        // With both markets on, the row itself must name a currency contract. A capital-market
        // book rules the letter out even if the instrument is a currency one.
        const std::string book = FieldText(FLD_BOOK_TYPE);
        if (OneOf(book, {"OL", "RD", "AU"}) || InstrumentCode(FieldText(FLD_INSTRUMENT)) < 201) return none();
    }
    if (cd) {
        ShowField(field, true);
        // Without the permission the field is still visible, but locked on the letter selected
        // below.
        EnableField(field, permitted);
    }
    ClearCtrlList(field);
    AddCtrlListItem(field, StringText(kTextOpenLetter), 0);
    AddCtrlListItem(field, StringText(kTextCloseLetter), 1);
    if (kind == 6) {
        AddCtrlListItem(field, StringText(kTextOpenCloseA), 2);
        SelectListEntry(field, StringText(kTextOpenCloseA));
        // A quick cancellation preselects the third entry and hides the field, undoing the
        // ShowField above, so this line has to stay after it.
        ShowField(field, false);
    } else {
        SelectListEntry(field, StringText(kTextOpenLetter));
        if (permitted) ShowField(field, true);
    }
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// Returns 1 for kinds 3, 4 and 5 on the order class field. Any other call leaves a blank, locked
// field and returns 0, with its visibility unchanged.
int COrderWindow::FillOrderClassList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    if (field != FLD_ORDER_CLASS || (kind != 3 && kind != 4 && kind != 5)) {
        ClearCtrlList(field);
        SelectListEntry(field, "");
        EnableField(field, false);
        return 0;
    }
    ShowField(field, true);
    EnableField(field, true);
    // This path does not clear the list first: it relies on the caller having done so, as
    // RefreshForm does.
    AddCtrlListItem(field, "OTYPE", 1);
    AddCtrlListItem(field, "COL", 2);
    SelectListEntry(field, "OTYPE");
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The instrument list of the logged-on markets (by book with both), then the
// contract and price layout of the market the row's contract belongs to.
int COrderWindow::FillInstrumentList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    const std::string book = FieldText(FLD_BOOK_TYPE);
    // Book and instrument are read before the field is blanked below; the previous instrument
    // decides what is selected again and which price layout applies.
    const std::string previous = FieldText(FLD_INSTRUMENT);
    ClearCtrlList(field);
    SetFieldText(field, "");
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (CKorvexDB* db = Link() ? Link()->Db() : nullptr) db->GetAllInstruments(all);
    if (all.empty()) {
        // Reached without a link, without a database or with no instruments. The field is left
        // blank with an empty list, and the entry limits are not changed.
        orderentry::ShowMessage(StringText(kTextErrorLoadingData));
        return 0;
    }
    const bool cmBook = OneOf(book, {"OL", "RD", "AU"});
    UINT added = 0;
    for (const auto& i : all) {
        if (!i) continue;
        const bool cdCode = i->instrument_id >= 201;
        bool keep = false;
        // With both markets on, "MT" lists currency contracts, "OL", "RD" and "AU" capital-market
        // ones, and other books both. With neither logged on, nothing is kept.
        if (cm && cd) keep = book == "MT" ? cdCode : cmBook ? !cdCode : true;
        else if (cm) keep = !cdCode;
        else if (cd) keep = cdCode;
        if (!keep) continue;
        // The entry number is the instrument's database id, not its place in the list.
        AddCtrlListItem(field, localdb::FieldText(i->instrument_name).c_str(), static_cast<UINT>(i->instrument_id));
        ++added;
    }
    if (kind == 6) AddCtrlListItem(field, StringText(kTextInstrField), added);
    auto select = [this](const std::string& text) { SelectListEntry(FLD_INSTRUMENT, text.c_str()); };
    if (cd && !cm) {
        select(previous);
        // The same lengths as SetCdDigitLimits, but the trigger's integer part takes a point here.
        SetEntryLimits({3, false, 7, 3, true, 7, 24, true});
        // Kind 3 keeps the field as it stands, on or off; other kinds may change the instrument.
        if (kind != 3) EnableField(FLD_INSTRUMENT, true);
        // With CD alone an auction has one fixed contract, so the field is written and locked.
        // This return skips the list wrap at the end.
        if (book == "AU") {
            SetFieldText(FLD_INSTRUMENT, "UNDIRD");
            EnableField(FLD_INSTRUMENT, false);
            return 1;
        }
    } else if (cm && !cd) {
        select(previous);
        SetCmWholePriceLimits();
    } else if (cm && cd) {
        const int previousCode = InstrumentCode(previous);
        // Without a request the market is -1, which leads to the last branch for an empty
        // instrument below.
        const int market = m_pRequest ? m_pRequest->market : -1;
        // An empty instrument is a fresh row: the request's market picks the first contract, and
        // the field layout is set for that contract after it is selected.
        if (previous.empty()) {
            if (market == 0) {
                select("EQUITY");
                SetBookFields(FLD_INSTRUMENT);
                SetEntryLimits({9, false, -1, 9, false, -1, 24, true});
            } else if (market == 1) {
                select("FUTCUR");
                ResetExpiryFields(FLD_INSTRUMENT);
                SetCdDigitLimits();
            } else {
                // No market is known yet, so the instrument stays blank and the lengths of price
                // and trigger are kept; their point rules are still switched off.
                SetEntryLimits({-1, false, -1, -1, false, -1, 24, true});
            }
        } else if (book == "MT" && previousCode < 201) {
            select("FUTCUR");
            ResetExpiryFields(FLD_INSTRUMENT);
            SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
            SetEntryLimits({10, true, -1, 10, true, -1, 24, true});
        } else if (book == "MT") {
            select(previous);
            SetCdDigitLimits();
        } else if (cmBook && previousCode >= 201) {
            // A currency contract has no odd-lot, retail-debt or auction book:
            // the row starts again on a capital-market contract.
            SetBookFields(FLD_INSTRUMENT);
            SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
            SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
            SetFieldText(FLD_PRICE_DEC, StringText(kTextNoPriceDecimals));
            SetFieldText(FLD_TRIGGER_INT, StringText(kTextNoTriggerPrice));
            SetFieldText(FLD_TRIGGER_DEC, StringText(kTextNoPriceDecimals));
            SetEntryLimits({3, false, 7, 3, false, 7, 25, false});
        } else if (cmBook) {
            select(previous);
            SetFieldText(FLD_PRICE_INT, StringText(kTextNoPrice));
            SetFieldText(FLD_TRIGGER_INT, StringText(kTextNoTriggerPrice));
            SetEntryLimits({9, true, -1, 9, true, -1, 25, false});
        } else {
            select(previous);
            // These books exist in both markets, so the contract's own code chooses the layout:
            // 201 gets three digits and seven decimals, 200 a price typed whole.
            if (previousCode >= 201) SetCdDigitLimits();
            else SetCmWholePriceLimits();
        }
    }
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// Returns 0 with a blank, locked field when the capital market is the sole logon, since its
// contracts carry no option type. Otherwise the field is left enabled, and a caller that wants it
// locked must do that afterwards, as RefreshForm does.
int COrderWindow::FillOptionTypeList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    ClearCtrlList(field);
    if (CmLoggedOn() && !CdLoggedOn()) {
        SelectListEntry(field, "");
        EnableField(field, false);
        return 0;
    }
    EnableField(field, true);
    UINT number = 0;
    for (unsigned id : {kTextOptionCa, kTextOptionPa, kTextOptionCe, kTextOptionPe}) AddCtrlListItem(field, StringText(id), number++);
    if (kind == 6) {
        // After the loop number is 4, the next free one. An order row gets no selection here; a
        // quick cancellation starts on the caption, which stands for any option type.
        AddCtrlListItem(field, StringText(kTextOptionType), number);
        SelectListEntry(field, StringText(kTextOptionType));
    }
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The validities of the contract's market and book; good-till ones only
// where the market permits them.
int COrderWindow::FillValidityList(int field) {
    ClearCtrlList(field);
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    const std::string book = FieldText(FLD_BOOK_TYPE);
    const int code = InstrumentCode(FieldText(FLD_INSTRUMENT));
    const bool cmPermits = Session(0).m_GoodTillPermission != 0, cdPermits = Session(1).m_GoodTillPermission != 0;
    bool noGoodTill = false, noIoc = false, noBoc = false;
    // Books outside "OL", "RD" and "AU" do not settle the market by themselves, so with both
    // markets on the contract's code decides whose permission counts.
    const bool otherBook = !OneOf(book, {"OL", "RD", "AU"});
    if (cm && !cd) {
        // With the capital market alone, "NT" loses the good-till entries and IOC whatever the
        // permission says, which leaves DAY and BOC.
        noGoodTill = !cmPermits || OneOf(book, {"NT", "AU", "RD"});
        noIoc = OneOf(book, {"NT", "AU"});
    } else if (cd && !cm) {
        // BOC is dropped with CD alone; with both markets on it stays in the list, for currency
        // contracts too.
        noBoc = true;
        noGoodTill = !cdPermits || book == "NT";
        noIoc = OneOf(book, {"MT", "NT"});
    } else if (cm && cd) {
        // With both markets on, "OL" and "AU" follow the capital market's permission, and "RD"
        // loses the good-till entries even when that market permits them.
        if (OneOf(book, {"OL", "AU"}) && !cmPermits) noGoodTill = true;
        if (book == "RD") noGoodTill = true;
        if (otherBook && code < 201) {
            if (!cmPermits || book == "NT") noGoodTill = true;
            if (book == "NT") noIoc = true;
        } else if (otherBook) {
            if (!cdPermits || book == "NT") noGoodTill = true;
            if (OneOf(book, {"SL", "MT", "NT"})) noIoc = true;
        }
    }
    // Covers the auction for the logon combinations whose branch above did not already drop IOC.
    if (book == "AU") noIoc = true;
    // For a capital-market contract with both markets on, ApplyValidityRules runs before each kept
    // entry is added. It therefore sees a partly filled list and the validity selected before
    // "DAY" is chosen below.
    const bool eachRunsRules = cm && cd && otherBook && code < 201;
    static const unsigned kValidities[] = {kTextValidityDay, kTextValidityIoc, kTextValidityGtdt, kTextValidityGtd, kTextValidityGtc, kTextValidityBoc};
    UINT number = 0;
    for (unsigned id : kValidities) {
        const bool goodTill = id == kTextValidityGtdt || id == kTextValidityGtd || id == kTextValidityGtc;
        const bool drop = (goodTill && noGoodTill) || (id == kTextValidityIoc && noIoc) || (id == kTextValidityBoc && noBoc);
        if (!drop) {
            if (eachRunsRules) ApplyValidityRules();
            AddCtrlListItem(field, StringText(id), number);
        }
        // Dropped entries use up their number as well. With both markets on, "RL", a currency
        // contract and no CD permission, the list is DAY 0, IOC 1 and BOC 5.
        ++number;
    }
    // No rule above drops DAY, so this entry is present for any market and book.
    SelectListEntry(field, "DAY");
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The auction's three settlement choices of the contract's market.
int COrderWindow::FillSettlementList(int field) {
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    const bool onlyCd = cd && !cm;
    // With CD alone the list ends up without entries: the values are still copied into
    // m_Settlement further down, but not offered.
    if (onlyCd) {
        ClearCtrlList(field);
        SelectListEntry(field, "");
    }
    ShowField(field, true);
    ClearCtrlList(field);
    const int market = onlyCd ? 1 : cm && !cd ? 0 : cm && cd ? ContractMarket() : -1;
    // With neither market logged on, market is -1 and m_Settlement keeps its former values, which
    // are then listed. The session's array must have at least as many values as m_Settlement.
    if (market == 0 || market == 1)
        for (size_t i = 0; i < m_Settlement.size(); ++i) m_Settlement[i] = Session(market).m_SystemValues70[i];
    if (!onlyCd)
        for (size_t i = 0; i < m_Settlement.size(); ++i) {
            // Sixteen characters hold any 32-bit value: the longest, "-2147483648", takes eleven
            // and the terminator.
            char text[16];
            std::snprintf(text, sizeof text, "%d", m_Settlement[i]);
            AddCtrlListItem(field, text, static_cast<UINT>(i));
        }
    SelectListEntry(field, StringText(kTextSettlement1));
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// Minimum fill is the default. ResetFieldToDefault selects the same entry and then shows the
// quantity field that goes with it.
int COrderWindow::FillMfAonList(int field) {
    ClearCtrlList(field);
    AddCtrlListItem(field, StringText(kTextMinFillAbbr), 0);
    AddCtrlListItem(field, StringText(kTextAllOrNoneAbbr), 1);
    SelectListEntry(field, StringText(kTextMinFillAbbr));
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// Starts on the proprietary entry, which matches the account fields RefreshForm sets next. The
// entry numbers 0 to 2 are not the client codes of the cancellation record, which
// FillQuickCancelInfo takes from the text (1, 2 and 4).
int COrderWindow::FillProCliList(int field) {
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    ClearCtrlList(field);
    AddCtrlListItem(field, StringText(kTextProCliPro), 0);
    AddCtrlListItem(field, StringText(kTextProCliCli), 1);
    if (kind == 6) AddCtrlListItem(field, StringText(kTextProCliAll), 2);
    SelectListEntry(field, StringText(kTextProCliPro));
    SetCtrlListWrap(field, TRUE);
    return 1;
}

// The capital market offers its member id, "NCIT" and "INST"; the currency
// segment its member id alone.
int COrderWindow::FillParticipantList(int field) {
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    int market = -1;
    // With both markets on, an empty participant takes the currency segment and a filled one the
    // contract's market. With neither, market stays -1 and the list is left untouched.
    if (cm != cd) market = cd ? 1 : 0;
    else if (cm) market = FieldText(FLD_PARTICIPANT).empty() ? 1 : ContractMarket();
    if (market == 0 || market == 1) {
        ClearCtrlList(field);
        const std::string member = localdb::FieldText(Session(market).m_MemberId);
        AddCtrlListItem(field, member.c_str(), 0);
        if (market == 0) {
            AddCtrlListItem(field, StringText(kTextNcit), 1);
            AddCtrlListItem(field, StringText(kTextInst), 2);
        }
        SelectListEntry(field, member.c_str());
    }
    SetCtrlListWrap(field, TRUE);
    // In a modification the participant cannot be changed, so the field is locked whatever the
    // list offers.
    if (m_ReplyKind == 1) EnableField(FLD_PARTICIPANT, false);
    return 1;
}

// ---- Account fields --------------------------------------------------------------------------

// A proprietary order: the member's own id as account and participant (the
// capital market lets the participant be chosen).
void COrderWindow::SetProAccountFields() {
    const int market = ContractMarket();
    // Without a market there is no member id to write: account and participant keep their texts,
    // and just the account's state is set below.
    if (market == 0 || market == 1) {
        const std::string member = localdb::FieldText(Session(market).m_MemberId);
        SetFieldText(FLD_ACCOUNT, member);
        SetFieldText(FLD_PARTICIPANT, member);
        EnableField(FLD_PARTICIPANT, market == 0);
        ShowField(FLD_PARTICIPANT, true);
    }
    EnableField(FLD_ACCOUNT, false);
    ShowField(FLD_ACCOUNT, true);
    // Must follow the block above, which opens the participant for the capital market; a
    // modification keeps it locked.
    if (m_ReplyKind == 1) EnableField(FLD_PARTICIPANT, false);
    // The texts are read back from the fields, so the client texts match what the row shows even
    // when no market was found.
    SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
}

// Opens both account fields for typing. The account starts as its placeholder, while the
// participant keeps the text it has unless a retrieved order supplies one.
void COrderWindow::ShowParticipantFields() {
    SetFieldText(FLD_ACCOUNT, StringText(kTextAccount));
    for (int n : {FLD_ACCOUNT, FLD_PARTICIPANT}) {
        EnableField(n, true);
        ShowField(n, true);
    }
    // A retrieved order overrides the texts set so far, so this comes after the placeholder; an
    // empty participant or account in it changes nothing.
    if ((m_ReplyKind == 1 || m_ReplyKind == 2) && m_pRetrieved) {
        if (m_pRetrieved->participant[0]) SetFieldText(FLD_PARTICIPANT, localdb::FieldText(m_pRetrieved->participant));
        if (m_pRetrieved->account[0]) SetFieldText(FLD_ACCOUNT, localdb::FieldText(m_pRetrieved->account));
    }
    SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
}

// ---- One field back to its placeholder ------------------------------------------------------

void COrderWindow::ResetFieldToDefault(int field) {
    // The flag cd is also true with both markets on, so the contract fields then go back to the
    // currency segment's placeholders.
    const bool cd = CdLoggedOn(), quickCancel = m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel;
    auto text = [this, field](const std::string& t) { SetFieldText(field, t); };
    switch (field) {
        case FLD_BOOK_TYPE:
            SelectListEntry(field, quickCancel ? StringText(kTextBookAll) : "RL");
            if (!quickCancel) {
                LayoutBook();
                break;
            }
            // Every book: an auction contract left by "AU" goes back to the row's own.
            if (FieldText(FLD_INSTRUMENT) == "UNDIRD") RestoreQuickCancelContract();
            // Runs after the contract is restored: with both markets on and "CD" named it reads
            // the instrument to choose between the expiry and the derivative fields, and "UNDIRD"
            // would mislead it.
            ApplyQuickCancelMarket();
            break;
        case FLD_OPEN_CLOSE:
            if (cd) SelectListEntry(field, StringText(kTextOpenLetter));
            else text("");
            break;
        case FLD_ORDER_CLASS: SelectListEntry(field, "OTYPE"); break;
        case FLD_INSTRUMENT:
            // With both markets logged on the default contract is the currency one; "EQUITY" is
            // used just when CD is off.
            if (cd) {
                SelectListEntry(field, "FUTCUR");
                ResetExpiryFields(FLD_INSTRUMENT);
            } else {
                SelectListEntry(field, "EQUITY");
                SetBookFields(FLD_INSTRUMENT);
            }
            break;
        case FLD_SYMBOL: text(StringText(kTextSymbolField)); break;
        case FLD_SERIES: text(cd ? "" : StringText(kTextSeries)); break;
        case FLD_EXPIRY: text(cd ? StringText(kTextNoDate) : ""); break;
        case FLD_STRIKE: text(cd ? StringText(kTextStrikeField) : ""); break;
        case FLD_OPTION_TYPE:
            // A quick cancellation goes back to the caption, so that no single option type narrows
            // it; an order goes back to a real one.
            if (cd) SelectListEntry(field, quickCancel ? StringText(kTextOptionType) : StringText(kTextOptionCa));
            else text("");
            break;
        case FLD_QUANTITY: text(StringText(kTextOrderQtyField)); break;
        case FLD_PRICE_DEC:
        case FLD_TRIGGER_DEC: text(StringText(kTextNoPriceDecimals)); break;
        case FLD_PRICE_INT: text(StringText(kTextNoPrice)); break;
        case FLD_YIELD: text(StringText(kTextYield)); break;
        case FLD_VALIDITY:
            SelectListEntry(field, "DAY");
            // Selecting "DAY" has to come first, so that the rules are applied to the new validity
            // and not the one being reset.
            ApplyValidityRules();
            break;
        case FLD_GTD_DATE: text(StringText(kTextNoDate)); break;
        case FLD_DAYS: text(StringText(kTextDaysField)); break;
        case FLD_AUCTION_NO: text(StringText(kTextAuctionNoField)); break;
        case FLD_DISCLOSED: text(StringText(kTextDisclosed)); break;
        case FLD_TRIGGER_INT: text(StringText(kTextNoTriggerPrice)); break;
        case FLD_CPID: text(StringText(kTextCpid)); break;
        case FLD_SETTLEMENT: text(StringText(kTextSettlement1)); break;
        case FLD_MF_AON:
            SelectListEntry(field, StringText(kTextMinFillAbbr));
            ShowMinFillQtyField();
            break;
        case FLD_TIME_1: text(StringText(kTextNoTime)); break;
        case FLD_MF_QTY: text(StringText(kTextMinFillQtyField)); break;
        case FLD_TIME_2: text(StringText(kTextTimePrompt)); break;
        case FLD_PRO_CLI:
            // The account fields follow the client kind: every client locks the account on its
            // placeholder, a proprietary order writes the member's own id into it.
            if (quickCancel) {
                SelectListEntry(field, StringText(kTextProCliAll));
                SetQuickCancelAccountFields();
            } else {
                SelectListEntry(field, StringText(kTextProCliPro));
                SetProAccountFields();
            }
            break;
        case FLD_ACCOUNT: text(StringText(kTextAccount)); break;
        case FLD_PARTICIPANT: text(StringText(kTextParticipant)); break;
        case FLD_REMARKS: text(StringText(kTextRemarks)); break;
        case FLD_MARKET:
            if (cd) SelectListEntry(field, StringText(kTextMarketCd));
            else if (CmLoggedOn()) SelectListEntry(field, StringText(kTextMarketCm));
            break;
        case FLD_BRANCH:
        case FLD_USER:
            FillBranchUserFields();
            // With a request present, resetting branch or user lays out the whole row again, so
            // the other criteria return to their starting values too.
            if (m_pRequest) SetupQuickCancel(m_pRequest);
            break;
        // Fields without a case, such as the side, the price mode and the order number, keep their
        // contents.
        default: break;
    }
}
