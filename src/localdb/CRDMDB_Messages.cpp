// The message store (10000) of the user databases: every line of the message
// area, ordered by time, transaction code and host sequence.
#include <cstdlib>
#include <cstring>

#include "localdb/FamilyShared.h"
#include "localdb/LdbHost.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

// Field order is comparison order, so the high word decides first. The methods below take and
// return the low word first (out[0] is low, out[1] is high), so the words must be swapped when
// this key is filled.
struct SeqKey {  // key 27
    uint32_t high;
    uint32_t low;
};
struct StreamSeqKey {  // key 29
    int16_t stream;
    uint32_t high;
    uint32_t low;
};
// Two bytes of padding follow the 2-byte stream so that both words sit on 4-byte boundaries: 2 + 2
// + 4 + 4 = 12. The engine is handed the address of this struct, so a packed layout would shift
// the words.
static_assert(sizeof(StreamSeqKey) == 12);

// Both words must be all ones for a message to count as unsequenced; high 0 with low 0xFFFFFFFF is
// a real sequence.
bool NoSequence(const ldb_message_info& m) {
    return m.host_sequence_low == 0xFFFFFFFFu && m.host_sequence_high == 0xFFFFFFFFu;
}

// ReadLDBMessages, GetAllFilteredMsgLines and GetLatestMsgLines all take their index from here, so
// they run through the messages in one common order for a given mode.
int32_t PagingKey() { return SequenceNumberMode() ? KEY_MSG_HOST_SEQUENCE : KEY_MSG_TIME; }

// Bounds the stored count to 0..4 before it limits a loop over the lines: -1 becomes 0 and 9
// becomes 4.
int LineCount(const ldb_message_info& m) { return m.line_count < 0 ? 0 : (m.line_count > 4 ? 4 : m.line_count); }

std::string Line(const ldb_message_info& m, int i) { return FieldText(m.lines[i], sizeof m.lines[i]); }

}  // namespace

namespace {

// Creates the record with its market set; `refused` answers a refused lock.
int StoreMessage(CRDMDB& db, const ldb_message_info& record, int16_t market, int refused) {
    // The caller's record is const and may carry another market index, so the market is set on a
    // copy.
    ldb_message_info r = record;
    r.market_index = market;
    return WriteLocked(db, market, REC_USR_MESSAGE, refused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return e.FillNew(REC_USR_MESSAGE, c->dbn, &r, c) == 0 ? kLdbOk : 1;
    });
}

}  // namespace

// A message whose lock is refused is not stored: that is answered as such,
// never as stored.
int CRDMDB::AddMessage(const ldb_message_info& record, int16_t market) {
    return StoreMessage(*this, record, market, kLdbLockRefused);
}

// Stores just as AddMessage does but answers 1 for a refused lock, the same value as for a failed
// FillNew, so a caller can't tell the two apart.
int CRDMDB::AddMessageRecord(const ldb_message_info& record, int16_t market, int /*lockFlag*/) {
    return StoreMessage(*this, record, market, 1);
}

// Reads the lowest entry of the time index. An empty store and a refused lock both answer 1 and
// leave out unchanged.
int CRDMDB::GetFirstMsgTime(int32_t& out, int16_t market) {
    ldb_message_info m{};
    Found f = LockedRead(*this, market, REC_USR_MESSAGE, Seek::kKeyFirst, KEY_MSG_TIME, nullptr, &m);
    if (f == Found::kYes) out = m.message_time;
    return f == Found::kYes ? 0 : 1;
}

int CRDMDB::GetLastMsgTime(int32_t& out, int16_t market) {
    ldb_message_info m{};
    Found f = LockedRead(*this, market, REC_USR_MESSAGE, Seek::kKeyLast, KEY_MSG_TIME, nullptr, &m);
    if (f == Found::kYes) out = m.message_time;
    return f == Found::kYes ? 0 : 1;
}

// Gives the sequence of the latest message by time that has one, which need not be the highest
// sequence stored. The walk starts at the newest message and goes back; a callback that returns
// true asks for the next record, false ends the walk.
int CRDMDB::GetLastMsgSeqNo(uint32_t out[2], int16_t market) {
    bool found = false;
    WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kKeyLast, KEY_MSG_TIME, nullptr, Step::kPrev,
                                 [&](const ldb_message_info& m) {
                                     if (NoSequence(m)) return true;
                                     out[0] = m.host_sequence_low;
                                     out[1] = m.host_sequence_high;
                                     found = true;
                                     return false;
                                 });
    return found ? kLdbOk : kLdbNotFound;
}

