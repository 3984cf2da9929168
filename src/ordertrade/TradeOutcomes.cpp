// The outcomes of a stored trade, reported by the exchange in the trade
// confirmation's layout: 2282 cancelled, 2286 cancellation rejected, 2287
// modified, 2288 modification rejected; for the normal books and, as twins,
// the auction book. Each writes up to four message lines and records the
// outcome beside the trade as one transaction under the record type's write
// lock: the current trade is retired (2282, 2287) and the outcome's record
// added, or nothing at all. A cancellation takes the stored trade's quantity
// out of the traded-quantity totals, a modification moves them by the
// difference between the stored trade before and after (normal books only).
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/RecordTransaction.h"
#include "ordertrade/TextIds.h"
#include "ordertrade/TradeConfirmations.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

using msgarea::Append;
using namespace ordertrade;
using msgarea::AppendChar;
using msgarea::FieldString;
using msgarea::HeaderCode;
using msgarea::HeaderError;
using platform::StringText;

namespace {

constexpr size_t kLineSlot = sizeof(MSG_AREA_RECORD::lines[0]);

// The line 151 bytes on, or null past the fourth: no text is written beyond the record.
char* NextSlot(MSG_AREA_RECORD* record, char* line) {
    char* next = line + kLineSlot;
    return next < record->lines[0] + sizeof record->lines ? next : nullptr;
}
// The line count covers the line (never lowered).
void Cover(MSG_AREA_RECORD* record, const char* line) {
    const auto n = static_cast<int16_t>((line - record->lines[0]) / static_cast<ptrdiff_t>(kLineSlot) + 1);
    if (record->line_count < n) record->line_count = n;
}

const char* MapText(const CTextMap& map, int code) {
    const auto it = map.find(code);
    return it != map.end() && it->second != nullptr ? it->second : nullptr;
}

// What each outcome records beside the trade.
struct OutcomeRow {
    int16_t status;
    int16_t versionFlag;
    bool retire;  // the current trade becomes history
};
const OutcomeRow* RowOf(int16_t code) {
    static constexpr OutcomeRow kCancelled{13, 2, true};
    static constexpr OutcomeRow kCancelRejected{16, 0, false};
    static constexpr OutcomeRow kModified{12, 2, true};
    static constexpr OutcomeRow kModifyRejected{15, 0, false};
    switch (code) {
        case TC_TRADE_CANCELLED: return &kCancelled;
        case TC_TRADE_CANCEL_REJECTED: return &kCancelRejected;
        case TC_TRADE_MODIFIED: return &kModified;
        case TC_TRADE_MODIFY_REJECTED: return &kModifyRejected;
        default: return nullptr;
    }
}

// The key of the current trade the outcome is about: order number, flag 2,
// activity time and fill number of the confirmation.
ORDER_INDEX_B_KEY TradeKey(const TRADE_CONFIRMATION& t) {
    ORDER_INDEX_B_KEY key{};
    key.order_number = GetBeDouble(t.order_number);
    key.row_kind = rowkind::kFill;
    key.fill_time = GetBe32(t.activity_time);
    key.fill_number = GetBe32(t.fill_number);
    return key;
}

// What the outcome's steps use of each book's records; every database call
// is the in-transaction form.
template <typename Record>
struct TradeFamily;

template <>
struct TradeFamily<ldb_order_info> {
    static constexpr int32_t kRecordType = REC_USR_ORDER;
    static void Convert(COTHostHelperFOImpl& h, HostMessage m, ldb_order_info* r) { h.HostTradeToOrderRecord(m, r); }
    static int Versions(CKorvexDB& db, double number, std::vector<ldb_order_info>& out) {
        return db.ReadOrderVersions(number, out, ordertrade::RecordTransaction::kCd);
    }
    static int Read(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, ldb_order_info* out) {
        return db.ReadOrderTradeIndexB(&key, out, ordertrade::RecordTransaction::kCd, 0);
    }
    static int Rewrite(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, const ldb_order_info* r) {
        return db.RewriteOrdTrdLDB_Ptr_sIndexB(&key, r, ordertrade::RecordTransaction::kCd, 0);
    }
    static int Add(CKorvexDB& db, const ldb_order_info* r) {
        return db.AddOrdConOutLDB(r, ordertrade::RecordTransaction::kCd, 0);
    }
    // The fields only this book keeps: the PAN and the host's 8-byte value of 236.
    static bool SameBookFields(const ldb_order_info& a, const ldb_order_info& b) {
        return std::memcmp(a.pan, b.pan, sizeof a.pan) == 0 &&
               std::memcmp(a.confirmation_value_304, b.confirmation_value_304, sizeof a.confirmation_value_304) == 0;
    }
    static int16_t& TradeKind(ldb_order_info& r) { return r.trade_type; }
};

template <>
struct TradeFamily<ldb_auction_order_info> {
    static constexpr int32_t kRecordType = REC_USR_AUCTION_ORDER;
    static void Convert(COTHostHelperFOImpl& h, HostMessage m, ldb_auction_order_info* r) {
        h.HostTradeToAuctionRecord(m, r);
    }
    static int Versions(CKorvexDB& db, double number, std::vector<ldb_auction_order_info>& out) {
        return db.ReadAuctionOrderVersions(number, out, ordertrade::RecordTransaction::kCd);
    }
    static int Read(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, ldb_auction_order_info* out) {
        return db.ReadAuctionOrderTradeIndexB(&key, out, ordertrade::RecordTransaction::kCd, 0);
    }
    static int Rewrite(CKorvexDB& db, const ORDER_INDEX_B_KEY& key, const ldb_auction_order_info* r) {
        return db.RewriteAuctionOrdTrdLDB(&key, r, ordertrade::RecordTransaction::kCd, 0);
    }
    static int Add(CKorvexDB& db, const ldb_auction_order_info* r) {
        return db.AddAuctionOrdConOutLDB(r, ordertrade::RecordTransaction::kCd, 0);
    }
    // The auction record keeps neither the PAN nor the value of 236.
    static bool SameBookFields(const ldb_auction_order_info&, const ldb_auction_order_info&) { return true; }
    static int16_t& TradeKind(ldb_auction_order_info& r) { return r.trade_type; }
};

// The current trade of the outcome, read inside the caller's transaction;
// retired (flag 0, rewritten by its key) for 2282 and 2287. 1 found (and
// retired where the code says so), 0 missing or not written.
template <typename Record>
int RetireTrade(CKorvexDB& db, HostMessage m, Record* old, int16_t code) {
    using F = TradeFamily<Record>;
    const ORDER_INDEX_B_KEY key = TradeKey(TradeOf(m));
    if (F::Read(db, key, old) != 0) return 0;
    const OutcomeRow* row = RowOf(code);
    if (row == nullptr || !row->retire) return 1;
    Record retired = *old;
    retired.row_kind = rowkind::kSuperseded;
    return F::Rewrite(db, key, &retired) == 0 ? 1 : 0;
}

// The quantity a stored trade puts in the traded totals: none for a cancelled
// trade or a rejection's history, as the rebuild at logon counts them.
template <typename Record>
int32_t CountedQuantity(const Record& r) {
    return r.status >= orderstatus::kFillCancelled && r.status <= orderstatus::kFillCancelRejected ? 0
                                                                                                   : r.fill_quantity;
}

// A replay is the same outcome's bytes again: a record of the fill with the
// outcome's status already holds every value the message gives the record.
// A later outcome of the same code differs in one of them (a modification
// changes at least one of its values; the normal book's value of 236 is the
// host's own).
template <typename Record>
bool SameOutcome(const Record& stored, const Record& next) {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(a, b, sizeof a) == 0; };
    return stored.fill_number == next.fill_number && stored.status == next.status &&
           stored.buy_sell == next.buy_sell && stored.fill_quantity == next.fill_quantity &&
           stored.fill_price == next.fill_price && stored.open_close == next.open_close &&
           same(stored.account_number, next.account_number) && same(stored.participant_code, next.participant_code) &&
           TradeFamily<Record>::SameBookFields(stored, next);
}

