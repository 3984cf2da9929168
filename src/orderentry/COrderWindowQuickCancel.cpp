// The order window's quick cancellation: the row of selection criteria, the
// places of its fields, the criteria that change with the market and the book
// (the auction contract and back), the branch and user criteria, the criteria
// record and its submission through the order object (which asks and sends).
#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/CMarketSession.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/COrderWindow.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

using orderentry::SetText;
using orderentry::StringText;
using localdb::FieldText;

namespace {

struct Span {
    int field;
    double left, right;  // multiples of S
};
// Row 2 of a quick cancellation.
constexpr Span kQuickCancelPlaces[] = {
    {FLD_MARKET, 12, 42},       {FLD_BOOK_TYPE, 54, 74},    {FLD_PRO_CLI, 190, 220},  {FLD_ACCOUNT, 232, 302},
    {FLD_INSTRUMENT, 314, 374}, {FLD_SYMBOL, 386, 476},     {FLD_SERIES, 488, 563},   {FLD_EXPIRY, 488, 563},
    {FLD_STRIKE, 575, 635},     {FLD_OPTION_TYPE, 647, 667}, {FLD_BUY_SELL, 679, 705}, {FLD_OPEN_CLOSE, 717, 732},
    {FLD_ORDER_CLASS, 744, 774},
};

template <size_t N>
void PutCut(char (&field)[N], const std::string& text, size_t most) {
    SetText(field, text.substr(0, most));
}

}  // namespace

int COrderWindow::SetupQuickCancel(OT_INIT_INFO* request) {
    if (!LayOutQuickCancelRow(request)) return 1;
    PlaceQuickCancelFields();
    if (CMDIChild* f = GetFrame()) {
        f->ShowFrame(SW_SHOW);
        f->SetFocus();
    }
    const int market = QuickCancelMarketId();
    const int16_t userType = market >= 0 ? Session(market).m_UserType : 0;
    FocusField(userType == 4 ? FLD_BRANCH : userType == 5 ? FLD_USER : FLD_PRO_CLI);
    SetState(kEntering);
    // The market is fixed for the row: a capital-market row keeps its "CM".
    EnableField(FLD_MARKET, false);
    if (market != 0) SetFieldText(FLD_MARKET, StringText(kTextMarketCd));
    Invalidate(TRUE);
    return 1;
}

int COrderWindow::LayOutQuickCancelRow(OT_INIT_INFO* request) {
    for (int l : {9, 10, 11}) ShowLabel(l, false);
    RefreshForm();
    EnableField(FLD_MARKET, true);
    ShowField(FLD_MARKET, true);
    const int market = request ? request->market : (Link() ? Link()->CurrentMarket() : 1);
    LimitCtrlText(FLD_USER, 5);
    SetQuickCancelBranchUser(market);
    FillQuickCancelMarketList(market);
    FillQuickCancelBookList(market);
    FillQuickCancelInstruments(market);
    FillQuickCancelProCliList(market);
    if (!ApplyRequestToRow(request)) {
        OnEscape();
        return 0;
    }
    if (IsAuctionBook()) SetQuickCancelAuctionContract();
    SelectListEntry(FLD_BUY_SELL, StringText(kTextSideAll));
    SetLabelText(6, "Quick Order Cancellation");
    ShowLabel(6, true);
    EnableField(FLD_BUY_SELL, true);
    SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
    SetQuickCancelAccountFields();
    for (int n = FLD_QUANTITY; n <= FLD_TIME_2; ++n) ShowField(n, false);
    for (int n : {FLD_PARTICIPANT, FLD_REMARKS, FLD_ORDER_NO}) ShowField(n, false);
    for (int l : {3, 4, 5, 7, 8}) ShowLabel(l, false);
    return 1;
}

void COrderWindow::PlaceQuickCancelFields() {
    const double s = ::GetSystemMetrics(SM_CXSCREEN) / 800.0;
    for (const Span& p : kQuickCancelPlaces)
        if (CWnd* c = GetCtrl(p.field)) {
            const int left = static_cast<int>(p.left * s);
            c->MoveWindow(left, 23, static_cast<int>(p.right * s) - left, 13, TRUE);
        }
}

void COrderWindow::OnQuickCancelFieldChanged(int field) {
    switch (field) {
        case FLD_BOOK_TYPE: OnQuickCancelBookChanged(); return;
        case FLD_INSTRUMENT: OnInstrumentChanged(); return;
        case FLD_MARKET: OnQuickCancelMarketChanged(); return;
        case FLD_PRO_CLI: break;
        default: return;
    }
    const std::string proCli = FieldText(FLD_PRO_CLI);
    // A client's orders may be narrowed to one account; pro and both take none.
    if (proCli == StringText(kTextProCliCli)) ShowAccountOnly();
    else if (proCli == StringText(kTextProCliPro) || proCli == StringText(kTextProCliAll)) SetQuickCancelAccountFields();
}

