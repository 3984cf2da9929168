// The previous-trades inquiry's host replies and its page display.
#include <cstring>
#include <type_traits>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "localdb/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "trades/CFOPrevTrd.h"
#include "trades/CPreviousTradesInq.h"
#include "ui/CGridCtrl.h"

namespace {

using localdb::FieldText;

// Host replies to a previous-trades request enter through OnDataArrived, and TakeHostData sorts
// them by transaction code into a page of trades or a contract status. A page reply is copied into
// the strategy's m_Page and then drawn by DisplayPage for market 1 or by DisplayCmPage for the
// others. DisplayStrategyPage draws through the same DisplayPage from what the strategy already
// holds. The display methods blank the grids first, fill them, and finish with ShowStrategyStatus,
// which shows the strategy's message once. Contract lookups go through this helper, which gives
// null while there is no session.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

}  // namespace

// The low byte of wParam carries the market number. HostMessage only points into the pooled
// message, so it must not be used after this handler ends. The result is 1 whether or not a reply
// was taken.
LRESULT CPreviousTradesInq::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    const CPooledMessage message(wParam, lParam);
    if (message) {
        HostMessage m{message.data(), message.length()};
        TakeHostData(m, LOBYTE(LOWORD(wParam)));
    }
    return 1;
}

void CPreviousTradesInq::TakeHostData(const HostMessage& m, int market) {
    // Replies count only while the strategy awaits one. The 12 bytes cover the transaction code,
    // which sits in bytes 10 and 11 and is copied out because the buffer need not be aligned for
    // an int16_t.
    if (!m_pStrategy || !m_pStrategy->m_RequestPending || !m.Has(0, 12)) return;
    int16_t code = 0;
    std::memcpy(&code, m.data + 10, 2);
    if (code == TC_PREV_TRADES_REPLY) {
        int decimals = 4;
        const double multiplier = Multiplier(&decimals);
        prevtrades::PageReply reply;
        const std::string member = FieldText(m_PrevCriteria.trading_member_id);
        const prevtrades::ReplyRead read = market == 1 ? prevtrades::ReadCdPage(m, member, multiplier, reply)
                                                       : prevtrades::ReadCmPage(m, PrevTradesMarketType(m_ContractText.market_type), reply);
        // Both early returns come before m_Reply and the strategy's page are touched, so a refused
        // or short reply leaves the previous page's data in place.
        if (read == prevtrades::ReplyRead::Error) return ShowHostError(m, market);
        if (read == prevtrades::ReplyRead::Short) return ShowCommsFailure();
        // The message id is set before the display call because ShowStrategyStatus consumes it at
        // the end of the drawing. This branch leaves m_RequestPending as it is, so a contract
        // status reply that follows still passes the check at the top.
        m_pStrategy->m_MessageId = kPrevTradesReady;
        m_Reply = reply;
        if (reply.announced <= 0) m_pStrategy->m_MessageId = kTextEndOfList;
        // The strategy pages on from the keys of the rows the host sent.
        PREVTRD_PAGE& page = m_pStrategy->m_Page;
        // Rows beyond reply.taken must not survive from the former page: after a page of four, a
        // reply with two trades leaves rows 2 and 3 empty.
        page = PREVTRD_PAGE{};
        for (int i = 0; i < reply.taken; ++i) {
            if (market == 1) {
                page.rows[i] = reply.rows[i];
            } else {
                // Capital-market rows are converted to the common row type, because the strategy's
                // page and the grid rows both hold that type.
                const PREVTRD_CM_TRADE_ROW& c = reply.cm_rows[i];
                PREVTRD_PAGE_ROW& r = page.rows[i];
                r.order_number = c.order_number;
                r.side = c.side;
                r.pro_client = c.pro_client;
                r.trade_number = c.trade_number;
                r.trade_quantity = c.trade_quantity;
                r.trade_price = c.trade_price;
                r.trade_time = c.trade_time;
                // The host's position bytes travel with each row, so that the strategy can
                // continue from them when it asks for another page.
                std::memcpy(r.host_position, c.kept, sizeof r.host_position);
                r.present = 1;
                // DisplayCmPage reads rows and not cm_rows, so the converted row must be in
                // m_Reply before that call.
                m_Reply.rows[i] = r;
            }
        }
        page.row_count = reply.taken;
        page.buy_count = reply.totals.buy_count;
        page.sell_count = reply.totals.sell_count;
        if (market == 1) {
            // Only four fields come from the reply; the rest, token among them, return to their
            // initial values, and DisplayPage stores that token as the contract row's data.
            m_LastTrade = PREVTRD_LAST_TRADE{};
            m_LastTrade.last_traded_price = reply.last.last_traded_price;
            m_LastTrade.last_traded_quantity = reply.last.last_traded_quantity;
            m_LastTrade.last_trade_time = reply.last.last_trade_time;
            m_LastTrade.total_traded_quantity = reply.last.total_traded_quantity;
            // Tells DisplayPage that these totals count as scaled when it calls RoundedValue.
            // DisplayPage sets the flag back to 0, so it holds for one drawing.
            m_bValuesScaled = 1;
            EnterResults();
            PREVTRD_PAGE shown{};
            for (int i = 0; i < reply.taken; ++i) shown.rows[i] = reply.rows[i];
            shown.row_count = reply.taken;
            DisplayPage(shown, reply.totals, m_ContractText, reply.market_status, m_LastTrade);
        } else {
            m_CmLastTrade = reply.cm_last;
            ShowCriteria(false);
            ShowResultTitle();
            DisplayCmPage(m_Reply);
        }
        ShowResults(true);
        return;
    }
    if (code == TC_CONTRACT_STATUS_REPLY) {
        // Either market's status reply: its last trade kept and shown.
        auto take = [&](auto& kept, auto read) {
            // kept is a reference, so its type is stripped to make a separate object. Reading into
            // that object keeps the last good trade intact when the reply is an error or too
            // short.
            std::remove_reference_t<decltype(kept)> last{};
            const prevtrades::ReplyRead got = read(m, last);
            if (got == prevtrades::ReplyRead::Error) return ShowHostError(m, market);
            if (got == prevtrades::ReplyRead::Short) return ShowCommsFailure();
            kept = last;
            ShowLastTrade(last.last_traded_price, last.last_traded_quantity, last.last_trade_time,
                          last.total_traded_quantity, market != 1);
            // Reached only after a good status reply, which ends the wait; later replies are
            // dropped until a new request sets the flag again.
            m_pStrategy->m_RequestPending = 0;
        };
        if (market == 1) {
            take(m_LastTrade, prevtrades::ReadCdStatus);
        } else {
            take(m_CmLastTrade, prevtrades::ReadCmStatus);
        }
    }
}

