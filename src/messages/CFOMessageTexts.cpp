// The derivatives formatter's error and reason texts, the wrapping of long
// host texts into message-area lines, and the three operations that only
// update the local database (7322, 2012, 6013).
#include <cstring>
#include <vector>

#include "app/CAppSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ContractRecords.h"
#include "messages/CFOMessage.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

// The maps store the text pointer and not a copy, so the text must live as long as the maps do;
// string literals meet that.
struct CodeText {
    int code;
    const char* text;
};

// Row order has no effect on lookup, as each row is entered in the map under its code. If a code
// were listed twice, the later row would win.
const CodeText kErrorTexts[] = {
    {16012, "Invalid Symbol/Series."},
    {16049, "Contract Suspended."},
    {16052, "Function Not Available"},
    {16197, "Order entry not allowed since Stock already Open."},
    {16199, "Price Limit Set."},
    {16200, "Price is not within the limit set by trader."},
    {16201, "Price Limit Not Set."},
    {16202, "Price Exceeds the limit set by Exchange."},
    {16203, "Price Difference Limit is Set."},
    {16204, "Price Difference exceeds the limit set by trader."},
    {16227, "Only market order is allowed."},
    {16228, "MIT, Stop Loss or NT order entry is not allowed."},
    {16229, "GTC / GTD / GTDays order entry is not allowed."},
    {16230, "Order entry mod/can for open session not allowed."},
    {16231, "Continuous session trades cannot be changed."},
    {16233, "Propreitery requests cannot be made for participant."},
    {16234, "Order modification to participant not Allowed."},
    {16275, "does not belong to the Branch or trading member."},
    {16280, "The Contract has matured."},
    {16281, "The Contract has been expelled."},
    {16300, "system is in wrong state for requested change."},
    {16335, "No Valid Contracts."},
    {16347, "request rejected as end of day processing has ended."},
    {16369, "Contract is in Pre Open."},
    {16375, "request rejected as end of day processing has started."},
    {16379, "The broker is not allowed to enter soliciting orders."},
    {16387, "Contract not allowed to trade in"},
    {16404, "The Order has been cancelled due to admin suspension of Contract."},
    {16416, "Invalid data in order entry."},
    {16418, "Rate Exceeded."},
    {16419, "Order contains invalid data."},
    {16440, "GTD > Maturity Date."},
    {16441, "DQ orders are not allowed during Preopen."},
    {16442, "ST orders are not allowed during Preopen"},
    {16443, "Order value exceeds the order limit value."},
    {16444, "User Order Value Limit has been exceeded."},
    {16445, "Stoploss orders are not allowed."},
    {16446, "Market If Touched orders are not allowed."},
    {16447, "Order Entry is not allowed in Preopen Session."},
    {16448, "Difference between limit price and trigger price is beyond permissible range"},
    {16500, "Not Allowed"},
    {16501, "Invalid ExPl "},
    {16541, "Invalid Participant"},
    {16550, "Already approved participant trade cannot be modified or cancelled."},
    {16554, "not permitted for this contract in Futures."},
    {16555, "not permitted for this contract in Options."},
    {16556, "Quantity Less Than Minimum Lot Size."},
    {16557, "Quantity Less Than Minimum Lot Size."},
    {16558, "Disclose Qty Less Than Minimum Lot Size."},
    {16567, "Branch Manager can't view Net Position of Corporate Manager"},
    {16582, "Invalid PriceDiff."},
    {16583, "can't be the  Broker ID."},
    {16585, "Not a valid account number."},
    {16586, "Order Entry Not Allowed."},
    {16594, "Trade quantity cannot be modified"},
    {16596, "Only a Clearing Member can put an Ex/Pl for a Participant."},
    {16602, "The value lmt exceeds the lmt set by CM."},
    {16606, "Quantity is greater than freeze quantity."},
    {16607, "Spread order entry not allowed."},
    {16608, "Spread/2L/3L entry allowed only if market is open."},
    {16609, "Spread/2L/3L entry not allowed as contract is not open."},
    {16610, "Quantities must be same for both legs."},
    {16611, "since modification to quantity freeze not allowed during PREOPEN"},
    {16613, "C"},
    {16614, "F"},
    {16615, "Can't modify order of TM."},
    {16616, "Can't cancel order of TM."},
    {16617, "Can't manipulate trade of TM."},
    {16626, "Expiry date not in ascending order."},
    {16627, "Invalid contract combination."},
    {16628, "Branch Manager can not cxl Corporate Managers Orders."},
    {16629, "Branch Manager can not cxl other Branch Managers Orders. "},
    {16630, "Corporate Manager can not cxl other Corporate Managers Orders."},
    {16631, "Spread not allowed for different underlying."},
    {16632, "Cannot modify Cli A/c as TM Id."},
    {16633, "Combinations not allowed."},
    {16636, "Futures Buy Branch Order Value Limit has been exceeded."},
    {16637, "Futures Sell Branch Order Value Limit has been exceeded."},
    {16638, "Options Buy Branch Order Value Limit has been exceeded."},
    {16639, "Options Sell Branch Order Value Limit has been exceeded."},
    {16640, "Futures Buy User Order Value Limit has been exceeded."},
    {16641, "Futures Sell User Order Value Limit has been exceeded."},
    {16642, "Options Buy User Order Value Limit has been exceeded."},
    {16643, "Options Sell User Order Value Limit has been exceeded."},
    {16686, "Close out order rejected by the system."},
    {16687, "Close out order freeze rejected by the system."},
    {16688, "Close out order entry not allowed."},
    {16690, "Trade mod-rejected due to Broker Closeout"},
    {16711, "Spread Combination Invalid"},
    {16712, "Spread Combination not eligible for trading"},
    {16713, "Price difference out of operating range of price difference"},
    {16739, "Invalid link between PCM and TM."},
    {16740, "Corporate Manager of TM is disabled."},
    {16741, "Close out orders only allowed for other TMs."},
    {16742, "Trading Member is not in Closeout."},
    {16793, "Order entered has invalid data"},
    {16794, "Order entered has invalid data"},
    {16795, "Order Cancelled due to Voluntary Closeout."},
    {16796, "Order Cancelled due to OI violation."},
    {16807, "The Account is Debarred by Exchange."},
    {17022, "Auction trade cannot be cancelled."},
    {17038, "Outstanding quantity present for the order"},
    {17039, "Client code/Participant modification not allowed"},
    {17045, "Order quantity exceeds the order limit quantity"},
    {17046, "Trade modification is not allowed for the user type"},
    {17047, "Trade modification is not allowed for TM"},
    {17048, "Trade modification is disabled for the user"},
    {17050, "Trade Modification could have resulted in self-trade."},
    {17060, "Market order is not allowed for BOC order type"},
    {17061, "IOC and BOC order type combination is not allowed"},
    {17062, "Spread Order with BOC order type is not allowed"},
    {17063, "BOC order type is allowed only for Regular Lot orders"},
    {17066, "BOC order is rejected as order is tradable"},
    {17067, "BOC order modification is rejected as order is tradable"},
    {17068, "BOC order is not allowed from CWS"},
    {17177, "Invalid PAN Id."},
    {17179, "Invalid Algo Id."},
    {17180, "Invalid Algo Category."},
    {17181, "Contract not traded. Market order not allowed."},
    {17182, "Order could have resulted in trade beyond mark-up price."},
    {17184, "Order Rejected as user has NO trading rights."},
};
// A row added or removed without changing this count stops the build.
static_assert(sizeof kErrorTexts / sizeof kErrorTexts[0] == 121);

