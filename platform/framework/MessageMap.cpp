// Walking the message-map chains, command routing and command-UI updates.
#include "platform/framework/MessageMap.h"

#include <cstddef>
#include <cstdint>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

bool InRange(const AFX_MSGMAP_ENTRY& e, UINT id) { return id >= e.nID && id <= e.nLastID; }

bool Matches(const AFX_MSGMAP_ENTRY& e, UINT message, UINT code, UINT id, int kind) {
    switch (kind) {
        case AfxSig_msg:
            if (e.nSig == AfxSig_msg) return e.nMessage == message;
            if (e.nSig == AfxSig_msgRange) return message >= e.nID && message <= e.nLastID;
            if (e.nSig == AfxSig_registered) return e.pnMessage && *e.pnMessage && *e.pnMessage == message;
            return false;
        case AfxSig_cmd:
        case AfxSig_notify:
            return e.nSig == kind && e.nCode == code && InRange(e, id);
        case AfxSig_updateUI:
            return e.nSig == kind && InRange(e, id);
        case AfxSig_reflectCmd:
        case AfxSig_reflectNotify:
            return e.nSig == kind && e.nCode == code;
        case AfxSig_reflectMsg:
        case AfxSig_thread:
            return e.nSig == kind && e.nMessage == message;
        default:
            return false;
    }
}

const AFX_MSGMAP_ENTRY* Walk(const AFX_MSGMAP* map, UINT message, UINT code, UINT id, int kind) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (Matches(*e, message, code, id, kind)) return e;
        }
        if (!map->pfnGetBaseMap) break;
    }
    return nullptr;
}

// The maps and their chains are constant tables, so a lookup's answer never
// changes: each thread keeps its recent answers (found or not) instead of
// walking a class's chain for every message. Registered messages are looked
// up afresh: their numbers are given out while the program runs.
struct LookupAnswer {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    UINT code = 0;
    UINT id = 0;
    int kind = AfxSig_end;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr size_t kKeptAnswers = 256;
thread_local LookupAnswer t_answers[kKeptAnswers];

size_t Slot(const AFX_MSGMAP* map, UINT message, UINT code, UINT id, int kind) {
    uint64_t h = reinterpret_cast<uintptr_t>(map) >> 3;
    h ^= (static_cast<uint64_t>(message) << 32 | id) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(code) << 8 | static_cast<uint64_t>(kind)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h >> 56) % kKeptAnswers;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id,
                                                     int kind) {
    if (!map || (kind == AfxSig_msg && message >= kFirstRegisteredMessage)) return Walk(map, message, code, id, kind);
    LookupAnswer& a = t_answers[Slot(map, message, code, id, kind)];
    if (a.map == map && a.message == message && a.code == code && a.id == id && a.kind == kind) return a.entry;
    a = LookupAnswer{map, message, code, id, kind, Walk(map, message, code, id, kind)};
    return a.entry;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id,
                                                 update ? AfxSig_updateUI : AfxSig_cmd);
    if (!e) return FALSE;
    if (handlerInfo) return TRUE;  // only asked whether a handler exists
    e->pfn(this, id, reinterpret_cast<LPARAM>(extra), nullptr);
    return TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        int probe = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &probe));
    }
    return handled;
}
