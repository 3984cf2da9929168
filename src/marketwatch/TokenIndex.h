// The decoder's per-token look-up: a token's subscription entries and its
// holder counts found by one probe of a flat table (linear probing, a power
// of two, at most half full), as every record of every packet needs both.
// The table only points into the decoder's own maps, whose nodes keep their
// addresses; a token stays in it once seen (with null pointers when its
// entries went), so there is no removal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "marketwatch/MarketWatchRecords.h"

// A table entry, on half a cache line.
struct alignas(32) MwTokenSlots {
    std::list<MW_TOKEN_SUBSCRIPTION>* entries = nullptr;  // the token's entries, in filing order
    MW_TOKEN_SUBSCRIPTION* only = nullptr;                // its entry when it has exactly one
    TOKENMAPDATA* counts = nullptr;                       // its holder counts
    // The index's own: the token of the table's entry, whether it is in use.
    int32_t token = 0;
    bool used = false;
    // Bit n-1 set while slot n's count is above 0: a packet's windows are
    // found from this entry alone, without the counts' own node.
    uint8_t holders = 0;
    bool HeldBy(int slot) const { return (holders >> (slot - 1)) & 1; }
    void SetHeld(int slot, bool held) {
        const uint8_t bit = static_cast<uint8_t>(1u << (slot - 1));
        holders = static_cast<uint8_t>(held ? holders | bit : holders & ~bit);
    }
};

static_assert(sizeof(MwTokenSlots) == 32);

class CMwTokenIndex {
public:
    // The token's pointers, or null when it was never filed.
    const MwTokenSlots* Find(int32_t token) const {
        if (m_Table.empty()) return nullptr;
        const size_t mask = m_Table.size() - 1;
        for (size_t at = Home(token, mask);; at = (at + 1) & mask) {
            const MwTokenSlots& e = m_Table[at];
            if (!e.used) return nullptr;
            if (e.token == token) return &e;
        }
    }
    // The token's pointers, added (both null) when it was never filed.
    MwTokenSlots& Get(int32_t token) {
        if ((m_Count + 1) * 2 > m_Table.size()) Grow();
        const size_t mask = m_Table.size() - 1;
        size_t at = Home(token, mask);
        for (; m_Table[at].used; at = (at + 1) & mask)
            if (m_Table[at].token == token) return m_Table[at];
        m_Table[at] = MwTokenSlots{};
        m_Table[at].token = token;
        m_Table[at].used = true;
        ++m_Count;
        return m_Table[at];
    }

private:
    static size_t Home(int32_t token, size_t mask) {
        const uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(token)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(x >> 32) & mask;
    }
    void Grow() {
        std::vector<MwTokenSlots> old(m_Table.empty() ? 64 : m_Table.size() * 2);
        old.swap(m_Table);
        const size_t mask = m_Table.size() - 1;
        for (const MwTokenSlots& e : old) {
            if (!e.used) continue;
            size_t at = Home(e.token, mask);
            while (m_Table[at].used) at = (at + 1) & mask;
            m_Table[at] = e;
        }
    }

    std::vector<MwTokenSlots> m_Table;
    size_t m_Count = 0;
};
