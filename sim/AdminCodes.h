// Transaction and error codes of the member's administration: limits, user
// lists, passwords, user resets, the trade switches and unlocks. Every reply
// is its request's code plus one.
#pragma once

#include <cstdint>

#include "sim/Codes.h"

namespace hostsim {

enum : uint16_t {
    kTcUnlockListReq = 5116,
    kTcUnlockListReply = 5117,
    kTcUserDetailsReq = 5118,
    kTcUserDetailsReply = 5119,
    kTcBranchListReq = 5122,
    kTcBranchListReply = 5123,
    kTcBranchLimitReq = 5124,
    kTcBranchLimitReply = 5125,
    kTcUserListReq = 5126,
    kTcUserListReply = 5127,
    kTcUserLimitReq = 5128,
    kTcUserLimitReply = 5129,
    // 5133/5134, the order limits, are kTcUserLimitsReq and kTcUserLimitsReply.
    kTcPwdUserListReq = 5135,
    kTcPwdUserListReply = 5136,
    kTcSpdLimitInq = 5254,
    kTcSpdLimitReply = 5255,
    kTcTrdStatusReq = 5277,
    kTcTrdStatusReply = 5278,
    kTcColStatusReq = 5298,
    kTcColStatusReply = 5299,
    kTcCollCodeListReq = 5302,
    kTcCollCodeListReply = 5303,
    kTcCollLimitInq = 5304,
    kTcCollLimitInqReply = 5305,
    kTcCollLimitViewReq = 5318,
    kTcCollLimitViewReply = 5319,
    kTcPwdStatusReq = 5322,
    kTcPwdStatusReply = 5323,
    kTcUnlockUserReq = 5427,
    kTcUnlockUserReply = 5428,
    kTcResetUserCd = 5584,
    kTcResetUserCdReply = 5585,
    kTcBranchLimitSet = 5716,
    kTcBranchLimitSetReply = 5717,
    kTcCollLimitSet = 5718,
    kTcCollLimitSetReply = 5719,
    kTcOrdLimitSetCm = 5721,
    kTcOrdLimitSetCmReply = 5722,
    kTcResetUserCm = 5723,
    kTcResetUserCmReply = 5724,
    kTcUserLimitSet = 5730,
    kTcUserLimitSetReply = 5731,
    kTcOrdLimitSet = 5732,
    kTcOrdLimitSetReply = 5733,
    kTcTrdStatusSet = 5738,
    kTcTrdStatusSetReply = 5739,
    kTcResetPasswordReq = 5740,
    kTcResetPasswordReply = 5741,
    kTcColStatusSet = 5744,
    kTcColStatusSetReply = 5745,
    kTcSpdLimitSet = 5771,
    kTcSpdLimitSetReply = 5772,
};

// The errors the host refuses them with (kErrInvalidUser, 16001, in Codes.h).
enum : uint16_t {
    kErrResubmit = 16017,            // a stale password status reference
    kErrOtherMember = 16041,
    kErrFunctionNotAvailable = 16052,
    kErrActiveUserStatus = 16063,    // an active user's password is not reset
    kErrStatusUnchanged = 16070,
    kErrAdminNotified = 16104,       // a stale reference or echo
    kErrInvalidDealer = 16148,
    kErrNotFound = 16273,
    kErrUploadStopped = 16488,
    kErrLogOffSelf = 16560,
    kErrLimitAboveCm = 16602,
    kErrAlreadyReset = 16683,
    kErrNotAuthorised = 16684,
    kErrAlreadyUnlocked = 16810,
};

}  // namespace hostsim
