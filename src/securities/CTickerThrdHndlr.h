// The ticker feed (window kind 58, on the market-watch decoder's thread):
// makes the item of every trade entry of a ticker broadcast, with the
// contract records read-locked in batches of ten entries, and posts the items
// to the handle of its market's ticker window (never touching its object,
// which the main thread may destroy at any time).
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/CWnd.h"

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

    // One entry: its item text appended to items (each text NUL-ended) when
    // the market's ticker is shown and keeps the entry.
    virtual void TakeEntry(int market, uint8_t* entry, std::string& items);
    // The texts to the market's shown ticker, in blocks the pool can carry.
    virtual void PostItems(int market, const std::string& items);
    // The read lock on the contract records of the common database: 0 taken or freed.
    virtual int LockContracts();
    virtual int FreeContracts();

private:
    CKorvexDB* Database() const;
    CKorvexDB* m_pDb = nullptr;
};
