// The message record and the line of an exercise or position-liquidation
// message: the request in the first segment, who entered it for whom in the
// second, and a confirmation's error text in the third.
#include <cstring>
#include <string>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/TransactionCodes.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "posttrade/CExPlHostHelperImpl.h"
#include "posttrade/CExPlLink.h"
#include "posttrade/TextIds.h"
#include "printing/TextIds.h"
#include "runtime/CUtility.h"

using namespace explmsg;
using platform::StringText;

namespace {

// Member types of the logged-on member (its logon's category).
constexpr int16_t kMemberTypeTrading = 1, kMemberTypeClearing = 2, kMemberTypeCorporate = 3,
                  kMemberTypeParticipant = 4;
// Decimals used for the strike when there is no link to ask.
constexpr int kUnknownDecimals = 7;

// The logged-on member id without its trailing blanks.
std::string OwnMemberId(const CMarketSession* session) {
    if (session == nullptr) return "";
    // An id made up only of blanks comes out empty, which callers treat the same as having no
    // session.
    std::string id = localdb::FieldText(session->m_MemberId);
    while (!id.empty() && id.back() == ' ') id.pop_back();
    return id;
}

// The comparison is case-sensitive, and an account shorter than three characters, even an empty
// one, gives false.
bool StartsWithCli(const std::string& account) { return account.compare(0, 3, "CLI") == 0; }

// The second segment: pieces joined by one blank after its two tabs; a
// number ends with two blanks of its own.
class Segment {
public:
    // An empty piece adds nothing, not even a separator. back() is valid on the first call because
    // the text starts with two tabs and only grows.
    void Piece(const std::string& piece) {
        if (piece.empty()) return;
        const char last = m_Text.back();
        if (last != ' ' && last != '\t') m_Text += ' ';
        m_Text += piece;
    }
    // After Number(12) the text ends in "12" and two blanks, so the next Piece sees a blank and
    // adds no third one.
    void Number(int value) { Piece(std::to_string(value) + "  "); }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text = "\t\t";
};

struct ErrorText {
    int code;
    const char* text;
    bool subjectFirst;  // the subject word, then the text
};

// The confirmation's error texts; 16049 and 16500 are written apart.
constexpr ErrorText kErrorTexts[] = {
    {9551, " Market Closed", true},
    {16041, "Broker Not Found", false},
    {16042, "User Not Found", false},
    {ERR_NOT_FOUND, " Not Found", true},
    {16328, "Quantity is not a multiple of regular lot.", false},
    {16329, "Broker Not Permitted", false},
    {16346, "The Request cannot be modified.", false},
    {16372, "Order Entry Not Allowed as User is of Inquiry type.", false},
    {16501, "Invalid EX/PL char ", false},
    {16513, "Do not exercise facility is not allowed.", false},
    {16518, "TM Id/CM Id Link not found", false},
    {16521, "TM cannot enter for other Brokers", false},
    {16522, "TM Id must be entered", false},
    {16523, "User not a Corp Mgr", false},
    {16532, "Participant/CM Id Link not found", false},
    {16533, "Enter either TM or participant", false},
    {16541, "Invalid participant", false},
    {16556, "Quantity Less Than Minimum Lot Size.", false},
};
constexpr int kErrorSuspended = 16049;
constexpr int kErrorNotAllowed = 16500;
// A refused confirmation's party code names the subject of its error.
constexpr int16_t kSubjectExercise = 2, kSubjectLiquidation = 3, kSubjectSecurity = 5, kSubjectBroker = 6;
// The party code of a refused exercise request, whose 16500 names it.
constexpr int16_t kPartyExerciseRequest = 30;

}  // namespace

// Fills the record's contract, member and kind fields but leaves its text lines alone; those come
// from FormatMessageLine and FormatConfirmationError.
void CExPlHostHelperImpl::FillMessageRecord(const EXPL_FIELDS& f, MSG_AREA_RECORD* record) {
    // The copies below take their length from the record's arrays. With unequal sizes they would
    // read past the source or lose its terminator, so a changed width stops the build here.
    static_assert(sizeof record->instrument_name == sizeof f.instrument && sizeof record->symbol == sizeof f.symbol);
    static_assert(sizeof record->option_type == sizeof f.optionType &&
                  sizeof record->member_id == sizeof f.tradingMember);
    std::memcpy(record->instrument_name, f.instrument, sizeof record->instrument_name);
    std::memcpy(record->symbol, f.symbol, sizeof record->symbol);
    record->expiry_date = f.expiry;
    // A contract without strike has no option type either.
    record->price = f.strike > 0 ? f.strike : 0;
    if (f.strike > 0)
        std::memcpy(record->option_type, f.optionType, sizeof record->option_type);
    else
        std::memset(record->option_type, 0, sizeof record->option_type);
    std::memcpy(record->member_id, f.tradingMember, sizeof record->member_id);
    std::memset(record->category, 0, sizeof record->category);
    // The two letters are copied without a terminator, so the memset before them supplies the
    // zeros for the rest of the field. A request kind other than exercise is filed as "PL".
    std::memcpy(record->category, f.requestKind == kRequestExercise ? "EX" : "PL", 2);
    record->transaction_code = f.transactionCode;
    record->message_time = f.logTime;
    // Counts the request line and the second segment. FormatConfirmationError raises it to three,
    // so this method has to run before that one or the error line would drop out of the count.
    record->line_count = 2;
}

