// What the order object and the window initiator need of the rest of the
// terminal: the market sessions, the local database of the calling thread,
// the order and trade host helper, the host clock's date, the debarred-client
// mark and the symbols' price decimals. The program installs the session's
// link (CAppOrderEntryLink); tests give an object a link of their own.
#pragma once

#include <string>

class CAppSession;
class CKorvexDB;
class CMarketSession;
class COTHostHelperFOImpl;

class COrderEntryLink {
public:
    virtual ~COrderEntryLink() = default;
    // The session record of a market (0 CM, 1 CD).
    virtual CMarketSession& Session(int market) = 0;
    // The local database, used with the calling thread's contexts; null: none.
    virtual CKorvexDB* Db() = 0;
    // The order and trade host helper; null sends nothing.
    virtual COTHostHelperFOImpl* Helper() = 0;
    // Today as "DDMMMYYYY" on the host clock (the PC clock plus the market's offset).
    virtual std::string TodayText() = 0;
    // 1 while the debarred-client list of the common database may hold
    // records (g_DebarredClientsPresent).
    virtual int DebarredListPresent() = 0;
    // The number of price decimals of a symbol; 7 when unknown.
    virtual int PriceDecimals(const std::string& symbol) = 0;
    // The market the user works in (0 CM, 1 CD).
    virtual int CurrentMarket() = 0;
    // The market's per-user database folder.
    virtual std::string UserFolder(int market) = 0;
};

// The installed link (null before start-up wiring).
COrderEntryLink* GetOrderEntryLink();
void SetOrderEntryLink(COrderEntryLink* link);

// The running program's link: the session object and its utility object.
class CAppOrderEntryLink : public COrderEntryLink {
public:
    CAppOrderEntryLink(CAppSession& session, CKorvexDB* db) : m_Session(session), m_Db(db) {}
    CMarketSession& Session(int market) override;
    // Without a database given, the session's (made later in start-up).
    CKorvexDB* Db() override;
    COTHostHelperFOImpl* Helper() override;
    std::string TodayText() override;
    int DebarredListPresent() override;
    int PriceDecimals(const std::string& symbol) override;
    int CurrentMarket() override;
    std::string UserFolder(int market) override;

private:
    CAppSession& m_Session;
    CKorvexDB* m_Db;
};
