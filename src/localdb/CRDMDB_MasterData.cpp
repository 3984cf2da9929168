// Contract, participant, spread and cross-currency records built from master
// lines, and the writers the master-file upload hands them to.
#include <cstring>
#include <string>
#include <string_view>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/Dictionaries.h"
#include "localdb/MasterLineFields.h"
#include "platform/sys/File.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

using namespace localdb;
using masterline::CopyField;
using masterline::CopyText;
using masterline::CopyTextNoBlanks;
using masterline::CopyTextTrimmed;
using masterline::Decimal;
using masterline::Real;
using masterline::Text;
using masterline::TextNoBlanks;
using masterline::TextTrimmed;

namespace {

// The answer of a master-line write that did not commit: the engine's
// failure, as the writers answer a failed create, delete or rewrite.
constexpr int kNotWritten = -1;

constexpr int16_t kCommon = LDB_MARKET_COMMON;

// MessageBox blocks until the user answers, so callers raise it outside the lambdas that
// WriteLocked runs. No box is then open while a write lock is held.
void Box(const char* text, const char* caption) { MessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR); }

// A null log is allowed and turns logging off.
void Log(platform::CrtFile* log, const std::string& text) {
    if (log) platform::FPuts(text.c_str(), log);
}

std::string SymbolSeries(const ldb_security_info& s) {
    return FieldText(s.symbol, sizeof s.symbol) + " " + FieldText(s.series, sizeof s.series);
}

// A record's line in the upload log, "<symbol> <series><what>", as Log(log,
// SymbolSeries(s) + what) writes it: built in place, as every record of a
// master file leaves one.
void LogRecord(platform::CrtFile* log, const ldb_security_info& s, std::string_view what) {
    if (!log) return;
    // Sized for the longest symbol and series, one blank and 32 bytes of what; longer text takes
    // the slower string path below. The buffer is never terminated, so the write must use the
    // counted length. A 6-letter symbol, a 2-letter series and " Added to LDB.\n" give 7 + 2 + 15
    // = 24 bytes.
    char line[sizeof s.symbol + 1 + sizeof s.series + 32];
    if (what.size() > 32) return Log(log, SymbolSeries(s) + std::string(what));
    size_t n = strnlen(s.symbol, sizeof s.symbol);
    memcpy(line, s.symbol, n);
    line[n++] = ' ';
    const size_t m = strnlen(s.series, sizeof s.series);
    memcpy(line + n, s.series, m);
    memcpy(line + n + m, what.data(), what.size());
    platform::FWrite(line, 1, n + m + what.size(), log);
}

}  // namespace

// ---- Builders ----------------------------------------------------------------