// The market a quick cancellation's market field names: 1 "CD", 0 "CM", -1
// any other text (no market, so the market's criteria stay as they are).
int COrderWindow::QuickCancelMarketId() const {
    const std::string named = FieldText(FLD_MARKET);
    return named == StringText(kTextMarketCd) ? 1 : named == StringText(kTextMarketCm) ? 0 : -1;
}

// Another market named: its instruments, books, clients, branch and user.
void COrderWindow::OnQuickCancelMarketChanged() {
    const int market = QuickCancelMarketId();
    if (m_pRequest) m_pRequest->market = static_cast<int16_t>(market);
    FillQuickCancelInstruments(market);
    // No market named: the branch and user stay as they are.
    if (market >= 0) FillBranchUserFields();
    ApplyQuickCancelMarket();
    SetQuickCancelBranchUser(market);
    FillQuickCancelBookList(market);
    FillQuickCancelProCliList(market);
    SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
}

// Another book: the auction's own contract for "AU"; any other book brings
// the row's contract back (the one shown before the auction contract).
void COrderWindow::OnQuickCancelBookChanged() {
    if (IsAuctionBook()) {
        SetQuickCancelAuctionContract();
        return;
    }
    if (FieldText(FLD_INSTRUMENT) != "UNDIRD") {
        m_RequestInstrument = FieldText(FLD_INSTRUMENT);
        m_RequestSymbol = FieldText(FLD_SYMBOL);
    }
    RestoreQuickCancelContract();
}

// The market field and the contract fields of the market the row is for.
int COrderWindow::ApplyQuickCancelMarket() {
    const bool cm = CmLoggedOn(), cd = CdLoggedOn();
    bool applied = true;
    if (cd && !cm) {
        SelectListEntry(FLD_MARKET, StringText(kTextMarketCd));
    } else if (cm && !cd) {
        SelectListEntry(FLD_MARKET, StringText(kTextMarketCm));
    } else if (cm && cd && QuickCancelMarketId() == 0) {
        SetBookFields(FLD_INSTRUMENT);
    } else if (cm && cd && QuickCancelMarketId() == 1) {
        const std::string instrument = FieldText(FLD_INSTRUMENT);
        if (InstrumentCode(instrument) < 1001 && !orderentry::IsCaption(instrument, kTextInstr))
            ResetExpiryFields(FLD_INSTRUMENT);
        else
            SetDerivativeContractFields(FLD_INSTRUMENT);  // with "OP", any option type
    } else {
        applied = false;
    }
    if (applied) LimitCtrlText(FLD_USER, 5);
    return 1;
}

// The auction's contract: the government security by its series "GS", any
// symbol (a currency pair left in the criteria would match no auction order;
// the row's own symbol comes back with the next book).
void COrderWindow::SetQuickCancelAuctionContract() {
    BindSymbolList(0);  // the capital market's symbols
    SetFieldText(FLD_SYMBOL, StringText(kTextSymbolField));
    for (int n : {FLD_EXPIRY, FLD_STRIKE, FLD_OPTION_TYPE}) ShowField(n, false);
    SetFieldText(FLD_SERIES, "GS");
    EnableField(FLD_SERIES, false);
    ShowField(FLD_SERIES, true);
    FillAuctionInstruments();
}

void COrderWindow::FillAuctionInstruments() {
    ClearCtrlList(FLD_INSTRUMENT);
    if (InstrumentCode("UNDIRD") != 0) AddCtrlListItem(FLD_INSTRUMENT, "UNDIRD", 0);
    AddCtrlListItem(FLD_INSTRUMENT, StringText(kTextInstr), 1);
    if (CGEdit* e = Edit(FLD_INSTRUMENT)) e->SelectListItem("UNDIRD", 0, TRUE);
    SetCtrlListWrap(FLD_INSTRUMENT, TRUE);
}

// Back from the auction contract: the instruments of the row's market and
// the contract the row showed before.
void COrderWindow::RestoreQuickCancelContract() {
    int market = QuickCancelMarketId();
    if (market < 0) market = Link() ? Link()->CurrentMarket() : 1;
    FillInstrumentsByFamily(market);
    if (market == 0) {
        // A capital-market contract is named by its series.
        SetBookFields(FLD_INSTRUMENT);
        BindSymbolList(0);
    } else {
        // The auction's "GS" must not stay in the criteria of a currency contract.
        SetFieldText(FLD_SERIES, "");
        ShowField(FLD_SERIES, false);
        EnableField(FLD_EXPIRY, true);
        ShowField(FLD_EXPIRY, true);
        BindSymbolList(201);  // the currency segment's symbols
    }
    SetFieldText(FLD_SYMBOL, m_RequestSymbol.empty() ? std::string(StringText(kTextSymbolField)) : m_RequestSymbol);
    if (CGEdit* e = Edit(FLD_INSTRUMENT); e && !m_RequestInstrument.empty())
        e->SelectListItem(m_RequestInstrument.c_str(), static_cast<UINT>(e->GetListCount()), TRUE);
    const std::string instrument = FieldText(FLD_INSTRUMENT);
    if (market != 0 &&
        (InstrumentCode(instrument) > 1000 || orderentry::IsCaption(instrument, kTextInstr)))
        for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
            EnableField(n, true);
            ShowField(n, true);
        }
    EnableField(FLD_INSTRUMENT, true);
}

