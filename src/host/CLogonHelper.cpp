/*
 * Builds the logon phase's requests as fixed-layout byte buffers and posts them through the link,
 * mostly to the interactive slot. Each request starts with a 40-byte header from FillHeader, and
 * body fields are then written at fixed offsets with numbers in big-endian order. Values come from
 * the link's settings and databases and from the shared market session, which some of the methods
 * here also change. The user logon is the one request whose body is encrypted before posting.
 */
#include "host/CLogonHelper.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "common/TransactionCodes.h"
#include "host/CLogonHelperLink.h"
#include "host/HostWire.h"
#include "host/LogonCipher.h"
#include "host/LogonWire.h"

using namespace logon_wire;

// Fills the table for the reflected CRC-32 polynomial, one entry per byte value, by shifting out
// eight bits. Entry 0 stays 0 and entry 1 becomes 0x77073096.
void CLogonHelper::BuildCrcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = i;
        for (int bit = 0; bit < 8; ++bit) v = (v & 1) != 0 ? (v >> 1) ^ 0xEDB88320u : v >> 1;
        m_CrcTable[i] = v;
    }
}

// Continues a CRC from `start`, so a long input can be fed in pieces by passing each result on. No
// final inversion is applied, and the table must have been built before.
uint32_t CLogonHelper::UpdateCrc(size_t length, uint32_t start, const uint8_t* bytes) {
    uint32_t value = start;
    for (size_t i = 0; i < length; ++i) value = (value >> 8) ^ m_CrcTable[(value ^ bytes[i]) & 0xFF];
    return value;
}

CLogonHelperFO::CLogonHelperFO(CLogonHelperLink& link) : m_Link(link) {}

int CLogonHelperFO::Post(const void* message, size_t length) {
    return m_Link.PostToHost(kInteractiveSlot, 0, message, length);
}

// Builds the request in clear, encrypts all but its header into the wire buffer and posts that.
// Returns 1 when posted and 0 when the key, the encryption or the post failed. Null texts count as
// empty.
int CLogonHelperFO::SendLogonRequest(const char* userId, const char* memberId, const char* password,
                                     char* newPassword) {
    CMarketSession& s = m_Link.Session();
    char typed[9] = {};
    // At most 8 characters are copied into 9 zeroed bytes, so the text stays terminated.
    std::strncpy(typed, password != nullptr ? password : "", 8);

    uint8_t plain[kLogonRequestLength] = {};
    // The header carries the encrypted message's length, not the plain one's, because it is copied
    // to the wire unchanged.
    FillHeader(plain, TC_LOGON_REQ, kLogonWireLength, true);
    host::PutBe32(plain + 40, static_cast<uint32_t>(std::atoi(userId != nullptr ? userId : "")));
    PutText(plain + 52, 8, typed);
    const bool hasNew = newPassword != nullptr && newPassword[0] != 0;
    PutText(plain + 68, 8, hasNew ? newPassword : "");
    std::memset(plain + 76, ' ', 26);
    PutText(plain + 106, 5, memberId != nullptr ? memberId : "");
    host::PutBe32(plain + 114, static_cast<uint32_t>(m_Link.ProgramVersion()));
    std::memset(plain + 123, ' ', 51);
    PutText(plain + 184, 14, m_Link.GetSetting("LocalAddress").c_str());
    std::memset(plain + 205, ' ', 25);
    if (hasNew) {
        // The default initial password stands in for the typed one only when
        // the typed one is that password whole, or empty.
        std::string initial = m_Link.GetSetting("DefaultInitialPassword");
        // An empty typed password is expected after CheckPassword demanded a change and emptied
        // the field; the initial password then fills the current-password field at offset 52.
        if (!initial.empty() && (typed[0] == 0 || initial == typed)) PutText(plain + 52, 8, initial.c_str());
        WipeBytes(initial.data(), initial.size());
    }
    WipeBytes(typed, sizeof typed);
    // Nine bytes are overwritten whatever the text's length, so the caller's buffer must be that
    // large. The text is already in `plain` by now, and it is lost to the caller even if sending
    // fails.
    if (newPassword != nullptr) WipeBytes(newPassword, 9);
    std::snprintf(s.m_MemberIdTyped, sizeof s.m_MemberIdTyped, "%s", memberId != nullptr ? memberId : "");

    uint8_t wire[kLogonWireLength] = {};
    std::memcpy(wire, plain, 40);
    char key[kLogonKeyTextArea] = {};
    int ok = BuildRequestKeyText(key);
    if (ok != 0) {
        int n = kLogonWireLength - 40, padding = 0;
        // EncryptLogonBody reports success as 0, unlike BuildRequestKeyText, and its output must
        // fill the space after the header exactly, or nothing is posted.
        ok = EncryptLogonBody(plain + 40, kLogonRequestLength - 40, wire + 40, &n, &padding, key) == 0 &&
             n == kLogonWireLength - 40;
    }
    WipeBytes(key, sizeof key);
    WipeBytes(plain, sizeof plain);
    const int posted = ok ? Post(wire, sizeof wire) : 0;
    WipeBytes(wire, sizeof wire);
    s.m_LogonInProgress.store(posted != 0 ? 1 : 0);
    return posted != 0 ? 1 : 0;
}

