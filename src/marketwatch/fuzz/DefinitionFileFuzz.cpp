// The definition file reader on arbitrary file contents (read from memory:
// the file's own opening is a few lines around it).
#include <string_view>

#include "app/CAppSession.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "runtime/MarketWatchNumbers.h"

namespace {

struct Rig {
    CAppSession session;
    CMktWatchDBHandler store{session};
    Rig() {
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 1;
        MarketWatchEntries[0] = {1, 3};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig* rig = new Rig;
    rig->store.LoadMWText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