// What an outcome's step did: whether it changed the records, and the
// stored trade's counted quantity before and after it.
struct OutcomeStep {
    bool stored = false;
    int32_t before = 0;
    int32_t after = 0;
};

// The totals of the trade's side move by what the stored trade counted before
// and counts after the outcome (the message's own quantity at 100 may be the
// trade's first one).
void MoveTotals(COTHostHelperFOImpl& helper, int32_t token, bool buy, const OutcomeStep& step) {
    const double difference = static_cast<double>(step.after) - step.before;
    if (difference == 0) return;
    helper.UpdateTradedQuantity(token, buy ? difference : 0.0, buy ? 0.0 : difference);
}

// The outcome's record step, the totals moved with it when `totals` is set
// (the normal book's cancellation and modification). A replay and an outcome
// for a trade that is not stored change nothing. Inside a host message's
// transaction the step commits with its message record, and the totals move
// once it is committed; should that commit fail, the step is stored again
// alone from a copy of the message.
template <typename Record>
OutcomeStep StoreOutcome(COTHostHelperFOImpl& helper, HostMessage m, bool totals) {
    using F = TradeFamily<Record>;
    COTHostLink* link = helper.GetLink();
    if (link == nullptr || m.data == nullptr || m.length < kTradeConfirmationBytes) return {};
    CKorvexDB* db = link->UserDb();
    const int16_t code = HeaderCode(m);
    const OutcomeRow* row = RowOf(code);
    if (db == nullptr || row == nullptr) return {};
    const TRADE_CONFIRMATION& t = TradeOf(m);

    // Converted before the transaction: the conversion reads the stored records itself.
    Record next{};
    F::Convert(helper, m, &next);

    ordertrade::RecordTransaction txn(*db, F::kRecordType);
    if (!txn.Open()) return {};
    Record old{};
    if (F::Read(*db, TradeKey(t), &old) != 0) return {};

    next.status = row->status;
    next.row_kind = row->versionFlag;
    if (code == TC_TRADE_CANCELLED) {
        next.pro_client = old.pro_client;
        next.fill_time = old.fill_time;
    } else if (code == TC_TRADE_MODIFIED) {
        next.fill_quantity = GetBe32(t.new_quantity);
        msgarea::CopyTrimmed(next.participant_code, sizeof next.participant_code, t.participant, 12);
        next.pro_client = old.pro_client;
        F::TradeKind(next) = F::TradeKind(old) == 1 ? 1 : 2;
    }
    std::vector<Record> versions;
    const int read = F::Versions(*db, next.order_number, versions);
    if (read != 0 && read != kLdbNotFound) return {};
    for (const Record& v : versions)
        if (SameOutcome(v, next)) return {};
    if (RetireTrade(*db, m, &old, code) != 1) return {};
    if (F::Add(*db, &next) != 0) return {};

    const int32_t before = CountedQuantity(old);
    const OutcomeStep step{true, before, row->retire ? CountedQuantity(next) : before};
    std::function<void()> after;
    if (totals)
        after = [&helper, token = GetBe32(t.token), buy = GetBe16(t.side) == 1, step] {
            MoveTotals(helper, token, buy, step);
        };
    auto redo = [&helper, totals, copy = std::vector<uint8_t>(m.data, m.data + m.length)]() mutable {
        return StoreOutcome<Record>(helper, HostMessage{copy.data(), copy.size()}, totals).stored;
    };
    if (txn.CommitOrHold(std::move(after), std::move(redo)) != 1) return {};
    return step;
}

}  // namespace

