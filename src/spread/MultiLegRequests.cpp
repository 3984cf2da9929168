// What reaches the multi-leg window from outside: the initiator's requests,
// delivered orders for modification and cancellation, and the host's
// replies; and the copies between the form and the order record.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/CMarketSession.h"
#include "common/HostMessage.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "messages/MsgAreaRecord.h"
#include "orderentry/COrderWindowParts.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "spread/CMultiLegOrderWindow.h"
#include "spread/MultiLegContract.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

using namespace multileg;
using orderentry::StringText;
using localdb::FieldText;

namespace {

std::string DateText(int32_t time) {
    char date[16] = {};
    if (time > 0) CUtility::ExchTimeToDateTimeText(time, date, nullptr);
    return date;
}

std::string StrikeText(int32_t strike) {
    if (strike == -1) return "";
    char buffer[24] = {};
    CUtility::FormatPriceText(strike < 0 ? -strike : strike, buffer, 7, 1);
    return buffer;
}

}  // namespace

// ---- The record from a reply ---------------------------------------------------------------

SPREAD_ENTRY SpreadEntryFromReply(const MULTILEG_ORDER_DETAILS& r, int32_t kind) {
    SPREAD_ENTRY e{};
    for (int i = 0; i < 3; ++i) {
        const MULTILEG_LEG_DETAILS& from = r.legs[i];
        SPREAD_ENTRY_LEG& to = e.legs[i];
        std::memcpy(to.instrument_name, from.instrument_name, sizeof to.instrument_name);
        std::memcpy(to.symbol, from.symbol, sizeof to.symbol);
        to.expiry = from.expiry;
        to.strike = from.strike;
        std::memcpy(to.option_type, from.option_type, sizeof to.option_type);
        to.entry_ca_level = from.ca_level;
        to.side = from.side;
        std::memcpy(to.price, from.price_difference, sizeof to.price);
        to.quantity = from.quantity;
        to.flag_letter_1 = from.open_close;
        to.flag_letter_2 = from.cover_uncover;
    }
    e.kind = kind;
    e.all_or_none = r.all_or_none;
    e.client = r.pro_client;  // as the reply codes it: 2 "PRO", 1 "CLI"
    std::memcpy(e.account, r.account, sizeof e.account);
    std::memcpy(e.participant, r.participant, sizeof e.participant);
    std::memcpy(e.pan, r.pan, sizeof e.pan - 1);
    e.algo_id = r.reference_a;
    e.algo_category = r.reference_b;
    std::memcpy(e.remarks, r.remarks, sizeof e.remarks - 1);
    e.order_number = r.order_number;
    e.entry_time = r.time_stamp_a;
    e.last_modified_time = r.time_stamp_b;
    e.quantity_traded = r.filled_quantity;
    e.user_id = r.user_id;
    e.branch_id = r.branch_id;
    e.carried_flag = r.flag_100;
    e.flag_byte = r.collateral_flag;
    std::memcpy(e.activity_ref, r.activity_ref, sizeof e.activity_ref);
    return e;
}

// ---- Requests ---------------------------------------------------------------------------------

