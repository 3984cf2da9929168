/*
 * Turns one contract into a filled market by price window. StartFromContract looks up the
 * contract's asset and price precision, then tries the local depth data; if it has none, it sends
 * a request to the host, whose answer comes in through TakeReply. Both routes leave a 1021 message
 * in m_Message and raise m_nResultReady, which OpenResultWindow requires and clears. That method
 * gets a window from TakeWindow, hands over the contract, and posts the message last.
 * m_nByteOrderFlag tells the window whose byte order the message is in.
 */
#include "depth/CMBPFO.h"

#include <cstring>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/BookRequest.h"
#include "depth/CMBP.h"
#include "depth/LocalReply.h"
#include "depth/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ContractRecords.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"

namespace {

void ReverseField(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
}

struct BookField {
    size_t offset;
    size_t width;
};

// Offset and width of each number to be turned round. The tails end at 410 and 200, which are
// kBookLength and kReplyLength, so the length test in SwapBookPacket covers every entry.
constexpr BookField kMarketData[] = {{44, 2}, {40, 4}, {46, 2}, {48, 4}, {52, 4}, {58, 4}, {62, 4}, {66, 4}, {70, 4}};
constexpr BookField kBookTail[] = {{376, 8}, {384, 8}, {394, 4}, {398, 4}, {402, 4}, {406, 4}};
constexpr BookField kReplyTail[] = {{174, 8}, {182, 8}, {192, 4}, {196, 4}};

using depth::PutBytes;

int g_NextMBPWindow = 0;

}  // namespace

int NextMBPWindowIndex() {
    // Successive calls give 0, 1, 0, 1.
    const int index = g_NextMBPWindow;
    g_NextMBPWindow ^= 1;
    return index;
}

int CMBPFO::SwapBookPacket(uint8_t* message, size_t length) {
    if (message == nullptr || length < 42) return 0;
    int16_t code = 0;
    // The code at offset 10 is in neither table, so it reads the same before and after the swap. A
    // second call on the same message would undo the first.
    std::memcpy(&code, message + 10, 2);
    const bool book = code == TC_BCAST_MARKET_PICTURE;
    if (length < (book ? kBookLength : kReplyLength)) return 0;
    for (const BookField& f : kMarketData) ReverseField(message + f.offset, f.width);
    if (book)
        for (const BookField& f : kBookTail) ReverseField(message + f.offset, f.width);
    else
        for (const BookField& f : kReplyTail) ReverseField(message + f.offset, f.width);
    return 1;
}

void CMBPFO::BuildLocalReply(const MBP_INFO_FO& info, uint8_t (&out)[kReplyLength]) {
    depth::PutReplyHead(out, sizeof out, TC_MBP_INQUIRY_REPLY, info);
    PutBytes<4>(out, 58, &info.net_price_change);
    PutBytes<sizeof info.depth>(out, 74, info.depth);
    PutBytes<8>(out, 174, &info.total_buy_quantity);
    PutBytes<8>(out, 182, &info.total_sell_quantity);
    PutBytes<4>(out, 192, &info.high_price);
    PutBytes<4>(out, 196, &info.low_price);
}

int CMBPFO::StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) {
    m_Contract = contract;
    m_Body = BuildRequestBody(m_Contract);
    CAppSession* session = GetAppSession();
    CKorvexDB* db = session ? session->m_pDatabase : nullptr;
    if (db) {
        ldb_security_info security{};
        if (db->GetSecurityInfoByToken(m_Body.token, &security) == 0) {
            m_nAssetToken = security.asset_token;
            m_nAssetBookType = 1;
            m_nAssetExtra = 0;
            m_nPricePrecision = security.price_precision;
            ldb_asset_info asset{};
            if (db->ReadAssetInfo(m_nAssetToken, &asset) == 0) m_nAssetPrice = asset.deal_price;
        }
    }
    if (fromLocal) *fromLocal = 1;
    MBP_INFO_FO info{};
    if (db && db->GetMBPInfoFO(m_Body.token, m_Body.book_type, &info) == 0) {
        BuildLocalReply(info, m_Message);
        // Overwrites whatever token PutReplyHead left at offset 40 with the one asked for.
        std::memcpy(m_Message + 40, &m_Body.token, 4);
        m_nByteOrderFlag = 0;
        // Must precede OpenResultWindow, which returns 0 while the flag is down.
        m_nResultReady = 1;
        OpenResultWindow();
        return 1;
    }
    if (fromLocal) *fromLocal = 0;
    if (!session || !session->IsMarketLoggedOn(1) ||
        !depth::AskHostForBook(*session, TC_MBP_INQUIRY_REQ, m_Body, m_Contract, m_Request))
        return 0;
    m_nResultReady = 1;
    return 1;
}

void CMBPFO::TakeReply(const uint8_t* reply, size_t length) {
    depth::TakeReplyInto(m_Message, sizeof m_Message, reply, length);
}

CMBP* CMBPFO::TakeWindow() {
    CAppSession* session = GetAppSession();
    if (!session) return nullptr;
    const bool tbill = m_InquiryKind == 11;
    const int kind = tbill ? kKind91TBillMBP : kKindMBP;
    // A free window returns here without touching the alternating index, so the index flips only
    // when an occupied window has to be reused.
    if (auto* free = dynamic_cast<CMBP*>(session->TakeFreeWindow(kind, tbill ? 1 : 2))) return free;
    auto* window = dynamic_cast<CMBP*>(session->GetRegisteredWindow(kind, tbill ? 0 : NextMBPWindowIndex()));
    if (window) {
        // A reused window still shows its former contract, so its grids are emptied first.
        window->ClearGrids();
        window->Invalidate();
    }
    return window;
}

int CMBPFO::OpenResultWindow() {
    if (!m_nResultReady) return 0;
    CMBP* window = TakeWindow();
    // Leaving here keeps m_nResultReady up, so the same result can still be opened by a later
    // call.
    if (!window) {
        AfxMessageBox(platform::StringText(kTextNoMoreTasks), MB_OK);
        return 0;
    }
    if (CMDIChild* frame = window->GetFrame()) frame->ShowFrame(1);
    window->SetToken(m_Body.token);
    window->SetBookType(m_Body.book_type);
    window->SetAssetInfo(m_nAssetToken, m_nAssetBookType, m_nAssetExtra, m_nAssetPrice);
    window->SetContract(m_Contract, m_nByteOrderFlag);
    window->SetPricePrecision(m_nPricePrecision);
    CAppSession* session = GetAppSession();
    if (auto* inquiry = dynamic_cast<CMDIChildView*>(session->GetRegisteredWindow(kKindComInquiryWnd, 0)))
        if (CMDIChild* frame = inquiry->GetFrame()) frame->ShowFrame(0);
    m_nResultReady = 0;
    return session->GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, m_Message, sizeof m_Message) == 1;
}