// Key 29 orders the sequence words as signed numbers, so "all ones" sorts
// first and a low word with its top bit set sorts before smaller ones: the
// last key of a stream is not its highest sequence. The stream's records are
// walked from its first key and the highest 8-byte sequence is kept.
int CRDMDB::GetLastSeqNo(uint32_t out[2], int16_t stream, int16_t market) {
    // 0x80000000 read as a signed word is the lowest value there is, so a greater-or-equal seek
    // lands on the first record of the stream whatever its sequence.
    const StreamSeqKey k{stream, 0x80000000u, 0x80000000u};  // the smallest key of the stream
    bool found = false;
    uint64_t highest = 0;
    Found f = WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kGE, KEY_MSG_STREAM_SEQUENCE, &k,
                                           Step::kNext, [&](const ldb_message_info& m) {
                                               // The stream leads the key, so the first record of
                                               // another stream means that this one is exhausted.
                                               if (m.stream != stream) return false;
                                               if (m.market_index != market || NoSequence(m)) return true;
                                               // The widening to 64 bits comes before the shift,
                                               // and the comparison is unsigned: high 1 with low
                                               // 0x80000000 gives 0x180000000, which ranks above
                                               // high 1 with low 5 although the index puts it
                                               // before.
                                               const uint64_t s = (uint64_t(m.host_sequence_high) << 32) |
                                                                  m.host_sequence_low;
                                               if (!found || s > highest) highest = s;
                                               found = true;
                                               return true;
                                           });
    // With no match out keeps its old contents while the answer is still 0, so the caller has to
    // preset out to recognise an empty result.
    if (found) {
        out[0] = uint32_t(highest);
        out[1] = uint32_t(highest >> 32);
    }
    return f == Found::kLockRefused ? 1 : 0;
}

// Key 27 orders (high, low) as signed words too: its last key is not the
// highest sequence once a word has its top bit set. Every received message of
// the market is looked at and the highest 8-byte sequence kept.
int CRDMDB::GetLastSeqNoForDwnloadReq(uint32_t out[2], int16_t market) {
    bool found = false;
    uint64_t highest = 0;
    Found f = WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kKeyFirst, KEY_MSG_HOST_SEQUENCE,
                                           nullptr, Step::kNext, [&](const ldb_message_info& m) {
                                               // Records with stream -1 are left out of the
                                               // maximum, as are other markets and unsequenced
                                               // messages. They are skipped, not taken as the end,
                                               // because they can lie anywhere in this index.
                                               if (m.market_index != market || m.stream == -1 || NoSequence(m))
                                                   return true;
                                               const uint64_t s = (uint64_t(m.host_sequence_high) << 32) |
                                                                  m.host_sequence_low;
                                               if (!found || s > highest) highest = s;
                                               found = true;
                                               return true;
                                           });
    if (found) {
        out[0] = uint32_t(highest);
        out[1] = uint32_t(highest >> 32);
    }
    return f == Found::kLockRefused ? 1 : 0;
}

// Looks up a message with exactly this time and answers 1 if any record follows it in the time
// index, even one with the same time. An unknown time, a missing context and a refused lock all
// answer 0.
int CRDMDB::AnyNewMessage(int32_t messageTime, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_USR_MESSAGE);
    if (!lock.Held()) return 0;
    ldb_message_info m{};
    if (m_Engine.FindRead(c->dbn, KEY_MSG_TIME, &messageTime, &m, c) != 0) return 0;
    return m_Engine.NextRead(c->dbn, KEY_MSG_TIME, &m, c) == 0 ? 1 : 0;
}

// The same test on the sequence index: the given sequence must itself be stored, otherwise the
// answer is 0.
int CRDMDB::AnyNewMessage(uint32_t sequenceLow, uint32_t sequenceHigh, int16_t market) {
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_USR_MESSAGE);
    if (!lock.Held()) return 0;
    const SeqKey k{sequenceHigh, sequenceLow};
    ldb_message_info m{};
    if (m_Engine.FindRead(c->dbn, KEY_MSG_HOST_SEQUENCE, &k, &m, c) != 0) return 0;
    return m_Engine.NextRead(c->dbn, KEY_MSG_HOST_SEQUENCE, &m, c) == 0 ? 1 : 0;
}

