/*
 * Decides which entries are held and stores their replies and later confirmations in one queue.
 * For each arriving entry TakeEntry is asked first; KeepReply then records the orders made, and
 * only for those does KeepConfirmation store anything until Release.
 */
#include "sim/HeldReplies.h"

namespace hostsim {

bool HeldReplies::IsEntryCode(uint16_t code) {
    switch (code) {
        case 2000: case 2020: case 2080: case 2006: case 2010: case 2004:
        case 2100: case 2102: case 2104:
            return true;
        default: return false;
    }
}

// A second hold of the same code replaces the setting and its count; items already kept stay.
void HeldReplies::Hold(uint16_t code, int after) { settings_[code] = Setting{true, after}; }

// Each call uses up one entry, so ask once per entry. With after=2 the first two calls return
// false and the third true.
bool HeldReplies::TakeEntry(uint16_t code) {
    auto it = settings_.find(code);
    if (it == settings_.end() || !it->second.on) return false;
    if (it->second.letThrough > 0) {
        --it->second.letThrough;
        return false;
    }
    return true;
}

void HeldReplies::KeepReply(uint16_t code, int link, std::vector<Bytes> replies, double firstOrder, double nextOrder) {
    Item item;
    item.code = code;
    item.reply = true;
    item.link = link;
    item.replies = std::move(replies);
    items_.push_back(std::move(item));
    // The range is half open: 101 to 103 marks 101 and 102, and equal bounds mark none.
    for (double n = firstOrder; n < nextOrder; n += 1) orders_[n] = code;
}

bool HeldReplies::HoldsOrder(double order) const { return order != 0 && orders_.count(order) != 0; }

void HeldReplies::KeepConfirmation(double order, Bytes message, std::vector<int> links) {
    auto it = orders_.find(order);
    if (it == orders_.end()) return;
    Item item;
    item.code = it->second;
    item.message = std::move(message);
    item.links = std::move(links);
    items_.push_back(std::move(item));
}

std::vector<HeldReplies::Item> HeldReplies::Release(uint16_t code) {
    settings_.erase(code);
    // Once the orders are forgotten, HoldsOrder is false for them and their next confirmations are
    // no longer kept.
    std::erase_if(orders_, [code](const auto& o) { return o.second == code; });
    std::vector<Item> out;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->code != code) {
            ++it;
            continue;
        }
        out.push_back(std::move(*it));
        it = items_.erase(it);
    }
    return out;
}

}  // namespace hostsim
