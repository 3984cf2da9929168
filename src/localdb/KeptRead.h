// One read of the local database kept from one call to the next: it is made
// again only when what holds its record set has committed since
// (CKorvexDB::ReadStamp). A kept answer takes no record lock: it is what was
// committed when it was read, and nothing has been committed there since.
#pragma once

#include <cstdint>
#include <cstring>

#include "localdb/CKorvexDB.h"

namespace localdb {

template <class Key, class Value>
struct Kept {
    const CKorvexDB* db = nullptr;
    int16_t market = 0;
    uint64_t stamp = 0;  // 0: nothing kept
    Key key{};
    Value value{};
};

// The kept record when it was read under `stamp` with the same key;
// otherwise `read(&record)` into a fresh record, kept when it answers 0.
template <class Key, class Value, class Read>
int KeepOrRead(Kept<Key, Value>& kept, const CKorvexDB& db, int16_t market, uint64_t stamp, const Key& key,
               Value* out, Read read) {
    if (stamp != 0 && kept.stamp == stamp && kept.db == &db && kept.market == market &&
        std::memcmp(&kept.key, &key, sizeof key) == 0) {
        if (out) *out = kept.value;
        return 0;
    }
    Value value{};
    const int r = read(&value);
    if (r == 0 && out) *out = value;
    kept.stamp = 0;
    if (r == 0 && stamp != 0) {
        kept.db = &db;
        kept.market = market;
        kept.key = key;
        kept.value = value;
        kept.stamp = stamp;
    }
    return r;
}

}  // namespace localdb
