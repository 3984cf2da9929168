// What the inquiry dialogs' tests share: a connection window that records
// the requests posted to it, and the writers of big-endian host fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "platform/framework/CWnd.h"
#include "platform/sys/File.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"

namespace dlgtest {

// Records what a dialog sends to the host.
class FakeInteractive : public CWnd {
public:
    FakeInteractive() { CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr); }
    ~FakeInteractive() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<std::vector<uint8_t>> sent;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SEND_TO_HOST) {
            const CPooledMessage posted(wParam, lParam);
            if (posted) sent.emplace_back(posted.data(), posted.data() + posted.length());
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void PutBe64(uint8_t* p, uint64_t v) {
    wire::PutBe32(p, uint32_t(v >> 32));
    wire::PutBe32(p + 4, uint32_t(v));
}
inline void PutBeDouble(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutBe64(p, bits);
}
// A reply's header as the connection window delivers it (PC order).
inline void PutHeader(std::vector<uint8_t>& r, int16_t code, int16_t error = 0) {
    std::memcpy(r.data() + 10, &code, 2);
    std::memcpy(r.data() + 12, &error, 2);
}

inline std::string ReadWhole(const std::string& path) {
    std::string out;
    platform::CrtFilePtr f(platform::FOpen(path, "rb"));
    if (!f) return out;
    char buffer[4096];
    for (size_t n; (n = platform::FRead(buffer, 1, sizeof buffer, f.get())) > 0;) out.append(buffer, n);
    return out;
}

}  // namespace dlgtest
