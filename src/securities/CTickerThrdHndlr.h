// The ticker feed (window kind 58, on the market-watch decoder's thread):
// hands every trade entry of a ticker broadcast to the ticker window of its
// market, with the contract records read-locked in batches of ten entries.
#pragma once

#include <cstdint>

#include "platform/framework/CWnd.h"

class CGTicker;
class CKorvexDB;

class CTickerThrdHndlr : public CWnd {
public:
    static constexpr int kBatch = 10;

    CTickerThrdHndlr() = default;

    // wParam's low byte: the market (0 capital market, 1 currency derivatives);
    // lParam: the pooled broadcast, always released.
    LRESULT OnBcastData(WPARAM wParam, LPARAM lParam);
    // The walk over a broadcast's bytes (the count and entries reversed in place).
    void HandOnEntries(uint8_t* message, size_t length, int market);

    void SetDatabase(CKorvexDB* db) { m_pDb = db; }

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The first ticker of the market's kind, when it is a valid window.
    virtual CGTicker* TickerOf(int market);
    // The read lock on the contract records of the common database: 0 taken or freed.
    virtual int LockContracts();
    virtual int FreeContracts();

private:
    CKorvexDB* Database() const;
    CKorvexDB* m_pDb = nullptr;
};
