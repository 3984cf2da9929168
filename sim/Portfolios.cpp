#include "sim/Portfolios.h"

#include <algorithm>

#include "sim/Codes.h"
#include "sim/Messages.h"

namespace hostsim {

std::vector<PortfolioEntry> PortfolioEntries(const std::vector<PortfolioSetting>& portfolios, uint32_t updated) {
    std::vector<PortfolioEntry> out;
    for (const PortfolioSetting& p : portfolios)
        for (int32_t token : p.tokens) out.push_back(PortfolioEntry{p.name, token, updated, ' '});
    return out;
}

std::vector<Bytes> BuildPortfolioMessages(const std::vector<PortfolioEntry>& entries, size_t perMessage,
                                          uint32_t t) {
    std::vector<Bytes> out;
    perMessage = std::max<size_t>(perMessage, 1);
    size_t i = 0;
    do {
        const size_t n = std::min(perMessage, entries.size() - i);
        Bytes m = NewMessage(kTcPortfolios, kPortfolioFirstEntry + kPortfolioEntrySize * n, t);
        PutI16(m, 40, int16_t(n));
        m[42] = i + n == entries.size() ? 'N' : 'Y';
        for (size_t k = 0; k < n; ++k) {
            const PortfolioEntry& e = entries[i + k];
            const size_t at = kPortfolioFirstEntry + kPortfolioEntrySize * k;
            PutText(m, at, 10, e.name);
            PutI32(m, at + 10, e.token);
            PutU32(m, at + 14, e.updated);
            m[at + 18] = e.action;
        }
        out.push_back(std::move(m));
        i += n;
    } while (i < entries.size());
    return out;
}

Bytes BuildPortfolioError(uint16_t error, uint32_t t) {
    Bytes m = NewMessage(kTcPortfolios, kPortfolioFirstEntry, t, error);
    m[42] = 'N';
    return m;
}

}  // namespace hostsim