void CRDMDB::LoadDBObjectContract(ldb_security_info* out, const CONTRACT_FILE_LINE* line) {
    // A null argument leaves out as it was. The caller supplies out either zeroed, for a new
    // record, or filled with the stored one, for an update; fields not assigned here keep that
    // content.
    if (!out || !line) return;
    const char* b = line->bytes;
    ldb_security_info& s = *out;
    // The master line has fixed columns, and the two numbers in each call are the start and the
    // width. The token takes columns 0 to 6, the asset token 7 to 13, and the instrument starts at
    // 14.
    s.token = Decimal(b, 0, 7);
    s.asset_token = Decimal(b, 7, 7);
    CopyTextTrimmed(s.instrument_name, sizeof s.instrument_name, b, 14, 7);
    CopyTextTrimmed(s.symbol, sizeof s.symbol, b, 21, 11);
    CopyTextTrimmed(s.series, sizeof s.series, b, 32, 3);
    CopyTextTrimmed(s.series_extra, sizeof s.series_extra, b, 35, 3);
    s.expiry_date = Decimal(b, 38, 11);
    s.strike_price = Decimal(b, 49, 11);
    CopyTextTrimmed(s.option_type, sizeof s.option_type, b, 60, 3);
    // A precision that is not a digit is taken as unknown.
    s.price_precision = (b[63] >= '0' && b[63] <= '9') ? int16_t(b[63] - '0') : int16_t(7);
    s.ca_level = int16_t(Decimal(b, 64, 7));
    CopyTextTrimmed(s.permitted_code, sizeof s.permitted_code, b, 71, 2);
    s.master_short_12 = int16_t(Decimal(b, 73, 2));
    s.master_short_13 = int16_t(Decimal(b, 75, 5));
    // Four groups of four bytes start at column 80: two digits of status, one eligibility byte and
    // one byte that is not read. For m = 2 the status is at 88 and 89 and the eligibility at 90.
    // The groups end where the next field starts, at 96.
    for (int m = 0; m < 4; ++m) {
        s.market_state[m].status = int16_t(Decimal(b, 80 + 4 * m, 2));
        s.market_state[m].eligibility = b[82 + 4 * m];
        s.market_state[m].nul = '\0';
    }
    // Three parallel tables describe seven adjoining numbers, so an entry added to one needs its
    // partner in the other two and a new loop count. Each start is the previous start plus its
    // width: 96 + 11 = 107, and so on to 159 + 10 = 169, where master_double_33 begins.
    int32_t* longs[] = {&s.master_long_26, &s.value_date, &s.master_long_28, &s.master_long_29,
                        &s.price_param_1,  &s.price_param_2,  &s.price_param_3};
    const int longPos[] = {96, 107, 118, 129, 139, 149, 159};
    const int longWidth[] = {11, 11, 11, 10, 10, 10, 10};
    for (int i = 0; i < 7; ++i) *longs[i] = Decimal(b, longPos[i], longWidth[i]);
    s.master_double_33 = Real(b, 169, 21);
    // This field and the next are written as real numbers but stored as integers. The cast drops
    // the fraction, so 12.9 becomes 12.
    s.master_long_34 = int32_t(Real(b, 190, 21));
    s.master_long_35 = int32_t(Real(b, 211, 21));
    // Offsets 112 to 164 take fourteen numbers in a row.
    int32_t tail[14];
    // Each number is 11 columns wide, so tail[11], the update time, starts at 232 + 121 = 353. The
    // first eight go to master_long_36_43 in one copy and the other six to named fields.
    for (int i = 0; i < 14; ++i) tail[i] = Decimal(b, 232 + 11 * i, 11);
    memcpy(s.master_long_36_43, tail, sizeof s.master_long_36_43);
    s.ex_date = tail[8];
    s.master_long_45 = tail[9];
    s.master_long_46 = tail[10];
    // UpdateFromLine compares this stored time with the time on the next master line for the
    // contract.
    s.update_time = tail[11];
    s.master_long_48 = tail[12];
    s.master_long_49 = tail[13];
    s.security_flags = SEC_FLAGS_ALL;
    s.master_long_51 = Decimal(b, 393, 7);
    // A contract takes its multiplier from the line, whereas a new security gets a fixed one in
    // UpdateSecurityData.
    s.price_multiplier = s.master_long_51;
    CopyText(s.master_text_52, sizeof s.master_text_52, b, 400, 13);
    CopyTextNoBlanks(s.contract_name, sizeof s.contract_name, b, 413, 26);
    memcpy(s.ca_flags, b + 439, 4);
    CopyTextNoBlanks(s.master_text_58, sizeof s.master_text_58, b, 443, 25);
    memcpy(s.master_chars_59, b + 468, 6);
    CopyTextTrimmed(s.master_text_65, sizeof s.master_text_65, b, 474, 11);
    CopyTextTrimmed(s.master_text_66, sizeof s.master_text_66, b, 484, 7);
    s.master_long_67 = Decimal(b, 491, 11);
    CopyTextTrimmed(s.master_symbol, sizeof s.master_symbol, b, 503, 11);
}

void CRDMDB::LoadDBObjectSpdContract(ldb_spdcontract_info* out, const SPDCONTRACT_FILE_LINE* line) {
    // Fills everything the line provides. spread_seq is not on the line, so the callers set it
    // after this returns.
    if (!out || !line) return;
    const char* b = line->bytes;
    ldb_spdcontract_info& s = *out;
    s.leg1_token = Decimal(b, 0, 7);
    s.leg2_token = Decimal(b, 7, 7);
    CopyField(s.leg1_instrument, sizeof s.leg1_instrument, TextTrimmed(b, 14, 7));
    CopyField(s.leg1_symbol, sizeof s.leg1_symbol, TextTrimmed(b, 21, 11));
    CopyField(s.leg1_series, sizeof s.leg1_series, TextTrimmed(b, 32, 3));
    s.leg1_expiry = Decimal(b, 35, 11);
    s.leg1_strike = Decimal(b, 46, 11);
    CopyField(s.leg1_option_type, sizeof s.leg1_option_type, TextTrimmed(b, 57, 3));
    s.leg1_ca_level = int16_t(Decimal(b, 60, 8));
    CopyField(s.leg2_instrument, sizeof s.leg2_instrument, TextTrimmed(b, 68, 7));
    CopyField(s.leg2_symbol, sizeof s.leg2_symbol, TextTrimmed(b, 75, 11));
    CopyField(s.leg2_series, sizeof s.leg2_series, TextTrimmed(b, 86, 3));
    s.leg2_expiry = Decimal(b, 89, 11);
    s.leg2_strike = Decimal(b, 100, 11);
    CopyField(s.leg2_option_type, sizeof s.leg2_option_type, TextTrimmed(b, 111, 3));
    s.leg2_ca_level = int16_t(Decimal(b, 114, 7));
    // The six numbers have uneven widths, which is why the starts are listed instead of computed.
    // They fill the pairs row by row: i = 3 reads column 155 into spread_pairs[1][1]. The last
    // ends at 188, where the five values of ten columns begin, and those end at 238 with the
    // eligibility bytes.
    const int pairPos[6] = {121, 132, 144, 155, 167, 178};
    const int pairWidth[6] = {11, 12, 11, 12, 11, 10};
    for (int i = 0; i < 6; ++i) s.spread_pairs[i / 2][i % 2] = Decimal(b, pairPos[i], pairWidth[i]);
    for (int i = 0; i < 5; ++i) s.spread_values[i] = Decimal(b, 188 + 10 * i, 10);
    s.leg1_eligible = b[238];
    s.leg2_eligible = b[239];
    // The name is not on the line but is formed from the two expiries, so both must be set by this
    // point. KEY_SPD_NAME lookups need exactly this text.
    CopyField(s.spread_name, sizeof s.spread_name, CUtility::FormatDateRange(s.leg1_expiry, s.leg2_expiry));
}

