/*
 * Carries the less frequent work behind the waiting units: growing the key table, adding and
 * removing units, and handing out counted record copies. Table entries and arrival links name a
 * unit by its slot number, so they stay right when the unit array reallocates. Remove threads a
 * freed slot through its own link, and Add takes such a slot before lengthening the arrays. A copy
 * whose last reference is dropped is filed in the same way for a later unit.
 */
#include "marketwatch/WaitingUnits.h"

namespace {
constexpr size_t kFirstTable = 64;
}

void MwUnitRows::PushFurther(const CMWThrdHndResult& row) {
    // The first row sits in m_First, so with a count of 1 the second goes to m_More[0], over any
    // row left by an earlier use.
    if (m_Count - 1 < m_More.size()) m_More[m_Count - 1] = row;
    else m_More.push_back(row);
    ++m_Count;
}

MwRecordCopy* CMwRecordCopies::MakeAnother(uint32_t record, MwRecordCopy* own) {
    MwRecordCopy* c = own;
    // When the unit was the only holder, Drop puts its copy at the head of the free list and the
    // next lines take it straight back.
    if (!c || c->refs != 1 || c->packet == m_Packet) {
        if (own) Drop(own);
        c = m_Free;
        if (c) {
            m_Free = c->nextFree;
        } else {
            m_All.push_back(std::make_unique<MwRecordCopy>());
            c = m_All.back().get();
        }
        c->nextFree = nullptr;
        c->refs = 1;
        ++m_InUse;
    }
    c->packet = m_Packet;
    c->record = record;
    if (m_Made.size() <= record) m_Made.resize(record + 1, nullptr);
    m_Made[record] = c;
    return c;
}

void CMwRecordCopies::Drop(MwRecordCopy* copy) {
    if (--copy->refs > 0) return;
    copy->packet = 0;  // no packet's record any more
    copy->nextFree = m_Free;
    m_Free = copy;
    --m_InUse;
}

void CMwWaitingUnits::Grow() {
    std::vector<Entry> old(m_Table.empty() ? kFirstTable : m_Table.size() * 2, Entry{{}, kNone});
    old.swap(m_Table);
    const size_t mask = m_Table.size() - 1;
    for (const Entry& e : old) {
        if (e.unit == kNone) continue;
        size_t at = Home(e.key);
        while (m_Table[at].unit != kNone) at = (at + 1) & mask;
        m_Table[at] = e;
    }
}

MwWaitingUnit& CMwWaitingUnits::Add(const MwWaitingKey& key) {
    // With 64 entries, the 33rd unit (66 > 64) doubles the table, so a probe can count on meeting
    // an empty entry.
    if ((m_Count + 1) * 2 > m_Table.size()) Grow();
    const size_t mask = m_Table.size() - 1;
    size_t at = Home(key);
    while (m_Table[at].unit != kNone) at = (at + 1) & mask;
    int32_t unit = m_Free;
    if (unit == kNone) {
        unit = static_cast<int32_t>(m_Units.size());
        m_Units.emplace_back();
        m_Links.emplace_back();
    } else {
        m_Free = LinkOf(unit).next;
    }
    m_Table[at] = {key, unit};
    ++m_Count;
    MwWaitingUnit& u = At(unit);
    u.key = key;
    Append(unit);
    return u;
}

void CMwWaitingUnits::Remove(int32_t unit) {
    const size_t mask = m_Table.size() - 1;
    size_t hole = Home(At(unit).key);
    while (m_Table[hole].unit != unit) hole = (hole + 1) & mask;
    // Backward shift: an entry after the hole that may sit there moves in,
    // so every probe still meets its entry before an empty one.
    for (size_t at = (hole + 1) & mask; m_Table[at].unit != kNone; at = (at + 1) & mask) {
        const size_t home = Home(m_Table[at].key);
        // With the hole at 5, an entry at 7 whose home is 5 moves in (2 >= 2); one whose home is 6
        // stays (1 < 2), as its probe starts after the hole.
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            m_Table[hole] = m_Table[at];
            hole = at;
        }
    }
    m_Table[hole].unit = kNone;
    --m_Count;
    MwWaitingUnit& u = At(unit);
    if (u.copy && m_Copies) m_Copies->Drop(u.copy);
    u.copy = nullptr;
    Unlink(unit);
    // Unlink reads this link's neighbours, so next may join the free list only after it.
    LinkOf(unit).next = m_Free;
    m_Free = unit;
}

void CMwWaitingUnits::Clear() {
    if (m_Copies)
        for (MwWaitingUnit& u : m_Units)
            if (u.copy) m_Copies->Drop(u.copy);
    m_Units = {};
    m_Links = {};
    m_Table = {};
    m_Free = m_Head = m_Tail = kNone;
    m_Count = 0;
}
