#include "platform/sys/StringTable.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sys/StringTableData.h"

namespace platform {
namespace {

// Texts added by tests; any thread may read them. Replaced texts are kept so
// that pointers handed out earlier stay valid. Until a test adds one, a
// look-up takes no lock.
std::mutex gTestMutex;
std::map<UINT, std::unique_ptr<std::string>> gTestTexts;
std::vector<std::unique_ptr<std::string>> gRetired;
std::atomic<bool> gHasTestTexts{false};

// The program's table; constant-initialised, so it is empty (not garbage)
// whatever order the static initialisers run in.
const detail::StringEntry* gEntries = nullptr;
size_t gEntryCount = 0;

// The table by a hash of the id: a look-up reads a slot or two, where a
// binary search reads a cache line at each of its steps, each one a miss
// when a message's line takes its dozen texts after the thread has slept.
// Made at the first look-up of the installed table, and again should the
// table be installed anew; the first entry of an id wins, as the search's.
struct HashedTexts {
    struct Slot {
        uint32_t key = 0;  // the id + 1; 0 is an empty slot
        const char* text = nullptr;
    };
    const detail::StringEntry* source = nullptr;
    size_t count = 0;
    std::vector<Slot> slots;  // 2^bits of them, at most half full
    int bits = 4;

    // The product's top bits: its low ones would follow the id's low bits.
    size_t Home(UINT id) const { return size_t((uint32_t(id) * 0x9E3779B1u) >> (32 - bits)); }
    const char* Find(UINT id) const {
        for (size_t i = Home(id);; i = (i + 1) & (slots.size() - 1)) {
            const Slot& s = slots[i];
            if (s.key == 0) return nullptr;
            if (s.key == uint32_t(id) + 1) return s.text;
        }
    }
};

std::mutex gHashMutex;
std::atomic<const HashedTexts*> gHashed{nullptr};
// Every index made stays for the process: a reader may still hold an older
// one, and a thread may look a text up while the program exits.
std::vector<std::unique_ptr<HashedTexts>>& HashedMade() {
    static auto* made = new std::vector<std::unique_ptr<HashedTexts>>;
    return *made;
}

const HashedTexts& Hashed() {
    const HashedTexts* h = gHashed.load(std::memory_order_acquire);
    if (h && h->source == gEntries && h->count == gEntryCount) return *h;
    std::lock_guard<std::mutex> lock(gHashMutex);
    h = gHashed.load(std::memory_order_acquire);
    if (h && h->source == gEntries && h->count == gEntryCount) return *h;
    auto made = std::make_unique<HashedTexts>();
    made->source = gEntries;
    made->count = gEntryCount;
    while ((size_t(1) << made->bits) < 2 * gEntryCount) ++made->bits;
    const size_t size = size_t(1) << made->bits;
    made->slots.resize(size);
    for (size_t e = 0; e < gEntryCount; ++e) {
        const uint32_t key = uint32_t(gEntries[e].id) + 1;
        for (size_t i = made->Home(gEntries[e].id);; i = (i + 1) & (size - 1)) {
            HashedTexts::Slot& s = made->slots[i];
            if (s.key == key) break;  // a later entry of the same id
            if (s.key == 0) {
                s = HashedTexts::Slot{key, gEntries[e].text};
                break;
            }
        }
    }
    h = made.get();
    HashedMade().push_back(std::move(made));
    gHashed.store(h, std::memory_order_release);
    return *h;
}

const char* Find(UINT id) {
    if (gHasTestTexts.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(gTestMutex);
        auto it = gTestTexts.find(id);
        if (it != gTestTexts.end()) return it->second->c_str();
    }
    return Hashed().Find(id);
}

}  // namespace

void detail::InstallStringEntries(const StringEntry* entries, size_t count) {
    gEntries = entries;
    gEntryCount = count;
}

bool LoadString(UINT id, std::string& out) {
    const char* t = Find(id);
    if (!t) {
        out.clear();
        return false;
    }
    out = t;
    return true;
}

const char* StringText(UINT id) {
    const char* t = Find(id);
    return t ? t : "";
}

void AddTestString(UINT id, const std::string& text) {
    std::lock_guard<std::mutex> lock(gTestMutex);
    gHasTestTexts.store(true, std::memory_order_release);
    auto& slot = gTestTexts[id];
    if (slot) gRetired.push_back(std::move(slot));
    slot = std::make_unique<std::string>(text);
}

void ClearTestStrings() {
    std::lock_guard<std::mutex> lock(gTestMutex);
    for (auto& [id, text] : gTestTexts) gRetired.push_back(std::move(text));
    gTestTexts.clear();
}

}  // namespace platform
