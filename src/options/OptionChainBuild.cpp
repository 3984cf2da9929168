// The option chain's contents: building a chain from the inputs, filling and
// resetting its rows, rebuilding and repricing the chain shown, and the live
// values the decoder posts.
#include <algorithm>
#include <cstring>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"
#include "common/FieldText.h"
#include "marketwatch/MarketWatchRecords.h"
#include "options/COptionChain.h"
#include "options/OptionChainSession.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/GridScroll.h"

using namespace ocgrid;

namespace {

constexpr const char* kDefaultInstrument = "OPTCUR";
// ReadInputs counts these two texts and "-" as nothing entered. "-" is also what ResetChain writes
// to the labels, which is how later code sees that no chain is shown.
constexpr const char* kDefaultSymbol = "SYMBOL";
constexpr const char* kDefaultExpiry = "DDMMMYYYY";
constexpr const char* kNone = "-";
constexpr int kAlignRight = 2, kAlignCentre = 6;

std::string Cut(std::string text, size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// Clears the whole array, then copies at most N - 1 bytes, so the field is always terminated and
// has no leftovers behind the text. Longer text is cut without notice.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// Hides a window for a scope and shows it again when it was shown.
class CHideWindowGuard {
public:
    // A null pointer or a control without a window turns the guard into a no-op at both ends.
    explicit CHideWindowGuard(CWnd* w) : m_w(w && w->GetSafeHwnd() ? w : nullptr) {
        // Reads the window's own visible style, which stays set while a parent is hidden, so such
        // a control is still shown again afterwards.
        m_shown = m_w && (m_w->GetStyle() & WS_VISIBLE);
        if (m_shown) m_w->ShowWindow(SW_HIDE);
    }
    ~CHideWindowGuard() {
        // A window that was hidden before the guard stays hidden. FillRows relies on this within
        // BuildChain, where ResetChain has already hidden the grid and BuildChain shows it at the
        // end.
        if (m_shown) m_w->ShowWindow(SW_SHOW);
    }
    CHideWindowGuard(const CHideWindowGuard&) = delete;
    CHideWindowGuard& operator=(const CHideWindowGuard&) = delete;

private:
    CWnd* m_w;
    bool m_shown = false;
};

// Deferred painting for one batch of grid writes.
class CDeferredPaint {
public:
    // Deferral ends in the destructor, so leaving the scope by break or return ends it too. The
    // grid is held by reference and must outlive the guard.
    CDeferredPaint(CGridCtrl& g, int limit) : m_g(g), m_limit(limit) { m_g.SetDeferredPaint(TRUE, m_limit); }
    ~CDeferredPaint() { m_g.SetDeferredPaint(FALSE, m_limit); }
    CDeferredPaint(const CDeferredPaint&) = delete;
    CDeferredPaint& operator=(const CDeferredPaint&) = delete;

private:
    CGridCtrl& m_g;
    int m_limit;
};

}  // namespace

// ---- Inputs -------------------------------------------------------------------------------------

bool COptionChain::ReadInputs(INPUTS& in, bool fromLabels) const {
    // The labels name the chain on display, the boxes what is being typed. Reloads read the
    // labels, so half-typed input cannot switch the chain. The fields are filled even when the
    // answer is false.
    in.instrument = Cut(fromLabels ? LabelText(kLabelShownInstrument) : CtrlText(kInstrument), 6);
    in.symbol = Cut(fromLabels ? LabelText(kLabelShownSymbol) : CtrlText(kSymbol), 10);
    in.expiry = Cut(fromLabels ? LabelText(kLabelShownExpiry) : CtrlText(kExpiry), 11);
    if (in.instrument.empty() || in.instrument == kNone) return false;
    if (in.symbol.empty() || in.symbol == kDefaultSymbol || in.symbol == kNone) return false;
    if (in.expiry.empty() || in.expiry == kDefaultExpiry || in.expiry == kNone) return false;
    // Without a session the symbol cannot be looked up, and the inputs count as invalid.
    CAppSession* s = Session();
    return s && optionchain::IsKnownSymbol(*s, in.symbol);
}

// Puts the boxes back to the chain on display after a failed request. When the labels show that
// there is none, the boxes get their defaults and the focus returns to the instrument.
void COptionChain::RestoreInputs() {
    const std::string shown = LabelText(kLabelShownInstrument);
    if (shown.empty() || shown == kNone) {
        DefaultInputs();
        FocusCtrl(kInstrument);
        return;
    }
    if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kInstrument))) e->SelectListItem(shown.c_str(), 0, FALSE);
    SetCtrlText(kInstrument, shown);
    SetCtrlText(kSymbol, LabelText(kLabelShownSymbol));
    SetCtrlText(kExpiry, LabelText(kLabelShownExpiry));
}

