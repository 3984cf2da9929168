// The item list and scrolling state of a ticker window. The feed's thread
// queues items while the window's thread scrolls, drops and paints them, so
// every operation takes the list's own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "securities/TickerRecords.h"

class CTickerItems {
public:
    static constexpr int kTrimAt = 100;       // items in the list before waiting ones are dropped
    static constexpr int kTrimCount = 65;     // waiting items dropped at a time
    static constexpr int kSpeedPivot = 25;    // queue length the automatic speed aims at
    static constexpr int kManualSpeedStep = 5;
    static constexpr int kManualSpeedMax = 100;
    static constexpr int kDragPixels = 10;    // a shorter drag keeps the direction

    CTickerItems() = default;
    ~CTickerItems();
    CTickerItems(const CTickerItems&) = delete;
    CTickerItems& operator=(const CTickerItems&) = delete;

    // Queues one waiting item with its text (cut to 99 characters) and width.
    void Queue(const char* text, uint16_t width);

    // The client extent, read on the first step and after a direction change.
    bool LayoutNeeded() const;
    void SetClientExtent(int left, int right);
    void RequestLayout();

    // One timer step; the pixels the window's contents move (0 none). An
    // item queued without a width is measured with `measure` as it enters.
    int Step(const std::function<uint16_t(const char*)>& measure = {});

    // Another direction mirrors the start position within the client extent.
    void SetDirection(int direction, int clientLeft, int clientRight);

    // Calls draw(x, item) for every item that reaches into [left, right].
    template <class Draw>
    void ForEachShown(int left, int right, Draw draw) const {
        std::lock_guard<std::mutex> hold(m_Lock);
        int x = m_StartPosition;
        for (const TICKER_ITEM* item = m_pHead; item; item = item == m_pTail ? nullptr : item->next) {
            const int w = item->width;
            if (m_Direction < 0) {
                if (x + w >= left) draw(x, *item);
                if (x + w > right) break;
                x += w;
            } else {
                if (x - w <= right) draw(x - w, *item);
                if (x - w < left) break;
                x -= w;
            }
        }
    }

    // The mouse: a left press starts a drag and pauses; Ctrl speeds a manual strip up.
    void LeftDown(int x, bool ctrl);
    void CancelDrag();
    // Ends the drag (a long one turns the strip toward it) and resumes.
    void LeftUp(int x, int clientLeft, int clientRight);
    void SlowDown();  // Ctrl and the right button, manual mode

    // ---- State ----------------------------------------------------------------
    int Count() const;
    int Speed() const;
    int Direction() const;
    int Paused() const;
    int SpeedMode() const;  // 1 manual, 0 automatic
    int StartPosition() const;
    int Remaining() const;
    bool DragActive() const;
    void SetSpeedMode(int mode);
    void SetPaused(int paused);
    void SetSpeed(int speed);
    // The linked items from the head (texts, states and colours), then the spares.
    struct View {
        int count = 0;
        int spares = 0;
        int states[3] = {0, 0, 0};  // spare, entered, waiting among the linked items
        bool alternating = true;    // each linked item's colour is the opposite of its predecessor's
        int firstColour = -1;
        const TICKER_ITEM* head = nullptr;
        const TICKER_ITEM* tail = nullptr;
    };
    View Inspect() const;
    // The item at a linked position (tests and the paint of one item).
    const TICKER_ITEM* At(int index) const;

private:
    TICKER_ITEM* AddItemLocked();
    void TrimWaitingItemsLocked();
    void DropPassedItemsLocked();
    TICKER_ITEM* RemoveHeadItemLocked();
    void FreeChain(TICKER_ITEM* from);

    mutable std::mutex m_Lock;
    int m_StartPosition = 0;
    TICKER_ITEM* m_pHead = nullptr;
    TICKER_ITEM* m_pTail = nullptr;
    int m_Count = 0;
    uint16_t m_PreviousCount = 0;
    int m_Remaining = 0;
    int m_Speed = 1;
    int m_Direction = -1;
    int m_Paused = 0;
    int m_SpeedMode = 0;
    int m_LayoutNeeded = 1;
    int m_ClientRight = 0;
    int m_ClientLeft = 0;
    int m_DragActive = 0;
    int m_DragX = 0;
};