// The instruments of a family (0 the capital market's, 1 the currency
// segment's) numbered by their place in the database, then every instrument.
void COrderWindow::FillInstrumentsByFamily(int family) {
    ClearCtrlList(FLD_INSTRUMENT);
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (db) db->GetAllInstruments(all);
    for (size_t n = 0; n < all.size(); ++n) {
        const auto& i = all[n];
        if (!i || (family != 0 && family != 1) || (family == 0) != (i->instrument_id < 201)) continue;
        AddCtrlListItem(FLD_INSTRUMENT, localdb::FieldText(i->instrument_name).c_str(), static_cast<UINT>(n));
    }
    AddCtrlListItem(FLD_INSTRUMENT, StringText(kTextInstr), static_cast<UINT>(all.size()));
    SetCtrlListWrap(FLD_INSTRUMENT, TRUE);
}

void COrderWindow::ShowAccountOnly() {
    SetFieldText(FLD_ACCOUNT, StringText(kTextAccount));
    EnableField(FLD_ACCOUNT, true);
    EnableField(FLD_PARTICIPANT, false);
    ShowField(FLD_PARTICIPANT, false);
}

void COrderWindow::SetQuickCancelAccountFields() {
    SetFieldText(FLD_ACCOUNT, StringText(kTextAccount));
    EnableField(FLD_ACCOUNT, false);
    ShowField(FLD_ACCOUNT, true);
    EnableField(FLD_PARTICIPANT, false);
    ShowField(FLD_PARTICIPANT, false);
}

// The branch and user criteria of the market the cancellation is for: with
// both markets and every book and instrument, the market field's; without a
// market the fields stay as they are.
int COrderWindow::FillBranchUserFields() {
    int market = ContractMarket();
    if (CmLoggedOn() && CdLoggedOn() && FieldText(FLD_BOOK_TYPE) == StringText(kTextBookAll) &&
        orderentry::IsCaption(FieldText(FLD_INSTRUMENT), kTextInstr))
        market = QuickCancelMarketId();
    SetQuickCancelBranchUser(market);
    return 1;
}

void COrderWindow::SetQuickCancelBranchUser(int market) {
    if (market != 0 && market != 1) return;
    const CMarketSession& s = Session(market);
    // The session keeps no branch id of the user: the branch shows its caption.
    const std::string branch = StringText(kTextBranchIdField);
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(s.m_UserId));
    const std::string user = s.m_UserType == 4 || s.m_UserType == 5 ? StringText(kTextUserField) : number;
    SetFieldText(FLD_BRANCH, branch);
    SetFieldText(FLD_USER, user);
    EnableField(FLD_BRANCH, s.m_UserType == 4);
    EnableField(FLD_USER, s.m_UserType == 4 || s.m_UserType == 5);
    ShowField(FLD_BRANCH, true);
    ShowField(FLD_USER, true);
}

void COrderWindow::FillQuickCancelMarketList(int market) {
    ClearCtrlList(FLD_MARKET);
    // The capital market's entry is named "CM" (its suffix is empty), so that
    // the row can tell it from no market.
    auto name = [](int m) { return std::string(m == 0 ? StringText(kTextMarketCm) : CAppSession::GetMarketSuffix(m)); };
    for (int m : {0, 1})
        if (Session(m).m_LoggedOn.load() != 0) AddCtrlListItem(FLD_MARKET, name(m).c_str(), static_cast<UINT>(m));
    if (CGEdit* e = Edit(FLD_MARKET)) e->SelectListItem(name(market).c_str(), static_cast<UINT>(market), TRUE);
    SetCtrlListWrap(FLD_MARKET, TRUE);
}

void COrderWindow::FillQuickCancelBookList(int market) {
    if (market != 0 && market != 1) return;
    // Each market's books, then every book.
    static const char* const kCapital[] = {"RL", "ST", "SL", "NT", "OL", "RD", "AU"};
    static const char* const kDerivatives[] = {"RL", "ST", "SL", "MT", "NT", "AU"};
    ClearCtrlList(FLD_BOOK_TYPE);
    UINT number = 0;
    if (market == 0)
        for (const char* b : kCapital) AddCtrlListItem(FLD_BOOK_TYPE, b, number++);
    else
        for (const char* b : kDerivatives) AddCtrlListItem(FLD_BOOK_TYPE, b, number++);
    AddCtrlListItem(FLD_BOOK_TYPE, StringText(kTextBookAll), number);
    SelectListEntry(FLD_BOOK_TYPE, "RL");
    SetCtrlListWrap(FLD_BOOK_TYPE, TRUE);
}

