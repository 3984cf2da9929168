// The list of the user's market watches: free slots, unused numbers, look-ups
// by number and name, renaming, closing and removal.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "common/WindowKinds.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowThreadCall.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/MarketWatchNumbers.h"
#include "runtime/SessionLink.h"

// Each entry holds a number and a value. Number 0 marks a free slot, a positive number an open
// watch, a negative one a closed watch that keeps its slot. MarketWatchLock guards this list and
// the names.
std::vector<MARKET_WATCH_ENTRY> MarketWatchEntries(5, MARKET_WATCH_ENTRY{0, -1});
// Runs parallel to MarketWatchEntries by index, so whoever adds or erases in one list must do the
// same in the other.
std::vector<std::string> MarketWatchNames(5);
// Recursive because methods that hold it call others that take it, as AddMarketWatch does with
// GetUnusedMarketWatchNumber.
std::recursive_mutex MarketWatchLock;
std::atomic<int> MarketWatchFirstWindowFlag{0};

namespace {

constexpr int kMaxMarketWatches = 5;

using Lock = std::lock_guard<std::recursive_mutex>;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal takes its length from the first text alone.
    // The casts keep characters above 127 from reaching tolower as negative values, which it does
    // not allow.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The caller holds MarketWatchLock. With no free slot the result is the size of the list, which
// AddMarketWatch uses as the place to append.
int FirstFreeSlot() {
    for (size_t i = 0; i < MarketWatchEntries.size(); ++i)
        if (MarketWatchEntries[i][0] == 0) return static_cast<int>(i);
    return static_cast<int>(MarketWatchEntries.size());
}

// Signs are ignored, so 2 and -2 both find watch 2, open or closed. The number 0 matches a free
// slot.
int IndexOf(int number) {
    for (size_t i = 0; i < MarketWatchEntries.size(); ++i)
        if (std::abs(MarketWatchEntries[i][0]) == std::abs(number)) return static_cast<int>(i);
    return -1;
}

}  // namespace

int CUtility::GetFirstFreeMarketWatchSlot() {
    Lock lock(MarketWatchLock);
    return FirstFreeSlot();
}

// Looks only at the entries before the first free slot, which relies on used entries lying
// together at the front. With the numbers 1, -2, 4 the result is 3: a closed watch still holds its
// number. The loop ends because k entries can rule out at most k numbers.
int CUtility::GetUnusedMarketWatchNumber() {
    Lock lock(MarketWatchLock);
    const int k = FirstFreeSlot();
    for (int n = 1;; ++n) {
        const auto end = MarketWatchEntries.begin() + k;
        if (std::none_of(MarketWatchEntries.begin(), end, [n](const MARKET_WATCH_ENTRY& e) { return std::abs(e[0]) == n; }))
            return n;
    }
}

// With a name it only reopens the watch of that name and ignores value, giving -1 if there is
// none. With an empty name it creates a watch. It returns the watch's number, or 100 when all
// slots are used.
int CUtility::AddMarketWatch(const std::string& name, int value) {
    Lock lock(MarketWatchLock);
    if (!name.empty()) {
        for (size_t i = 0; i < MarketWatchNames.size() && i < MarketWatchEntries.size(); ++i) {
            if (SameIgnoringCase(MarketWatchNames[i], name)) {
                MarketWatchEntries[i][0] = std::abs(MarketWatchEntries[i][0]);  // a closed one reopens
                return MarketWatchEntries[i][0];
            }
        }
        return -1;
    }
    const int slot = FirstFreeSlot();
    // SetMarketWatchEntry shortens the lists when it removes a watch, so room may have to be made
    // again. With four used entries left, slot 4 equals the size and one entry is appended.
    if (slot == static_cast<int>(MarketWatchEntries.size()) && slot < kMaxMarketWatches) {
        MarketWatchEntries.push_back({0, -1});
        MarketWatchNames.resize(MarketWatchEntries.size());
    }
    if (slot >= kMaxMarketWatches) return 100;
    const int n = GetUnusedMarketWatchNumber();
    // A value of -1 is stored as 0, since -1 is what GetMarketWatchValue returns for an unknown
    // number.
    MarketWatchEntries[static_cast<size_t>(slot)] = {n, value == -1 ? 0 : value};
    MarketWatchNames[static_cast<size_t>(slot)] = "MW" + std::to_string(n);
    return n;
}

