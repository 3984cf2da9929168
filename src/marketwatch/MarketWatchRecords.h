// The records that pass between the market watch decoder (kind 24), its
// subscribers (the market watch windows, kind 7, and the option chain, kind
// 77) and the definitions store (kind 14). In-process records that hold
// pointers or containers are not pinned to a byte size; the rest are.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

// Requester slots of a subscription: 1-5 the market watches, 6 the option chain.
constexpr int kMwOptionChainSlot = 6;
constexpr int kMwWatchCount = 5;

// One subscription, as a subscriber sends it with WM_MW_SUBSCRIBE (allocated
// with new; the decoder copies it and deletes it).
struct MW_TOKEN_SUBSCRIPTION {
    int32_t market_type = 0;       // market type index 1-4 (the option chain sends 1)
    int32_t expiry = 0;            // exchange time; -1 in an underlying's entry
    int32_t strike = 0;            // host units; -1 in an underlying's entry
    char option_type[3] = {};      // "CE", "PE"; "XX" in an underlying's entry
    int32_t last_price = 0;        // kept up to date by the decoders
    int32_t last_open_interest = 0;  // kept by the 7130 decoder
    int32_t underlying = 0;        // token of the underlying asset; 0 when none
    std::vector<int32_t> dependants;  // in an underlying's entry: the options on it
    int32_t slot = 0;              // requester slot 1-6
    int32_t mw_mark = 0;           // 1 from a market watch (stays once set), 0 from the option chain
    char instrument[7] = {};       // instrument name, NUL-padded ("FUTIRC")
};

// Who holds a token: the market type of its latest subscription, then one
// holder count per requester slot 1-6.
struct TOKENMAPDATA {
    int32_t market_type = -1;
    int32_t counts[6] = {0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(TOKENMAPDATA) == 28);

// Which market watches show an asset: counts of watches 1-5, then whether the
// asset's bond yield is computed from 7213.
struct tagAssetTokenMapData {
    int32_t counts[5] = {0, 0, 0, 0, 0};
    int32_t yield_flag = 0;
};
static_assert(sizeof(tagAssetTokenMapData) == 24);

// One two-legged row (spread or cross-currency contract), filed in the
// decoder's spread table under the text of its first leg and of its negated
// second leg. Prices in host units.
struct MW_SPREAD_ENTRY {
    int32_t leg1_token;
    int32_t leg2_token;
    int32_t leg1_price;
    int32_t leg2_price;
    int32_t leg1_volume;
    int32_t leg2_volume;
    int32_t price_difference;  // leg 2 price - leg 1 price
    int32_t creating_slot;
    int32_t holders;
    int32_t leg1_buy_price;
    int32_t leg2_buy_price;
    int32_t leg1_buy_quantity;
    int32_t leg2_buy_quantity;
    int32_t leg1_sell_price;
    int32_t leg2_sell_price;
    int32_t leg1_sell_quantity;
    int32_t leg2_sell_quantity;
    int32_t spread_buy_price;  // the spread's own book
    int32_t spread_buy_quantity;
    int32_t spread_sell_price;
    int32_t spread_sell_quantity;
};
static_assert(sizeof(MW_SPREAD_ENTRY) == 84);

// Implied volatility in percent (for a futures row the implied carry in basis
// points per year) and the greeks of one option.
struct OPTION_GREEKS {
    double iv;
    double delta;
    double gamma;
    double theta;
    double vega;
    double rho;
};
static_assert(sizeof(OPTION_GREEKS) == 48);

// The greeks of a row by option token, ascending: a sorted array, so that a
// row without greeks (nearly every row) copies and frees nothing, as rows
// are copied into a slow window's waiting results and out again.
class MwGreeks {
public:
    using value_type = std::pair<int32_t, OPTION_GREEKS>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    MwGreeks() = default;
    MwGreeks(const MwGreeks&) = default;
    MwGreeks(MwGreeks&&) noexcept = default;
    MwGreeks& operator=(MwGreeks&&) noexcept = default;
    // Rows are assigned over rows as results are merged; nearly all have no
    // greeks, and then there is nothing to copy.
    MwGreeks& operator=(const MwGreeks& other) {
        if (!other.m_Items.empty() || !m_Items.empty()) m_Items = other.m_Items;
        return *this;
    }

