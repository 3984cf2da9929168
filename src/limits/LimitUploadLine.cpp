/*
 * Checks the split fields of a limit upload line and fills a LIMIT_UPLOAD_RECORD from them. Both
 * line checks work left to right, store values as they go and return the code of the first
 * failure, so the record is complete only when kLimitLineValid comes back. They also pad the
 * caller's field list to the file kind's count. LimitResultLine relies on that same count to place
 * the outcome after the fields.
 */
#include "limits/LimitUploadLine.h"

#include <cctype>
#include <cstring>

#include "runtime/CUtility.h"

namespace limits {

namespace {

constexpr double kLakhsToWire = 1e12;
constexpr double kLargestLakhs = 99999999999.99;

// Strips blanks but not tabs. The all-blank case must leave early, since substr from npos would
// throw.
std::string Trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

bool SameNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    // The casts matter: tolower on a negative char is undefined.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A whole number of at most maxDigits digits from 1 to most.
bool ParseId(const std::string& text, int maxDigits, int32_t most, int32_t& id) {
    // The id may already be written when the range test fails, so callers use it only on true.
    const std::string t = Trimmed(text);
    return CUtility::IsValidIntegerText(t.c_str(), maxDigits) && CUtility::ParseLong(t.c_str(), id) && id >= 1 &&
           id <= most;
}

}  // namespace

// Branch lines hold member, branch and four amounts; user lines add the user id after the branch.
// Order limit lines hold type, member, user, quantity and value.
size_t LimitFieldCount(LimitFile file) {
    switch (file) {
        case LimitFile::kBranches: return 6;
        case LimitFile::kUsers: return 7;
        case LimitFile::kOrderLimits: return 5;
    }
    return 7;
}

int CheckOrderLimitLine(std::vector<std::string>& fields, const std::string& member, LIMIT_UPLOAD_RECORD& record) {
    constexpr double kOrderLakhsToWire = 1e12;
    constexpr double kLargestQuantity = 9999999999.0, kLargestValueLakhs = 9999999.99;
    // Returns before the resize, which would otherwise drop the surplus fields from the result
    // line.
    if (fields.size() > LimitFieldCount(LimitFile::kOrderLimits)) return kCodeTooManyFields;
    fields.resize(LimitFieldCount(LimitFile::kOrderLimits));
    record = LIMIT_UPLOAD_RECORD{};
    const std::string type = Trimmed(fields[0]);
    if (type != "1" && type != "2") return kCodeBadLimitType;
    record.limit_type = type[0];
    const std::string memberField = Trimmed(fields[1]);
    // The length test also bounds the copy into the five-byte member_id, which has no terminator
    // when the id fills it.
    if (memberField.size() > 5 || memberField != member) return kCodeOtherMember;
    std::memcpy(record.member_id, memberField.data(), memberField.size());
    if (!ParseId(fields[2], 5, 99999, record.user_id)) return kCodeBadUserId;
    const std::string quantity = Trimmed(fields[3]), value = Trimmed(fields[4]);
    const bool quantityUnlimited = SameNoCase(quantity, "Unlimited");
    if (quantityUnlimited) {
        record.quantity = kUnlimited;
    } else {
        double q = 0;
        if (quantity.size() > 10 || !CUtility::IsValidIntegerText(quantity.c_str(), 10) ||
            !CUtility::ParseDouble(quantity.c_str(), q) || q < 0 || q > kLargestQuantity)
            return kCodeBadQuantity;
        record.quantity = q;
    }
    const bool valueUnlimited = SameNoCase(value, "Unlimited");
    if (valueUnlimited) {
        record.value = kUnlimited;
    } else {
        double lakhs = 0;
        if (!CUtility::IsValidNumberText(value.c_str(), 7, 2) || !CUtility::ParseDouble(value.c_str(), lakhs) ||
            lakhs < 0 || lakhs > kLargestValueLakhs)
            return kCodeBadValue;
        // A value of 2.5 lakhs is stored as 2.5e12; the quantity above is kept unscaled.
        record.value = lakhs * kOrderLakhsToWire;
    }
    // Unlimited goes for both limits or neither.
    if (quantityUnlimited && !valueUnlimited) return kCodeBadValue;
    // The code names the side that holds a number: an unlimited value with quantity 500 is
    // reported as a bad quantity.
    if (valueUnlimited && !quantityUnlimited) return kCodeBadQuantity;
    return kLimitLineValid;
}

// Accepts "Unlimited" in any letter case, or lakhs from 0 to the largest amount, so "1.5" gives
// 1.5e12. On failure amount is left as it was.
bool ParseLimitAmount(const std::string& text, double& amount) {
    const std::string t = Trimmed(text);
    if (SameNoCase(t, "Unlimited")) {
        amount = kUnlimited;
        return true;
    }
    double lakhs = 0;
    if (!CUtility::IsValidNumberText(t.c_str(), 11, 2) || !CUtility::ParseDouble(t.c_str(), lakhs)) return false;
    if (lakhs < 0 || lakhs > kLargestLakhs) return false;
    amount = lakhs * kLakhsToWire;
    return true;
}

int CheckLimitLine(LimitFile file, std::vector<std::string>& fields, const std::string& member,
                   LIMIT_UPLOAD_RECORD& record) {
    const size_t count = LimitFieldCount(file);
    if (fields.size() > count) return kCodeTooManyFields;
    fields.resize(count);
    // Clears what the previous line left if the caller reuses the record.
    record = LIMIT_UPLOAD_RECORD{};
    const std::string memberField = Trimmed(fields[0]);
    if (memberField.size() > 5 || memberField != member) return kCodeOtherMember;
    std::memcpy(record.member_id, memberField.data(), memberField.size());
    int32_t branch = 0;
    if (!ParseId(fields[1], 3, 999, branch)) return kCodeBadBranchId;
    // The narrowing cannot lose digits, as ParseId has held the branch to 999.
    record.branch_id = static_cast<int16_t>(branch);
    size_t next = 2;
    if (file == LimitFile::kUsers) {
        if (!ParseId(fields[next++], 5, 99999, record.user_id)) return kCodeBadUserId;
    }
    struct Amount {
        double* to;
        int code;
    };
    // The table's order is the order of the amounts in the line. They start at field 2 for
    // branches and 3 for users, so the last read is field 5 or 6, within the resized list.
    const Amount amounts[] = {{&record.futures_buy, kCodeFuturesBuy},
                              {&record.futures_sell, kCodeFuturesSell},
                              {&record.options_buy, kCodeOptionsBuy},
                              {&record.options_sell, kCodeOptionsSell}};
    for (const Amount& a : amounts)
        if (!ParseLimitAmount(fields[next++], *a.to)) return a.code;
    return kLimitLineValid;
}

// Takes the fields by value, so the caller's list keeps its contents.
std::string LimitResultLine(LimitFile file, std::vector<std::string> fields, int code, bool lineEnd) {
    const size_t place = LimitFieldCount(file);
    // Makes room for the outcome without cutting a longer line. A six-field branch line grows to
    // seven and gets it at index 6; in a line with too many fields it replaces the first surplus
    // one.
    if (fields.size() <= place) fields.resize(place + 1);
    fields[place] = code == kLimitLineValid ? "Success" : std::to_string(code);
    return CUtility::JoinWithCommas(fields) + (lineEnd ? "\n" : "");
}

}  // namespace limits