// ---- Building ------------------------------------------------------------------------------------

int COptionChain::BuildChain(const std::string& strike, const std::string& optionType, bool scroll) {
    // Failures before ResetChain leave the rows and labels of the old chain in place; a failure in
    // FillRows leaves the grid emptied, disabled and hidden.
    if (!m_pData || !m_pGrid) return kNoContracts;
    INPUTS in;
    SecurityList contracts;
    const bool valid = ReadInputs(in, false);
    if (!valid || !m_pData->LoadContracts(contracts, in.instrument.c_str(), in.symbol.c_str(), in.expiry.c_str()) ||
        contracts.empty()) {
        // GetFocus answers null when no window of this thread has the focus, so no message box
        // appears while the user works in another program.
        if (::GetFocus()) AfxMessageBox("Could not find contracts!", MB_OK);
        RestoreInputs();
        m_Divider.Select(kNoSide, 0, 0);
        return kNoContracts;
    }
    CONTRACT_SELECTION request{};
    Put(request.book_type, "N");
    Put(request.instrument_name, in.instrument);
    Put(request.symbol, in.symbol);
    Put(request.expiry_date, in.expiry);
    m_Request = request;
    OcContractMap calls, puts;
    std::vector<int32_t> strikes;
    if (m_pData->BuildStrikeList(contracts, calls, puts, strikes, request) <= 0) {
        AfxMessageBox("Failed to process contract information! Kindly enter all fields and try again!", MB_OK);
        FocusCtrl(kInstrument);
        return kStrikesFailed;
    }
    // Must come before FillRows: it drops the subscriptions and zeroes the underlying and futures
    // tokens that FillRows then sets up for the new chain.
    ResetChain();
    if (!FillRows(strikes, calls, puts, contracts.front()->asset_token)) {
        AfxMessageBox("Failed to set up contract information! Kindly enter all fields and try again!", MB_OK);
        FocusCtrl(kInstrument);
        return kFillFailed;
    }
    // Written only once the rows are filled, because ReloadChain takes the labels as the chain on
    // display. After a failed fill they still hold "-", and a reload does nothing.
    SetLabel(kLabelShownInstrument, in.instrument);
    SetLabel(kLabelShownSymbol, in.symbol);
    SetLabel(kLabelShownExpiry, in.expiry);
    ShowPriceLabels(in);
    ApplyAlignment();
    if (!strike.empty()) SelectStrike(optionType, strike, scroll);
    // Undoes the disabling and hiding by ResetChain. Both steps must precede SetFocus below, as a
    // disabled or hidden window cannot take the keyboard focus.
    m_pGrid->EnableWindow(TRUE);
    m_pGrid->ShowWindow(SW_SHOW);
    Invalidate();
    m_pGrid->SetFocus();
    StartHighlightTimer();
    return kBuilt;
}

