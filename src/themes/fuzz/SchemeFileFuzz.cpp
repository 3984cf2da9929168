// Arbitrary bytes as the user's scheme file, loaded for every kind and for a
// market watch number into a market watch, two message windows and a snap
// quote, then written back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SchemeTestSupport.h"
#include "themes/CColorScheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static schemetest::FakeSession* session = [] {
        auto* s = new schemetest::FakeSession;
        s->Open(kKindMarketWatch, -1, 2);
        s->Open(kKindMessageWindow);
        s->Open(kKindMessageWindow);
        s->Open(kKindSnapQuote);
        return s;
    }();
    session->name = "Fuzz";
    session->WriteScheme("Fuzz", std::vector<uint8_t>(data, data + size));
    CColorScheme scheme(*session);
    scheme.LoadSchemeFile(-1, -1);
    session->name = "Fuzz";
    scheme.LoadSchemeFile(kKindMarketWatch, size % 2 ? 3 : -4);
    scheme.WriteSchemeFile();
    return 0;
}
