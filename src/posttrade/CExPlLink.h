// What the exercise and position-liquidation helper and the slip record need
// of the rest of the terminal: the currency-derivatives logon, the local
// database, a symbol's price decimals and the application log. The program
// installs the session's form (InstallExPl); tests install their own.
#pragma once

#include <string>

class CAppSession;
class CKorvexDB;
class CMarketSession;

class CExPlLink {
public:
    virtual ~CExPlLink() = default;
    // The logon of market 1 (member type, member id); null when there is none.
    virtual const CMarketSession* CdSession() = 0;
    // The database object; each thread reaches it on its own contexts.
    virtual CKorvexDB* Db() = 0;
    // A symbol's price decimals; 7 when it is not known.
    virtual int PriceDecimals(const std::string& symbol) = 0;
    virtual void WriteAppLog(const std::string& line) = 0;
};

// The running program's link over the session.
class CAppExPlLink : public CExPlLink {
public:
    explicit CAppExPlLink(CAppSession& session) : m_Session(session) {}
    const CMarketSession* CdSession() override;
    CKorvexDB* Db() override;
    int PriceDecimals(const std::string& symbol) override;
    void WriteAppLog(const std::string& line) override;

private:
    CAppSession& m_Session;
};

// The installed link (null before InstallExPl). Set at start-up, before the
// message server's and the print thread run.
CExPlLink* GetExPlLink();
void SetExPlLink(CExPlLink* link);