// Uses the user logon's offsets, with the dealer id in the user id's place and a blank member id.
// Bytes not written here keep the caller's values, so the buffer must arrive zeroed and
// kLogonRequestLength long.
void CLogonHelperFO::BuildDealerRequest(uint8_t* request, int16_t code, const std::string& dealerId) {
    FillHeader(request, code, kLogonRequestLength, false);
    host::PutBe32(request + 40, static_cast<uint32_t>(std::atoi(dealerId.c_str())));
    std::memset(request + 106, ' ', 5);
    host::PutBe32(request + 114, static_cast<uint32_t>(m_Link.ProgramVersion()));
    PutText(request + 184, 14, m_Link.GetSetting("LocalAddress").c_str());
}

int CLogonHelperFO::SendReportLogonRequest(int reportFlag, const std::string& dealerId) {
    m_DealerIdText = dealerId;
    uint8_t request[kLogonRequestLength] = {};
    BuildDealerRequest(request, reportFlag != 0 ? TC_REPORT_DEALER_LOGON_REQ : TC_DEALER_LOGON_REQ, dealerId);
    // The report path returns the link's own result and leaves the session's logon-in-progress
    // flag alone.
    if (reportFlag != 0) return m_Link.PostToHost(kReportSlot, 2, request, sizeof request);
    const int posted = Post(request, sizeof request);
    m_Link.Session().m_LogonInProgress.store(posted != 0 ? 1 : 0);
    return posted != 0 ? 1 : 0;
}

// The CRC starts from the session's logon time, so the same address gives different checksums for
// different logon times. The table is rebuilt on each call, so no earlier setup is needed.
uint32_t CLogonHelperFO::ComputeAddressChecksum(const std::string& text) {
    BuildCrcTable();
    return UpdateCrc(text.size(), static_cast<uint32_t>(m_Link.Session().m_LogonTime),
                     reinterpret_cast<const uint8_t*>(text.data()));
}

int CLogonHelperFO::SendSystemStatusRequest() {
    uint8_t request[kSystemStatusRequestLength];
    // Blanks go in first, since the header and the zeroed number fields are laid over them.
    std::memset(request, ' ', sizeof request);
    FillHeader(request, TC_SYSTEM_STATUS_REQ, kSystemStatusRequestLength, false);
    const uint32_t checksum = ComputeAddressChecksum(m_Link.GetSetting("LocalAddress"));
    // These bytes lie inside the header, so they are set after FillHeader; the checksum goes in
    // machine byte order, unlike the PutBe32 fields.
    std::memcpy(request + 4, &checksum, 4);
    request[8] = ' ';
    request[9] = 'P';
    for (auto [at, width] : {std::pair{40, 4}, {86, 4}, {96, 2}, {102, 4}, {158, 10}, {184, 4}})
        std::memset(request + at, 0, static_cast<size_t>(width));
    host::PutBe32(request + 98, static_cast<uint32_t>(m_Link.SecondVersion()));
    host::PutBe32(request + 214, static_cast<uint32_t>(m_Link.GetPortfUpdateTime()));
    return Post(request, sizeof request);
}

int CLogonHelperFO::SendSystemInfoRequest() {
    uint8_t request[40] = {};
    FillHeader(request, TC_SYSTEM_INFO_REQ, 40, true);
    return Post(request, sizeof request);
}

