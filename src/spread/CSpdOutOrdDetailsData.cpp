// The spread outstanding-orders window's rows: the filters read, the local
// read of the user's own orders, the host inquiry and its replies, the rows
// added to the grids and the totals.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/InquirySessionValues.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/base/WinTypes.h"
#include "platform/display/Sound.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "spread/CSpdOutOrdDetails.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"

namespace {

// Passed as the market of the local query and to the price formatting, so both work on the same
// market.
constexpr int kCdMarket = 1;
constexpr const char* kTextEnterAccount = "Please enter the Account Number";
constexpr const char* kTextSending = "Sending message to host. Please Wait.";
constexpr const char* kTextPostFailed = "PostInternalMessage to host Fails. Please try again.";

using localdb::FieldText;
// The field is cleared before the copy, so no old bytes stay behind the text. At most N - 1
// characters go in: a longer text is cut without notice and the last byte stays zero.
template <size_t N>
void Put(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}
using orderentry::TrimRight;

// Null without a session, so callers test the result before they read.
CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// A leg's strike in host units, or -1 for "-1".
int32_t StrikeUnits(const std::string& text) {
    // The marker is tested before the conversion so that it goes through unscaled. An empty text
    // is not special here, while multileg::StrikeOf gives -1 for one.
    if (text == "-1") return -1;
    std::string t = text;
    CUtility::ToImpliedDecimalText(t);
    return static_cast<int32_t>(std::atol(t.c_str()));
}

// A leg without an option type is looked up as "XX", the same filler FillLegContract puts into a
// leg.
std::string OptionType(const std::string& text) { return text.empty() ? std::string("XX") : text; }

}  // namespace

// ---- Filters ------------------------------------------------------------------------------------------------

int CSpdOutOrdDetails::ReadFilterInputs() {
    m_Member = InputText(kMember).substr(0, 5);
    m_BranchText = InputText(kBranch).substr(0, 3);
    m_UserText = InputText(kUser).substr(0, 5);
    m_AccountFilter = InputText(kAccount).substr(0, 10);
    // m_AccountFilter keeps what was typed and m_Account what it stands for. They differ for
    // "PRO", where the account becomes the session's member id; both go into the local query and
    // the host request.
    m_Account = m_AccountFilter;
    const CMarketSession* s = CdSession();
    // The result picks the route: 1 sends the inquiry to the host, 0 reads the local database.
    // Without a session the user cannot be matched, so the host route is taken.
    if (!s) return 1;
    if (m_AccountFilter == "PRO") m_Account = TrimRight(FieldText(s->m_MemberId));
    // Branch and user must both match the session; the member typed is not compared. Empty text
    // reads as 0 and so matches just a session value of 0.
    const bool own = std::atoi(m_BranchText.c_str()) == InquirySessionValues::BranchId(*s) &&
                     std::atol(m_UserText.c_str()) == s->m_UserId;
    m_nOwnUser = own ? 1 : 0;
    return own ? 0 : 1;
}

void CSpdOutOrdDetails::BuildQueryCriteria() {
    // Starting from a blank record drops the account, market and side left by the last read.
    // LoadSide puts those in, so this has to run before it.
    m_Query = SPD_READ_CRITERIA{};
    m_Query.value0 = 1;  // the 16-bit values 1 and 0
    const INQ_CRITERIA_LEG& a = m_Legs[0];
    const INQ_CRITERIA_LEG& b = m_Legs[1];
    Put(m_Query.leg1_instrument, FieldText(a.instrument_name).substr(0, 6));
    Put(m_Query.leg1_symbol, FieldText(a.symbol).substr(0, 10));
    m_Query.leg1_expiry = CUtility::ExpiryTextToExchTime(FieldText(a.expiry_date).c_str());
    m_Query.leg1_strike = StrikeUnits(FieldText(a.strike_price));
    Put(m_Query.leg1_option_type, OptionType(FieldText(a.option_type)).substr(0, 2));
    Put(m_Query.leg2_instrument, FieldText(b.instrument_name).substr(0, 6));
    Put(m_Query.leg2_symbol, FieldText(b.symbol).substr(0, 10));
    m_Query.leg2_expiry = CUtility::ExpiryTextToExchTime(FieldText(b.expiry_date).c_str());
    m_Query.leg2_strike = StrikeUnits(FieldText(b.strike_price));
    Put(m_Query.leg2_option_type, OptionType(FieldText(b.option_type)).substr(0, 2));
}

