// The index store (window kind 15, a hidden view on thread slot 3): writes the
// host's index messages into the common database: the main index's values
// (1201), the index broadcast in its index layout (7213) and the broadcast map
// (7326); 7325 and every other code are released unread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/WindowKinds.h"
#include "ui/CMDIChildView.h"

class CKorvexDB;
struct HostMessage;

class CIndexDBHandler : public CMDIChildView {
    DECLARE_DYNCREATE(CIndexDBHandler)
public:
    // The timer that ends the wait while the index records are inconsistent.
    static constexpr UINT_PTR kResyncTimer = 1001;
    static constexpr UINT kResyncMs = 60000;

    CIndexDBHandler() = default;
    ~CIndexDBHandler() override;
    int GetWindowKind() override { return kKindIndexDBHandler; }

    // Each takes a message whose header is in PC order and whose body is
    // still big-endian, reverses what it reads in place, and answers 1 when
    // stored, 0 when a store call failed (the entries before it stay).
    int StoreMainIndexValues(HostMessage& message);
    int StoreIndexBroadcast(HostMessage& message);
    int StoreBcastMap(HostMessage& message);

    bool IsResyncTimerRunning() const { return m_TimerRunning; }
    // Tests give their own database.
    void SetDatabase(CKorvexDB* db) { m_pDb = db; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CKorvexDB* Db() const;
    CKorvexDB* m_pDb = nullptr;
    bool m_TimerRunning = false;
};