    iterator begin() { return m_Items.begin(); }
    iterator end() { return m_Items.end(); }
    const_iterator begin() const { return m_Items.begin(); }
    const_iterator end() const { return m_Items.end(); }
    bool empty() const { return m_Items.empty(); }
    size_t size() const { return m_Items.size(); }
    const_iterator find(int32_t token) const {
        const auto it = LowerBound(token);
        return it != m_Items.end() && it->first == token ? it : m_Items.end();
    }
    size_t count(int32_t token) const { return find(token) != m_Items.end() ? 1 : 0; }
    // Adds token's greeks unless it has some already (as a map's emplace).
    bool emplace(int32_t token, const OPTION_GREEKS& g) {
        const auto it = LowerBound(token);
        if (it != m_Items.end() && it->first == token) return false;
        m_Items.insert(it, value_type{token, g});
        return true;
    }
    OPTION_GREEKS& operator[](int32_t token) {
        auto it = LowerBound(token);
        if (it == m_Items.end() || it->first != token) it = m_Items.insert(it, value_type{token, OPTION_GREEKS{}});
        return it->second;
    }

private:
    std::vector<value_type>::const_iterator LowerBound(int32_t token) const {
        return std::lower_bound(m_Items.begin(), m_Items.end(), token,
                                [](const value_type& v, int32_t t) { return v.first < t; });
    }
    std::vector<value_type>::iterator LowerBound(int32_t token) {
        return std::lower_bound(m_Items.begin(), m_Items.end(), token,
                                [](const value_type& v, int32_t t) { return v.first < t; });
    }
    std::vector<value_type> m_Items;
};

// One row update for one token and market type.
struct CMWThrdHndResult {
    int32_t token = 0;
    int32_t market_type = 0;
    int32_t oi_change = 0;        // 7130: the rise of open interest
    double percentage_change = 0;  // last traded price against the close price
    MwGreeks greeks;              // by option token
    int32_t contract_status = 0;  // the record's status word, sign-widened; 3 suspended
    int32_t dated_window = 0;     // 1 when today's start lies in the contract's dated window
    double yield = 0;             // "FUTIRC" implied yield, asset bond yield
};

// One spread row update (kind 5); byte offsets are what the window side reads.
struct CMWThrdHndSpdResult {
    int32_t leg1_token;
    int32_t leg2_token;
    int32_t kind;              // always 5
    int32_t price_difference;  // leg 2 last price - leg 1 last price
    int32_t reserved1;
    int32_t leg_buy_price;     // leg 2 best buy - leg 1 best sell
    int32_t leg_buy_quantity;
    int32_t leg_sell_price;    // leg 2 best sell - leg 1 best buy
    int32_t leg_sell_quantity;
    int32_t buy_gap;           // leg buy price - the spread's best sell
    int32_t buy_gap_quantity;
    int32_t sell_gap;          // the spread's best buy - leg sell price
    int32_t sell_gap_quantity;
    int32_t traded;            // 7208: both legs have traded
    double buy_ratio;          // leg 1 best buy / leg 2 best sell
    int32_t buy_ratio_quantity;
    int32_t reserved2;
    double sell_ratio;         // leg 1 best sell / leg 2 best buy
    int32_t sell_ratio_quantity;
    int32_t reserved3;
    double price_ratio;        // leg 1 last / leg 2 last
};
static_assert(sizeof(CMWThrdHndSpdResult) == 96);
static_assert(offsetof(CMWThrdHndSpdResult, price_difference) == 12);
static_assert(offsetof(CMWThrdHndSpdResult, leg_buy_price) == 20);
static_assert(offsetof(CMWThrdHndSpdResult, buy_gap) == 36);
static_assert(offsetof(CMWThrdHndSpdResult, traded) == 52);
static_assert(offsetof(CMWThrdHndSpdResult, buy_ratio) == 56);
static_assert(offsetof(CMWThrdHndSpdResult, sell_ratio) == 72);
static_assert(offsetof(CMWThrdHndSpdResult, price_ratio) == 88);

// The outstanding results of one market watch window. The decoder raises the
// count per post; the window lowers it when it frees the message
// (ReleaseResultMessage). Lives as long as the process. One cache line each,
// so that one window's traffic does not move another's counters.
struct alignas(64) MW_FLOW_COUNT {
    std::atomic<int32_t> outstanding{0};
    std::atomic<int32_t> waiting{0};  // the decoder holds newer results for the window
    std::atomic<HWND> decoder{nullptr};
    std::atomic<bool> askPosted{false};  // a WM_MW_RESULTS_TAKEN is on its way to the decoder
    int32_t number = 0;               // the window's market watch number 1-5
};

// The counters of market watches 1-5, for the life of the process.
MW_FLOW_COUNT* ProcessFlowCounts();

struct MW_SHARED_RESULTS;

// What the decoder posts with WM_HOST_DATA (wParam) and WM_MW_RESULT_7213,
// with the packet's pooled buffer as the LPARAM. The decoder's posts of one
// packet share the arrays and the buffer (shared set: every window only reads
// them, the last release frees them); a record made elsewhere owns its arrays.
// Either way the receiver frees the record and the buffer with one
// ReleaseResultMessage.
struct MW_RESULT_MSG {
    std::vector<CMWThrdHndResult>* results = nullptr;      // may be null
    std::vector<CMWThrdHndSpdResult>* spreads = nullptr;  // may be null
    int16_t segment = 0;                                 // 0 CM, 1 CD
    MW_FLOW_COUNT* flow = nullptr;                       // null for the option chain
    MW_SHARED_RESULTS* shared = nullptr;                 // the decoder's; null in a record of its own
    int32_t weight = 1;                                  // what it counts in flow->outstanding: packets carried
    // The packet's bytes that arrived (at most its pooled block), so that a
    // receiver reads its records within them; 0 when unknown.
    size_t length = 0;
};

// The receiver's release of one post, on its own thread: the record and its
// arrays, and the packet's pooled buffer `packet` (a shared record's buffer
// goes with its last release, whatever `packet` says); then the window's
// outstanding count is lowered, and a count that reaches 0 while results wait
// tells the decoder (WM_MW_RESULTS_TAKEN), once until the decoder has taken
// that. Either may be null.
void ReleaseResultMessage(MW_RESULT_MSG* message, LPARAM packet);
// The release of a result message its watch never got (closed first).
void ReleaseDroppedResult(const struct MSG& message);

// A request of WM_MW_STORE to the definitions store, in the sender's stack
// while the sender waits. The flags are tested reload, delete, then store.
struct MW_STORE_REQUEST {
    int32_t first_row;
    int32_t last_row;
    int32_t watch;
    int32_t mark;         // store the watch number negated in the watch list
    int32_t save;         // write the definition file of the request's market
    int32_t delete_flag;  // the watch's rows are deleted and the watch unlisted
    int32_t reload;       // rebuild the compositions from the definition file
    int16_t market;
};
static_assert(offsetof(MW_STORE_REQUEST, market) == 28 && sizeof(MW_STORE_REQUEST) == 32);