void CRDMDB::LoadDBObjectCrossCurrContract(ldb_crosscurrency_info* out, const CROSSCURR_FILE_LINE* line) {
    // Columns differ from the spread line, because this one has no series or corporate-action
    // fields. cc_seq is left for RewriteCrossCurrContractInfo to set.
    if (!out || !line) return;
    const char* b = line->bytes;
    ldb_crosscurrency_info& s = *out;
    s.cc_token = Decimal(b, 0, 7);
    s.cc_token2 = Decimal(b, 7, 7);
    CopyField(s.leg1_instrument, sizeof s.leg1_instrument, TextTrimmed(b, 14, 7));
    CopyField(s.leg1_symbol, sizeof s.leg1_symbol, TextTrimmed(b, 21, 11));
    s.leg1_expiry = Decimal(b, 32, 11);
    s.leg1_strike = Decimal(b, 43, 11);
    CopyField(s.leg1_option_type, sizeof s.leg1_option_type, TextTrimmed(b, 54, 3));
    CopyField(s.leg2_instrument, sizeof s.leg2_instrument, TextTrimmed(b, 57, 7));
    CopyField(s.leg2_symbol, sizeof s.leg2_symbol, TextTrimmed(b, 64, 11));
    s.leg2_expiry = Decimal(b, 75, 11);
    s.leg2_strike = Decimal(b, 86, 11);
    CopyField(s.leg2_option_type, sizeof s.leg2_option_type, TextTrimmed(b, 97, 3));
    // Built from the expiries like spread_name, and likewise only valid after both have been read.
    CopyField(s.cc_name, sizeof s.cc_name, CUtility::FormatDateRange(s.leg1_expiry, s.leg2_expiry));
    CopyField(s.cc_symbol, sizeof s.cc_symbol, TextTrimmed(b, 100, 11));
}

// ---- Contract and security lines ------------------------------------------------