LRESULT CMultiLegOrderWindow::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    const int form = LOWORD(wParam);
    const size_t length = message.length();
    m_CrossRow = CMarketWatch::GetShared().offeredMultiLeg != 0 && form != 3 && form != 4;
    if (!m_CrossRow) {
        if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetKind(CGEdit::kValidatedNumber);
        EnableField(ML_CROSS_PRICE, false);
        ShowField(ML_CROSS_PRICE, false);
    }
    const double s = ScaleX();
    const RECT price = PlaceRect({476, 48, 476, 120}, kLeg1Top, s);
    if (CWnd* c = GetCtrl(FLD_PRICE_INT)) c->MoveWindow(price.left, price.top, price.right - price.left, kRowHeight);
    if (!CdLoggedOn()) {
        orderentry::ShowMessage(StringText(kTextLogIntoCdMarket));
        return 0;
    }
    const uint8_t* data = message.data();
    if (data == nullptr) return 0;
    if (form == 3 || form == 4) {
        SPREAD_ENTRY record{};
        if (length >= sizeof record) std::memcpy(&record, data, sizeof record);
        m_Delivered = 1;
        m_pReply.reset();
        NewOrderObject();
        TakeReplyRecord(record);
        m_RequestMode = form == 3 ? 2 : 1;
        m_Order.operation = m_RequestMode;
        m_pReply->operation = m_RequestMode;
        if (form == 3) {
            ShowForModification(*m_pReply);
        } else {
            ShowForCancellation();
            SetFocus();
        }
    } else {
        OT_INIT_INFO request{};
        std::memcpy(&request, data, length < sizeof request ? length : sizeof request);
        StoreRequest(&request);
        // The single-leg copy leaves out the second contract and the order-type selector.
        OT_INIT_INFO& kept = *m_pRequest;
        kept.multiLegSide = request.multiLegSide;
        kept.iocValue = request.iocValue;
        std::memcpy(kept.instrument2, request.instrument2, sizeof kept.instrument2);
        std::memcpy(kept.symbol2, request.symbol2, sizeof kept.symbol2);
        std::memcpy(kept.series2, request.series2, sizeof kept.series2);
        std::memcpy(kept.expiry2, request.expiry2, sizeof kept.expiry2);
        std::memcpy(kept.strike2, request.strike2, sizeof kept.strike2);
        std::memcpy(kept.optionType2, request.optionType2, sizeof kept.optionType2);
        kept.market = 1;
        m_RequestMode = 0;
        m_Order.operation = 0;
        if (m_CrossRow) PrefillFromCrossCurrencyRow(*m_pRequest);
        else PrefillLegs(*m_pRequest);
        NewOrderObject();
        const std::string expiry = localdb::FieldText(request.expiry);
        int error = 0;
        if (!expiry.empty() && expiry != StringText(kTextNoDate))
            error = m_pOrder->LoadSpreadLegs(&m_RequestLegs, m_LastLeg);
        if (error != 0) {
            ShowFrameFocused();
            FocusControl(ML_ORDER_TYPE);
            StartEntering();
            ShowOrderError();
        } else {
            if (m_CrossRow) CompleteCrossCurrencyForm();
            else CompleteNewForm(*m_pRequest);
            m_Delivered = 0;
        }
    }
    SetClientTexts(FieldText(FLD_ACCOUNT), FieldText(FLD_PARTICIPANT));
    ShowLabel(7, false);
    for (int n : {FLD_PRICE_DEC, FLD_PRICE_MODE, FLD_YIELD}) {
        EnableField(n, false);
        ShowField(n, false);
    }
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetPrecision(3, 7);
    return 1;
}

// ---- Host replies ---------------------------------------------------------------------------------