// ---- Enter --------------------------------------------------------------------------------------------------

void CSpdOutOrdDetails::OnDefaultAction() {
    // While an inquiry is open a second Enter just beeps. Clearing the grids now would let the
    // packets still to come add their rows to those of a new read.
    if (m_nRequestPending || m_nReplyAwaited) {
        MessageBeep(0);
        return;
    }
    // AddRow takes the row counts as the index of the next row, so they go to zero together with
    // the grids.
    m_nTotalBuy = m_nTotalSell = 0;
    m_nBuyRows = m_nSellRows = m_nBuyShown = m_nSellShown = 0;
    ShowStatus("");
    ResetGrids();
    SetLabel(kLabelTotalBuy, "");
    SetLabel(kLabelTotalSell, "");
    // Ten characters only: "ALL CLIENTS" reads as "ALL CLIENT", the word the local read knows.
    const std::string filter = InputText(kAccount).substr(0, 10);
    // The clearing above has already happened, so a missing account leaves empty grids and blank
    // totals beside the prompt, not the rows of the last read.
    if (filter.empty() || filter == "CLIENT A/C") {
        ShowStatus(kTextEnterAccount);
        if (CWnd* c = GetCtrl(kAccount)) c->SetFocus();
        for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()})
            if (g->m_hWnd) g->Invalidate();
        return;
    }
    if (ReadFilterInputs() == 1) {
        SendHostInquiry();
        m_nBuyRows = m_nSellRows = 0;
    } else {
        BuildQueryCriteria();
        // Each call asks for one side of leg 2, and AddRow sorts the rows into the two grids.
        LoadSide(1);
        LoadSide(2);
    }
    SelectFirstRows(false);
    SetLabel(kLabelAsOf, GetAsOfText());
    for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()})
        if (g->m_hWnd) g->Invalidate();
}

// ---- Local read ----------------------------------------------------------------------------------------------

void CSpdOutOrdDetails::LoadSide(int side) {
    (side == 1 ? m_nTotalBuy : m_nTotalSell) = 0;
    m_Query.value68 = static_cast<int32_t>(0x80000001u);
    m_Query.value72 = 0;
    std::vector<ldb_spd_order_info> records;
    // The read delivers through this pointer into a vector local to the call.
    m_Query.out = &records;
    Put(m_Query.account_criterion, m_AccountFilter);
    Put(m_Query.account_number, m_Account);
    m_Query.market = kCdMarket;
    // The side of leg 2 names the spread: 1 is a buy spread, 2 a sell spread.
    m_Query.leg2_buy_sell = side;
    CKorvexDB* db = Db();
    const CMarketSession* s = CdSession();
    if (db) db->LDBReadSpdOrd(m_Query);
    // m_Query outlives this call and the vector does not, so the pointer is taken back before it
    // can dangle.
    m_Query.out = nullptr;
    for (const ldb_spd_order_info& r : records) {
        SPD_OUT_ORD_ROW row{};
        // The local route is taken just when the user filter equals the session's user, so that id
        // holds for these rows.
        row.user_id = s ? s->m_UserId : 0;
        row.side = r.leg2.buy_sell;
        row.leg1_open_close = r.leg1.open_close;
        row.leg2_open_close = r.leg2.open_close;
        row.leg1_cover = r.leg1.cover_flag;
        row.leg2_cover = r.leg2.cover_flag;
        row.order_number = r.order_number;
        row.price_difference = r.price_difference;
        // The quantity shown and totalled is what remains open on leg 1; leg 2's is not added, so
        // a spread counts once.
        row.quantity = r.leg1.remaining_quantity;
        Put(row.account, FieldText(r.account_number));
        Put(row.participant, FieldText(r.participant));
        AddRow(row);
    }
    m_nBuyShown = m_nBuyRows;
    m_nSellShown = m_nSellRows;
    // With both grids empty the focus returns to a filter: the account for user type 0, otherwise
    // the user, which is also the choice without a session.
    if (m_nBuyRows == 0 && m_nSellRows == 0) {
        const int focus = s && s->m_UserType == 0 ? kAccount : kUser;
        if (CWnd* c = GetCtrl(focus)) c->SetFocus();
    }
    ShowTotals();
}