namespace {

// What differs between the contract and the capital-market security lines.
struct LineRules {
    int tokenWidth;  // the token field ends where the next field begins
    // Column of the byte that is 'Y' when the master line asks for a deletion.
    int deleteFlag;
    // Column and width of the update time. They must point at the same text the matching builder
    // stores in update_time, or the newer-line test compares unlike values.
    int timeStamp;
    int timeWidth;
    int readSymbol, readSeries;  // line texts named in the read-failure log
    const char* caption;
    const char* deleteFailed;
    const char* readFailed;
};

// Token width, symbol column and series column repeat the positions used in LoadDBObjectContract;
// a change to the line layout has to be made in both places.
const LineRules kContractRules = {7, masterline::kContractDeleteFlag, masterline::kContractUpdateTime, 11, 21, 32,
                                  "VRAN-FXD", "Error in Deleting record and updating database",
                                  "Error in reading Contract from database"};
// Positions agree with LoadDBObjectSecurity: a token of 6 columns, the symbol at 6, the series at
// 17 and a time of 10 columns at 297, directly followed by the delete flag at 307.
const LineRules kSecurityRules = {6, 307, 297, 10, 6, 17, "Korvex", "Error in deleting security record in Database",
                                  "Error in record Security from database"};

// Applies one master line to the security table. lookup carries the result of an earlier search: 0
// means the record exists, -1 or -2 that it has to be added, and any other value makes the call do
// nothing and return 0. build turns the line into a record and is told whether that record is new.
// The result is 0 for done or nothing to do, kLdbLockRefused, or another nonzero value after a
// message box and a log entry.
template <class Build>
int UpdateFromLine(CRDMDB& db, const char* b, const LineRules& rules, int lookup, platform::CrtFile* log,
                   Build build) {
    if (lookup != 0 && lookup != -1 && lookup != -2) return 0;
    const bool del = b[rules.deleteFlag] == 'Y';
    int32_t token = Decimal(b, 0, rules.tokenWidth);
    if (lookup != 0) {
        // Deleting a record that is not there needs no work and counts as success.
        if (del) return 0;
        // Zeroed so that fields the builder does not assign have a defined value in the new
        // record.
        ldb_security_info s{};
        build(s, true);
        int r = WriteLocked(db, kCommon, REC_COM_SECURITY, kLdbLockRefused, kNotWritten,
                            [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) { return -int(e.FillNew(REC_COM_SECURITY, c->dbn, &s, c)); });
        // A refused lock goes back to the caller without a box or a log entry, apart from real
        // write failures.
        if (r == kLdbLockRefused) return r;
        if (r != 0) {
            Box("Error in Adding Record in  Database", rules.caption);
            Log(log, "\nError in Adding Record. Program Aborted.\n ");
            Log(log, "\nLast Record Read was " + SymbolSeries(s));
            return r;
        }
        LogRecord(log, s, " Added to LDB.\n");
        return 0;
    }
    ldb_security_info stored{};
    // Reads the stored record for the time comparison, for the log text and as the base of an
    // update. The write further down takes its own lock and searches again.
    Found f = LockedRead(db, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_TOKEN, &token, &stored);
    if (f == Found::kLockRefused) return kLdbLockRefused;
    if (del) {
        if (f != Found::kYes) return 0;
        int r = WriteLocked(db, kCommon, REC_COM_SECURITY, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
            ldb_security_info cur{};
            // Delete takes no key and removes the record found last, so this find has to come
            // directly before it. If the record is gone the lambda returns -1, which is reported
            // as a failed deletion.
            if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &cur, c) != 0) return -1;
            return -int(e.Delete(c->dbn, c));
        });
        if (r == kLdbLockRefused) return r;
        if (r != 0) {
            Box(rules.deleteFailed, rules.caption);
            Log(log, "\nError in Deleting Record. Program Aborted. " + SymbolSeries(stored));
            return r;
        }
        LogRecord(log, stored, " Deleted from LDB.\n");
        return 0;
    }
    if (f != Found::kYes) {
        // lookup said the record exists but the read did not find it, so the upload is told with
        // -1. The log takes symbol and series from the line, because stored holds nothing useful.
        Box(rules.readFailed, rules.caption);
        Log(log, "\nError in Reading from LDB. Program Aborted.Record " + Text(b, rules.readSymbol, 11) + " " +
                     Text(b, rules.readSeries, 3));
        return -1;
    }
    // Only a newer master line replaces the stored contract.
    if (stored.update_time >= Decimal(b, rules.timeStamp, rules.timeWidth)) return 0;
    // Builds on top of the stored record, so values the line does not carry survive. The false
    // tells the security builder to leave multiplier, precision and master symbol alone.
    build(stored, false);
    int r = WriteLocked(db, kCommon, REC_COM_SECURITY, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info cur{};
        // Only makes the record current for RecWrite; the content written is stored, and cur is
        // dropped.
        if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &cur, c) != 0) return -1;
        return -int(e.RecWrite(c->dbn, &stored, c));
    });
    if (r == kLdbLockRefused) return r;
    if (r != 0) {
        Box("Error in Updating Database", rules.caption);
        Log(log, "\nError in Rewriting Record. Program Aborted.Record " + SymbolSeries(stored));
        return r;
    }
    LogRecord(log, stored, " Updated in LDB.\n");
    return 0;
}

}  // namespace

// The token argument is ignored, because UpdateFromLine reads the token from the line itself. A
// null line counts as nothing to do and returns 0.
int CRDMDB::UpdateContractData(int32_t /*token*/, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) {
    if (!line) return 0;
    return UpdateFromLine(*this, line->bytes, kContractRules, lookup, log,
                          [&](ldb_security_info& s, bool) { LoadDBObjectContract(&s, line); });
}

int CRDMDB::UpdateSecurityData(int32_t /*token*/, SECURITY_FILE_LINE* line, int lookup, platform::CrtFile* log) {
    if (!line) return 0;
    return UpdateFromLine(*this, line->bytes, kSecurityRules, lookup, log, [&](ldb_security_info& s, bool added) {
        // Must run before the defaults below, since the master symbol is copied from the symbol it
        // sets.
        LoadDBObjectSecurity(&s, line);
        if (added) {
            // The security line carries no multiplier, precision or master
            // symbol: a new record takes the capital market's defaults.
            s.price_multiplier = 1000;
            s.price_precision = 2;
            // Copies as many bytes as master_symbol has, so symbol must not become the smaller of
            // the two arrays.
            memcpy(s.master_symbol, s.symbol, sizeof s.master_symbol);
        }
    });
}

namespace {
// A corporate-action code from two flag bytes.
char CaCode(char low, char high) { return char('0' + (low == '1' ? 1 : 0) + (high == '1' ? 2 : 0)); }
}  // namespace