// Tells the host how recent the local tables are, so four times are gathered first. A zero time
// counts as missing and triggers a database refresh, unless one is already done; a full refresh
// flag skips the first reading altogether.
int CLogonHelperFO::SendLocalDbUpdateRequest() {
    CMarketSession& s = m_Link.Session();
    const int32_t userStatusDate = m_Link.ReadUserStatusDate();
    int32_t times[4] = {};  // contracts, participants, instruments, assets
    bool missing = true;
    if (m_FullRefresh == 0) {
        missing = false;
        int32_t (CLogonHelperLink::*const ask[4])() = {
            &CLogonHelperLink::GetLatestContractUpdateTime, &CLogonHelperLink::GetPrecedingParticipant,
            &CLogonHelperLink::GetPrecedingInstrument, &CLogonHelperLink::GetLatestAssetUpdateTime};
        // Stops at the first missing time. With contracts at 500 and participants at 0, the other
        // two are not asked, and 500, 0, 0, 0 is sent if the refresh was already done.
        for (int i = 0; i < 4 && !missing; ++i) {
            times[i] = (m_Link.*ask[i])();
            // For assets, -2 is sent as 0 but does not count as missing, so it triggers no
            // refresh.
            if (i == 3 && times[i] == -2) times[i] = 0;
            else if (times[i] == 0) missing = true;
        }
    }
    if (missing && m_Link.IsRefreshDone() == 0) {
        m_Link.RefreshDatabases();
        times[1] = m_Link.GetPrecedingParticipant();
        times[0] = m_Link.GetLatestContractUpdateTime();
        times[2] = m_Link.GetPrecedingInstrument();
        times[3] = m_Link.GetLatestAssetUpdateTime();
        if (times[3] == -2) times[3] = 0;
    }
    // Comes after both readings, so an inconsistent index overrides whatever asset time was found.
    if (m_Link.IsIndexInconsistent() != 0) times[3] = 0;

    uint8_t request[kLdbUpdateRequestLength] = {};
    FillHeader(request, TC_LDB_UPDATE_REQ, kLdbUpdateRequestLength, true);
    for (int i = 0; i < 4; ++i) host::PutBe32(request + 40 + 4 * i, static_cast<uint32_t>(times[i]));
    request[56] = m_Link.InitialiseDBStatus(userStatusDate, s.m_ReplyValue118) != 0 ? 'G' : 'N';
    // Three runs of four 16-bit statuses lie back to back: 58 to 65, 66 to 73 and 74 to 81.
    for (int i = 0; i < 4; ++i) {
        host::PutBe16(request + 58 + 2 * i, static_cast<uint16_t>(s.m_MarketStatus[i]));
        host::PutBe16(request + 66 + 2 * i, static_cast<uint16_t>(s.m_ExerciseMarketStatus[i]));
        host::PutBe16(request + 74 + 2 * i, static_cast<uint16_t>(s.m_PLMarketStatus[i]));
    }
    return Post(request, sizeof request);
}

int CLogonHelperFO::SendRequest5326() {
    uint8_t request[50] = {};
    FillHeader(request, TC_HOLIDAY_LIST_REQ, 50, true);
    host::PutBe32(request + 40, static_cast<uint32_t>(m_Link.Session().m_UserId));
    return Post(request, sizeof request) != 0 ? 1 : 0;
}

int CLogonHelperFO::SendRequest5133() {
    CMarketSession& s = m_Link.Session();
    // This changes the session itself, so a later SendRequest5326 also sends the dealer id as the
    // user id.
    if (s.m_DealerUserType == 1 || s.m_DealerUserType == 2) s.m_UserId = s.m_DealerId;
    uint8_t request[50] = {};
    FillHeader(request, TC_USER_LIMITS_REQ, 50, true);
    // The sixth byte stays zero and ends the text even when the member id fills all five.
    char member[6] = {};
    std::memcpy(member, s.m_MemberId, 5);
    PutText(request + 40, 5, member);
    host::PutBe32(request + 46, static_cast<uint32_t>(s.m_UserId));
    return Post(request, sizeof request) != 0 ? 1 : 0;
}

// Looks for the stop in the first 78 characters only, and the text need not be terminated within
// them. "Invalid user. Call support" gives "Invalid user ", and a leading stop gives a single
// blank. The returned string holds just that prefix and blank, without further padding.
std::optional<std::string> CLogonHelperFO::FormatHostText(const char* text) {
    if (text == nullptr) return std::nullopt;
    const size_t n = strnlen(text, 78);
    const char* stop = static_cast<const char*>(std::memchr(text, '.', n));
    if (stop == nullptr) return std::nullopt;
    // The 129-byte text: what precedes the stop, a blank in its place, then
    // the terminator; the rest blank.
    return std::string(text, static_cast<size_t>(stop - text)) + ' ';
}
