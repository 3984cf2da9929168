/*
 * Writes the index messages of the host into the local database. OnDataArrived locks the pooled
 * message, checks its length and error field, and picks a store method by transaction code; that
 * method reverses the numbers inside the block itself before reading them. The store methods give
 * 1, or 0 at the first record that fails, with the earlier records already written. Broadcasts
 * also update the index records, except while the session marks its index information
 * inconsistent; a timer ends that state.
 */
#include "charts/CIndexDBHandler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "charts/IndexMessages.h"
#include "charts/TextIds.h"
#include "common/HostMessage.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"

using namespace charts;

namespace {

// Copied bytewise, since a field in the message need not be aligned. The value is taken in host
// order, with no reversal.
int16_t Host16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

int32_t Host32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void PutHost16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }

// The bytes that arrived: wParam's length, never more than the pooled block.
size_t ReceivedLength(WPARAM wParam, LPARAM lParam) {
    // The high word of wParam is the length, while the low byte carries the market. A stated 500
    // bytes in a block of 400 counts as 400.
    size_t length = HIWORD(wParam);
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = std::min<size_t>(length, node->block_size);
    return length;
}

// The stated count of entries, reversed in place, and how many of them
// arrived whole; a cut is noted in the log.
int CountEntries(HostMessage& m, size_t entrySize, const char* what) {
    // Call this once per message: a second call would reverse the count again, turning 300
    // (0x012C) into 11265 (0x2C01).
    if (!m.Has(kCountOffset, 2)) return 0;
    const int16_t stated = m.Be16(kCountOffset);
    PutHost16(m.data + kCountOffset, stated);
    const int n = WholeEntries(stated, m.length, entrySize);
    if (stated > 0 && n < stated)
        CUtility::WriteAppLog(std::string("Index store: ") + what + " states " + std::to_string(stated) +
                              " entries, " + std::to_string(n) + " arrived whole");
    return n;
}

void Reverse32(uint8_t* p) { CUtility::ReverseBytes(p, 4); }

}  // namespace

IMPLEMENT_DYNCREATE(CIndexDBHandler, CMDIChildView)

BEGIN_MESSAGE_MAP(CIndexDBHandler, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
END_MESSAGE_MAP()

CIndexDBHandler::~CIndexDBHandler() = default;

CKorvexDB* CIndexDBHandler::Db() const {
    // A database set on the handler itself goes before the session's. The result may be null,
    // which the store methods treat as a failed write.
    if (m_pDb) return m_pDb;
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

int CIndexDBHandler::OnCreate(LPCREATESTRUCT cs) { return CMDIChildView::OnCreate(cs) == -1 ? -1 : 0; }

LRESULT CIndexDBHandler::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    uint8_t* data = nullptr;
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&data), 1) || !data) {
        // Every way out of this method frees the message once, this one included.
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    HostMessage m{data, ReceivedLength(wParam, lParam)};
    // The error and code fields are read without a further check, so a message shorter than the
    // header stops here.
    if (m.length < kHeaderSize) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    if (Host16(data + kErrorOffset) != 0) {
        const int16_t market = static_cast<int16_t>(wParam & 0xFF);
        // The text is built before the message is freed, because data must not be read after that.
        const std::string text = CUtility::GetReplyErrorText(data, m.length, market, 1);
        CUtility::FreeMessage(lParam, 1);
        CUtility::ShowMessage(GetSafeHwnd(), 0, MB_OK | MB_ICONWARNING, 0, text.c_str());
        return 0;
    }
    // Codes without a store method report 1, as a successful store does.
    int stored = 1;
    switch (Host16(data + kCodeOffset)) {
        case TC_MAIN_INDEX_VALUES: stored = StoreMainIndexValues(m); break;
        case TC_BCAST_INDEX: stored = StoreIndexBroadcast(m); break;
        case TC_INDEX_MAP_UPDATE: stored = StoreBcastMap(m); break;
        default: break;  // 7325 among them: taken and dropped
    }
    CUtility::FreeMessage(lParam, 1);
    return stored;
}

int CIndexDBHandler::StoreMainIndexValues(HostMessage& m) {
    CKorvexDB* db = Db();
    const int n = CountEntries(m, kMainIndexEntrySize, "main index values");
    for (int i = 0; i < n; ++i) {
        uint8_t* e = m.data + kEntriesOffset + kMainIndexEntrySize * static_cast<size_t>(i);
        Reverse32(e);
        Reverse32(e + 4);
        // The entry holds the time first and the value second, the reverse of the argument order.
        // A message with no entries writes nothing and still gives 1.
        if (!db || db->AddIndexValuesToLDB(kMainIndexName, Host32(e + 4), Host32(e)) != 0) return 0;
    }
    return 1;
}