// ---- Host inquiry ---------------------------------------------------------------------------------------------

int32_t CSpdOutOrdDetails::GetLegToken(const INQ_CRITERIA_LEG& leg) const {
    CONTRACT_DESC d{};
    Put(d.instrument_name, FieldText(leg.instrument_name).substr(0, 6));
    Put(d.symbol, FieldText(leg.symbol).substr(0, 10));
    Put(d.series, FieldText(leg.series).substr(0, 2));
    d.expiry_date = CUtility::ExpiryTextToExchTime(FieldText(leg.expiry_date).c_str());
    d.strike_price = StrikeUnits(FieldText(leg.strike_price));
    Put(d.option_type, OptionType(FieldText(leg.option_type)).substr(0, 2));
    d.ca_level = 99;
    ldb_security_info contract{};
    CKorvexDB* db = Db();
    // Without a database, or when the read reports anything but 0, the token is -1.
    // SendHostInquiry puts that in the request and still sends it.
    if (!db || db->LDBReadContract(d, &contract) != 0) return -1;
    return contract.token;
}

void CSpdOutOrdDetails::SendHostInquiry() {
    // Set before the post so that Enter is refused from here on; a failed post takes it back
    // below.
    m_nRequestPending = 1;
    spdoutord::INQUIRY_VALUES v;
    if (const CMarketSession* s = CdSession()) v.user_type = s->m_UserType;
    v.leg1_token = GetLegToken(m_Legs[0]);
    v.leg2_token = GetLegToken(m_Legs[1]);
    v.member_id = m_Member;
    v.branch = m_BranchText;
    v.user = m_UserText;
    v.account_filter = m_AccountFilter;
    v.account = m_Account;
    m_Request = spdoutord::BuildRequest(v);
    m_nExpectedReply = TC_SPD_OUT_ORD_INQ_REPLY;
    CAppSession* s = GetAppSession();
    const bool posted = s && s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD),
                                                               WM_SEND_TO_HOST, 0, &m_Request, sizeof m_Request) == 1;
    if (posted) {
        // Set once the post has succeeded, since OnHostData drops replies while this is 0. The
        // packet count restarts with it.
        m_nReplyAwaited = 1;
        m_nPackets = 0;
        ShowStatus(kTextSending);
    } else {
        ShowStatus(kTextPostFailed);
        m_nRequestPending = 0;
    }
}

LRESULT CSpdOutOrdDetails::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    // Only the reply awaited is used: a late or stray message changes nothing.
    const bool awaited = m_nReplyAwaited != 0;
    spdoutord::REPLY reply;
    {
        // The wrapper ends with this block, so everything needed later has to be in reply by then.
        const CPooledMessage message(wParam, lParam);
        const bool parsed = message && awaited && spdoutord::ReadReply(message.data(), message.length(), reply) &&
                            reply.code == m_nExpectedReply;
        if (!parsed) return 1;
    }
    // Cleared first and set again below if more packets follow, so an error or an empty reply ends
    // the inquiry without further steps.
    m_nReplyAwaited = 0;
    if (reply.error != 0) {
        m_ErrorText = reply.error_text;
        ShowStatus(m_ErrorText);
        SetLabel(kLabelTotalBuy, "");
        SetLabel(kLabelTotalSell, "");
    } else if (reply.count != 0) {
        // The last-packet flag is kept in m_nOwnUser, where AddReplyRecords tests it, so it must
        // be set before that call.
        m_nOwnUser = reply.last;
        AddReplyRecords(reply.rows);
        ++m_nPackets;
        // More packets follow: the reply is awaited still.
        if (reply.last != 1) m_nReplyAwaited = 1;
    } else {
        // An empty reply as the first packet means no orders and shows zero totals. After earlier
        // packets it closes the inquiry with the totals gathered so far.
        if (m_nPackets == 0) m_nTotalBuy = m_nTotalSell = 0;
        ShowTotals();
    }
    // With last reading 0, 0, 1 over three packets, the first two set the wait again and the third
    // ends it, which lets Enter work once more.
    if (m_nReplyAwaited == 0) m_nRequestPending = 0;
    return 1;
}