void CRDMDB::LoadDBObjectSecurity(ldb_security_info* out, const SECURITY_FILE_LINE* line) {
    // Fills the same record type as the contract builder, but from a line with other columns and
    // fewer fields. As out may be a stored record during an update, fields the line lacks are
    // mostly reset here explicitly instead of being left.
    if (!out || !line) return;
    const char* b = line->bytes;
    ldb_security_info& s = *out;
    s.token = Decimal(b, 0, 6);
    s.asset_token = 0;
    static const char* const kTypes[] = {"EQUITY", "PREFSH", "DEBNTR", "WARRNT", "MISC"};
    int32_t type = Decimal(b, 20, 2);
    // Types 0 to 4 select a name, so 0 gives "EQUITY" and 4 gives "MISC". Any other number, such
    // as 5, becomes "XXXX" and never indexes past the table.
    CopyField(s.instrument_name, sizeof s.instrument_name, type >= 0 && type <= 4 ? kTypes[type] : "XXXX");
    CopyField(s.symbol, sizeof s.symbol, TextTrimmed(b, 6, 11));
    CopyField(s.series, sizeof s.series, TextTrimmed(b, 17, 3));
    // Expiry and strike have no place on this line, so both get the fixed value -1.
    s.expiry_date = -1;
    s.strike_price = -1;
    // Writes exactly four bytes: two letters, a terminator and a blank after it. Read as text the
    // field is "XX", and the blank still counts where the raw bytes are compared.
    memcpy(s.option_type, "XX\0 ", 4);
    memset(s.series_extra, 0, sizeof s.series_extra);
    memset(s.permitted_code, 0, sizeof s.permitted_code);
    memset(s.master_text_65, 0, sizeof s.master_text_65);
    memset(s.master_text_66, 0, sizeof s.master_text_66);
    s.reserved2[0] = 0;  // the eighth byte cleared with the seven of master_text_66
    s.ca_level = 0;
    s.master_long_29 = 0;
    s.price_param_1 = 0;
    // Groups are three bytes apart here, not four as on the contract line: status at 58, 61, 64
    // and 67, each followed by its eligibility byte. The last group ends at 69, just before
    // price_param_2 at column 70.
    for (int m = 0; m < 4; ++m) {
        s.market_state[m].status = int16_t(Decimal(b, 58 + 3 * m, 2));
        s.market_state[m].eligibility = b[60 + 3 * m];
        s.market_state[m].nul = '\0';
    }
    s.master_short_12 = int16_t(Decimal(b, 43, 2));
    s.master_short_13 = int16_t(Decimal(b, 116, 5));
    CopyField(s.master_text_52, sizeof s.master_text_52, Text(b, 45, 13));
    s.master_long_26 = Decimal(b, 121, 11);
    s.value_date = Decimal(b, 132, 11);
    s.master_long_28 = Decimal(b, 143, 11);
    s.price_param_2 = Decimal(b, 70, 10);
    s.price_param_3 = Decimal(b, 80, 10);
    s.master_double_33 = Real(b, 22, 21);
    s.master_long_34 = int32_t(Real(b, 154, 6));
    s.master_long_35 = int32_t(Real(b, 240, 6));
    s.master_long_36_43[0] = Decimal(b, 160, 11);
    s.master_long_36_43[1] = Decimal(b, 171, 11);
    s.master_long_36_43[2] = Decimal(b, 182, 11);
    // The columns jump from 182 to 204 because the 11 between, from 193, hold the ex-date, which
    // is read separately below.
    s.master_long_36_43[3] = Decimal(b, 204, 11);  // offsets 124, 128, 132
    s.master_long_36_43[4] = Decimal(b, 215, 11);
    s.master_long_36_43[5] = Decimal(b, 226, 11);
    s.master_long_36_43[6] = s.master_long_36_43[7] = 0;  // offsets 136, 140
    s.master_long_48 = s.master_long_49 = s.master_long_51 = 0;
    s.ex_date = Decimal(b, 193, 11);
    s.master_long_45 = Decimal(b, 246, 10);
    s.master_long_46 = Decimal(b, 256, 10);
    // The same column and width as the time in kSecurityRules, which decides whether a line is
    // newer than this stored value.
    s.update_time = Decimal(b, 297, 10);
    s.security_flags = SEC_FLAGS_ALL;
    CopyField(s.contract_name, sizeof s.contract_name, TextNoBlanks(b, 90, 26));
    CopyField(s.master_text_58, sizeof s.master_text_58, TextNoBlanks(b, 272, 25));
    memset(s.master_chars_59, ' ', sizeof s.master_chars_59);
    s.master_long_67 = Decimal(b, 308, 11);
    // Each code joins two flags, the first argument worth 1 and the second worth 2. If columns 271
    // and 270 both hold '1' the code is '3'; with only 270 set it is '2', and with neither '0'.
    // The columns do not run in order, so check each pair before changing one.
    s.ca_flags[0] = CaCode(b[271], b[270]);
    s.ca_flags[1] = CaCode(b[269], b[266]);
    s.ca_flags[2] = CaCode(b[267], b[268]);
    s.ca_flags[3] = CaCode(b[239], b[238]);
}

// ---- Participants ----------------------------------------------------------------

namespace {
// Starts from a zeroed key so that bytes after a short id are the same on each lookup.
PARTICIPANT_ID_KEY ParticipantKey(int32_t market, const char* id) {
    PARTICIPANT_ID_KEY k{};
    k.participant_market = market;
    SetText(k.participant_id, sizeof k.participant_id, id);
    return k;
}
}  // namespace