// Each label is written only when its price is found, and the futures one only when that price is
// above 0; otherwise the label keeps its text. The prices are formatted as they come, without the
// division by kPriceScale that the message handlers need.
void COptionChain::ShowPriceLabels(const INPUTS& in) {
    double underlying = 0;
    if (m_pData->GetUnderlyingPrice(underlying)) SetLabel(kLabelUnderlyingValue, FormatPrice(underlying));
    int32_t futures = 0;
    if (FindFuturesToken(in, futures)) {
        const double last = m_pData->GetFuturesLastPrice(futures);
        if (last > 0) SetLabel(kLabelFuturesValue, FormatPrice(last));
    }
}

bool COptionChain::FindFuturesToken(const INPUTS& in, int32_t& token) {
    // The future shares the last three letters of the option's instrument: "OPTCUR" gives "CUR"
    // and so "FUTCUR". A name of three letters or fewer is used whole. The token is left untouched
    // unless the lookup answers 0.
    const std::string tail = in.instrument.size() > 3 ? in.instrument.substr(in.instrument.size() - 3) : in.instrument;
    const std::string futures = "FUT" + tail;
    int32_t t = 0;
    if (m_pData->FindFuturesToken(futures.c_str(), in.symbol.c_str(), in.expiry.c_str(), "XX", "-1", t) != 0)
        return false;
    token = t;
    return true;
}

// Finds the row by comparing texts, so the strike must be written exactly as the grid's strike
// column shows it. Without a match the selection stays as it was. A type other than "CE" or "PE"
// selects the row with no side.
void COptionChain::SelectStrike(const std::string& optionType, const std::string& strike, bool scroll) {
    if (!m_pGrid) return;
    int row = -1;
    for (int r = 0; r < m_pGrid->GetRowCount() && row < 0; ++r)
        if (m_pGrid->GetCellText(r, kStrike) == strike) row = r;
    if (row < 0) return;
    const int side = optionType == "CE" ? kCallSide : optionType == "PE" ? kPutSide : kNoSide;
    if (scroll) {
        {
            // The inner block ends the guard before the divider selects, so a grid that was
            // visible is back on screen by then.
            CHideWindowGuard hide(m_pGrid.get());
            ui::ScrollRowToMiddle(*m_pGrid, row);
        }
        m_Divider.Select(side, row, 0);
    } else {
        m_Divider.Select(side, row, 1);
    }
}

// Answers 1 when at least one row was filled and 0 otherwise. The tokens and the underlying and
// futures subscriptions are set only in the first case.
int COptionChain::FillRows(const std::vector<int32_t>& strikes, const OcContractMap& calls, const OcContractMap& puts,
                           int32_t assetToken) {
    if (strikes.empty()) return 0;
    // An upper bound, cut back after the loop: 40 strikes of which 3 have no contract start as 40
    // rows and end as 37.
    m_pGrid->SetRowCount(static_cast<int>(strikes.size()));
    ApplyAlignment();
    CHideWindowGuard hide(m_pGrid.get());
    CAppSession* s = Session();
    // Set before the rows, since FillRow hands it to ClearRow. The symbol comes from the box
    // because the labels still hold "-" at this point.
    m_nDecimals = s ? s->GetUtility().GetPriceDecimals(CtrlText(kSymbol)) : CUtility::kUnknownDecimals;
    bool ratesLoaded = false;
    // The underlying's and futures' prices are the chain's, read once for all its rows.
    const OC_CHAIN_PRICES prices = m_pData->ReadChainPrices(assetToken, m_Request);
    int row = 0;
    for (int32_t strike : strikes) {
        if (strike <= 0) continue;
        const auto c = calls.find(strike);
        const auto p = puts.find(strike);
        const ldb_security_info* call = c == calls.end() ? nullptr : c->second;
        const ldb_security_info* put = p == puts.end() ? nullptr : p->second;
        // Loaded once per fill, from the asset of the first call met and before that call's row is
        // written.
        if (call && !ratesLoaded) {
            m_pData->LoadRates(call->asset_token);
            ratesLoaded = true;
        }
        // A strike with neither contract takes no row: the rows stay one per shown strike.
        if (FillRow(row, strike, call, put, prices)) ++row;
    }
    if (row == 0) return 0;
    if (row < m_pGrid->GetRowCount()) m_pGrid->SetRowCount(row);
    // SubscribeUnderlying takes no token, so the token is set first; the futures pair below
    // follows the same order.
    m_pData->SetUnderlyingToken(assetToken);
    m_pData->SubscribeUnderlying();
    int32_t futures = 0;
    // Read from the boxes again, cut to the same lengths as in ReadInputs, because BuildChain
    // writes the labels only after this method succeeds.
    INPUTS in;
    in.instrument = Cut(CtrlText(kInstrument), 6);
    in.symbol = Cut(CtrlText(kSymbol), 10);
    in.expiry = Cut(CtrlText(kExpiry), 11);
    if (FindFuturesToken(in, futures)) {
        m_pData->SetFuturesToken(futures);
        m_pData->SubscribeFutures();
    }
    return 1;
}

