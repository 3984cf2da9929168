#include "securities/CTickerItems.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using Hold = std::lock_guard<std::mutex>;

CTickerItems::~CTickerItems() {
    FreeChain(m_pHead);
    m_pHead = m_pTail = nullptr;
}

void CTickerItems::FreeChain(TICKER_ITEM* from) {
    while (from) {
        TICKER_ITEM* next = from->next;
        delete from;
        from = next;
    }
}

void CTickerItems::Queue(const char* text, uint16_t width) {
    Hold hold(m_Lock);
    TICKER_ITEM* item = AddItemLocked();
    const size_t n = std::min(std::strlen(text), sizeof item->text - 1);
    std::memcpy(item->text, text, n);
    item->text[n] = '\0';
    item->length = static_cast<uint16_t>(n);
    item->width = width;
}

TICKER_ITEM* CTickerItems::AddItemLocked() {
    // At the bound or past it: a list that grew while too few items waited is
    // tried again with every later item, so a backlog cannot grow without end.
    if (m_Count >= kTrimAt) TrimWaitingItemsLocked();
    TICKER_ITEM* before = m_pTail;  // null for an empty list
    TICKER_ITEM* item = nullptr;
    if (m_pTail && m_pTail->next) {
        item = m_pTail->next;
        m_pTail = item;
    } else {
        item = new TICKER_ITEM{};
        if (m_pTail) {
            m_pTail->next = item;
            m_pTail = item;
        } else {
            m_pHead = m_pTail = item;
        }
    }
    item->colour = before ? (before->colour ? 0 : 1) : 0;
    item->state = kItemWaiting;
    item->width = 0;
    item->length = 0;
    item->text[0] = '\0';
    ++m_Count;
    return item;
}

void CTickerItems::TrimWaitingItemsLocked() {
    int entered = 0;
    TICKER_ITEM* lastEntered = nullptr;
    TICKER_ITEM* item = m_pHead;
    while (item && item->state == kItemEntered) {
        ++entered;
        lastEntered = item;
        item = item == m_pTail ? nullptr : item->next;
    }
    if (!item) return;  // every item is on screen
    if (m_Count < entered + kTrimCount) return;
    TICKER_ITEM* first = item;
    TICKER_ITEM* last = first;
    for (int i = 1; i < kTrimCount; ++i) last = last->next;
    const bool reachedEnd = last == m_pTail;
    TICKER_ITEM* after = reachedEnd ? nullptr : last->next;
    TICKER_ITEM* oldSpares = m_pTail->next;
    for (TICKER_ITEM* s = first;; s = s->next) {
        s->state = kItemSpare;
        if (s == last) break;
    }
    if (lastEntered)
        lastEntered->next = after;
    else
        m_pHead = after;
    if (reachedEnd) m_pTail = lastEntered;
    m_Count -= kTrimCount;
    // The dropped items hang after the tail, before the spares already there.
    last->next = oldSpares;
    if (!m_pTail) {
        FreeChain(first);
        return;
    }
    m_pTail->next = first;
    TICKER_ITEM* from = lastEntered ? lastEntered : m_pHead;
    if (!from) return;
    for (TICKER_ITEM* p = from; p != m_pTail && p->next && p->next->state != kItemSpare; p = p->next)
        p->next->colour = p->colour ? 0 : 1;
}

TICKER_ITEM* CTickerItems::RemoveHeadItemLocked() {
    TICKER_ITEM* head = m_pHead;
    if (!head) return nullptr;
    if (head == m_pTail) {
        FreeChain(head->next);
        m_pHead = m_pTail = nullptr;
    } else {
        m_pHead = head->next;
    }
    delete head;
    --m_Count;
    return m_pHead;
}

void CTickerItems::DropPassedItemsLocked() {
    while (m_pHead) {
        const int w = m_pHead->width;
        if (m_Direction < 0 && m_StartPosition + w < m_ClientLeft) {
            RemoveHeadItemLocked();
            m_StartPosition += w;
        } else if (m_Direction > 0 && m_StartPosition - w > m_ClientRight) {
            RemoveHeadItemLocked();
            m_StartPosition -= w;
        } else {
            break;
        }
    }
}

bool CTickerItems::LayoutNeeded() const {
    Hold hold(m_Lock);
    return m_LayoutNeeded != 0;
}

void CTickerItems::SetClientExtent(int left, int right) {
    Hold hold(m_Lock);
    m_ClientLeft = left;
    m_ClientRight = right;
    m_StartPosition = m_Direction < 0 ? right : left;
    m_LayoutNeeded = 0;
}

void CTickerItems::RequestLayout() {
    Hold hold(m_Lock);
    m_LayoutNeeded = 1;
}