int CUtility::FindMarketWatchNumber(int number) {
    Lock lock(MarketWatchLock);
    return IndexOf(number);
}

int CUtility::GetMarketWatchName(int number, std::string& name) {
    Lock lock(MarketWatchLock);
    const int i = IndexOf(number);
    if (i < 0 || i >= static_cast<int>(MarketWatchNames.size())) return 0;
    name = MarketWatchNames[static_cast<size_t>(i)];
    return 1;
}

// Stored values above 500 are reported as 0, while the entry itself keeps them.
int CUtility::GetMarketWatchValue(int number) {
    Lock lock(MarketWatchLock);
    const int i = IndexOf(number);
    if (i < 0) return -1;
    const int32_t value = MarketWatchEntries[static_cast<size_t>(i)][1];
    return value > 500 ? 0 : value;
}

// The arguments choose the action: (-2, any value) closes watch 2, (2, -1) removes it, and (2, 40)
// sets its value to 40. Setting a value does not reopen a closed watch; AddMarketWatch does that.
int CUtility::SetMarketWatchEntry(int number, int value) {
    Lock lock(MarketWatchLock);
    const int i = IndexOf(number);
    if (i < 0) return 0;
    const auto index = static_cast<size_t>(i);
    if (number < 0) {
        MarketWatchEntries[index][0] = number;  // closed: keeps its slot and name
    } else if (value == -1) {
        // Later entries move down by one, so an index obtained from FindMarketWatchNumber before
        // this no longer holds.
        MarketWatchEntries.erase(MarketWatchEntries.begin() + i);
        if (index < MarketWatchNames.size()) MarketWatchNames.erase(MarketWatchNames.begin() + i);
    } else {
        MarketWatchEntries[index][1] = value;
    }
    return 1;
}

// Refuses a name that another watch has, but accepts the watch's own present name.
int CUtility::RenameMarketWatch(int number, const std::string& name) {
    Lock lock(MarketWatchLock);
    const int i = IndexOf(number);
    if (i < 0 || i >= static_cast<int>(MarketWatchNames.size())) return 0;
    for (size_t j = 0; j < MarketWatchNames.size(); ++j)
        if (static_cast<int>(j) != i && MarketWatchNames[j] == name) return 0;
    MarketWatchNames[static_cast<size_t>(i)] = name;
    return 1;
}

// Closed watches count as well, as they still occupy a slot.
int CUtility::CountMarketWatches() {
    Lock lock(MarketWatchLock);
    return static_cast<int>(std::count_if(MarketWatchEntries.begin(), MarketWatchEntries.end(),
                                          [](const MARKET_WATCH_ENTRY& e) { return e[0] != 0; }));
}

int CUtility::GetOpenMarketWatchNumbers(std::vector<int>& numbers) {
    Lock lock(MarketWatchLock);
    numbers.clear();
    const int c = CountMarketWatches();
    // Goes over the first c entries only, which again relies on the used entries being at the
    // front.
    for (int i = 0; i < c && i < static_cast<int>(MarketWatchEntries.size()); ++i)
        if (MarketWatchEntries[static_cast<size_t>(i)][0] > 0) numbers.push_back(MarketWatchEntries[static_cast<size_t>(i)][0]);
    return static_cast<int>(numbers.size());
}