// These small codes go into m_EnumTexts, a table apart from the error texts, so the two number
// ranges cannot collide.
const CodeText kEnumTexts[] = {
    {19, "Instrument"}, {20, "Contract"}, {21, "Negotiated Order not Allowed"}, {22, "Negotiated Trade not Allowed"},
    {34, "CLI Account No."}, {35, "Normal market is in postclose -"},
};

// Counts text characters only; the tabs before and after a piece, and the head already on the
// first line, come on top of it.
constexpr int kWrapWidth = 80;

}  // namespace

// Finds or inserts: try_emplace leaves an existing entry alone and adds a default one for a new
// code, so the reference is valid either way. The builders assign through it. Looking up an
// unknown code therefore makes the table grow.
const char*& CFOMessage::GetErrorText(CTextMap& table, int code) {
    auto it = table.try_emplace(code, "").first;
    return it->second;
}

// Assigns through the returned reference, so a second call writes the same pointers again and adds
// no entries.
void CFOMessage::BuildErrorTextMap() {
    for (const auto& t : kErrorTexts) GetErrorText(m_ErrorTexts, t.code) = t.text;
}

void CFOMessage::BuildEnumTextMap() {
    for (const auto& t : kEnumTexts) GetErrorText(m_EnumTexts, t.code) = t.text;
}