int CTickerItems::Step(const std::function<uint16_t(const char*)>& measure) {
    Hold hold(m_Lock);
    if (m_SpeedMode == 0) {
        const uint16_t c = static_cast<uint16_t>(m_Count & 0xFFFF);
        if (c > kSpeedPivot && c > m_PreviousCount) {
            const int third = m_Speed / 3;
            m_Speed += third > 1 ? third : 1;
        } else if (c < kSpeedPivot) {
            m_Speed = std::max(1, m_Speed - m_Speed / 2);
        }
        // More than a client width a step would pass items unseen.
        const int width = m_ClientRight - m_ClientLeft;
        if (width > 0) m_Speed = std::min(m_Speed, width);
        m_PreviousCount = c;
    }
    int moved = 0;
    if (m_Remaining > 0) {
        const int step = std::min(m_Speed, m_Remaining);
        if (!m_Paused) {
            moved = m_Direction * step;
            m_StartPosition += moved;
            m_Remaining -= step;
            DropPassedItemsLocked();
        }
    } else {
        DropPassedItemsLocked();
        for (TICKER_ITEM* item = m_pHead; item; item = item == m_pTail ? nullptr : item->next)
            if (item->state == kItemWaiting) {
                item->state = kItemEntered;
                if (item->width == 0 && measure) item->width = measure(item->text);
                m_Remaining = item->width;
                if (m_SpeedMode == 0) m_Speed = 1;
                break;
            }
    }
    return moved;
}

void CTickerItems::SetDirection(int direction, int clientLeft, int clientRight) {
    Hold hold(m_Lock);
    if (direction == m_Direction) return;
    m_ClientLeft = clientLeft;
    m_ClientRight = clientRight;
    m_StartPosition = clientRight - m_StartPosition;
    m_Direction = direction;
}

void CTickerItems::LeftDown(int x, bool ctrl) {
    Hold hold(m_Lock);
    m_DragActive = 1;
    m_DragX = x;
    m_Paused = 1;
    if (ctrl && m_SpeedMode == 1) m_Speed = std::min(m_Speed + kManualSpeedStep, kManualSpeedMax);
}

void CTickerItems::CancelDrag() {
    Hold hold(m_Lock);
    m_DragActive = 0;
}

void CTickerItems::LeftUp(int x, int clientLeft, int clientRight) {
    int turn = 0;
    {
        Hold hold(m_Lock);
        if (m_DragActive && std::abs(x - m_DragX) >= kDragPixels) turn = x > m_DragX ? 1 : -1;
        m_DragActive = 0;
        m_Paused = 0;
    }
    if (turn) SetDirection(turn, clientLeft, clientRight);
}

void CTickerItems::SlowDown() {
    Hold hold(m_Lock);
    if (m_SpeedMode == 1) m_Speed = std::max(1, m_Speed - kManualSpeedStep);
}

int CTickerItems::Count() const { Hold hold(m_Lock); return m_Count; }
int CTickerItems::Speed() const { Hold hold(m_Lock); return m_Speed; }
int CTickerItems::Direction() const { Hold hold(m_Lock); return m_Direction; }
int CTickerItems::Paused() const { Hold hold(m_Lock); return m_Paused; }
int CTickerItems::SpeedMode() const { Hold hold(m_Lock); return m_SpeedMode; }
int CTickerItems::StartPosition() const { Hold hold(m_Lock); return m_StartPosition; }
int CTickerItems::Remaining() const { Hold hold(m_Lock); return m_Remaining; }
bool CTickerItems::DragActive() const { Hold hold(m_Lock); return m_DragActive != 0; }
void CTickerItems::SetSpeedMode(int mode) { Hold hold(m_Lock); m_SpeedMode = mode ? 1 : 0; }
void CTickerItems::SetPaused(int paused) { Hold hold(m_Lock); m_Paused = paused; }
void CTickerItems::SetSpeed(int speed) { Hold hold(m_Lock); m_Speed = std::max(1, speed); }

CTickerItems::View CTickerItems::Inspect() const {
    Hold hold(m_Lock);
    View v;
    v.head = m_pHead;
    v.tail = m_pTail;
    const TICKER_ITEM* item = m_pHead;
    const TICKER_ITEM* before = nullptr;
    while (item) {
        ++v.count;
        ++v.states[item->state + 1];
        if (!before) v.firstColour = item->colour;
        if (before && before->colour == item->colour) v.alternating = false;
        before = item;
        if (item == m_pTail) break;
        item = item->next;
    }
    for (const TICKER_ITEM* s = m_pTail ? m_pTail->next : nullptr; s; s = s->next) ++v.spares;
    return v;
}

const TICKER_ITEM* CTickerItems::At(int index) const {
    Hold hold(m_Lock);
    const TICKER_ITEM* item = m_pHead;
    for (int i = 0; item && i < index; ++i) item = item == m_pTail ? nullptr : item->next;
    return item;
}