// Works on a copy of the open numbers, so a closed watch's number counts as free here. With 1 and
// 3 open the result is 2, 4, 5.
int CUtility::GetFreeMarketWatchNumbers(std::vector<int>& numbers) {
    std::vector<int> open;
    const int c = GetOpenMarketWatchNumbers(open);
    numbers.clear();
    for (int n = 1; n <= kMaxMarketWatches && static_cast<int>(numbers.size()) < kMaxMarketWatches - c; ++n)
        if (std::find(open.begin(), open.end(), n) == open.end()) numbers.push_back(n);
    return static_cast<int>(numbers.size());
}

// Works on the list passed in, so it takes no lock. The numbers come back negative, as they are
// stored.
int CUtility::GetClosedMarketWatchNumbers(std::vector<int>& numbers,
                                          const std::vector<std::array<int32_t, 2>>& entries) {
    numbers.clear();
    const auto c = std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e[0] != 0; });
    for (long i = 0; i < c; ++i)
        if (entries[static_cast<size_t>(i)][0] < 0) numbers.push_back(entries[static_cast<size_t>(i)][0]);
    return static_cast<int>(numbers.size());
}

int CUtility::GetPaneNumberAt(int index) {
    Lock lock(MarketWatchLock);
    if (index < 0 || index >= static_cast<int>(MarketWatchEntries.size())) return 0;
    return std::abs(MarketWatchEntries[static_cast<size_t>(index)][0]);
}

// The result is the window's place in the session's registry, not an index into
// MarketWatchEntries. The window is asked directly on the calling thread, unlike in
// FindMarketWatchIndex.
int CUtility::FindMarketWatchWindow(int number) const {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr) return -1;
    for (int i = 0; i < kMaxMarketWatches; ++i) {
        CWnd* window = session->GetRegisteredWindow(kKindMarketWatch, i);
        if (!IsValidWindow(window)) continue;
        auto* rows = dynamic_cast<CMarketWatchRows*>(window);
        if (rows != nullptr && rows->GetWatchNumber() == number) return i;
    }
    return -1;
}

int CUtility::FindMarketWatchIndex(int number) {
    const CSessionLink* session = GetSessionLink();
    if (session == nullptr || number < 1 || number > kMaxMarketWatches) return -1;
    for (int i = 0; i < kMaxMarketWatches; ++i) {
        const HWND handle = session->GetRegisteredWindowHandle(kKindMarketWatch, i);
        if (!handle || !::IsWindow(handle)) continue;
        // Stays 0 if the window is of another type, and 0 can never match because number is at
        // least 1. The lambda writes to this local, so the call must have finished when it
        // returns.
        int found = 0;
        AfxCallOnWindowThread(handle, [&](CWnd& window) {
            if (auto* rows = dynamic_cast<CMarketWatchRows*>(&window)) found = rows->GetWatchNumber();
        });
        if (found == number) return i;
    }
    return -1;
}

int CUtility::IsValidMarketWatchRow(const void* row) {
    if (row == nullptr) return 0;
    int16_t shorts[2];
    int32_t longs[4];
    // The row starts with two 16-bit values followed by four 32-bit ones, 20 bytes that must all
    // be readable. Copying them out avoids any demand on the row's alignment.
    std::memcpy(shorts, row, sizeof shorts);
    std::memcpy(longs, static_cast<const char*>(row) + sizeof shorts, sizeof longs);
    // Only the low 16 bits are the row type: 0x00020003 gives 3. Values from 0x8000 up turn
    // negative and fail the range test.
    const int rowType = static_cast<int16_t>(longs[1] & 0xFFFF);
    // The plain range tests come first, so the lock is taken only for a row that passes them.
    if (longs[0] <= 0) return 0;
    if (longs[2] < 0) return 0;
    if (rowType < 1 || rowType > 7) return 0;
    // Numbers are not closed up when a watch is deleted: a listed number above the count is valid.
    if (shorts[0] < 0 || (shorts[0] > CountMarketWatches() && FindMarketWatchNumber(shorts[0]) < 0)) return 0;
    if (longs[3] < 0 || longs[3] > 3) return 0;
    if (shorts[1] < 0 || shorts[1] > 500) return 0;
    return 1;
}
