// The replies and confirmations the host keeps back on command (`hold CODE
// on|off|after=N`): entries of CODE are booked and trade as usual, but their
// reply and the confirmations of their orders wait until the hold ends, so
// that a test can see a terminal with an order in flight (across its own
// restart, too). The confirmations are stamped and kept for downloads when
// they are made, as always; only their sending waits. Pure: the server
// sends what Release gives back.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

class HeldReplies {
public:
    struct Item {
        uint16_t code = 0;  // the entry code whose hold kept it back
        // A reply: the entry's replies (not yet stamped) for the asking link.
        bool reply = false;
        int link = 0;
        std::vector<Bytes> replies;
        // A confirmation: stamped and kept; the links it was due to then.
        Bytes message;
        std::vector<int> links;
    };

    // The codes a hold takes: the order entries.
    static bool IsEntryCode(uint16_t code);
    // `hold CODE on` (after = 0), `hold CODE after=N`: the entries of CODE
    // are held from the (N+1)th answered on.
    void Hold(uint16_t code, int after);
    // Whether the entry of `code` that arrives now is held (counting the
    // entries that `after=N` lets through).
    bool TakeEntry(uint16_t code);
    // The held entry's replies, and the orders it made: the book's numbers
    // from `firstOrder` below `nextOrder`.
    void KeepReply(uint16_t code, int link, std::vector<Bytes> replies, double firstOrder, double nextOrder);
    // Whether confirmations of the order wait.
    bool HoldsOrder(double order) const;
    void KeepConfirmation(double order, Bytes message, std::vector<int> links);
    // `hold CODE off`: ends the hold and gives back what it kept, in the order it came.
    std::vector<Item> Release(uint16_t code);

private:
    struct Setting {
        bool on = false;
        int letThrough = 0;  // entries still answered before the hold starts
    };
    std::map<uint16_t, Setting> settings_;
    std::map<double, uint16_t> orders_;  // held orders -> the code of their entry
    std::deque<Item> items_;
};

}  // namespace hostsim
