// Sending a validated order once or in freeze slices.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/OrderKinds.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ordertrade/COTHostHelperFOImpl.h"

using namespace orderentry;

namespace {
// A sent object sends nothing more: its order member is zero.
constexpr int32_t kSent = 0;
}

// Returns 0 when there is no helper; SendSliced takes 0 as not sent. m_Order is left intact so
// that the same order can go out again with another quantity.
int COrderFO::SendOneOrder() {
    COTHostHelperFOImpl* helper = m_Link->Helper();
    if (helper == nullptr) return 0;
    return helper->BuildOrderRequest(m_Order, &m_Original, &Prices());
}

// Sends only while m_ErrorMessage is -1. Afterwards the order is wiped and the message set to
// kSent whatever the result, so a second call returns 0 and cannot send twice.
int COrderFO::SendOrder() {
    if (m_ErrorMessage != -1) return 0;
    if (m_Order.book_type == book::kAuction) return SendAuctionOrder();
    const int result = SendOneOrder();
    std::memset(&m_Order, 0, sizeof m_Order);
    m_ErrorMessage = kSent;
    return result;
}

int COrderFO::SendAuctionOrder() {
    if (m_ErrorMessage != -1) return 0;
    COTHostHelperFOImpl* helper = m_Link->Helper();
    int result = 0;
    if (helper != nullptr) {
        // An auction order is sent with itself as the original, so any earlier m_Original is lost.
        m_Original = m_Order;
        result = helper->BuildAuctionOrderRequest(m_Order, &m_Original, &Prices());
    }
    std::memset(&m_Order, 0, sizeof m_Order);
    m_ErrorMessage = kSent;
    return result;
}

// The largest slice is one below master_long_34. With 1001 there, f is 1000: a quantity of 2500
// gives 2 full slices plus a remainder, so 3, while 2000 gives 2 and 999 gives 0. A result of 0
// also covers a contract without a usable limit.
int COrderFO::GetSliceCount() {
    const int64_t q = Quantity(FieldText(m_Order.quantity));
    if (q == 0) return Fail(kTextQuantityMustBeEntered, 8);
    const int64_t f = static_cast<int64_t>(m_Contract.master_long_34) - 1;
    if (f <= 0 || q < f) return 0;
    int64_t count = static_cast<int64_t>(static_cast<double>(q) / static_cast<double>(f) + 2.220446049250313e-16);
    if (q % f != 0) ++count;
    return static_cast<int>(count);
}

int COrderFO::ConfirmFreezeSlicing() {
    const long long q = Quantity(FieldText(m_Order.quantity));
    const long long f = static_cast<long long>(m_Contract.master_long_34) - 1;
    const std::string format = StringText(kTextSliceAtFreezeQuestion);
    char question[512];
    std::snprintf(question, sizeof question, format.c_str(), static_cast<int>(q), static_cast<int>(f));
    if (AskYesNo(question)) return 1;
    return Fail(kTextAboveFreezeQuantity, 8);
}

// Calls SendOneOrder directly, because SendOrder would wipe m_Order after the first slice. With f
// at 1000, a quantity of 2500 goes out as 1000, 1000 and 500. The count must cover the whole
// quantity, since the loop stops there even if some is left.
int COrderFO::SendSliced(int count) {
    if (m_ErrorMessage != -1) return 0;
    int64_t rest = Quantity(FieldText(m_Order.quantity));
    const int64_t f = static_cast<int64_t>(m_Contract.master_long_34) - 1;
    int result = 0;
    for (int i = 0; i < count && rest > 0; ++i) {
        // Without a usable limit the whole rest goes as one slice.
        const int64_t slice = f > 0 && rest / f >= 1 ? f : rest;
        char text[24];
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(slice));
        SetText(m_Order.quantity, text);
        result = SendOneOrder();
        if (result == 0) {
            // The rest is not sent after a slice the host did not get.
            std::memset(&m_Order, 0, sizeof m_Order);
            return Fail(kTextOrderNotSentToHost, 8);
        }
        rest -= slice;
    }
    std::memset(&m_Order, 0, sizeof m_Order);
    m_ErrorMessage = kSent;
    return result;
}
