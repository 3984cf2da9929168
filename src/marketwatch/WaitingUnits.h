// The results the decoder holds back for one slow window: units under the key
// newer results replace, kept oldest first. A flat table (linear probing)
// maps a key to its unit, and the units are linked in arrival order by
// their slot numbers, so a merge is a probe or two and a few index writes; a
// unit's slot and its arrays' room are reused once it is sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "marketwatch/BroadcastFields.h"
#include "marketwatch/MarketWatchRecords.h"
#include "platform/base/WinTypes.h"

struct MwWaitingKey {
    int32_t family;  // the message code, or the spread rows' family
    int32_t token;
    int32_t type;
    bool operator==(const MwWaitingKey&) const = default;
};

// A unit's bytes: a record (at most kInline bytes) is kept in the unit
// itself, beside its other fields, so a merge writes no block of its own;
// a whole packet's bytes go to the heap.
class MwUnitBytes {
public:
    static constexpr size_t kInline = 216;  // a 7208 record of either segment
    void assign(const uint8_t* first, const uint8_t* last) {
        const size_t n = static_cast<size_t>(last - first);
        uint8_t* to = m_Inline.data();
        if (n > kInline) {
            m_Heap.resize(n);
            to = m_Heap.data();
        }
        // A 7208 record's copy has its length known to the compiler, so it
        // is a few vector moves: a copy of unknown length was a string move,
        // slow to start for a record's size.
        if (n == mwbcast::k7208RecordFO) std::memcpy(to, first, mwbcast::k7208RecordFO);
        else if (n == mwbcast::k7208RecordCM) std::memcpy(to, first, mwbcast::k7208RecordCM);
        else if (n) std::memcpy(to, first, n);
        m_Size = n;
    }
    void clear() { m_Size = 0; }
    const uint8_t* data() const { return m_Size > kInline ? m_Heap.data() : m_Inline.data(); }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }

private:
    size_t m_Size = 0;
    std::vector<uint8_t> m_Heap;
    std::array<uint8_t, kInline> m_Inline;
};

// A copy's rows: nearly always one, kept in the copy itself; further ones
// in room kept from copy to copy.
class MwUnitRows {
public:
    void clear() { m_Count = 0; }
    // One more row, written over what the room held.
    void push_back(const CMWThrdHndResult& row) {
        if (m_Count == 0) {
            m_First = row;
            m_Count = 1;
        } else {
            PushFurther(row);
        }
    }
    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    void AppendTo(std::vector<CMWThrdHndResult>& out) const {
        if (m_Count == 0) return;
        out.push_back(m_First);
        out.insert(out.end(), m_More.begin(), m_More.begin() + static_cast<std::ptrdiff_t>(m_Count - 1));
    }
    size_t size() const { return m_Count; }

private:
    void PushFurther(const CMWThrdHndResult& row);

    size_t m_Count = 0;
    CMWThrdHndResult m_First;
    std::vector<CMWThrdHndResult> m_More;
};

// What a unit carries of its packet: the header and the record (or the
// packet's bytes) with its rows. The windows' units made from one record of
// one packet share one copy (each window merges the same packets), counted;
// a copy no unit holds waits for reuse with its arrays' room.
struct MwRecordCopy {
    int32_t refs = 0;
    uint32_t record = 0;  // which record of the packet it was made from,
    uint64_t packet = 0;  // of which packet (CMwRecordCopies::StartPacket); 0 when free
    MwRecordCopy* nextFree = nullptr;
    std::array<uint8_t, mwbcast::kHeader> header{};  // the packet's header (host order)
    MwUnitRows rows;
    MwUnitBytes body;  // the record, or the packet's bytes after the header
};
static_assert(MwUnitBytes::kInline >= mwbcast::k7208RecordFO && MwUnitBytes::kInline >= mwbcast::k7208RecordCM);

// The decoder's record copies, for the units of all its windows.
class CMwRecordCopies {
public:
    CMwRecordCopies() = default;
    CMwRecordCopies(const CMwRecordCopies&) = delete;
    CMwRecordCopies& operator=(const CMwRecordCopies&) = delete;

    // The record number of the copy of a packet's header alone; record
    // numbers of copies made without the packet's rows start at kWithoutRows.
    static constexpr uint32_t kHeaderOnly = 1024;
    static constexpr uint32_t kWithoutRows = 1025;