// Spreads a host text over consecutive record lines. The first pass breaks at words; if text is
// left after the last line, a second pass starts over with cuts near fixed positions. The first
// piece is appended to what the line already holds. The line must be the start of a whole lines
// array, because the second pass clears that much from it. Returns the start of the line after the
// last one the first pass filled, or the line itself for a blank text.
char* CFOMessage::FormatWrapped(const char* source, char* line, int16_t length, int16_t firstLine,
                                int16_t* lineCount, bool continuation) {
    const int trimmed = TrimmedLength(source, length);
    int n = trimmed;
    if (n == 0) return line;
    const char* s = source;
    while (n > 0 && *s == ' ') ++s, --n;
    // Measured before anything is appended, so the second pass can wipe the text and still keep
    // the head.
    const size_t prefix = strnlen(line, kMsgLineChars);
    char* d = line;

    for (int i = 0; i < kMsgMaxLines && n > 0; ++i) {
        int g = n <= kWrapWidth ? n : kWrapWidth;
        // Reading s[g] stays inside the text because more than 80 characters are left. With a
        // blank at index 76 and a word running from 77 to 83, g falls from 80 to 77, and the whole
        // word moves to the next line.
        if (n > kWrapWidth) {
            // A piece ends after a blank or a period, or before a blank.
            while (g > 0 && s[g - 1] != ' ' && s[g - 1] != '\0' && s[g - 1] != '.' && s[g] != ' ') --g;
            // No break in 80 characters: the piece is cut in mid-word, since a length of 0 would
            // never advance.
            if (g == 0) g = kWrapWidth;
        }
        if (i == 0) {
            if (continuation) AppendChar(d, '\t');
        } else {
            Append(d, "\t\t");
        }
        Append(d, s, size_t(g));
        AppendChar(d, '\t');
        // The separators after a piece are skipped as well, so that the next line does not begin
        // with a blank or a period.
        n -= g;
        s += g;
        while (n > 0 && (*s == ' ' || *s == '.' || *s == '\0')) ++s, --n;
        // Estimates the lines still needed from the text that is left. With 120 characters left,
        // 120 / 80 + 1 is 2, and for firstLine 0 the count rises to 3. The count is only ever
        // raised here, so a higher value set by the caller survives.
        int f = n == 0 ? 0 : n / kWrapWidth + 1;
        if (f > kMsgMaxLines - firstLine) f = kMsgMaxLines - firstLine;
        if (f + firstLine + 1 > *lineCount) *lineCount = int16_t(f + firstLine + 1);
        d += sizeof(MSG_AREA_RECORD::lines[0]);
    }
    char* reached = d;

    // Early breaks can bring even a text of 239 characters here: four pieces of 58 take up 232 and
    // leave 7.
    if (n > 0) {
        // Too long for four lines: lay the text out again from the start,
        // cutting near every 80th character, and drop what is left.
        int m = trimmed;
        // Clears every line the first pass wrote but spares the head in front of the text.
        std::memset(line + prefix, 0, sizeof(MSG_AREA_RECORD::lines) - prefix);
        int p = 0;
        while (m > 0 && source[p] == ' ') ++p, --m;
        // Both are positions in the source, not lengths; the length of a later piece is the
        // distance between two cuts.
        int cut = kWrapWidth, previous = kWrapWidth;
        int written = 0;
        for (int j = 0; j < kMsgMaxLines && m > 0; ++j) {
            char* out = line + j * sizeof(MSG_AREA_RECORD::lines[0]);
            if (j > 0) Append(out, "\t\t");
            // A cut that would fall inside a word moves back to a blank up to nine characters
            // earlier: for 80, positions 79 down to 71 are tried. If none is blank the cut stays.
            // The test against trimmed keeps source[cut] within the text.
            if (m > kWrapWidth && cut < trimmed && source[cut] != ' ') {
                for (int b = cut - 1; b >= cut - 9 && b >= 0; --b)
                    if (source[b] == ' ') {
                        cut = b;
                        break;
                    }
            }
            int k;
            if (j == 0) {
                k = cut < m ? cut : m;
            } else {
                while (m > 0 && (source[p] == ' ' || source[p] == '\0')) ++p, --m;
                // If the first cut moved back to 75, the next starts at 155; moved back to 150, it
                // gives a piece of 75 characters.
                const int step = cut > previous ? cut - previous : previous - cut;
                k = step < m ? step : m;
            }
            Append(out, source + p, size_t(k));
            AppendChar(out, '\t');
            p += k;
            m -= k;
            previous = cut;
            cut += kWrapWidth;
            // This count replaces the first pass's estimate, so it matches the lines really
            // written.
            ++written;
        }
        *lineCount = int16_t(written);
    }
    if (*lineCount > kMsgMaxLines) *lineCount = kMsgMaxLines;
    return reached;
}

