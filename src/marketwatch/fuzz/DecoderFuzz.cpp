// The market watch decoder on arbitrary broadcasts of every code it takes,
// both segments, with subscriptions of tokens, spread pairs and assets in
// place; its posts are taken and freed by two market watches and the chain.
#include <memory>

#include "FuzzRig.h"
#include "marketwatch/CMktWatchThrdHndlr.h"

namespace {

// MessageOf picks an entry by input byte 1 modulo the count of 11, so byte 12 gives entry 1, 7201.
// Inserting or reordering codes changes what saved inputs exercise.
const int16_t kCodes[] = {7200, 7201, 7202, 7208, 7211, 7213, 7214, 1131, 7130, 7305, 7340};

struct Rig {
    // The session must stay declared before the decoder, whose initializer takes a reference to
    // it.
    CAppSession session;
    CMktWatchThrdHndlr decoder{session};
    mwfuzz::Sink one{1, 0, 0, 0}, two{2, 0, 0, 0}, chain{0, 0, 0, 0};
    Rig() {
        decoder.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        // Sink sets this itself only for numbers above 0. The chain's number is 0, so without this
        // line it would free just the pooled message and not the result record.
        chain.takesResults = true;
        const DWORD tid = ::GetCurrentThreadId();
        session.RegisterWindow(kKindMktWatchThrdHndlr, &decoder, tid, 0);
        session.RegisterWindow(kKindMarketWatch, &one, tid, 1);
        session.RegisterWindow(kKindMarketWatch, &two, tid, 1);
        session.RegisterWindow(kKindOptionChain, &chain, tid, 1);
        // Parity picks the slot: 1003 gets slot 1 with the mark, 1004 slot 6 without it, and both
        // have underlying 1 as they exceed 1000.
        for (int32_t t : {1, 2, 1001, 1002, 1003, 1004}) {
            auto* r = new MW_TOKEN_SUBSCRIPTION;
            r->market_type = 1;
            r->slot = t % 2 ? 1 : 6;
            r->mw_mark = r->slot == 1;
            r->underlying = t > 1000 ? 1 : 0;
            std::memcpy(r->option_type, t == 1004 ? "CE" : "XX", 2);
            std::memcpy(r->instrument, t == 1003 ? "FUTIRC" : "OPTCUR", 6);
            decoder.SendMessage(WM_MW_SUBSCRIBE, static_cast<WPARAM>(t), reinterpret_cast<LPARAM>(r));
        }
        int32_t legs[2] = {1001, 1002};
        session.GetUtility().PostPooledMessage(decoder.GetSafeHwnd(), WM_MW_SPREAD_SUBSCRIBE, 2, legs, sizeof legs);
        int32_t hold[3] = {1, 1, 1};
        session.GetUtility().PostPooledMessage(decoder.GetSafeHwnd(), WM_MW_ASSET_SUBSCRIBE, 0, hold, sizeof hold);
        decoder.SendMessage(WM_OC_SET_FUTURES, 1002, 0);
        decoder.SendMessage(WM_OC_SET_UNDERLYING, 1, 0);
        // The spread and asset subscriptions above were posted, not sent, so they must be
        // dispatched here to be in place before the first input.
        testsupport::PumpPending();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    int segment = 0;
    const std::vector<uint8_t> m = mwfuzz::MessageOf(data, size, kCodes, sizeof kCodes / sizeof kCodes[0], segment);
    MSG_POOL_NODE* node = rig->session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
    if (!node) return 0;
    // The low word carries the segment and the high word the length, which fits because MessageOf
    // caps a message at 1024 bytes.
    rig->decoder.OnBroadcast(MAKEWPARAM(segment, m.size()), reinterpret_cast<LPARAM>(node));
    testsupport::PumpPending();
    return 0;
}