    // Each packet the decoder takes gets a number of its own.
    void StartPacket() { ++m_Packet; }
    uint64_t Packet() const { return m_Packet; }
    // The copy made of this packet's record `record` when one was, else null.
    MwRecordCopy* MadeOf(uint32_t record) const {
        if (record >= m_Made.size()) return nullptr;
        MwRecordCopy* c = m_Made[record];
        return c && c->packet == m_Packet && c->record == record ? c : nullptr;
    }
    // A copy to write for a unit of this packet's record `record`, with one
    // reference (the unit's): `own`, the unit's copy, when no other unit
    // holds it and it is of an earlier packet, else a new one (`own` is
    // dropped). Its fields are as an earlier copy left them.
    MwRecordCopy* Make(uint32_t record, MwRecordCopy* own) {
        if (own && own->refs == 1 && own->packet != m_Packet && record < m_Made.size()) {
            own->packet = m_Packet;
            own->record = record;
            m_Made[record] = own;
            return own;
        }
        return MakeAnother(record, own);
    }
    void Hold(MwRecordCopy* copy) { ++copy->refs; }
    void Drop(MwRecordCopy* copy);
    // Copies in use, for tests.
    size_t InUse() const { return m_InUse; }

private:
    // Make's other cases: a copy from the free list or a new one, or the
    // record numbers' room grown.
    MwRecordCopy* MakeAnother(uint32_t record, MwRecordCopy* own);

    std::vector<std::unique_ptr<MwRecordCopy>> m_All;
    std::vector<MwRecordCopy*> m_Made;  // by record of the packet
    MwRecordCopy* m_Free = nullptr;
    uint64_t m_Packet = 1;
    size_t m_InUse = 0;
};

// A piece of results held back: one record (or one packet) with its rows.
struct MwWaitingUnit {
    MwWaitingKey key{};
    int16_t code = 0;
    int16_t segment = 0;
    UINT message = 0;             // WM_HOST_DATA, WM_MW_RESULT_7213 or WM_MW_RAW_BCAST
    bool record = false;          // body is one record of a counted packet
    MwRecordCopy* copy = nullptr;  // header, body and rows; set by the merge
    std::vector<CMWThrdHndSpdResult> spreads;
};

class CMwWaitingUnits {
public:
    static constexpr int32_t kNone = -1;

    // The copies the units' record copies come from and go back to (none:
    // the units hold none).
    void UseCopies(CMwRecordCopies* copies) { m_Copies = copies; }

    // The key's unit, moved to the end of the arrival order if it waits
    // already (newest wins, and it arrives now), else a new one at the end
    // with its fields as a sent unit left them.
    MwWaitingUnit& Slot(const MwWaitingKey& key) {
        // Nearly always the key waits already: a probe or two and the move.
        if (!m_Table.empty()) {
            const size_t mask = m_Table.size() - 1;
            for (size_t at = Home(key); m_Table[at].unit != kNone; at = (at + 1) & mask) {
                if (!(m_Table[at].key == key)) continue;
                const int32_t unit = m_Table[at].unit;
                if (unit != m_Tail) {
                    Unlink(unit);
                    Append(unit);
                }
                return At(unit);
            }
        }
        return Add(key);
    }
    // Sends a unit's slot back for reuse, its copy back to the copies.
    void Remove(int32_t unit);
    // Drops every unit and its storage (their copies go back).
    void Clear();

    int32_t First() const { return m_Head; }
    int32_t Next(int32_t unit) const { return m_Links[static_cast<size_t>(unit)].next; }
    MwWaitingUnit& At(int32_t unit) { return m_Units[static_cast<size_t>(unit)]; }
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }

private:
    struct Entry {
        MwWaitingKey key;
        int32_t unit;  // kNone: empty
    };
    size_t Home(const MwWaitingKey& key) const {
        const uint64_t x = (static_cast<uint64_t>(static_cast<uint32_t>(key.token)) << 32 |
                            static_cast<uint32_t>(key.type)) * 0x9E3779B97F4A7C15ull ^
                           static_cast<uint64_t>(static_cast<uint32_t>(key.family)) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(x >> 32 ^ x) & (m_Table.size() - 1);
    }
    // A new unit for a key that does not wait, at the end of the order.
    MwWaitingUnit& Add(const MwWaitingKey& key);
    void Grow();
    void Append(int32_t unit) {
        Link& u = LinkOf(unit);
        u.prev = m_Tail;
        u.next = kNone;
        if (m_Tail == kNone) m_Head = unit;
        else LinkOf(m_Tail).next = unit;
        m_Tail = unit;
    }
    void Unlink(int32_t unit) {
        const Link u = LinkOf(unit);
        if (u.prev == kNone) m_Head = u.next;
        else LinkOf(u.prev).next = u.next;
        if (u.next == kNone) m_Tail = u.prev;
        else LinkOf(u.next).prev = u.prev;
    }

    // Arrival order by slot numbers, apart from the units so that moving a
    // unit to the end touches only this small array (a free slot's next free
    // in next).
    struct Link {
        int32_t prev = -1;
        int32_t next = -1;
    };
    Link& LinkOf(int32_t unit) { return m_Links[static_cast<size_t>(unit)]; }

    CMwRecordCopies* m_Copies = nullptr;
    std::vector<MwWaitingUnit> m_Units;
    std::vector<Link> m_Links;
    std::vector<Entry> m_Table;  // a power of two, at most half full
    int32_t m_Free = kNone;
    int32_t m_Head = kNone;
    int32_t m_Tail = kNone;
    size_t m_Count = 0;
};