// Touches neither the record nor the flags; the message only feeds the database.
void CFOMessage::OnSecurityEligibility(HostMessage m, MSG_AREA_RECORD*, uint16_t*) {
    uint8_t* d = m.data;
    int count = Reverse16(d + 40);
    // Only the entries that arrived are read.
    const size_t room = (m.length - 42) / sizeof(SECURITY_STATUS_ITEM);
    if (count < 0) count = 0;
    if (size_t(count) > room) count = int(room);
    std::vector<SECURITY_STATUS_ITEM> items;
    items.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        uint8_t* e = d + 42 + 12 * k;
        SECURITY_STATUS_ITEM item{};
        item.token = Reverse32(e);
        for (int i = 0; i < 4; ++i) item.status[i] = Reverse16(e + 4 + 2 * i);
        items.push_back(item);
    }
    // The list goes over in a single call, even when no entry was read.
    m_Db.UpdateSecurityStatusList(items);
}

// Returns 0 without touching the database for any code but 2012, otherwise the result of the
// update.
int CFOMessage::StoreMsg2012(HostMessage m) {
    if (HeaderCode(m) != 2012) return 0;
    uint8_t* d = m.data;
    // Value-initialised, so key members not set below are zero. The order number and the current
    // row kind pick the row to change.
    ORDER_INDEX_B_KEY key{};
    key.order_number = ReverseDouble(d + 98);
    key.row_kind = rowkind::kCurrent;
    const int32_t value = Reverse32(d + 140);
    return m_Db.UpdateLDBIndexBRec(&key, 2012, value, 1);
}

// Called by OnMsg6013. The update is limited to the market this formatter serves, through
// m_MarketIndex.
void CFOMessage::StoreMsg6013(HostMessage m) {
    const int32_t token = Reverse32(m.data + 52);
    const int32_t value = Reverse32(m.data + 56);
    // The contract-wide update: market type 1 and the current versions (row kind 1).
    m_Db.UpdateOrdersOnContractToken(token, 1, 1, value, int16_t(m_MarketIndex));
}

// Both leave the record and the flags exactly as the caller set them up.
void CFOMessage::NoOpHandlerA(HostMessage, MSG_AREA_RECORD*, uint16_t*) {}
void CFOMessage::NoOpHandlerB(HostMessage, MSG_AREA_RECORD*, uint16_t*) {}