// Builds the first segment in a bounded local buffer and appends it to the caller's line, while
// the second segment goes to the record's lines[1].
void CExPlHostHelperImpl::FormatMessageLine(const EXPL_FIELDS& f, MSG_AREA_RECORD* record, char* line) {
    // Looked up again for each message because the decimals depend on the symbol.
    m_PriceDecimals = m_Link != nullptr ? m_Link->PriceDecimals(localdb::FieldText(f.symbol)) : kUnknownDecimals;
    char first[kMsgLineChars + 1];
    msgarea::BoundedText t(first, sizeof first);
    if (f.requestKind == kRequestExercise)
        t << (f.exerciseType == kDoNotExercise ? "Don't Exercise" : "Exercise") << " E ";
    else
        t << "PL P ";
    // The request number is held as a double, unlike the quantity, which is written as a whole
    // number.
    t.Rounded(f.requestNumber) << "  ";
    char expiry[16] = {};
    CUtility::ExchTimeToDateTimeText(f.expiry, expiry, nullptr);
    t.Whole(f.quantity) << ' ' << f.instrument << ' ' << f.symbol << ' ' << expiry;
    // The same test as in FillMessageRecord, so line and record agree: without a positive strike,
    // neither shows a strike or an option type.
    if (f.strike > 0) {
        char strike[64];
        FormatFloat(strike, sizeof strike, f.strike / CUtility::kCdPriceScale, -1, m_PriceDecimals, 1);
        t << ' ' << strike << ' ' << f.optionType;
    }
    t << " N market " << StringText(kTextExPlFor) << ' ' << f.tradingMember;
    msgarea::Append(line, first);

    // Without a session the member type is 0 and the own id empty, so the user and branch are left
    // out below.
    const CMarketSession* session = m_Link != nullptr ? m_Link->CdSession() : nullptr;
    const int16_t memberType = session != nullptr ? session->m_UserCategory : 0;
    const std::string own = OwnMemberId(session);
    const std::string account = localdb::FieldText(f.account), participant = localdb::FieldText(f.participant);
    // The check for an empty own id matters: without it, a message with a blank participant would
    // match a missing id and count as the member's own request.
    const bool ownRequest = !own.empty() && (own == localdb::FieldText(f.tradingMember) || own == participant);
    Segment second;
    // Trading and clearing members get the user id on every message, corporate members and
    // participants only on requests that carry their own id. The branch follows for a non-zero
    // number, but not for corporate members.
    if (memberType == kMemberTypeTrading || memberType == kMemberTypeClearing ||
        ((memberType == kMemberTypeCorporate || memberType == kMemberTypeParticipant) && ownRequest)) {
        second.Piece(StringText(kTextSlipExerciseUsr));
        second.Number(f.userId);
        if (memberType != kMemberTypeCorporate && f.branchId != 0) {
            second.Piece(StringText(kTextSlipExerciseBr));
            second.Number(f.branchId);
        }
    }
    // A value that is neither client nor own account adds nothing here. In both branches an
    // account starting with "CLI" is not written out, and a participant equal to the logged-on
    // member is not named.
    if (f.proClient == kClient) {
        second.Piece(StringText(kTextExPlFor));
        second.Piece(StringText(kTextExPlCli));
        if (!StartsWithCli(account)) second.Piece(account);
        // A blank participant names no one.
        if (!participant.empty() && participant != own) {
            second.Piece(StringText(kTextExPlFor));
            second.Piece(StringText(kTextExPlParticipant));
            second.Piece(participant);
        }
    } else if (f.proClient == kOwnAccount) {
        second.Piece(StringText(kTextExPlFor));
        second.Piece(StringText(kTextExPlPro));
        if (!StartsWithCli(account)) second.Piece(account);
    }
    if (f.remarks[0] != '\0') {
        second.Piece(StringText(kTextExPlRemarks));
        second.Piece(localdb::FieldText(f.remarks));
    }
    // Appended even if no piece was added; the segment is then just its two tabs.
    msgarea::Append(record->lines[1], second.Text());
}

// An unlisted party gives an empty subject, so the error text then stands alone.
std::string CExPlHostHelperImpl::GetErrorSubject(int16_t party) {
    switch (party) {
        case kSubjectExercise: return "Exercise ";
        case kSubjectLiquidation: return "Pos. Liq. ";
        case kSubjectSecurity: return "Security";
        case kSubjectBroker: return "Broker";
        default: return "";
    }
}

// The two special codes are handled first, then the table is searched, and an unlisted code such
// as 16400 ends as "Program Error 16400".
std::string CExPlHostHelperImpl::ConfirmationErrorText(int errorCode, int16_t party) {
    if (errorCode == kErrorSuspended) return StringText(kTextSuspendedInNormalMarket);
    // Party 30 is tested here because GetErrorSubject does not know it and would return an empty
    // subject.
    if (errorCode == kErrorNotAllowed)
        return (party == kPartyExerciseRequest ? std::string("Exercise ") : GetErrorSubject(party)) + "Not allowed ";
    // For example, 9551 with party 5 gives "Security Market Closed", while 16041 gives "Broker Not
    // Found" whatever the party.
    for (const ErrorText& e : kErrorTexts)
        if (e.code == errorCode) return e.subjectFirst ? GetErrorSubject(party) + e.text : std::string(e.text);
    return "Program Error " + std::to_string(errorCode);
}

// A code above 32767 is negative in the int16_t field: 40000 is held as -25536. The cast restores
// it, so the fallback text shows the host's own number.
void CExPlHostHelperImpl::FormatConfirmationError(const EXPL_FIELDS& f, MSG_AREA_RECORD* record) {
    // The host's error number is unsigned 16-bit.
    const int code = static_cast<uint16_t>(f.errorCode);
    msgarea::Append(record->lines[2], "\t" + ConfirmationErrorText(code, f.party));
    // One blank before it, whether or not the segment ends with one.
    AppendStatus(record, "request rejected");
    record->line_count = 3;
}