void CSpdOutOrdDetails::AddReplyRecords(const std::vector<SPD_OUT_ORD_ROW>& rows) {
    for (const SPD_OUT_ORD_ROW& r : rows) AddRow(r);
    m_nBuyShown = m_nBuyRows;
    m_nSellShown = m_nSellRows;
    if (m_nSellRows > 0 || m_nBuyRows > 0) {
        SelectFirstRows(true);
    } else if (CWnd* c = GetCtrl(kUser)) {
        c->SetFocus();
    }
    // Totals wait for the last packet. Until then the sending text stays up, because ShowTotals
    // also clears the status.
    if (m_nOwnUser == 1) ShowTotals();
}

void CSpdOutOrdDetails::ShowTotals() {
    SetLabel(kLabelTotalBuy, std::to_string(m_nTotalBuy));
    SetLabel(kLabelTotalSell, std::to_string(m_nTotalSell));
    ShowStatus("");
}

// ---- Rows -------------------------------------------------------------------------------------------------------

void CSpdOutOrdDetails::AddRow(const SPD_OUT_ORD_ROW& row) {
    // A side other than 1 counts as a sell, for the grid, the count and the total alike.
    const bool buy = row.side == 1;
    CGridCtrl* g = buy ? m_pBuyGrid.get() : m_pSellGrid.get();
    int16_t& count = buy ? m_nBuyRows : m_nSellRows;
    // Leaving here adds nothing to the count or the total, so both stay in step with the rows
    // shown.
    if (!g) return;
    // A buy's difference shows negated; the negation wraps as the depth codec's
    // does (the host's lowest difference stays itself, never overflows).
    const int32_t difference =
        buy ? static_cast<int32_t>(0u - static_cast<uint32_t>(row.price_difference)) : row.price_difference;
    char price[32] = {};
    CAppSession* s = GetAppSession();
    // Leg 1's symbol sets the decimals for the difference, with 7 when there is no session.
    const int decimals = s ? s->GetUtility().GetPriceDecimals(TrimRight(FieldText(m_Legs[0].symbol).substr(0, 10))) : 7;
    CUtility::FormatPriceText(difference, price, decimals, kCdMarket);
    // The count before the add is the new row's index: with 3 rows present the row goes in at 3
    // and the grid needs 4.
    const int r = count;
    if (g->GetRowCount() != r + 1) g->SetRowCount(r + 1);
    g->SetRowHeight(r, 13);
    static constexpr int kAlign[kColumns] = {6, 6, 6, 6, 6, 0, 2, 2, 6};
    for (int c = 0; c < kColumns; ++c) {
        g->SetCellAlignment(r, c, kAlign[c]);
        g->SetCellHighlight(r, c, 0);
    }
    // The bought leg is leg 2 of a buy spread and leg 1 of a sell spread.
    const char boughtOc = buy ? row.leg2_open_close : row.leg1_open_close;
    const char boughtCv = buy ? row.leg2_cover : row.leg1_cover;
    const char soldOc = buy ? row.leg1_open_close : row.leg2_open_close;
    const char soldCv = buy ? row.leg1_cover : row.leg2_cover;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(row.user_id));
    g->SetCellText(r, kColUser, text, 0);
    g->SetCellText(r, kColAccount, FieldText(row.account).c_str(), 0);
    g->SetCellText(r, kColMember, FieldText(row.participant).c_str(), 0);
    // For a buy spread with leg 2 'O' and 'U' and leg 1 'C' and 'U', the two cells read "BOU" and
    // "SCU".
    std::snprintf(text, sizeof text, "B%c%c", boughtOc, boughtCv);
    g->SetCellText(r, kColBuyFlags, text, 0);
    std::snprintf(text, sizeof text, "S%c%c", soldOc, soldCv);
    g->SetCellText(r, kColSellFlags, text, 0);
    g->SetCellDouble(r, kColOrder, row.order_number, 0, 0);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(row.quantity));
    g->SetCellText(r, kColQty, text, 0);
    g->SetCellText(r, kColPrice, price, 0);
    g->SetCellText(r, kColCxl, "", 0);
    (buy ? m_nTotalBuy : m_nTotalSell) += row.quantity;
    // count refers to m_nBuyRows or m_nSellRows, so this moves the index for the next call.
    ++count;
}