int CRDMDB::GetParticpantInfo(int32_t market, const char* id, ldb_participant_info* out) {
    PARTICIPANT_ID_KEY k = ParticipantKey(market, id);
    ldb_participant_info p{};
    Found f = LockedRead(*this, kCommon, REC_COM_PARTICIPANT, Seek::kExact, KEY_PARTICIPANT_ID, &k, &p);
    // Only the status is handed out; the rest of out keeps the caller's content. A missing
    // participant answers kLdbNothing and a refused lock kLdbLockRefused.
    if (f == Found::kYes && out) out->participant_status = p.participant_status;
    return Answer(f, 0, kLdbNothing, kLdbLockRefused);
}

int CRDMDB::UpdateParticipantData(int32_t market, const char* id, PARTICIPANT_FILE_LINE* line, int lookup,
                                  platform::CrtFile* log) {
    // lookup has the same meaning as in UpdateFromLine: 0 for an existing record, -1 or -2 for one
    // to add, anything else ignored.
    if (!line || (lookup != 0 && lookup != -1 && lookup != -2)) return 0;
    // The line is read both by column through b and by named members, so the structure's layout
    // and the column numbers used here must agree.
    const char* b = reinterpret_cast<const char*>(line);
    const bool del = line->delete_flag == 'Y';
    ldb_participant_info p{};
    std::string pid = TextTrimmed(b, 0, 13);
    CopyField(p.participant_id, sizeof p.participant_id, pid);
    std::string name = TextNoBlanks(b, 13, 26);
    CopyField(p.participant_name, sizeof p.participant_name, name);
    // Applies to newly added records. A blank delete flag stores a zero status and any other flag
    // the line's own; the update path below sets the status separately.
    p.participant_status = line->delete_flag == ' ' ? '\0' : line->status;
    p.update_time = Decimal(b, 41, 10);
    p.participant_flag = 0;
    p.participant_market = market;
    // Lookups use the id passed by the caller, whereas a new record stores the id read from the
    // line. The two have to name the same participant for later updates to find it.
    PARTICIPANT_ID_KEY key = ParticipantKey(market, id);

    if (lookup != 0) {
        if (del) return 0;
        int r = WriteLocked(*this, kCommon, REC_COM_PARTICIPANT, kLdbLockRefused, kNotWritten,
                            [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) { return -int(e.FillNew(REC_COM_PARTICIPANT, c->dbn, &p, c)); });
        if (r == kLdbLockRefused) return r;
        if (r != 0) {
            Box("Error in Adding Record in  Database", "VRAN-FXD");
            Log(log, "\nError in Adding Record. Program Aborted.\n ");
            Log(log, "\nLast Record Read was " + pid);
            return r;
        }
        Log(log, pid + " Added to LDB.\n");
        return 0;
    }
    ldb_participant_info stored{};
    Found f = LockedRead(*this, kCommon, REC_COM_PARTICIPANT, Seek::kExact, KEY_PARTICIPANT_ID, &key, &stored);
    // Unlike a security, a participant that is missing at this point is not skipped: the find
    // inside the lambda returns -1 and the failure is shown and logged.
    if (del) {
        // This path reports the refused lock itself and returns 0, where the update path returns
        // kLdbLockRefused.
        if (f == Found::kLockRefused) {
            Box("Error in locking participant record for deletion", "VRAN-FXD");
            return 0;
        }
        int r = WriteLocked(*this, kCommon, REC_COM_PARTICIPANT, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
            ldb_participant_info cur{};
            if (e.FindRead(c->dbn, KEY_PARTICIPANT_ID, &key, &cur, c) != 0) return -1;
            return -int(e.Delete(c->dbn, c));
        });
        if (r == kLdbLockRefused) return r;
        if (r != 0) {
            Box("Error in deleting participant record", "VRAN-FXD");
            Log(log, "\nError in Deleting Record. Program Aborted. " + pid);
            return r;
        }
        Log(log, pid + " Deleted from LDB.\n");
        return 0;
    }
    if (f == Found::kLockRefused) return kLdbLockRefused;
    if (f != Found::kYes) {
        Box("Error in Reading Database", "VRAN-FXD");
        Log(log, "\nError in Reading from LDB. Program Aborted.Record " + Text(b, 0, 13));
        return -1;
    }
    // A line with the same time changes nothing. With 500 stored, a line of 500 is ignored and one
    // of 501 is written.
    if (stored.update_time >= p.update_time) return 0;
    // An update keeps the name as the line writes it.
    CopyField(stored.participant_name, sizeof stored.participant_name, Text(b, 13, 26));
    // Together with name and time this is all an update changes; id, market and flag stay as
    // stored.
    stored.participant_status = line->status;
    stored.update_time = p.update_time;
    int r = WriteLocked(*this, kCommon, REC_COM_PARTICIPANT, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_participant_info cur{};
        // Selects the record again under the write lock, as RecWrite rewrites the current one.
        if (e.FindRead(c->dbn, KEY_PARTICIPANT_ID, &key, &cur, c) != 0) return -1;
        return -int(e.RecWrite(c->dbn, &stored, c));
    });
    if (r == kLdbLockRefused) return r;
    if (r != 0) {
        Box("Error in Updating Participant Record", "VRAN-FXD");
        Log(log, "\nError in Rewriting Record. Program Aborted.Record " + pid);
        return r;
    }
    Log(log, pid + " Updated in LDB.\n");
    return 0;
}

