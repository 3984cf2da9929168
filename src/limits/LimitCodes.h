// The transaction codes of the order value limits of branches and users and
// the host error that stops a limit upload. 5717 and 5731, the replies to a
// setting, are the common TC_BRANCH_LIMIT_MSG and TC_USER_LIMIT_MSG.
#pragma once

#include <cstdint>

#include "common/TransactionCodes.h"

constexpr int16_t TC_BRANCH_LIST_REQ = 5122;
constexpr int16_t TC_BRANCH_LIST_REPLY = 5123;
constexpr int16_t TC_BRANCH_LIMIT_REQ = 5124;
constexpr int16_t TC_BRANCH_LIMIT_REPLY = 5125;
constexpr int16_t TC_BRANCH_LIMIT_SET = 5716;
constexpr int16_t TC_USER_LIST_REQ = 5126;
constexpr int16_t TC_USER_LIST_REPLY = 5127;
constexpr int16_t TC_USER_LIMIT_REQ = 5128;
constexpr int16_t TC_USER_LIMIT_REPLY = 5129;
constexpr int16_t TC_USER_LIMIT_SET = 5730;
constexpr int16_t TC_USER_LIMIT_SET_REPLY_2 = 5720;  // read like 5731

constexpr int16_t ERR_UPLOAD_STOPPED = 16488;
