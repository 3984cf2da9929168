// The host's activity log (1050 -> 1051): every order event and fill of the
// book, kept in the order they happened, and the pages of four records a
// request asks for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/NetPositions.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kActivityRequestSize = 88;
constexpr size_t kActivityRecordSize = 74;
constexpr size_t kActivityFirstRecord = 42;
constexpr int kActivityPage = 4;
static_assert(kActivityFirstRecord + kActivityPage * kActivityRecordSize <= 1024);

// One row of the log: an order event ("  " entry, "OM", "OC") or a fill
// side ("B ", "S "; "TM", "TC" after the trade's outcome).
struct Activity {
    uint64_t key = 0;  // the event number, from 1: the page key of the record
    std::string code;  // two characters
    double order = 0;
    int32_t user = 0, token = 0;
    std::string member, account, participant;
    int16_t book = 1, side = 1, proClient = 0;
    int32_t quantity = 0, price = 0, goodTill = 0, disclosed = 0, minFill = 0, trigger = 0, trade = 0;
    uint16_t terms = 0;
    uint32_t time = 0;
    uint8_t openClose = ' ', cover = ' ';
};

class ActivityLog {
public:
    void AddOrder(const BookOrder& o, const char* code);
    // `time`: the fill's, or the outcome's for "TM" and "TC".
    void AddFill(const FillSide& f, const BookOrder* o, const char* code, uint32_t time);
    // The 1051 page a well-formed 1050 asks for.
    // `users` gives the branch the request's branch at 52 filters by.
    Bytes Page(const Bytes& request, const std::map<int32_t, UserPlace>& users, uint32_t exchTime) const;

private:
    std::vector<Activity> rows_;
};

}  // namespace hostsim