int CRDMDB::IsMsgRecordPresent(const char* timeText, int16_t market, int lockFlag) {
    // Null text counts as time 0, and so does text without leading digits; "123abc" gives 123.
    const int32_t t = int32_t(std::strtoll(timeText ? timeText : "0", nullptr, 10));
    LDB_DB_CONTEXT* c = GetDbContext(market);
    if (!c) return 1;
    ldb_message_info m{};
    // With lockFlag 0 the engine is asked directly and no lock is taken here. Both routes answer 0
    // for present and 1 for absent.
    if (!lockFlag) return m_Engine.FindRead(c->dbn, KEY_MSG_TIME, &t, &m, c) == 0 ? 0 : 1;
    return LockedRead(*this, market, REC_USR_MESSAGE, Seek::kExact, KEY_MSG_TIME, &t, &m) == Found::kYes ? 0 : 1;
}

// Splits the failures that IsMsgRecordPresent merges: 0 is present, 1 is absent, and kLdbNotFound
// stands for a refused lock.
int CRDMDB::IsMsgPresent(const char* timeText, int16_t market) {
    const int32_t t = int32_t(std::strtoll(timeText ? timeText : "0", nullptr, 10));
    ldb_message_info m{};
    return Answer(LockedRead(*this, market, REC_USR_MESSAGE, Seek::kExact, KEY_MSG_TIME, &t, &m), 0, 1,
                  kLdbNotFound);
}

// Key 24 is the time alone: the records of that second are compared in turn.
int CRDMDB::IsSameMessageStored(const ldb_message_info& record, int16_t market) {
    bool same = false;
    const int32_t t = record.message_time;
    Found f = WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kGE, KEY_MSG_TIME, &t, Step::kNext,
                                           [&](const ldb_message_info& m) {
                                               if (m.message_time != t) return false;
                                               if (m.market_index != market || LineCount(m) != LineCount(record) ||
                                                   FieldText(m.category, sizeof m.category) !=
                                                       FieldText(record.category, sizeof record.category))
                                                   return true;
                                               // Starts as a match and is cleared by the first
                                               // differing line, so two messages without lines are
                                               // equal once market and category agree.
                                               same = true;
                                               for (int i = 0; i < LineCount(m) && same; ++i)
                                                   same = Line(m, i) == Line(record, i);
                                               return !same;
                                           });
    // The refused lock is tested first, because same is also false when nothing could be read and
    // would otherwise pass for "not stored".
    return f == Found::kLockRefused ? kLdbLockRefused : same ? 0 : 1;
}

// Delivers one page of messages. Modes 3 and 2 go forwards, from the first key or from the given
// position; modes 4 and 1 go backwards, from the last key or from the position. The message at the
// position is itself part of the page. The result counts lines, not messages.
int CRDMDB::ReadLDBMessages(const READ_MSG_REQUEST& q) {
    LDB_DB_CONTEXT* c = GetDbContext(q.market);
    if (!c) return 0;
    ReadLockScope lock(m_Engine, c, REC_USR_MESSAGE);
    if (!lock.Held()) return 0;
    const bool bySequence = SequenceNumberMode();
    const int32_t key = PagingKey();
    const SeqKey seq{q.position_sequence_high, q.position_sequence_low};
    ldb_message_info m{};
    int16_t s = 1;
    switch (q.mode) {
    case 3: s = m_Engine.KeyFirst(c->dbn, key, c); break;
    case 4: s = m_Engine.KeyLast(c->dbn, key, c); break;
    case 1:
    case 2:
        s = bySequence ? m_Engine.KeyFind(c->dbn, key, &seq, c) : m_Engine.KeyFind(c->dbn, key, &q.position_time, c);
        break;
    default: return 0;
    }
    if (s != 0) return 0;
    s = m_Engine.RecRead(c->dbn, &m, c);
    // A time lookup may land on any message of that second, so the walk moves on until the
    // sequence matches too. Running out of that second without a match delivers nothing.
    if (s == 0 && !bySequence && (q.mode == 1 || q.mode == 2)) {
        // Several messages can share one time: start at exactly the given one.
        while (s == 0 && m.message_time == q.position_time &&
               !(m.host_sequence_low == q.position_sequence_low && m.host_sequence_high == q.position_sequence_high))
            s = m_Engine.NextRead(c->dbn, key, &m, c);
        if (s != 0 || m.message_time != q.position_time) return 0;
    }
    const bool forwards = q.mode == 2 || q.mode == 3;
    int delivered = 0;
    bool filled = false;
    while (s == 0 && delivered <= q.page_size) {
        if (Host().PassesMessageFilter(m)) {
            MessageData d;
            d.message_time = m.message_time;
            d.sequence_low = m.host_sequence_low;
            d.sequence_high = m.host_sequence_high;
            d.line_count = int16_t(LineCount(m));
            for (int i = 0; i < d.line_count; ++i) {
                d.lines[i] = Line(m, i);
                // page_end_line marks where the page fills, but the rest of that message is still
                // copied and counted. With page_size 10 and messages of four lines, the third
                // reaches 10 at line index 1, and the method returns 12.
                if (++delivered == q.page_size) {
                    d.page_end_line = i;
                    filled = true;
                }
            }
            // Without an elements list the lines are just counted.
            if (q.elements) q.elements->push_back(d);
            if (filled) break;
        }
        s = forwards ? m_Engine.NextRead(c->dbn, key, &m, c) : m_Engine.PrevRead(c->dbn, key, &m, c);
    }
    // top_reached is only ever set to 1 here, so the caller clears it beforehand. A page that did
    // not fill has run out of messages; a full one needs a further backward read to learn whether
    // anything precedes it. That read ignores the message filter.
    if (q.mode == 1 && q.top_reached) {
        if (!filled) {
            *q.top_reached = 1;
        } else {
            ldb_message_info earlier{};
            if (m_Engine.PrevRead(c->dbn, key, &earlier, c) != 0) *q.top_reached = 1;
        }
    }
    return delivered;
}

