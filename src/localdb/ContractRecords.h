#pragma once
// Small argument blocks of the contract-family operations that are not
// records of a dictionary.

#include <cstdint>

#include "localdb/CommonRecords.h"

// Source of WriteSecInfo: the token and the market-type flags to store.
struct SEC_FLAGS_SOURCE {
    int32_t token;
    int16_t flags;
    char reserved[2];
};
static_assert(sizeof(SEC_FLAGS_SOURCE) == 8);

// The security_flags bits of the market types.
enum : int16_t {
    SEC_FLAG_D = 1,
    SEC_FLAG_ODD_LOT = 2,
    SEC_FLAG_NORMAL = 4,
    SEC_FLAG_AUCTION = 8,
    SEC_FLAGS_ALL = 15,
};

// The asset initialisation source: an asset record followed by a flag
// (1: the interest-rate date and value are present).
struct ASSET_INIT_SOURCE {
    ldb_asset_info asset;
    int32_t has_interest_rate;
    char reserved[4];
};
static_assert(sizeof(ASSET_INIT_SOURCE) == 96);
static_assert(offsetof(ASSET_INIT_SOURCE, has_interest_rate) == 88);