// ---- Records --------------------------------------------------------------------

int COTHostHelperFOImpl::RetireTradeRecord(HostMessage m, ldb_order_info* newRecord, ldb_order_info* oldRecord,
                                           int16_t code) {
    (void)newRecord;
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || oldRecord == nullptr || m.data == nullptr || m.length < kTradeConfirmationBytes) return 0;
    return RetireTrade(*db, m, oldRecord, code);
}

int COTHostHelperFOImpl::RetireAuctionTradeRecord(HostMessage m, ldb_auction_order_info* newRecord,
                                                  ldb_auction_order_info* oldRecord, int16_t code) {
    (void)newRecord;
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || oldRecord == nullptr || m.data == nullptr || m.length < kTradeConfirmationBytes) return 0;
    return RetireTrade(*db, m, oldRecord, code);
}

int COTHostHelperFOImpl::StoreTradeCancelled(HostMessage m) {
    return StoreOutcome<ldb_order_info>(*this, m, true).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreTradeModified(HostMessage m) {
    return StoreOutcome<ldb_order_info>(*this, m, true).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreTradeCancelRejected(HostMessage m) {
    return StoreOutcome<ldb_order_info>(*this, m, false).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreTradeModifyRejected(HostMessage m) {
    return StoreOutcome<ldb_order_info>(*this, m, false).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreAuctionTradeCancelled(HostMessage m) {
    return StoreOutcome<ldb_auction_order_info>(*this, m, false).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreAuctionTradeCancelRejected(HostMessage m) {
    return StoreOutcome<ldb_auction_order_info>(*this, m, false).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreAuctionTradeModified(HostMessage m) {
    return StoreOutcome<ldb_auction_order_info>(*this, m, false).stored ? 1 : 0;
}
int COTHostHelperFOImpl::StoreAuctionTradeModifyRejected(HostMessage m) {
    return StoreOutcome<ldb_auction_order_info>(*this, m, false).stored ? 1 : 0;
}

// ---- Message record and lines ------------------------------------------------------

void COTHostHelperFOImpl::FillTradeOutcomeMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    record->message_time = msgarea::HeaderTime(m);
    std::memcpy(record->category, HeaderCode(m) == TC_TRADE_MODIFIED ? "TMD" : "TRD", 4);
    msgarea::CopyTrimmed(record->symbol, sizeof record->symbol, t.symbol, 10);
    msgarea::CopyTrimmed(record->instrument_name, sizeof record->instrument_name, t.instrument, 6);
    msgarea::CopyTrimmed(record->option_type, sizeof record->option_type, t.option_type, 2);
    record->expiry_date = GetBe32(t.expiry);
    record->price = GetBe32(t.strike);
    record->line_count = 2;
}

void COTHostHelperFOImpl::FillAuctionOutcomeMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    FillTradeOutcomeMessageRecord(m, record);
    std::memcpy(record->category, "TRD", 4);
    std::memcpy(record->series, "GS", 3);
    record->expiry_date = -1;
}

char* COTHostHelperFOImpl::AppendOutcomeLine(HostMessage m, char* line, bool auction) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    char name[18];
    FormatContractName(reinterpret_cast<const char*>(t.instrument), name);
    std::string text = name;
    text.erase(text.find_last_not_of(' ') + 1);
    text += ' ';
    if (auction) {
        text += StringText(kTextAuctionExpiry);
    } else {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(GetBe32(t.expiry), date, nullptr);
        text += date;
    }
    text += "  ";
    const int32_t strike = GetBe32(t.strike);
    if (strike != -1) text += PriceText(t.symbol, strike) + " ";
    if (std::memcmp(t.option_type, "XX", 2) != 0) text += FieldString(t.option_type, 2) + " ";
    const char digit = static_cast<char>(t.book_type[0]);
    const int16_t book = digit >= '1' && digit <= '7' ? static_cast<int16_t>(digit - '0') : -1;
    text += CUtility::GetBookTypeLetter(CUtility::GetMarketType(book)) + " ";
    text += std::to_string(GetBe32(t.fill_quantity)) + " " + StringText(kTextAt) + (auction ? "" : " ") +
            PriceText(t.symbol, GetBe32(t.fill_price)) + " ";
    text += std::string(StringText(kTextTrade)) + std::to_string(GetBe32(t.fill_number)) + " ";
    text += std::string(StringText(kTextOutcomeUser)) + std::to_string(GetBe32(t.user)) + "   ";
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    text += std::string(StringText(kTextOutcomeBranch)) + " " +
            std::to_string(session != nullptr ? session->m_UserTraderNumber : 0) + "  ";
    Append(line, text);
    AppendChar(line, '\t');

    char* second = line + kLineSlot;
    const int16_t side = GetBe16(t.side);
    Append(second, "\t\t");
    Append(second, StringText(side == 1 ? kTextBuy : side == 2 ? kTextSell : kTextBothSides));
    Append(second, "  ");
    return second;
}

void COTHostHelperFOImpl::AppendTradeRejectReason(HostMessage m, char* line, MSG_AREA_RECORD* record,
                                                  const CTextMap& errors) {
    char* next = NextSlot(record, line);
    if (next == nullptr) return;  // the fourth line was the last
    Append(next, "\t\t");
    Cover(record, next);
    const int16_t error = HeaderError(m);
    if (error == ERR_WRONG_INPUT) {
        Append(next, StringText(kTextWrongInput));
    } else if (error == ERR_QUANTITY_DIFFERENCE) {
        Append(next, StringText(kTextQuantityDifference));
        AppendChar(next, '\t');
        char* after = NextSlot(record, next);
        if (after == nullptr) return;
        Append(after, "\t\t");
        const int32_t volume = GetBe32(TradeOf(m).new_quantity);
        Append(after, std::string(StringText(kTextRequestedVolume)) + " " + std::to_string(volume) + "  ");
        AppendChar(after, '\t');
        Cover(record, after);
    } else if (const char* text = MapText(errors, error)) {
        Append(next, text);
    }
}

void COTHostHelperFOImpl::WriteTradeOutcome(HostMessage m, MSG_AREA_RECORD* record, char* line,
                                            const CTextMap& errors, bool auction) {
    // A short message writes nothing past the line head.
    if (m.data == nullptr || m.length < kTradeConfirmationBytes || record == nullptr) return;
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const int16_t code = HeaderCode(m);
    const int16_t error = HeaderError(m);
    if (auction) {
        FillAuctionOutcomeMessageRecord(m, record);
        switch (code) {
            case TC_TRADE_CANCELLED: StoreAuctionTradeCancelled(m); break;
            case TC_TRADE_CANCEL_REJECTED: StoreAuctionTradeCancelRejected(m); break;
            case TC_TRADE_MODIFIED: StoreAuctionTradeModified(m); break;
            case TC_TRADE_MODIFY_REJECTED: StoreAuctionTradeModifyRejected(m); break;
            default: return;
        }
    } else {
        FillTradeOutcomeMessageRecord(m, record);
        switch (code) {
            case TC_TRADE_CANCELLED: StoreTradeCancelled(m); break;
            case TC_TRADE_CANCEL_REJECTED: StoreTradeCancelRejected(m); break;
            case TC_TRADE_MODIFIED: StoreTradeModified(m); break;
            case TC_TRADE_MODIFY_REJECTED: StoreTradeModifyRejected(m); break;
            default: return;
        }
    }

    const bool byExchange = t.by_letter[0] == 'C';
    char* current = nullptr;
    switch (code) {
        case TC_TRADE_CANCELLED:
            AppendChar(line, '\t');
            Append(line, std::string(StringText(kTextCancelHead)) + "  ");
            current = AppendOutcomeLine(m, line, auction);
            Append(current, StringText(byExchange ? kTextCancelledByExchange : kTextCancelled));
            AppendChar(current, '\t');
            break;
        case TC_TRADE_CANCEL_REJECTED:
            AppendChar(line, '\t');
            Append(line, std::string(StringText(kTextCancelHead)) + "  ");
            current = AppendOutcomeLine(m, line, auction);
            Append(current, std::string(StringText(kTextCancelRejected)) + "  ");
            if (error == 0) {
                Append(current, StringText(kTextByExchange));
            } else if (error == ERR_NOT_ALLOWED) {
                if (const char* text = MapText(errors, error)) Append(current, text);
            }
            AppendChar(current, '\t');
            break;
        case TC_TRADE_MODIFIED: {
            Append(line, std::string(StringText(kTextModifyHead)) + "  ");
            current = AppendOutcomeLine(m, line, auction);
            Append(current, std::string(StringText(kTextModified)) + " ");
            int changes = 0;
            auto change = [&](uint32_t label, const std::string& value) {
                Append(current, std::string(StringText(label)) + " " + value + "  ");
                ++changes;
            };
            const int32_t quantity = GetBe32(t.new_quantity);
            if (quantity != GetBe32(t.fill_quantity)) change(kTextQuantityTo, std::to_string(quantity));
            if (FieldString(t.account, 10) != FieldString(t.old_account, 10))
                change(kTextAccountTo, FieldString(t.account, 10));
            if (!auction && FieldString(t.pan, 10) != FieldString(t.old_pan, 10))
                change(kTextPanTo, FieldString(t.pan, 10));
            if (FieldString(t.participant, 12) != FieldString(t.old_participant, 12))
                change(kTextParticipantTo, FieldString(t.participant, 12));
            if (t.open_close[0] != t.old_open_close[0])
                change(kTextPositionTo, std::string(1, static_cast<char>(t.open_close[0])));
            if (byExchange) {
                if (changes == 4) {
                    if (char* next = NextSlot(record, current)) {
                        current = next;
                        Append(current, "\t\t");
                        Cover(record, current);
                    }
                }
                Append(current, StringText(kTextModifiedByExchange));
            }
            AppendChar(current, '\t');
            break;
        }
        case TC_TRADE_MODIFY_REJECTED:
            Append(line, std::string(StringText(kTextModifyHead)) + " ");
            current = AppendOutcomeLine(m, line, auction);
            if (error == ERR_TRADE_MODIFY_REJECTED) {
                // The host's text takes the place of the side word and its blanks, within the line.
                if (const char* text = MapText(errors, error)) {
                    const size_t length = std::strlen(current);
                    const size_t back = GetBe16(t.side) == 1 ? 5 : 6;
                    current[length > back + 2 ? length - back : 2] = '\0';
                    Append(current, text);
                }
                return;
            }
            Append(current, std::string(StringText(kTextModifyRejected)) + "  ");
            if (error == 0) {
                Append(current, StringText(kTextByExchange));
            } else if (error == ERR_NOT_ALLOWED) {
                if (const char* text = MapText(errors, error)) Append(current, text);
            } else {
                AppendTradeRejectReason(m, current, record, errors);
            }
            AppendChar(current, '\t');
            return;
        default:
            return;
    }
    if (error != 0) AppendTradeRejectReason(m, current, record, errors);
}

void COTHostHelperFOImpl::OnTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, false);
}
void COTHostHelperFOImpl::OnTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, false);
}
void COTHostHelperFOImpl::OnTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, false);
}
void COTHostHelperFOImpl::OnTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, false);
}
void COTHostHelperFOImpl::OnAuctionTradeMsg2282(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, true);
}
void COTHostHelperFOImpl::OnAuctionTradeMsg2286(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, true);
}
void COTHostHelperFOImpl::OnAuctionTradeMsg2287(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, true);
}
void COTHostHelperFOImpl::OnAuctionTradeMsg2288(HostMessage m, MSG_AREA_RECORD* r, char* line, const CTextMap& e) {
    WriteTradeOutcome(m, r, line, e, true);
}