void CPreviousTradesInq::ShowHostError(const HostMessage& m, int market) {
    std::string text = prevtrades::ErrorText(m, market);
    // The host may send an error without text, and the status line then gets the general
    // communications message instead of staying blank.
    if (text.empty()) text = platform::StringText(kTextOrderCommsFailed);
    ShowResults(false);
    ShowCriteria(true);
    SetStatusLine(text);
    if (m_nSegment == 0) FocusCtrl(kAuctionNo);
}

// A reply shorter than its fixed part: nothing of it is shown and no more is awaited.
void CPreviousTradesInq::ShowCommsFailure() {
    // Clearing the flag makes TakeHostData ignore whatever still arrives for this request.
    if (m_pStrategy) m_pStrategy->m_RequestPending = 0;
    SetStatusLine(platform::StringText(kTextOrderCommsFailed));
}

double CPreviousTradesInq::Multiplier(int* decimals) const {
    CKorvexDB* db = Db();
    ldb_security_info contract{};
    // These presets hold when there is no database: four decimals and a multiplier of 1.
    contract.price_precision = 4;
    contract.price_multiplier = 1;
    if (CKorvexDB* d = db) d->GetSymbolContractInfo(FieldText(m_ContractText.symbol).c_str(), &contract);
    if (decimals) *decimals = contract.price_precision;
    // A stored multiplier of 0 is replaced by 1, so callers never get zero as a factor. Callers
    // that need just the decimals ignore the result.
    return contract.price_multiplier != 0 ? contract.price_multiplier : 1;
}

void CPreviousTradesInq::ClearGrids() {
    // The row store is emptied together with the cells; otherwise the later test of TradeNumber(0)
    // could see a trade of the former page.
    m_Rows.Empty();
    for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()}) {
        if (!g) continue;
        for (int r = 0; r < g->GetRowCount(); ++r)
            for (int c = 0; c < g->GetColumnCount(); ++c) g->SetCellText(r, c, "", 0);
        // Row -1 drops the selection. The display methods select row 0 again only when it holds a
        // trade.
        g->SelectRow(-1);
        if (g->m_hWnd) g->Invalidate();
    }
}

