// What the market watch's libFuzzer targets share: a session with windows
// that take and free whatever they are posted, so every pooled copy and
// result record is released as the real windows do.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/DepthWindowKeys.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/MarketWatchRecords.h"
#include "marketwatch/WatchHandles.h"
#include "platform/framework/CWnd.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "test-support/Pump.h"

namespace mwfuzz {

// Takes every data message, touches its last byte and frees it.
class Sink : public CWnd, public CMarketWatchRows, public CDepthWindowKeys {
public:
    Sink(int number, int32_t token, int16_t key, int32_t mode) : m_Number(number) {
        keys.token = token;
        keys.second_key = key;
        keys.mode = mode;
        takesResults = number > 0;
        CreateEx(0, AfxRegisterWndClass(0), "sink", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr);
        mwhandles::Enter(number, m_hWnd);  // as the market watch does when made
    }
    int GetSelectedRowType() override { return 0; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 0; }
    int32_t GetSelectedRowRecord(int32_t*) override { return 0; }
    void GetSelectedSpreadPrice(std::string&, int) override {}
    void GetSelectedCrossPrice(std::string&, int) override {}
    int GetWatchNumber() override { return m_Number; }
    const CONTRACT_KEYS& GetContractKeys() const override { return keys; }
    CONTRACT_KEYS keys;
    unsigned sum = 0;
    // The decoder's windows get result records (the market watches, and the
    // option chain when set); the depth windows plain pooled copies.
    bool takesResults = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA || message == WM_MW_RESULT_7213 || message == WM_MW_RAW_BCAST) {
            uint8_t* data = nullptr;
            if (CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1)) {
                int16_t length = 0;
                std::memcpy(&length, data + 38, 2);
                if (length > 0) sum += data[length - 1];
            }
            if (message != WM_MW_RAW_BCAST && takesResults)
                ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
            else
                CUtility::FreeMessage(lParam, 1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_Number;
};

// A message of the input: byte 0 the segment, byte 1 picks the code, bytes 2
// and 3 the header's field at 12 (7130's record count, 1131's error), the
// rest is the body from offset 40; the header gives the code and the length.
inline std::vector<uint8_t> MessageOf(const uint8_t* data, size_t size, const int16_t* codes, size_t codeCount,
                                      int& segment) {
    segment = size > 0 ? data[0] & 1 : 0;
    const int16_t code = size > 1 ? codes[data[1] % codeCount] : codes[0];
    const size_t body = size > 4 ? std::min<size_t>(size - 4, 1024 - 40) : 0;
    std::vector<uint8_t> m(40 + body, 0);
    std::memcpy(m.data() + 10, &code, 2);
    if (size > 3) std::memcpy(m.data() + 12, data + 2, 2);
    const int16_t length = static_cast<int16_t>(m.size());
    std::memcpy(m.data() + 38, &length, 2);
    if (body) std::memcpy(m.data() + 40, data + 4, body);
    return m;
}

}  // namespace mwfuzz
