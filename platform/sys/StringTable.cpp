#include "platform/sys/StringTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sys/StringTableData.h"

namespace platform {
namespace {

// Texts added by tests; any thread may read them. Replaced texts are kept so
// that pointers handed out earlier stay valid.
std::mutex gTestMutex;
std::map<UINT, std::unique_ptr<std::string>> gTestTexts;
std::vector<std::unique_ptr<std::string>> gRetired;

// The program's table; constant-initialised, so it is empty (not garbage)
// whatever order the static initialisers run in.
const detail::StringEntry* gEntries = nullptr;
size_t gEntryCount = 0;

const char* Find(UINT id) {
    {
        std::lock_guard<std::mutex> lock(gTestMutex);
        auto it = gTestTexts.find(id);
        if (it != gTestTexts.end()) return it->second->c_str();
    }
    const detail::StringEntry* begin = gEntries;
    const detail::StringEntry* end = begin + gEntryCount;
    auto it = std::lower_bound(begin, end, id, [](const detail::StringEntry& e, UINT v) { return e.id < v; });
    return (it != end && it->id == id) ? it->text : nullptr;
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