// Gives the latest update time stored for a market, or 0 if it has none or cannot be read. The
// search asks for the last entry below market and INT32_MAX. With times 100 and 250 in market 2 it
// lands on 250; with no entries in market 2 it can land on market 1, which the market check turns
// into 0.
int32_t CRDMDB::GetPrecedingParticipant(int32_t market) {
    struct { int32_t market, time; } k{market, INT32_MAX};
    ldb_participant_info p{};
    Found f = LockedRead(*this, kCommon, REC_COM_PARTICIPANT, Seek::kLT, KEY_PARTICIPANT_TIME, &k, &p);
    // The entry before the market's top may belong to another market.
    return f == Found::kYes && p.participant_market == market ? p.update_time : 0;
}

// Answers kLdbOk only if at least one participant is stored. An empty table is initialised and
// still answers kLdbNotFound, so the caller learns that there is nothing to read yet.
int CRDMDB::InitParticipantsIfEmpty() {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    {
        // The inner block ends the checking transaction and its scope before a second one is
        // opened on the same context.
        TransactionScope tx(m_Engine, c);
        if (!tx.Begun() || m_Engine.LockAllCommon(c) != 0) return kLdbNotFound;
        ldb_participant_info p{};
        bool any = m_Engine.RecFirstRead(REC_COM_PARTICIPANT, c->dbn, &p, c) == 0;
        tx.End();
        if (any) return kLdbOk;
    }
    TransactionScope tx(m_Engine, c);
    // The second transaction locks just the participant records, which is the one file InitFile
    // resets here.
    if (!tx.Begun() || !tx.Lock(REC_COM_PARTICIPANT)) return kLdbNotFound;
    m_Engine.InitFile(COM_FILE_PARTICIPANT, c->dbn, c);
    tx.End();
    return kLdbNotFound;
}

// ---- A spread line on its own ---------------------------------------------------

int CRDMDB::UpdateSpdContractData(int /*unused1*/, int /*unused2*/, SPDCONTRACT_FILE_LINE* line, int lookup,
                                  int /*unused3*/, int32_t lineNumber) {
    // A null line or an unknown lookup value does nothing and returns 0. A spread is only added or
    // deleted here, never rewritten.
    if (!line || (lookup != 0 && lookup != -1 && lookup != -2)) return 0;
    const bool del = line->bytes[masterline::kSpdDeleteFlag] == 'Y';
    // The two leg tokens, read from columns 0 to 6 and 7 to 13, identify the spread, in that
    // order.
    SPD_LEG_TOKENS_KEY k{Decimal(line->bytes, 0, 7), Decimal(line->bytes, 7, 7)};
    if (lookup == 0 && !del) return 0;  // an existing spread stays as it is
    if (lookup != 0 && del) return 0;
    if (lookup == 0) {
        // The content is not used. This read only lets a refused lock return early; a missing
        // spread goes on to the lambda, whose find then returns -1.
        ldb_spdcontract_info stored{};
        if (LockedRead(*this, kCommon, REC_COM_SPDCONTRACT, Seek::kExact, KEY_SPD_LEG_TOKENS, &k, &stored) ==
            Found::kLockRefused)
            return kLdbLockRefused;
        int r = WriteLocked(*this, kCommon, REC_COM_SPDCONTRACT, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
            ldb_spdcontract_info cur{};
            if (e.FindRead(c->dbn, KEY_SPD_LEG_TOKENS, &k, &cur, c) != 0) return -1;
            return -int(e.Delete(c->dbn, c));
        });
        if (r != 0 && r != kLdbLockRefused) Box("Error in Deleting record and updating database", "Vran-FXD");
        return r;
    }
    ldb_spdcontract_info s{};
    LoadDBObjectSpdContract(&s, line);
    // Set after the builder, which does not fill it.
    s.spread_seq = lineNumber;
    int r = WriteLocked(*this, kCommon, REC_COM_SPDCONTRACT, kLdbLockRefused, kNotWritten,
                        [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) { return -int(e.FillNew(REC_COM_SPDCONTRACT, c->dbn, &s, c)); });
    if (r != 0 && r != kLdbLockRefused) Box("Error in Adding Record in  Database", "Vran-FXD");
    return r;
}

// ---- Spread and cross-currency tables ------------------------------------------------

