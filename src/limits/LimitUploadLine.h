// One line of a branch or user limit upload file: its checks in their
// order, each failure with its result code, the record a valid line sends,
// and the line as the rewritten file holds it with its result.
#pragma once

#include <string>
#include <vector>

#include "limits/LimitRecords.h"

namespace limits {

// Branch and user order value limits; a user's order and spread limits.
enum class LimitFile { kBranches, kUsers, kOrderLimits };

// The result codes of a line that is not sent.
enum LimitLineCode : int {
    kLimitLineValid = 0,
    kCodeOtherMember = 16041,
    kCodeBadBranchId = 16054,
    kCodeBadLimitType = 16054,
    kCodeBadUserId = 16001,
    kCodeFuturesBuy = 30020,
    kCodeFuturesSell = 30022,
    kCodeOptionsBuy = 30025,
    kCodeOptionsSell = 30026,
    kCodeTooManyFields = 33300,
    // An order limits line's limits.
    kCodeBadValue = 30020,
    kCodeBadQuantity = 30022,
};

// The fields of a line of the file (6 for branches, 7 for users, 5 for
// order limits).
size_t LimitFieldCount(LimitFile file);

// The line's fields, split at commas and untrimmed; a line with fewer
// fields is completed with empty ones (in place, so its result goes after
// them). 0 with the record filled, or the code of the first failing check.
int CheckLimitLine(LimitFile file, std::vector<std::string>& fields, const std::string& member,
                   LIMIT_UPLOAD_RECORD& record);

// An amount field: "Unlimited" in any case gives -1; otherwise at most 11
// integer digits and 2 decimals from 0 to 99999999999.99 lakhs, returned in
// the wire's units (times 10^12). False when the text is none of these.
bool ParseLimitAmount(const std::string& text, double& amount);

// An order limits line: type, member, user, quantity, value in lakhs.
int CheckOrderLimitLine(std::vector<std::string>& fields, const std::string& member, LIMIT_UPLOAD_RECORD& record);

// The line as the rewritten file holds it: the fields joined with commas,
// the result ("Success" or the code) in the place after the format's last
// field, any further fields after it, and the line end when it had one.
std::string LimitResultLine(LimitFile file, std::vector<std::string> fields, int code, bool lineEnd);

}  // namespace limits