void CPreviousTradesInq::ShowLastTrade(int32_t price, int32_t quantity, int32_t time, int32_t total, bool cm) {
    // Checked here as well as in the display methods, because a contract status reply calls this
    // method directly.
    if (!m_pContractGrid) return;
    CGridCtrl& c = *m_pContractGrid;
    int decimals = 4;
    Multiplier(&decimals);
    // Capital-market prices arrive in hundredths: 15025 becomes 150.25. Other prices are formatted
    // with the contract's own number of decimals.
    const std::string p = cm ? prevtrades::Fixed(price / 100.0, 2) : prevtrades::PriceText(price, decimals);
    c.SetCellText(0, 8, p.c_str(), 0);
    c.SetCellText(0, 9, std::to_string(quantity).c_str(), 0);
    c.SetCellText(0, 10, prevtrades::TimeText(time).c_str(), 0);
    c.SetCellText(0, 11, std::to_string(total).c_str(), 0);
    if (c.m_hWnd) c.Invalidate();
}

void CPreviousTradesInq::DisplayStrategyPage() {
    if (!m_pStrategy) return;
    // The strategy's own totals are not marked as scaled, unlike those of a host page, so the flag
    // is cleared before drawing.
    m_bValuesScaled = 0;
    DisplayPage(m_pStrategy->m_Page, m_pStrategy->m_Totals, m_pStrategy->m_ContractText, m_pStrategy->m_MarketStatus,
                m_pStrategy->m_LastTrade);
}

void CPreviousTradesInq::DisplayPage(const PREVTRD_PAGE& page, const PREVTRD_TOTALS& totals,
                                     const PREVTRD_CONTRACT_TEXT& text, int16_t marketStatus,
                                     const PREVTRD_LAST_TRADE& last) {
    // Without all three grids nothing is drawn, and the strategy's message stays pending for a
    // later drawing.
    if (!m_pContractGrid || !m_pTradeGrid || !m_pTotalsGrid) return;
    int decimals = 4;
    const double multiplier = Multiplier(&decimals);
    // Must precede every cell written below, ShowLastTrade's columns 8 to 11 included, since it
    // blanks all three grids.
    ClearGrids();
    ShowStatusText(0);
    CGridCtrl& c = *m_pContractGrid;
    c.SetRowData(0, last.token, 0);
    ShowLastTrade(last.last_traded_price, last.last_traded_quantity, last.last_trade_time, last.total_traded_quantity,
                  false);
    c.SetCellText(0, 0, FieldText(text.market_type).c_str(), 0);
    c.SetCellText(0, 1, FieldText(text.instrument_name).c_str(), 0);
    c.SetCellText(0, 2, FieldText(text.symbol).c_str(), 0);
    // Segment 0 identifies the contract by series in column 3; the others use expiry, strike and
    // option type in columns 4 to 6. The unused columns stay blank from ClearGrids.
    if (m_nSegment == 0) {
        c.SetCellText(0, 3, FieldText(text.series).c_str(), 0);
    } else {
        c.SetCellText(0, 4, FieldText(text.expiry_date).c_str(), 0);
        // A strike text of "-1" marks a contract without a strike, so both the strike and option
        // type cells stay blank.
        if (FieldText(text.strike_price) != "-1") {
            c.SetCellText(0, 5, FieldText(text.strike_price).c_str(), 0);
            c.SetCellText(0, 6, FieldText(text.option_type).c_str(), 0);
        }
    }
    c.SetCellText(0, 7, prevtrades::StatusLetter(marketStatus).c_str(), 0);

    const std::string member = m_pStrategy ? FieldText(m_pStrategy->m_Criteria.trading_member_id) : std::string();
    // Drawing stops at the page size, at row_count or at the first row not present, whichever
    // comes first. With row_count 3 and rows[1] not present, only row 0 appears.
    for (int r = 0; r < kPrevTradesPageRows && r < page.row_count; ++r) {
        if (page.rows[r].present == 0) break;
        PREVTRD_GRID_ROW row;
        row.trade = page.rows[r];
        row.decimals = decimals;
        row.inquiringMember = member;
        m_Rows.Show(r, row);
    }
    if (m_Rows.TradeNumber(0) != 0) m_pTradeGrid->SelectRow(0);

    CGridCtrl& t = *m_pTotalsGrid;
    const bool scaled = m_bValuesScaled != 0;
    t.SetCellText(0, 0, std::to_string(totals.buy_count).c_str(), 0);
    t.SetCellText(0, 1, std::to_string(totals.buy_quantity).c_str(), 0);
    t.SetCellText(0, 2, prevtrades::Fixed(prevtrades::RoundedValue(totals.buy_value, scaled, multiplier), 2).c_str(), 0);
    t.SetCellText(0, 3, prevtrades::Fixed(totals.buy_average_price, decimals).c_str(), 0);
    t.SetCellText(0, 4, std::to_string(totals.sell_count).c_str(), 0);
    t.SetCellText(0, 5, std::to_string(totals.sell_quantity).c_str(), 0);
    t.SetCellText(0, 6, prevtrades::Fixed(prevtrades::RoundedValue(totals.sell_value, scaled, multiplier), 2).c_str(), 0);
    m_bValuesScaled = 0;
    t.SetCellText(0, 7, prevtrades::Fixed(totals.sell_average_price, decimals).c_str(), 0);
    for (CGridCtrl* g : {&c, m_pTradeGrid.get(), &t})
        if (g->m_hWnd) g->Invalidate();
    // Comes last because ShowStatusText(0) above would wipe the message.
    ShowStrategyStatus();
}