// Answers 0 before touching anything when there is no contract, the row is negative or the strike
// is not positive. FillRows advances its row number only on 1, which keeps the rows free of gaps.
int COptionChain::FillRow(int row, int32_t strike, const ldb_security_info* call, const ldb_security_info* put,
                          const OC_CHAIN_PRICES& prices) {
    if ((!call && !put) || row < 0 || strike <= 0) return 0;
    m_Rows.ClearRow(row, m_nDecimals);
    m_Rows.SetStrike(row, strike);
    // Zeroed first so that a side without an active contract keeps no token or expiry from the
    // row's former contract.
    for (int slot = 0; slot < kSlotCount; ++slot) m_pGrid->SetRowData(row, 0, slot);
    WriteContractValues(row, call, put, prices, false);
    const ldb_security_info* sides[2] = {call, put};
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? kCallSide : kPutSide;
        const ldb_security_info* k = sides[i];
        // Runs after the values were written, so ClearSide also removes those of a contract that
        // exists but is not active. Such a side gets no token and no subscription.
        if (!k || !m_pData->IsContractActive(k)) {
            m_Rows.ClearSide(row, side);
            continue;
        }
        m_Rows.SetContract(row, side, k->token, k->expiry_date);
        m_pGrid->SetRowData(row, k->token, side == kCallSide ? kSlotCallToken : kSlotPutToken);
        m_pGrid->SetRowData(row, k->expiry_date, side == kCallSide ? kSlotCallExpiry : kSlotPutExpiry);
        m_pData->SubscribeContract(k);
    }
    // Reported once per column after both sides are final, not at each write above.
    for (int c = 0; c < kColumnCount; ++c) m_pGrid->CellChanged(row, c, 0);
    return 1;
}

void COptionChain::WriteContractValues(int row, const ldb_security_info* call, const ldb_security_info* put,
                                       const OC_CHAIN_PRICES& prices, bool reprice) {
    const ldb_security_info* sides[2] = {call, put};
    for (int i = 0; i < 2; ++i) {
        // A side without a contract, or one whose values cannot be read, is skipped and keeps what
        // it holds.
        if (!sides[i]) continue;
        OC_CONTRACT_VALUES v;
        if (!m_pData->GetContractValues(sides[i], v, prices)) continue;
        WriteSide(row, i == 0 ? kCallSide : kPutSide, v, reprice);
    }
}

