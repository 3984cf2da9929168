// The installed helpers of the subsystems above the formatter. Installed at
// start-up (and by tests) before the message server's thread runs.
#include <atomic>
#include <utility>

#include "messages/CExPlHostHelper.h"
#include "messages/COTHostHelperFO.h"
#include "messages/CPrintThrdHndlr.h"

namespace {
std::atomic<COTHostHelperFO*> g_OTHostHelper{nullptr};
std::atomic<CPrintThrdHndlr*> g_PrintThrdHndlr{nullptr};
ExPlHelperMaker& ExPlMaker() {
    static ExPlHelperMaker maker;
    return maker;
}
}  // namespace

COTHostHelperFO* GetOTHostHelper() { return g_OTHostHelper.load(); }
void SetOTHostHelper(COTHostHelperFO* helper) { g_OTHostHelper.store(helper); }
CPrintThrdHndlr* GetPrintThrdHndlr() { return g_PrintThrdHndlr.load(); }
void SetPrintThrdHndlr(CPrintThrdHndlr* handler) { g_PrintThrdHndlr.store(handler); }
void SetExPlHostHelperMaker(ExPlHelperMaker maker) { ExPlMaker() = std::move(maker); }
std::unique_ptr<CExPlHostHelper> MakeExPlHostHelper() { return ExPlMaker() ? ExPlMaker()() : nullptr; }
