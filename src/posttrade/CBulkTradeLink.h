// What the bulk trade uploads need of the rest of the terminal: the
// currency-derivatives market's interactive connection (transport, send
// allowance, posting), its member id and user folder, the debarred-client
// flag and the local database. The program installs the session's form;
// tests install a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CAppSession;
class CKorvexDB;
class CPendingMsgQ;
class CWnd;

class CBulkTradeLink {
public:
    virtual ~CBulkTradeLink() = default;
    // 1 when the CD interactive connection runs over TCP (it has a send allowance).
    virtual int IsTcpLink() = 0;
    // CUtility::CanSendOrQueue for market 1, parking when blocked.
    virtual int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) = 0;
    // WM_SEND_TO_HOST, pooled, to the CD interactive window; 1 when posted.
    virtual int PostToHost(const void* request, size_t length) = 0;
    virtual int FlushPendingQueue(CPendingMsgQ* queue) = 0;
    // The trading member id of the CD logon, blanks cut.
    virtual std::string MemberId() = 0;
    // The user's folder of the CD market (CUtility::GetPath kind 3).
    virtual std::string UserFolder() = 0;
    // The CD market's data folder (CUtility::GetPath kind 0).
    virtual std::string DataFolder();
    // The CD normal market's status (2 once the market has closed for the day).
    virtual int NormalMarketStatus() { return 0; }
    // 1 when the debarred-client list holds entries (set at logon, and on every addition).
    virtual int DebarredListPresent() = 0;
    virtual CKorvexDB* Db() = 0;
    // The logged-on user id of the CD market.
    virtual int32_t UserId() { return 0; }
    // Asks the first visible option chain (when the session shows option
    // chains) or market watch, by SendMessage, for its selected contract.
    virtual void AskForSelectedContract() {}
    // The dialog as the window of its kind's first registry entry (null: none).
    virtual void SetWindowEntry(int kind, CWnd* window) = 0;
};

class CAppBulkTradeLink : public CBulkTradeLink {
public:
    explicit CAppBulkTradeLink(CAppSession& session) : m_Session(session) {}
    int IsTcpLink() override;
    int CanSendOrQueue(const void* request, CPendingMsgQ* queue, size_t length) override;
    int PostToHost(const void* request, size_t length) override;
    int FlushPendingQueue(CPendingMsgQ* queue) override;
    std::string MemberId() override;
    std::string UserFolder() override;
    int DebarredListPresent() override;
    CKorvexDB* Db() override;
    void SetWindowEntry(int kind, CWnd* window) override;
    int NormalMarketStatus() override;
    int32_t UserId() override;
    void AskForSelectedContract() override;

private:
    CAppSession& m_Session;
};

// The installed link (null before InstallBulkUploads); used on the main UI thread.
CBulkTradeLink* GetBulkTradeLink();
void SetBulkTradeLink(CBulkTradeLink* link);