void COptionChain::WriteSide(int row, int side, const OC_CONTRACT_VALUES& v, bool reprice) {
    OC_SIDE_VALUES h;
    h.ltp = ToHostUnits(v.last_traded_price);
    h.tradedQty = v.total_traded_quantity;
    h.bidQty = v.best_buy_quantity;
    h.bid = ToHostUnits(v.best_buy_price);
    h.offer = ToHostUnits(v.best_sell_price);
    h.offerQty = v.best_sell_quantity;
    h.iv = v.implied_volatility;
    h.oi = v.open_interest;
    // A fresh row takes the values as they are. A reprice goes through the cell rules instead,
    // because the row is already on display.
    if (!reprice) {
        m_Rows.SetValues(row, side, h);
        return;
    }
    // In place: every value unhighlighted, the volatility by its rule.
    COcCellRules rules(m_Rows, *m_pSink);
    rules.Overwrite(row, ColumnOf(side, Field::kLtp), h.ltp);
    rules.Overwrite(row, ColumnOf(side, Field::kTradedQty), h.tradedQty);
    rules.Overwrite(row, ColumnOf(side, Field::kBidQty), h.bidQty);
    rules.Overwrite(row, ColumnOf(side, Field::kBid), h.bid);
    rules.Overwrite(row, ColumnOf(side, Field::kOffer), h.offer);
    rules.Overwrite(row, ColumnOf(side, Field::kOfferQty), h.offerQty);
    // On a reprice, -1 in open interest or volatility means no value, and the cell keeps its
    // earlier one.
    if (h.oi != -1) rules.Overwrite(row, ColumnOf(side, Field::kOi), h.oi);
    if (h.iv != -1) rules.UpdateIv(row, ColumnOf(side, Field::kIv), h.iv);
}

void COptionChain::ResetChain() {
    if (m_pData) {
        // The unsubscribe calls take no token, so they run before the tokens are set to 0. A token
        // of 0 then makes the live handlers drop prices that are still on their way for the old
        // chain.
        m_pData->UnsubscribeAll();
        m_pData->UnsubscribeUnderlying();
        m_pData->SetUnderlyingToken(0);
        m_pData->UnsubscribeFutures();
        m_pData->SetFuturesToken(0);
    }
    m_Rows.Reset();
    if (m_pGrid) {
        // Hidden first: the cleared cells are not painted one by one.
        m_pGrid->EnableWindow(FALSE);
        m_pGrid->ShowWindow(SW_HIDE);
        m_pGrid->ClearHighlight();
        // The grid keeps kEmptyRows blank rows rather than none, and their texts, colours and row
        // data are cleared here cell by cell.
        m_pGrid->SetRowCount(kEmptyRows);
        for (int r = 0; r < kEmptyRows; ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                m_pGrid->SetCellText(r, c, "", 0);
                m_pGrid->SetCellColours(r, c, kPairNeutral);
            }
            for (int slot = 0; slot < kSlotCount; ++slot) m_pGrid->SetRowData(r, 0, slot);
        }
        ApplyAlignment();
        m_Divider.Reset();
        m_Divider.Select(kCallSide, 0, 0);
    }
    SetLabel(kLabelShowing, "Showing Options Chain for:");
    for (int l : {kLabelShownInstrument, kLabelShownSymbol, kLabelShownExpiry, kLabelUnderlyingValue,
                  kLabelFuturesValue})
        SetLabel(l, kNone);
    SetLabel(kLabelUnderlying, "Underlying Price:");
    SetLabel(kLabelFutures, "Future Price:");
    SetLabel(kLabelModel, "  Pricing Model:");
    Invalidate();
}

// ---- Rebuilding and repricing the chain shown --------------------------------------------------

void COptionChain::RebuildChain() { ReloadChain(false); }
void COptionChain::RepriceChain() { ReloadChain(true); }

