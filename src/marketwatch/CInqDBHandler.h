// The broadcast store (window kind 16, a hidden view on thread slot 4): keeps
// the market information records of the common database current from the
// market pictures of broadcast 7208 (several queued messages to one
// transaction), the book updates 7200, the auction status 6581, the spread
// pictures 7211 and the assets' outside-market prices 7214.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/WindowKinds.h"
#include "ui/CMDIChildView.h"

class CKorvexDB;

// Raised (never lowered) once a securities 7208 is being stored; the depth
// book keeper reads it.
extern std::atomic<int> g_CMMbpStored;

class CInqDBHandler : public CMDIChildView {
    DECLARE_DYNCREATE(CInqDBHandler)
public:
    static constexpr int kBatch = 4;  // 7208 messages a transaction at most

    CInqDBHandler() = default;
    ~CInqDBHandler() override = default;
    int GetWindowKind() override { return kKindInqDBHandler; }

    // One message converted in place and stored inside the caller's
    // transaction, which holds the write locks of the contracts and the
    // market information: 1 when every record with a known token was stored.
    int Store7208CM(uint8_t* message, size_t length);
    int Store7208FO(uint8_t* message, size_t length);
    // One message of currency derivatives, converted in place and stored in
    // the database call's own transaction: 1 when stored, 0 otherwise (a
    // message shorter than its fields is not read).
    int Store7200(uint8_t* message, size_t length);
    int Store6581(uint8_t* message, size_t length);
    int Store7211(uint8_t* message, size_t length);
    int Store7214(uint8_t* message, size_t length);
    // Tests give their own database.
    void SetDatabase(CKorvexDB* db) { m_pDb = db; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CKorvexDB* Db() const;
    int Store7208(uint8_t* message, size_t length, int segment);
    int Batch7208(WPARAM wParam, LPARAM lParam);
    void ReportError(const uint8_t* message, size_t length, int16_t segment);
    CKorvexDB* m_pDb = nullptr;
};