namespace {
// Empties one data file (its keys with it) under write locks of every common
// record type.
int EmptyCommonFile(CRDMDB& db, int16_t file) {
    LDB_DB_CONTEXT* c = db.GetDbContext(kCommon);
    if (!c) return 1;
    TransactionScope tx(db.Engine(), c);
    if (!tx.Begun()) return 1;
    int16_t r = db.Engine().LockAllCommon(c);
    if (r != 0) return r;
    db.Engine().InitFile(file, c->dbn, c);
    return tx.End();
}
}  // namespace

// Clears the table that RewriteSpdContractInfo fills line by line. That method only adds, so old
// rows go away through this call.
int CRDMDB::InitialiseSpdContractInfo() { return EmptyCommonFile(*this, COM_FILE_SPDCONTRACT); }

int CRDMDB::InitCrossCurrencyContractInfo() { return EmptyCommonFile(*this, COM_FILE_CROSSCURRENCY); }

// Adds one spread without looking for an existing one. A line marked 'Y' is left out and returns
// 0, the same as a stored line, so the result does not tell how many rows were added.
int CRDMDB::RewriteSpdContractInfo(SPDCONTRACT_FILE_LINE* line, int32_t sequence) {
    if (!line) return kLdbNotFound;
    if (line->bytes[masterline::kSpdDeleteFlag] == 'Y') return 0;
    ldb_spdcontract_info s{};
    LoadDBObjectSpdContract(&s, line);
    s.spread_seq = sequence;
    int r = WriteLocked(*this, kCommon, REC_COM_SPDCONTRACT, kLdbLockRefused, kNotWritten,
                        [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) { return -int(e.FillNew(REC_COM_SPDCONTRACT, c->dbn, &s, c)); });
    if (r != 0 && r != kLdbLockRefused) Box("Error in Adding Record in  Database", "Vran-FXD");
    return r;
}

// Works like the spread version but tests no delete flag, so each line that is passed in is added.
int CRDMDB::RewriteCrossCurrContractInfo(CROSSCURR_FILE_LINE* line, int32_t sequence) {
    if (!line) return kLdbNotFound;
    ldb_crosscurrency_info s{};
    LoadDBObjectCrossCurrContract(&s, line);
    s.cc_seq = sequence;
    int r = WriteLocked(*this, kCommon, REC_COM_CROSSCURRENCY, kLdbLockRefused, kNotWritten, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return -int(e.FillNew(REC_COM_CROSSCURRENCY, c->dbn, &s, c));
    });
    if (r != 0 && r != kLdbLockRefused) Box("Error in Adding Record in  Database", "Vran-FXD");
    return r;
}

namespace {
// Serves spreads and cross-currency records alike. The key is zeroed first so that short texts
// compare equal over the full field.
SPD_NAME_KEY NameKey(const char* instrument, const char* symbol, const char* name) {
    SPD_NAME_KEY k{};
    SetText(k.instrument, sizeof k.instrument, instrument);
    SetText(k.symbol, sizeof k.symbol, symbol);
    SetText(k.name, sizeof k.name, name);
    return k;
}
}  // namespace

// name must be the text FormatDateRange produced when the record was built. out receives the whole
// record, but only if one was found.
int CRDMDB::GetSpdContractInfo(const char* instrument, const char* symbol, const char* name, ldb_spdcontract_info* out) {
    SPD_NAME_KEY k = NameKey(instrument, symbol, name);
    ldb_spdcontract_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SPDCONTRACT, Seek::kExact, KEY_SPD_NAME, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, kLdbNothing, kLdbLockRefused);
}

// The order of the legs counts: a spread stored as 100 and 200 is not found by asking for 200 and
// 100.
int CRDMDB::GetSpdContractInfo(int32_t leg1, int32_t leg2, ldb_spdcontract_info* out) {
    SPD_LEG_TOKENS_KEY k{leg1, leg2};
    ldb_spdcontract_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SPDCONTRACT, Seek::kExact, KEY_SPD_LEG_TOKENS, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, kLdbNothing, kLdbLockRefused);
}

int CRDMDB::GetCrossCurrencyContractInfo(const char* instrument, const char* symbol, const char* name,
                                         ldb_crosscurrency_info* out) {
    // Uses the spread key type with KEY_CC_NAME, so changing SPD_NAME_KEY affects this lookup too.
    SPD_NAME_KEY k = NameKey(instrument, symbol, name);
    ldb_crosscurrency_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_CROSSCURRENCY, Seek::kExact, KEY_CC_NAME, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, kLdbNothing, kLdbLockRefused);
}

int CRDMDB::GetCrossCurrencyContractInfo(int32_t token1, int32_t token2, ldb_crosscurrency_info* out) {
    // Here the type holds cc_token and cc_token2 for KEY_CC_TOKENS. The order matters as it does
    // for spread legs.
    SPD_LEG_TOKENS_KEY k{token1, token2};
    ldb_crosscurrency_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_CROSSCURRENCY, Seek::kExact, KEY_CC_TOKENS, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, kLdbNothing, kLdbLockRefused);
}