// Works from the labels and gives up silently, leaving the rows shown, when the contracts or
// strikes cannot be loaded. With inPlace it writes over the existing rows if the strikes still
// match, and otherwise fills them anew.
void COptionChain::ReloadChain(bool inPlace) {
    if (!m_pData || !m_pGrid) return;
    INPUTS in;
    if (!ReadInputs(in, true)) return;  // no chain shown
    SecurityList contracts;
    if (!m_pData->LoadContracts(contracts, in.instrument.c_str(), in.symbol.c_str(), in.expiry.c_str()) ||
        contracts.empty())
        return;
    CONTRACT_SELECTION request{};
    Put(request.book_type, "N");
    Put(request.instrument_name, in.instrument);
    Put(request.symbol, in.symbol);
    Put(request.expiry_date, in.expiry);
    m_Request = request;
    OcContractMap calls, puts;
    std::vector<int32_t> strikes;
    if (m_pData->BuildStrikeList(contracts, calls, puts, strikes, request) <= 0) return;
    CAppSession* s = Session();
    m_nDecimals = s ? s->GetUtility().GetPriceDecimals(in.symbol) : CUtility::kUnknownDecimals;
    // A reprice writes over rows of the same strikes; a chain whose strikes
    // changed is built again.
    std::vector<int32_t> shown;  // the strikes that take a row
    // Drops strikes that would take no row, so that index r in the list is also row r of the grid.
    // The comparison below depends on this.
    for (int32_t strike : strikes)
        if (strike > 0 && (calls.count(strike) || puts.count(strike))) shown.push_back(strike);
    strikes = shown;
    // The count alone is not enough: 82, 83, 84 against 83, 84, 85 has three rows both times, yet
    // values written in place would land beside the wrong strikes. One mismatch or missing row
    // forces a refill.
    bool sameRows = inPlace && static_cast<int>(strikes.size()) == m_pGrid->GetRowCount();
    for (size_t r = 0; sameRows && r < strikes.size(); ++r) {
        const OC_ROW* row = m_Rows.Find(static_cast<int>(r));
        sameRows = row && row->strike == strikes[r];
    }
    std::vector<const ldb_security_info*> held;
    bool ratesLoaded = false;
    const OC_CHAIN_PRICES prices = m_pData->ReadChainPrices(contracts.front()->asset_token, request);
    {
        // One deferral covers the refill and the reprice alike; it ends with this block, before
        // the subscriptions and labels are brought up to date.
        CDeferredPaint defer(*m_pGrid, kDeferLimit);
        if (!sameRows) {
            m_Rows.Reset();
            m_pGrid->SetRowCount(static_cast<int>(strikes.size()));
            ApplyAlignment();
        }
        int row = 0;
        for (int32_t strike : strikes) {
            const auto c = calls.find(strike);
            const auto p = puts.find(strike);
            const ldb_security_info* call = c == calls.end() ? nullptr : c->second;
            const ldb_security_info* put = p == puts.end() ? nullptr : p->second;
            if (call && !ratesLoaded) {
                m_pData->LoadRates(call->asset_token);
                ratesLoaded = true;
            }
            if (!call && !put) continue;
            if (sameRows) WriteContractValues(row, call, put, prices, true);
            else FillRow(row, strike, call, put, prices);
            // Gathers the active contracts on both paths, since a reprice does not pass through
            // FillRow and its subscriptions. SubscribeChain gets the complete list once after the
            // loop.
            for (const ldb_security_info* k : {call, put})
                if (k && m_pData->IsContractActive(k)) held.push_back(k);
            ++row;
        }
        if (!sameRows && row < m_pGrid->GetRowCount()) m_pGrid->SetRowCount(row);
    }
    m_pData->SubscribeChain(held);
    m_pData->SetUnderlyingToken(contracts.front()->asset_token);
    m_pData->SubscribeUnderlying();
    int32_t futures = 0;
    if (FindFuturesToken(in, futures)) {
        m_pData->SetFuturesToken(futures);
        m_pData->SubscribeFutures();
    }
    ShowPriceLabels(in);
}

// ---- Live values ---------------------------------------------------------------------------------

