// The market inquiry task: the contract's dividend and interest rate stored,
// then the day's figures from the local store when it holds them all, else a
// 1000 to the host; then the market inquiry window that shows them.
#include "depth/CMktInqFO.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/BookRequest.h"
#include "depth/CMktInq.h"
#include "depth/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"

namespace {

// The same number selects the logon to check, the connection to post to and the market under which
// the rates are stored.
constexpr int16_t kMarketCurrency = 1;

using localdb::FieldText;

// Copies in the PC's own byte order and works at any offset, aligned or not.
void Put32(uint8_t* out, size_t at, int32_t v) { std::memcpy(out + at, &v, 4); }

// A numeric text times 100, truncated.
int32_t Hundredths(const std::string& text) { return static_cast<int32_t>(std::atof(text.c_str()) * 100); }

}  // namespace

void CMktInqFO::BuildLocalResult(int32_t token, int16_t status, const ldb_market_info& m, const ldb_oi_info& o,
                                 uint8_t (&out)[kResultLength]) {
    // out is a reference to an array, so sizeof gives the full kResultLength. Offsets not written
    // below therefore read as zero.
    std::memset(out, 0, sizeof out);
    // The copies address the stored records by byte offset, so a change to the layout of either
    // record shifts what they pick up without a compile error.
    const auto* M = reinterpret_cast<const uint8_t*>(&m);
    const auto* O = reinterpret_cast<const uint8_t*>(&o);
    const int16_t code = TC_MKT_INQUIRY_REPLY, length = static_cast<int16_t>(kResultLength);
    std::memcpy(out + 10, &code, 2);
    std::memcpy(out + 38, &length, 2);
    Put32(out, 40, token);
    std::memcpy(out + 46, &status, 2);
    std::memcpy(out + 48, M + 8, 4);
    std::memcpy(out + 52, M + 12, 4);
    out[56] = M[18];
    out[57] = M[18];
    std::memcpy(out + 58, M + 20, 2);
    std::memcpy(out + 60, M + 24, 4);
    std::memcpy(out + 64, M + 28, 4);
    // Takes the words at 36, 40, 44 and 48 to 68, 72, 76 and 80, ending where the next copy begins
    // at 84.
    for (size_t k = 0; k < 4; ++k) std::memcpy(out + 68 + 4 * k, M + 36 + 4 * k, 4);
    std::memcpy(out + 84, M + 52, 4);
    std::memcpy(out + 88, M + 56, 4);
    // The stored depth is kept as it arrived: big-endian.
    const std::pair<size_t, size_t> depth[] = {{92, 84}, {96, 328}, {100, 324}, {104, 204}, {108, 388}, {112, 384}};
    // Bringing these to the PC's order puts the whole result in one order, as the flag 0 set by
    // StartFromContract promises: the bytes 00 00 01 2C become 300.
    for (auto [to, from] : depth) Put32(out, to, static_cast<int32_t>(wire::GetBe32(M + from)));
    std::memcpy(out + 116, O + 8, 28);
}