// Expects reply.rows already converted by TakeHostData. Columns of the contract row that are not
// written here, such as the status in column 7, stay blank after ClearGrids.
void CPreviousTradesInq::DisplayCmPage(const prevtrades::PageReply& reply) {
    if (!m_pContractGrid || !m_pTradeGrid || !m_pTotalsGrid) return;
    ClearGrids();
    ShowStatusText(0);
    CGridCtrl& g = *m_pTradeGrid;
    const struct {
        int col;
        const char* title;
    } titles[] = {{0, "Buy/Sell"}, {2, "Pro/Cli"},   {5, "Order No."},   {6, "Account No."},
                  {7, "Trade No."}, {8, "Trade Qty"}, {9, "Trade Price"}, {10, "Trade Time"}};
    // Only the listed columns are retitled; columns 1, 3 and 4 keep the titles they have.
    for (const auto& t : titles) g.SetColumnTitle(t.col, t.title);
    ApplyPageWidths(true);
    CGridCtrl& c = *m_pContractGrid;
    c.SetRowData(0, 0, 0);
    ShowLastTrade(reply.cm_last.last_traded_price, reply.cm_last.last_traded_quantity, reply.cm_last.last_trade_time,
                  reply.cm_last.total_traded_quantity, true);
    c.SetCellText(0, 0, FieldText(m_ContractText.market_type).c_str(), 0);
    c.SetCellText(0, 2, FieldText(m_ContractText.symbol).c_str(), 0);
    c.SetCellText(0, 3, FieldText(m_ContractText.series).c_str(), 0);
    for (int r = 0; r < reply.taken; ++r) {
        PREVTRD_GRID_ROW row;
        row.trade = reply.rows[r];
        row.capitalMarket = true;
        m_Rows.Show(r, row);
    }
    if (m_Rows.TradeNumber(0) != 0) g.SelectRow(0);
    CGridCtrl& t = *m_pTotalsGrid;
    const PREVTRD_TOTALS& s = reply.totals;
    t.SetCellText(0, 0, std::to_string(s.buy_count).c_str(), 0);
    t.SetCellText(0, 1, std::to_string(s.buy_quantity).c_str(), 0);
    t.SetCellText(0, 2, prevtrades::Fixed(s.buy_value, 2).c_str(), 0);
    // Values and averages are shown with two decimals as they stand, with neither the contract
    // multiplier nor RoundedValue applied.
    t.SetCellText(0, 3, prevtrades::Fixed(s.buy_average_price, 2).c_str(), 0);
    t.SetCellText(0, 4, std::to_string(s.sell_count).c_str(), 0);
    t.SetCellText(0, 5, std::to_string(s.sell_quantity).c_str(), 0);
    t.SetCellText(0, 6, prevtrades::Fixed(s.sell_value, 2).c_str(), 0);
    t.SetCellText(0, 7, prevtrades::Fixed(s.sell_average_price, 2).c_str(), 0);
    for (CGridCtrl* w : {&c, &g, &t})
        if (w->m_hWnd) w->Invalidate();
    ShowStrategyStatus();
}

void CPreviousTradesInq::ShowStrategyStatus() {
    // Each message is shown once. An empty page sets kTextEndOfList; the first drawing shows it
    // and resets the id to ready, so drawing the same page again does not repeat it.
    if (!m_pStrategy || m_pStrategy->m_MessageId == kPrevTradesReady) return;
    // While the host is awaited, the status text is cleared instead of showing the id's own text.
    if (m_pStrategy->m_MessageId != kPrevTradesWaitHost) ShowStatusText(static_cast<UINT>(m_pStrategy->m_MessageId));
    else ShowStatusText(0);
    m_pStrategy->m_MessageId = kPrevTradesReady;
}