LRESULT COptionChain::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (!m_pData) {
        // With no chain data to process it, the message is released here; otherwise it goes to
        // ProcessBroadcast and is not used again in this method.
        ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
        return 0;
    }
    m_pData->ProcessBroadcast(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
    // Stands before the readiness check, so the futures label follows a new price even when the
    // message brings nothing for the rows.
    if (m_pData->HasFuturesPriceChanged()) SetLabel(kLabelFuturesValue, FormatPrice(m_pData->GetFuturesPrice()));
    if (!m_pData->IsDataReady() || !m_pGrid) return 0;
    switch (m_pData->GetFeedKind()) {
        case kOcFeedCashDepth: LiveCash(); break;
        case kOcFeedDerivDepth: {
            CDeferredPaint defer(*m_pGrid, kDeferLimit);
            LiveDepth();
            break;
        }
        case kOcFeedRoundRobin: {
            CDeferredPaint defer(*m_pGrid, kDeferLimit);
            LiveRoundRobin();
            break;
        }
        case kOcFeedOpenInterest: {
            CDeferredPaint defer(*m_pGrid, kDeferLimit);
            LiveOpenInterest();
            break;
        }
        default: break;
    }
    return 0;
}

void COptionChain::LiveCash() {
    const COCDataMBPCM& cash = m_pData->GetCashDepth();
    // The test for 0 matters after ResetChain, when the underlying token is 0 too and an empty
    // record would otherwise match it.
    if (cash.token == 0 || cash.token != m_pData->GetUnderlyingToken()) return;
    SetLabel(kLabelUnderlyingValue, FormatPrice(cash.last_traded_price / kPriceScale));
    COcCellRules rules(m_Rows, *m_pSink);
    for (int r : m_pGrid->GetRowOrder()) {
        const OC_ROW* row = m_Rows.Find(r);
        if (!row) continue;
        for (int side : {kCallSide, kPutSide}) {
            // A token of 0 marks a side without a contract. The others are updated only if the
            // message holds a volatility for their token, so one record of the underlying can
            // refresh the whole chain.
            const int32_t token = row->Side(side).token;
            if (!token) continue;
            const auto it = cash.implied_volatilities.find(token);
            if (it != cash.implied_volatilities.end()) rules.UpdateIv(r, ColumnOf(side, Field::kIv), it->second);
        }
    }
}

void COptionChain::LiveDepth() {
    const COCDataMBPFO& depth = m_pData->GetDerivDepth();
    COcCellRules rules(m_Rows, *m_pSink);
    for (int i = 0; i < depth.count; ++i) {
        const OC_DEPTH_ENTRY& e = depth.entries[i];
        if (e.book_class != 1) continue;
        int side = 0;
        // The token alone decides row and side, the side coming back by reference. A negative row
        // means the contract is not in the chain, and the entry is dropped.
        const int row = m_Rows.FindRowByToken(e.token, side);
        if (row < 0) continue;
        const int bid = ColumnOf(side, Field::kBid), bidQty = ColumnOf(side, Field::kBidQty);
        // When the price rule answers false, the quantity is written on its own, so a change in
        // size at the same price is not lost. The offer below works the same way.
        if (!rules.UpdatePriceQty(row, bid, bidQty, ToHostUnits(e.best_buy_price), e.best_buy_quantity, true))
            rules.UpdateLong(row, bidQty, e.best_buy_quantity);
        const int offer = ColumnOf(side, Field::kOffer), offerQty = ColumnOf(side, Field::kOfferQty);
        if (!rules.UpdatePriceQty(row, offer, offerQty, ToHostUnits(e.best_sell_price), e.best_sell_quantity, false))
            rules.UpdateLong(row, offerQty, e.best_sell_quantity);
        // -1 stands for no last traded price, and the cell keeps the earlier one.
        if (e.last_traded_price != -1)
            rules.UpdateLtp(row, ColumnOf(side, Field::kLtp), ToHostUnits(e.last_traded_price), side,
                            ToHostUnits(e.change));
        rules.UpdateTradedQty(row, ColumnOf(side, Field::kTradedQty), e.total_traded_quantity);
        // Zero or a negative volatility is taken as not supplied and does not overwrite the one
        // shown.
        if (e.implied_volatility > 0) rules.UpdateIv(row, ColumnOf(side, Field::kIv), e.implied_volatility);
    }
}