LRESULT CMultiLegOrderWindow::OnHostData(WPARAM wParam, LPARAM lParam) {
    CPooledMessage message(wParam, lParam);
    const size_t length = message.length();
    if (!message || length < kHostHeaderLength) return 0;
    HostMessage reply{message.data(), length};
    const int16_t code = msgarea::HeaderCode(reply);
    const int16_t error = msgarea::HeaderError(reply);
    // A reply shorter than its code's layout is never read.
    if (length < (error != 0 ? MessageLengthOf(code) : ReplyLengthOf(code))) {
        ShowMessageLine(StringText(kTextOrderCommsFailed), 0);
        return 1;
    }
    CAppSession* s = GetAppSession();
    if (error != 0 && s && s->m_MessageDownloadInProgress != 0) return 0;
    const int kind = m_pRequest ? m_pRequest->requestKind : otrequest::kMultiLeg;
    CWnd* single = s ? s->g_WindowList.GetWindow(kKindOrderWindow, 0) : nullptr;
    if (error != 0 && kind != otrequest::kMultiLeg && single) {
        // The single-order window's reply: it releases the buffer.
        single->PostMessage(WM_HOST_DATA, wParam, message.Release());
        OnEscape();
        return 0;
    }
    if (single && single->GetParent() && single->GetParent()->IsWindowVisible())
        if (auto* view = dynamic_cast<CMDIChildView*>(single)) view->OnEscape();
    m_pReply.reset();
    ORDER_INFO q{};
    q.operation = static_cast<int16_t>(kind);
    q.side = m_pRequest ? m_pRequest->side : 1;
    q.book_type = static_cast<int16_t>(orderwindow::BookTypeCode(m_pRequest ? localdb::FieldText(m_pRequest->bookType) : ""));
    MULTILEG_ORDER_DETAILS details{};
    int32_t replyCode = 0;
    std::string text;
    if (!m_pOrder) NewOrderObject();
    const int result = m_pOrder->ProcessHostReply(reply, &q, &details, &replyCode, text);
    if (result == 1) {
        if (!text.empty()) ShowMessageLine(text, 0);
        if (replyCode == TC_MULTILEG_INQUIRY_REPLY || replyCode == TC_MULTILEG_INQUIRY_REPLY_2) {
            // A two- or three-leg order comes with its type; a spread with its direction.
            const int32_t type = details.spread_direction == kTypeTwoLeg || details.spread_direction == kTypeThreeLeg
                                     ? details.spread_direction
                                 : details.legs[2].instrument_name[0] != 0 ? kTypeThreeLeg
                                 : details.spread_direction == 0           ? kTypeBsp
                                                                           : kTypeSsp;
            const SPREAD_ENTRY record = SpreadEntryFromReply(details, type);
            if (CUtility* u = Utility())
                u->PostPooledMessage(this, WM_VIEW_REQUEST, replyCode == TC_MULTILEG_INQUIRY_REPLY ? 3 : 4, &record,
                                     sizeof record);
        }
    } else if (!(kind == otrequest::kMultiLeg && m_Delivered == 0)) {
        ShowMessageLine(text, 0);
    }
    return 1;
}

// ---- The form and the record ------------------------------------------------------------------------

void CMultiLegOrderWindow::ReadLeg(int leg) {
    const int instrument = LegInstrument(leg);
    const int price = LegPrice(leg);
    const int side = LegBase(leg);
    const int openClose = leg == 0 ? FLD_OPEN_CLOSE : LegBase(leg) + 1;
    const int type = OrderTypeShown();
    m_Order.kind = type < 0 ? 0 : type;
    const int lastLeg = type == kTypeThreeLeg ? 2 : 1;
    if (leg == lastLeg) {
        m_Order.operation = m_RequestMode;
        m_Order.all_or_none = IsChecked(ML_AON) ? 1 : 0;
        m_Order.ioc = IsChecked(ML_IOC) ? 1 : 0;
        m_Order.flag_byte = IsChecked(ML_COL) ? 1 : 0;
        m_Order.client = FieldText(FLD_PRO_CLI) == "CLI" ? 1 : 0;
        Copy(m_Order.account, FieldText(FLD_ACCOUNT).substr(0, 10));
        Copy(m_Order.participant, FieldText(FLD_PARTICIPANT).substr(0, 12));
        std::string remarks = FieldText(FLD_REMARKS).substr(0, 24);
        CUtility::TrimRightStr(remarks);
        Copy(m_Order.remarks, remarks);
        if (m_Delivered == 1 && m_pReply) {
            m_Order.order_number = m_pReply->order_number;
            m_Order.entry_time = m_pReply->entry_time;
            m_Order.last_modified_time = m_pReply->last_modified_time;
            m_Order.quantity_traded = m_pReply->quantity_traded;
            m_Order.carried_flag = m_pReply->carried_flag;
        } else {
            m_Order.entry_time = 0;
        }
    }
    SPREAD_ENTRY_LEG& l = m_Order.legs[leg];
    Copy(l.price, FieldText(price).substr(0, 12));
    l.quantity = std::atoi(FieldText(instrument + 6).substr(0, 9).c_str());
    Copy(l.instrument_name, FieldText(instrument).substr(0, 6));
    // A future's strike and option type are off and read as none.
    const bool option = FieldEnabled(instrument + 5);
    const std::string optionType = option ? FieldText(instrument + 5).substr(0, 2) : "";
    Copy(l.option_type, optionType.empty() ? "XX" : optionType);
    Copy(l.symbol, FieldText(instrument + 1).substr(0, 10));
    l.entry_ca_level = 99;
    l.expiry = ExpiryOf(FieldText(instrument + 3).substr(0, 9));
    const std::string strike = FieldText(instrument + 4);
    l.strike = !option || strike.empty() || strike == StringText(kTextStrikeField) ? -1 : StrikeOf(strike);
    const std::string sideText = FieldText(side);
    l.side = sideText == StringText(kTextSideBuy) ? 1 : sideText == StringText(kTextSideSell) ? 2 : 0;
    const std::string oc = FieldText(openClose);
    l.flag_letter_1 = oc.empty() ? 0 : oc[0];
    l.flag_letter_2 = 'U';
}

