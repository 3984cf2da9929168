// The remembered client details of one market ("Save Previous Order
// Details"): kept per market by the order entry, written by the order window
// and saved as the user value "Client Detail" at log-off.
#pragma once

#include <cstddef>
#include <cstdint>

struct CLIENT_DETAIL {
    int32_t remember_account;      // 1 on, 0 off
    int32_t remember_participant;  // 1 on, 0 off
    int16_t pro_cli;               // 1 PRO, 2 CLI
    char account[11];              // at most 10 characters
    char participant[13];          // at most 12 characters
    int32_t slicing;               // user-level order slicing: 1 on
};
static_assert(sizeof(CLIENT_DETAIL) == 40);
static_assert(offsetof(CLIENT_DETAIL, account) == 10 && offsetof(CLIENT_DETAIL, slicing) == 36);