void COptionChain::LiveRoundRobin() {
    const COCDataRoundRobinFO& rr = m_pData->GetRoundRobin();
    COcCellRules rules(m_Rows, *m_pSink);
    for (int i = 0; i < rr.count; ++i) {
        const OC_ROUND_ROBIN_ENTRY& e = rr.entries[i];
        int side = 0;
        const int row = m_Rows.FindRowByToken(e.token, side);
        if (row < 0) continue;
        const int bid = ColumnOf(side, Field::kBid), bidQty = ColumnOf(side, Field::kBidQty);
        if (!rules.UpdatePriceQty(row, bid, bidQty, ToHostUnits(e.best_buy_price), e.best_buy_quantity, true))
            rules.UpdateLong(row, bidQty, e.best_buy_quantity);
        const int offer = ColumnOf(side, Field::kOffer), offerQty = ColumnOf(side, Field::kOfferQty);
        if (!rules.UpdatePriceQty(row, offer, offerQty, ToHostUnits(e.best_sell_price), e.best_sell_quantity, false))
            rules.UpdateLong(row, offerQty, e.best_sell_quantity);
        // The feed carries no change: the change column is left alone.
        if (e.last_traded_price != -1)
            rules.UpdateLtp(row, ColumnOf(side, Field::kLtp), ToHostUnits(e.last_traded_price), side, 0);
        // Unlike the depth feed, this one carries open interest, which is written for every entry
        // that has a row.
        rules.UpdateLong(row, ColumnOf(side, Field::kOi), e.open_interest);
        if (e.implied_volatility > 0) rules.UpdateIv(row, ColumnOf(side, Field::kIv), e.implied_volatility);
    }
}

void COptionChain::LiveOpenInterest() {
    const COCDataTickerFO& oi = m_pData->GetOpenInterest();
    COcCellRules rules(m_Rows, *m_pSink);
    for (int i = 0; i < oi.count; ++i) {
        int side = 0;
        const int row = m_Rows.FindRowByToken(oi.entries[i].token, side);
        if (row >= 0) rules.UpdateLong(row, ColumnOf(side, Field::kOi), oi.entries[i].open_interest);
    }
}

LRESULT COptionChain::OnUnderlyingPrice(WPARAM wParam, LPARAM lParam) {
    // Keeps the low 32 bits and reads them as signed, so a price of -1 sent in a 64-bit WPARAM
    // arrives as -1 and fails the test below.
    const int32_t price = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    const int32_t token = static_cast<int32_t>(lParam);
    // The token must match the present underlying, which drops a message sent for a chain that has
    // since been replaced.
    if (price >= 0 && m_pData && token != 0 && token == m_pData->GetUnderlyingToken())
        SetLabel(kLabelUnderlyingValue, FormatPrice(price / kPriceScale));
    return 0;
}

LRESULT COptionChain::OnFuturesPrice(WPARAM wParam, LPARAM lParam) {
    const int32_t price = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    const int32_t token = static_cast<int32_t>(lParam);
    if (price >= 0 && m_pData && token != 0 && token == m_pData->GetFuturesToken())
        SetLabel(kLabelFuturesValue, FormatPrice(price / kPriceScale));
    return 0;
}

LRESULT COptionChain::OnFuturesReprice(WPARAM wParam, LPARAM lParam) {
    const int32_t price = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    const int32_t token = static_cast<int32_t>(lParam);
    if (price < 0 || !m_pData || token == 0 || token != m_pData->GetFuturesToken()) return 0;
    SetLabel(kLabelFuturesValue, FormatPrice(price / kPriceScale));
    // Only pricing model 'K' recomputes the rows when the future moves; under any other model just
    // the label changes. The token check above keeps a late price of another future from starting
    // a reload.
    if (m_pData->GetPricingModel() == 'K') RepriceChain();
    return 0;
}