int CMktInqFO::StartFromContract(INQ_CRITERIA_LEG contract, int32_t* fromLocal) {
    // Set first so that each early return, and the request to the host, reports that the result is
    // not local.
    if (fromLocal) *fromLocal = 0;
    m_nToken = contract.token;
    m_Contract = contract;
    CAppSession* session = GetAppSession();
    CKorvexDB* db = session ? session->m_pDatabase : nullptr;
    if (!db) return 0;
    // The rates are kept as whole hundredths: "6.5" becomes 650, and a text that is not a number
    // becomes 0.
    const int32_t interest = Hundredths(FieldText(contract.int_text));
    const int32_t dividend = Hundredths(FieldText(contract.div_text));
    // Done before the figures are looked for, so the rates are stored whichever route follows; a
    // failure here ends the inquiry.
    if (db->SetDivIrate(m_nToken, dividend, interest, kMarketCurrency) != 0) return 0;
    const std::string letter = FieldText(contract.book_type);
    const int marketType = CUtility::BookTypeLetterToCode(letter);
    ldb_market_info market{};
    ldb_oi_info oi{};
    ldb_hilo_info hilo{};
    // All three reads must succeed, or the host is asked instead. The year's high and low serve
    // only as a test of presence, as BuildLocalResult does not take them.
    const bool stored = marketType > 0 && db->LoadMarketInfo(m_nToken, marketType, &market) == 0 &&
                        db->IsOIInfoPresent(m_nToken, &oi) == 0 && db->GetYearHighLowData(m_nToken, &hilo) == 0;
    if (!stored) {
        if (!session->IsMarketLoggedOn(kMarketCurrency)) return 0;
        // A book type that gave no positive code goes out as 0.
        BuildMarketRequest(m_Contract, static_cast<int16_t>(marketType > 0 ? marketType : 0), m_Request);
        HWND link = session->GetConnectionWindowHandle(kMarketCurrency);
        return session->GetUtility().PostPooledMessage(link, WM_SEND_TO_HOST, 0, m_Request, sizeof m_Request) == 1;
    }
    if (fromLocal) *fromLocal = 1;
    m_nByteOrderFlag = 0;
    ldb_security_info security{};
    int16_t status = 0;
    if (db->GetSecurityInfoByToken(m_nToken, &security) == 0)
        status = security.market_state[marketType >= 1 && marketType <= 4 ? marketType - 1 : 0].status;
    if (!m_pResult) m_pResult = std::make_unique<uint8_t[]>(kResultLength);
    // BuildLocalResult accepts only an array of exactly kResultLength bytes, which the heap
    // pointer cannot supply, hence the local array and the copy.
    uint8_t result[kResultLength];
    BuildLocalResult(m_nToken, status, market, oi, result);
    std::memcpy(m_pResult.get(), result, kResultLength);
    OpenResultWindow();
    return 1;
}

void CMktInqFO::TakeReply(const uint8_t* reply, size_t length) {
    if (!m_pResult) m_pResult = std::make_unique<uint8_t[]>(kResultLength);
    depth::TakeReplyInto(m_pResult.get(), kResultLength, reply, length);
}

int CMktInqFO::OpenResultWindow() {
    CAppSession* session = GetAppSession();
    // m_pResult is allocated only when a result is taken, so a null pointer means there is nothing
    // to show yet.
    if (!session || !m_pResult) return 0;
    // When no window of this kind is counted, one is created first, so that the lookups below have
    // one to find.
    if (session->GetWindowCount(kKindMktInq) == 0) {
        session->SetRegistryFreeFlag(kKindMktInq, 0, 1);
        CAppFactory().CreateMktInq(true);
    }
    session->SetRegistryFreeFlag(kKindComInquiryWnd, 0, 1);
    auto* window = dynamic_cast<CMktInq*>(session->TakeFreeWindow(kKindMktInq, 1));
    // With no free window, window 0 is reused and its contents give way to the new record.
    if (!window) window = dynamic_cast<CMktInq*>(session->GetRegisteredWindow(kKindMktInq, 0));
    if (!window) {
        AfxMessageBox(platform::StringText(kTextNoMoreTasks), MB_OK);
        return 0;
    }
    if (auto* inquiry = dynamic_cast<CMDIChildView*>(session->GetRegisteredWindow(kKindComInquiryWnd, 0)))
        if (CMDIChild* frame = inquiry->GetFrame()) frame->ShowFrame(0);
    // The contract and precision are handed over before the record is posted, because the window
    // uses them when it fills its form.
    window->SetContract(m_Contract, m_nByteOrderFlag);
    ldb_security_info security{};
    if (CKorvexDB* db = session->m_pDatabase; db && db->GetSecurityInfoByToken(m_nToken, &security) == 0)
        window->SetPricePrecision(security.price_precision);
    window->m_strTitle = "Market Inquiry";
    if (CMDIChild* frame = window->GetFrame()) frame->SetTitle("Market Inquiry");
    window->SetCaptionTime();
    // The 1 selects the derivatives form in CMktInq::TakeRecord.
    return session->GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, m_pResult.get(), kResultLength) == 1;
}
