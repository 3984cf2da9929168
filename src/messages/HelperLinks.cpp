// The installed helpers of the subsystems above the formatter. Installed at
// start-up (and by tests) before the message server's thread runs.
#include <atomic>
#include <utility>

#include "messages/CExPlHostHelper.h"
#include "messages/COTHostHelperFO.h"

namespace {
std::atomic<COTHostHelperFO*> g_OTHostHelper{nullptr};
ExPlHelperMaker& ExPlMaker() {
    static ExPlHelperMaker maker;
    return maker;
}
}  // namespace

COTHostHelperFO* GetOTHostHelper() { return g_OTHostHelper.load(); }
void SetOTHostHelper(COTHostHelperFO* helper) { g_OTHostHelper.store(helper); }
void SetExPlHostHelperMaker(ExPlHelperMaker maker) { ExPlMaker() = std::move(maker); }
std::unique_ptr<CExPlHostHelper> MakeExPlHostHelper() { return ExPlMaker() ? ExPlMaker()() : nullptr; }
