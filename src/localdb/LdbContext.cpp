#include "localdb/LdbContext.h"

#include <cstring>

namespace {

void Name(LDB_DB_CONTEXT& c, const char* name) {
    std::memset(c.name, 0, sizeof c.name);
    std::strncpy(c.name, name, sizeof c.name - 1);
}

thread_local LdbContextTable* t_bound = nullptr;

}  // namespace

LdbContextTable::LdbContextTable() {
    Name(common_, "ComVranCDDB");
    Name(user_[0], "IdvVranCDDB");
    Name(user_[1], "IdvVranCDDB");
}

LDB_DB_CONTEXT* LdbContextTable::Get(int16_t market) {
    if (market == -1) return &common_;
    if (market == 0 || market == 1) return &user_[market];
    return nullptr;
}

namespace localdb {

LdbContextTable& ThreadContexts() {
    if (t_bound) return *t_bound;
    thread_local LdbContextTable own;
    return own;
}

void BindThreadContexts(LdbContextTable* table) { t_bound = table; }

}  // namespace localdb