void COrderWindow::FillQuickCancelInstruments(int market) {
    if (market != 0 && market != 1) return;
    ClearCtrlList(FLD_INSTRUMENT);
    CKorvexDB* db = Link() ? Link()->Db() : nullptr;
    std::vector<std::unique_ptr<ldb_instrument_info>> all;
    if (db) db->GetAllInstruments(all);
    UINT added = 0;
    for (const auto& i : all) {
        if (!i || (market == 0) != (i->instrument_id < 201)) continue;
        AddCtrlListItem(FLD_INSTRUMENT, localdb::FieldText(i->instrument_name).c_str(), static_cast<UINT>(i->instrument_id));
        ++added;
    }
    CGEdit* e = Edit(FLD_INSTRUMENT);
    if (market == 0) {
        if (e) e->SelectListItem("EQUITY", added, TRUE);
    } else {
        AddCtrlListItem(FLD_INSTRUMENT, StringText(kTextInstr), added);
        SelectListEntry(FLD_INSTRUMENT, StringText(kTextInstr));
        SetFieldText(FLD_STRIKE, StringText(kTextStrikeField));
        if (CGEdit* option = Edit(FLD_OPTION_TYPE))
            option->SelectListItem(StringText(kTextOptionType), 0, TRUE);
    }
    SetCtrlListWrap(FLD_INSTRUMENT, TRUE);
}

void COrderWindow::FillQuickCancelProCliList(int market) {
    if (market == 0 || market == 1) {
        ClearCtrlList(FLD_PRO_CLI);
        UINT number = 0;
        for (unsigned id : {kTextProCliPro, kTextProCliCli, kTextProCliAll})
            AddCtrlListItem(FLD_PRO_CLI, StringText(id), number++);
        SelectListEntry(FLD_PRO_CLI, StringText(kTextProCliPro));
    }
    SetCtrlListWrap(FLD_PRO_CLI, TRUE);
    EnableField(FLD_ACCOUNT, false);
}

void COrderWindow::FillQuickCancelInfo(ORDER_INFO* r) {
    *r = ORDER_INFO{};
    r->operation = m_pRequest ? m_pRequest->requestKind : 6;
    PutCut(r->instrument_name, FieldText(FLD_INSTRUMENT), 6);
    PutCut(r->symbol, FieldText(FLD_SYMBOL), 10);
    PutCut(r->series, FieldText(FLD_SERIES), 2);
    PutCut(r->expiry_date, FieldText(FLD_EXPIRY), 11);
    PutCut(r->strike_price, FieldText(FLD_STRIKE), 11);
    PutCut(r->option_type, FieldText(FLD_OPTION_TYPE), 2);
    const std::string side = FieldText(FLD_BUY_SELL);
    r->side = side == StringText(kTextSideBuy) ? 1 : side == StringText(kTextSideSell) ? 2 : side == StringText(kTextSideAll) ? 3 : 0;
    const std::string book = FieldText(FLD_BOOK_TYPE);
    r->book_type = static_cast<int16_t>(book == StringText(kTextBookAll) ? 8 : GetBookTypeCode());
    const std::string proCli = FieldText(FLD_PRO_CLI);
    r->pro_client = proCli == StringText(kTextProCliPro) ? 1 : proCli == StringText(kTextProCliCli) ? 2 : proCli == StringText(kTextProCliAll) ? 4 : 0;
    if (book == "SL") r->trigger_kind = 4;
    PutCut(r->account_filter, FieldText(FLD_ACCOUNT), 10);
    PutCut(r->branch_id, FieldText(FLD_BRANCH), 4);
    // Four '0' characters at 316, the open/close letter among them.
    std::memcpy(reinterpret_cast<char*>(r) + 316, "0000", 4);
    PutCut(r->user_id, FieldText(FLD_USER), 5);
}

void COrderWindow::SubmitQuickCancel() {
    m_SentFlag = 0;
    SetState(kValidating);
    ORDER_INFO r;
    FillQuickCancelInfo(&r);
    for (int n = 0; n < 32; ++n) SaveFieldEnabled(n);
    // Every quick cancellation has an object of its own, whatever the market.
    NewOrderObject();
    if (m_pOrder->QuickCancel(r, kKindOrderWindow) == 0) {
        m_EntryState = kErrorShown;
        ShowObjectError();
        for (int n = 0; n < 32; ++n) RestoreFieldEnabled(n);
        return;
    }
    m_SentFlag = 0;
}
