// The contract broadcast relay on arbitrary 7208, 7214, 7215 and 7216 of both
// segments, with depth, asset and decoder windows in place.
#include "FuzzRig.h"
#include "marketwatch/CUIHelperThdHdlr.h"

namespace {

const int16_t kCodes[] = {7208, 7214, 7215, 7216, 7200};

struct Rig {
    CAppSession session;
    CUIHelperThdHdlr relay{session};
    // Number 0 leaves takesResults false, so these sinks free plain pooled copies. The keys are
    // token, second key and mode: mbp and mba differ only in mode, 0 against 1.
    mwfuzz::Sink mbp{0, 1001, 1, 0}, mbpCm{0, 7, 1, 0}, mba{0, 1001, 1, 1}, tbill{0, 1002, 2, 0}, otc{0, 1, 0, 0},
        asset{0, 0, 0, 0}, decoder{0, 0, 0, 0};
    Rig() {
        relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        const DWORD tid = ::GetCurrentThreadId();
        session.RegisterWindow(kKindMBP, &mbp, tid, 1);
        session.RegisterWindow(kKindMBP, &mbpCm, tid, 1);
        session.RegisterWindow(kKindMBAWnd, &mba, tid, 1);
        session.RegisterWindow(kKind91TBillMBP, &tbill, tid, 1);
        session.RegisterWindow(kKindOTCMBP, &otc, tid, 1);
        session.RegisterWindow(kKindAssetWindow, &asset, tid, 1);
        // A sink stands under the decoder's window kind, so what the relay passes there is freed
        // without any decoding.
        session.RegisterWindow(kKindMktWatchThrdHndlr, &decoder, tid, 0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole run, so relay and session state carries over
    // between inputs.
    static Rig* rig = new Rig;
    int segment = 0;
    const std::vector<uint8_t> m = mwfuzz::MessageOf(data, size, kCodes, sizeof kCodes / sizeof kCodes[0], segment);
    MSG_POOL_NODE* node = rig->session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
    if (!node) return 0;
    rig->relay.OnBcastData(MAKEWPARAM(segment, m.size()), reinterpret_cast<LPARAM>(node));
    // Dispatches what the relay posted, so the sinks release those copies before the next input.
    testsupport::PumpPending();
    return 0;
}