int CIndexDBHandler::StoreIndexBroadcast(HostMessage& m) {
    CKorvexDB* db = Db();
    int n = CountEntries(m, sizeof(INDEX_BCAST_RECORD), "index broadcast");
    // Unlike the other two messages, a broadcast without a whole record is an error and is shown
    // to the user.
    if (n <= 0) {
        CUtility::ShowMessage(GetSafeHwnd(), kTextIndexBcastError, MB_OK | MB_ICONWARNING, 0, nullptr);
        return 0;
    }
    n = std::min(n, kMaxIndexRecords);
    // One time from the message applies to all its records; it is already in host order.
    const int32_t time = Host32(m.data + kTimeOffset);
    for (int i = 0; i < n; ++i) {
        uint8_t* r = m.data + kEntriesOffset + sizeof(INDEX_BCAST_RECORD) * static_cast<size_t>(i);
        // Reverses ten 32-bit fields lying one after another from index_value on, at offsets 0, 4
        // and so on to 36, so the record's layout must keep them together. The 8-byte
        // capitalisation follows on its own.
        for (size_t f = 0; f < 10; ++f) Reverse32(r + offsetof(INDEX_BCAST_RECORD, index_value) + 4 * f);
        CUtility::ReverseBytes(r + offsetof(INDEX_BCAST_RECORD, market_capitalisation), 8);
    }
    for (int i = 0; i < n; ++i) {
        const size_t at = kEntriesOffset + sizeof(INDEX_BCAST_RECORD) * static_cast<size_t>(i);
        const std::string name = m.Text(at + offsetof(INDEX_BCAST_RECORD, index_name), sizeof(INDEX_BCAST_RECORD::index_name));
        const int32_t value = Host32(m.data + at + offsetof(INDEX_BCAST_RECORD, index_value));
        if (!db || db->AddIndexValuesToLDB(name.c_str(), value, time) != 0) return 0;
    }
    CAppSession* s = GetAppSession();
    // Without a session the index records are updated as if consistent.
    if (!s || s->m_IndexInfoInconsistent.load() == 0) {
        // Only the records read go to the index records: the count says so.
        PutHost16(m.data + kCountOffset, static_cast<int16_t>(n));
        // db needs no test here: at least one record was stored above, and a null db would have
        // returned there. The length passed covers the header and the n records only.
        if (db->UpdtIndexOnBcast(m.data, kEntriesOffset + sizeof(INDEX_BCAST_RECORD) * static_cast<size_t>(n)) != 0)
            return 0;
    } else if (!m_TimerRunning) {
        // Started once and not on each broadcast: setting a running timer again restarts its wait,
        // so frequent broadcasts could put off OnTimer without end.
        SetTimer(kResyncTimer, kResyncMs);
        m_TimerRunning = true;
    }
    return 1;
}

int CIndexDBHandler::StoreBcastMap(HostMessage& m) {
    CKorvexDB* db = Db();
    const int n = CountEntries(m, kBcastMapEntrySize, "broadcast map");
    for (int i = 0; i < n; ++i) {
        const size_t at = kEntriesOffset + kBcastMapEntrySize * static_cast<size_t>(i);
        // Zeroed first, and the copies below stop one byte short of each field, so both names stay
        // terminated however long the text is.
        ldb_bcmp_info entry{};
        const std::string name = m.Text(at, kMapNameSize);
        const std::string shortName = m.Text(at + kMapShortNameOffset, kMapShortNameSize);
        std::memcpy(entry.bcast_name, name.data(), std::min(name.size(), sizeof entry.bcast_name - 1));
        std::memcpy(entry.changed_name, shortName.data(), std::min(shortName.size(), sizeof entry.changed_name - 1));
        entry.delete_flag = static_cast<char>(m.data[at + kMapCharacterOffset]);
        // The number is reversed in the block first, as Host32 reads it in host order.
        Reverse32(m.data + at + kMapNumberOffset);
        entry.market_capitalisation = Host32(m.data + at + kMapNumberOffset);
        if (!db || db->UpdateBcastMapTable(&entry) != 0) return 0;
    }
    return 1;
}

void CIndexDBHandler::OnTimer(UINT_PTR id) {
    if (id != kResyncTimer) return;
    // Windows timers repeat, so it is stopped here to fire once for each start.
    KillTimer(kResyncTimer);
    m_TimerRunning = false;
    // With the flag cleared, the next broadcast updates the index records again.
    if (CAppSession* s = GetAppSession()) s->m_IndexInfoInconsistent.store(0);
}