int CRDMDB::GetAllFilteredMsgLines(std::vector<std::string>& out, int16_t market) {
    int appended = 0;
    return WriteLocked(*this, market, REC_USR_MESSAGE, 0, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // The lock is already held by WriteLocked, hence WalkHeld instead of WalkLocked. The count
        // covers lines added by this call, not what out held before, and a refused lock answers 0
        // like an empty result.
        WalkHeld<ldb_message_info>(e, c, REC_USR_MESSAGE, Seek::kKeyFirst, PagingKey(), nullptr, Step::kNext,
                                   [&](const ldb_message_info& m) {
                                       if (!Host().PassesMessageFilter(m)) return true;
                                       for (int i = 0; i < LineCount(m); ++i, ++appended) out.push_back(Line(m, i));
                                       return true;
                                   });
        return appended;
    });
}

// Fills both lists from the newest message backwards, pushing the last line of a message first, so
// element 0 is the newest line and a reader has to go through the list in reverse.
int CRDMDB::GetLatestMsgLines(std::vector<std::string>& first, std::vector<std::string>& second, int limit,
                              int16_t market) {
    const size_t n = limit < 0 ? 0 : size_t(limit);
    bool full = n == 0;
    WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kKeyLast, PagingKey(), nullptr, Step::kPrev,
                                 [&](const ldb_message_info& m) {
                                     std::vector<std::string>& pane = Host().PassesOnlineFilter(m) ? second : first;
                                     // A full pane takes no more lines, yet the walk goes on until
                                     // the other is full as well. The oldest message in a pane may
                                     // be cut, keeping its last lines.
                                     for (int i = LineCount(m) - 1; i >= 0 && pane.size() < n; --i)
                                         pane.push_back(Line(m, i));
                                     full = first.size() >= n && second.size() >= n;
                                     return !full;
                                 });
    // 0 means that both panes reached the limit; 1 means that the messages ran out first or the
    // lock was refused. A zero or negative limit counts as full.
    return full ? 0 : 1;
}

int CRDMDB::ReadMultipleMessages(std::map<std::string, int>& keys, int16_t transactionCode, int16_t market,
                                 std::vector<std::string>& out) {
    Found f = WalkLocked<ldb_message_info>(*this, market, REC_USR_MESSAGE, Seek::kGE, KEY_MSG_TRANSACTION_CODE,
                                           &transactionCode, Step::kNext, [&](const ldb_message_info& m) {
                                               if (m.market_index != market) return true;
                                               const std::string k = FieldText(m.category, sizeof m.category);
                                               if (keys.count(k)) return true;
                                               // The size before insertion serves as the index, so
                                               // categories are numbered in the order they are met:
                                               // with two keys present the next one gets 2. If keys
                                               // and out both start empty, out[index] is the
                                               // category.
                                               const int index = int(keys.size());
                                               keys.emplace(k, index);
                                               out.push_back(k);
                                               return true;
                                           });
    return f == Found::kYes ? 1 : -1;
}