void CMultiLegOrderWindow::ShowReplyRecord() {
    if (!m_pReply) return;
    const SPREAD_ENTRY& r = *m_pReply;
    SelectOrderType(r.kind);
    SetChecked(ML_AON, r.all_or_none != 0);
    SetChecked(ML_IOC, r.ioc != 0);
    SetChecked(ML_COL, r.flag_byte != 0);
    if (r.client == 2) {
        SelectListEntry(FLD_PRO_CLI, "PRO");
        SetProAccountFields();
    } else {
        SelectListEntry(FLD_PRO_CLI, "CLI");
        ShowParticipantFields();
        SetFieldText(FLD_ACCOUNT, localdb::FieldText(r.account));
    }
    SetFieldText(FLD_PARTICIPANT, localdb::FieldText(r.participant));
    auto sideText = [](int32_t side) { return StringText(side == 1 ? kTextSideBuy : kTextSideSell); };
    auto showLeg = [&](int leg, bool amounts) {
        const SPREAD_ENTRY_LEG& l = r.legs[leg];
        const int instrument = LegInstrument(leg);
        if (CGEdit* e = Edit(LegBase(leg))) e->SelectListItem(sideText(l.side), 0, TRUE);
        if (CGEdit* e = Edit(instrument)) e->SelectListItem(localdb::FieldText(l.instrument_name).c_str(), 0, TRUE);
        SetFieldText(instrument + 1, localdb::FieldText(l.symbol));
        SetFieldText(instrument + 3, DateText(l.expiry));
        SetFieldText(instrument + 4, StrikeText(l.strike));
        const std::string option = localdb::FieldText(l.option_type);
        if (option != "XX")
            if (CGEdit* e = Edit(instrument + 5)) e->SelectListItem(option.c_str(), 0, TRUE);
        if (amounts) {
            char q[16];
            std::snprintf(q, sizeof q, "%d", l.quantity);
            SetFieldText(instrument + 6, q);
            SetFieldText(LegPrice(leg), localdb::FieldText(l.price));
        }
    };
    showLeg(0, true);
    showLeg(1, r.kind == kTypeTwoLeg || r.kind == kTypeThreeLeg);
    if (r.kind == kTypeThreeLeg) showLeg(2, true);
}

void CMultiLegOrderWindow::TakeReplyRecord(const SPREAD_ENTRY& record) {
    if (!m_pReply) m_pReply = std::make_unique<SPREAD_ENTRY>();
    *m_pReply = record;
    if (!m_pRequest) m_pRequest = new OT_INIT_INFO{};
    OT_INIT_INFO& q = *m_pRequest;
    q = OT_INIT_INFO{};
    q.side = static_cast<int16_t>(record.legs[1].side);
    q.requestKind = static_cast<int16_t>(record.kind);
    q.orderNumber = record.order_number;
    q.source = static_cast<int16_t>(m_RequestMode);
    q.market = 1;
    Copy(q.instrument, localdb::FieldText(record.legs[0].instrument_name));
    Copy(q.symbol, localdb::FieldText(record.legs[0].symbol));
    Copy(q.series, "XX");
    Copy(q.expiry, DateText(record.legs[0].expiry));
    Copy(q.strike, StrikeText(record.legs[0].strike));
    Copy(q.optionType, localdb::FieldText(record.legs[0].option_type));
    q.proClient = static_cast<int16_t>(record.client == 2 ? 1 : 2);
    Copy(q.account, record.client == 2 ? std::string() : localdb::FieldText(record.account));
    Copy(q.remarks, localdb::FieldText(record.remarks));
}
