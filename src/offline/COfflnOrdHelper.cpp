/*
 * Tests and parses the fields of fixed-width lines and looks an account up among the debarred
 * clients of a member. The field tests take their limit from FieldEnd, so a comma cuts a field
 * short, while IsAlnumOrBlank stops at a terminator instead. IsAccountTradable works through the
 * link chosen at construction and copes with having none.
 */
#include "offline/COfflnOrdHelper.h"

#include <cstring>

#include "common/CMarketSession.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/COrderEntryLink.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The end of a field: its width or its first comma.
size_t FieldEnd(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != ',') ++n;
    return n;
}
}  // namespace

COfflnOrdHelper::COfflnOrdHelper(COrderEntryLink* link) : m_pLink(link != nullptr ? link : GetOrderEntryLink()) {}

COfflnOrdHelper::~COfflnOrdHelper() = default;

bool COfflnOrdHelper::IsBlankField(const char* field, size_t width) {
    const size_t end = FieldEnd(field, width);
    for (size_t i = 0; i < end; ++i)
        if (field[i] != ' ') return false;
    return true;
}

bool COfflnOrdHelper::IsNumericField(const char* field, size_t width) {
    const size_t end = FieldEnd(field, width);
    for (size_t i = 0; i < end; ++i)
        if (field[i] != ' ' && !IsDigit(field[i])) return false;
    return true;
}

int64_t COfflnOrdHelper::ParseNumericField(const char* field, size_t width) {
    if (!IsNumericField(field, width)) return 0;
    const size_t end = FieldEnd(field, width);
    size_t i = 0;
    while (i < end && field[i] == ' ') ++i;
    int64_t value = 0;
    // Stops at the first blank behind the digits: "  12 3" passes the numeric test and yields 12.
    for (; i < end && IsDigit(field[i]); ++i) value = value * 10 + (field[i] - '0');
    return value;
}

bool COfflnOrdHelper::IsAlnumOrBlank(const char* text, size_t n) {
    for (size_t i = 0; i < n && text[i] != '\0'; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !IsDigit(c) && c != ' ') return false;
    }
    return true;
}

int COfflnOrdHelper::IsAccountTradable(const std::string& account, int market) {
    CKorvexDB* db = m_pLink != nullptr ? m_pLink->Db() : nullptr;
    // Without a link or a database the account counts as tradable. Past this test m_pLink cannot
    // be null.
    if (db == nullptr) return 1;
    char key[17] = {};
    // At most 16 characters are copied, so the zeroed last byte still ends the key.
    std::memcpy(key, account.data(), account.size() < 16 ? account.size() : 16);
    const CMarketSession& s = m_pLink->Session(market);
    char member[6] = {};
    std::memcpy(member, s.m_MemberId, sizeof member - 1);
    ldb_client_info debarred{};
    return db->GetClientInfo(key, member, debarred) == 0 ? 0 : 1;
}
