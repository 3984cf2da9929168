// The market by order inquiry task: the book from the local store when it can
// be trusted, else a 1010 to the host; then the window that shows it.
#include "common/CMBOCM.h"

#include <cstring>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/BookRequest.h"
#include "depth/CMBO.h"
#include "depth/DepthRecords.h"
#include "depth/LocalReply.h"
#include "depth/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CInqDBHandler.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"

namespace {

constexpr int16_t kAuctionBook = 7;

using depth::PutBytes;

// The store's book argument: the book type, and for the auction book the
// auction number in the high half (as the broadcast store writes it).
int32_t StoredBook(int16_t bookType, int16_t auction) {
    return bookType == kAuctionBook ? static_cast<int32_t>(uint32_t(uint16_t(auction)) << 16 | uint16_t(kAuctionBook))
                                    : bookType;
}

int16_t AuctionStatusCode(char letter) {
    switch (letter) {
        case 'A': return 1;
        case 'P': return 2;
        case 'C': return 3;
        case 'S': return 4;
        case 'M': return 5;
        case 'F': return 6;
        case 'X': return 7;
        default: return 0;
    }
}

}  // namespace

void CMBOCM::BuildLocalReply(const ldb_market_info& info, uint8_t (&out)[kReplyLength]) {
    depth::PutReplyHead(out, sizeof out, TC_MBO_INQUIRY_REPLY, info);
    // The store keeps what the broadcast carried there, the reference price;
    // the book reply carries the percentage change.
    const int32_t percent = PercentChangeFromReference(info.net_price_change, info.last_traded_price);
    PutBytes<4>(out, 58, &percent);
    PutBytes<2>(out, 74, &info.auction_number);
    const int16_t status = AuctionStatusCode(info.auction_status);
    const int16_t side = info.initiator_type == 'B' ? 1 : 2;
    PutBytes<2>(out, 76, &status);
    PutBytes<2>(out, 78, &side);
    PutBytes<4>(out, 80, &info.initiator_price);
    PutBytes<4>(out, 84, &info.initiator_quantity);
    PutBytes<4>(out, 88, &info.auction_price);
    PutBytes<4>(out, 92, &info.auction_quantity);
    // The entries stay as the store kept them: as received, in the host's order.
    for (int k = 0; k < 10; ++k) std::memcpy(out + 96 + static_cast<size_t>(k) * 18, info.order_depth[k].entry, 18);
    PutBytes<8>(out, 276, &info.total_buy_quantity);
    PutBytes<8>(out, 284, &info.total_sell_quantity);
    PutBytes<4>(out, 294, &info.high_price);
    PutBytes<4>(out, 298, &info.low_price);
}

int CMBOCM::StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) {
    m_Contract = contract;
    m_Body = BuildRequestBody(m_Contract);
    CAppSession* session = GetAppSession();
    CKorvexDB* db = session ? session->m_pDatabase : nullptr;
    if (fromLocal) *fromLocal = 1;
    // Once securities depth is being stored the stored order book is no longer
    // kept whole for the regular books: ask the host.
    const bool storeUsable = m_Body.book_type == kAuctionBook || g_CMMbpStored.load() == 0;
    ldb_market_info info{};
    if (storeUsable && db &&
        db->GetMBOInfo(m_Body.token, StoredBook(m_Body.book_type, m_Body.auction_number), &info) == 0) {
        m_nByteOrderFlag = 0;
        BuildLocalReply(info, m_Message);
        m_nResultReady = 1;
        OpenResultWindow();
        return 1;
    }
    if (fromLocal) *fromLocal = 0;
    if (!session || !depth::AskHostForBook(*session, TC_MBO_INQUIRY_REQ, m_Body, m_Contract, m_Request)) return 0;
    m_nResultReady = 1;
    return 1;
}

void CMBOCM::TakeReply(const uint8_t* reply, size_t length) {
    depth::TakeReplyInto(m_Message, sizeof m_Message, reply, length);
}

int CMBOCM::OpenResultWindow() {
    if (!m_nResultReady) return 0;
    CAppSession* session = GetAppSession();
    if (!session) return 0;
    const int count = session->GetWindowCount(kKindMBO);
    CWnd* first = session->GetRegisteredWindow(kKindMBO, 0);
    if (count < session->GetRegistryCapacity(kKindMBO) && (!first || CUtility::IsWindowShown(first))) {
        session->SetRegistryFreeFlag(kKindMBO, count, 1);
        if (!CAppFactory().CreateMBO(true)) return 0;
    }
    auto* window = dynamic_cast<CMBO*>(session->TakeFreeWindow(kKindMBO, 1));
    if (!window) {
        AfxMessageBox(platform::StringText(kTextNoMoreTasks), MB_OK);
        return 0;
    }
    auto* inquiry = dynamic_cast<CMDIChildView*>(session->GetRegisteredWindow(kKindComInquiryWnd, 0));
    if (inquiry)
        if (CMDIChild* frame = inquiry->GetFrame()) frame->ShowFrame(0);
    if (CMDIChild* frame = window->GetFrame()) frame->ShowFrame(1);
    window->SetToken(m_Body.token);
    window->SetBookType(m_Body.book_type);
    window->SetAuctionNumber(m_Body.auction_number);
    window->SetSelection(m_Body.token, m_Contract, m_nByteOrderFlag);
    window->SetCaptionTime();
    window->Invalidate();
    ldb_security_info security{};
    if (CKorvexDB* db = session->m_pDatabase; db && db->GetSecurityInfoByToken(m_Body.token, &security) == 0)
        window->SetPricePrecision(security.price_precision);
    window->SetTitle("Market By Order");
    session->SetRegistryFreeFlag(kKindComInquiryWnd, 0, 1);
    m_nResultReady = 0;
    return session->GetUtility().PostPooledMessage(window, WM_HOST_DATA, 0, m_Message, sizeof m_Message) == 1;
}
