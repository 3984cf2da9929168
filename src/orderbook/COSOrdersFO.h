// The currency-derivatives outstanding-order engine: pages of the user
// database's order records through the outstanding-order walks.
#pragma once

#include <vector>

#include "localdb/OrderQueryTypes.h"
#include "orderbook/COSOrders.h"
#include "orderbook/ContractLookup.h"
#include "orderbook/OsHostInquiry.h"

class CKorvexDB;
class CUtility;

// Posts an inquiry's bytes to the derivatives market's interactive connection.
class IOsHostSender {
public:
    virtual ~IOsHostSender() = default;
    virtual bool Post(const uint8_t* bytes, size_t length) = 0;
};

class COSOrdersFO : public COSOrders, public IOutstandingOrderWindow {
public:
    COSOrdersFO(CKorvexDB& db, IOsContractLookup& contracts, const CUtility& utility, const OS_SESSION& session);

    int Query(OS_FILTER& filter, int& result, OS_PAGE_DATA& page) override;
    int OnHostReply(const char* message, int length, int& result, OS_PAGE_DATA& page, char* errorText) override;
    void Navigate(int key, OS_PAGE_DATA& page, int& newContract, int& result, OS_FILTER& filter) override;

    // Walk callbacks.
    int TestRecord(const ORDER_CRITERIA_KEY* key, const ldb_order_info* record, int side, int* stop,
                   int walkMode) override;
    void AddRow(const ldb_order_info* record, int side, void* rows) override;
    int TestTotalsRecord(const ORDER_CRITERIA_KEY* key, const ldb_order_info* record, int* stop) override;
    int TestNewContract(const ORDER_CRITERIA_KEY* key, const ldb_order_info* record,
                        const char optionTypeFilter[3]) override;
    char* OptionTypeFilter() override { return m_OptionTypeFilter; }

    // Where host requests go; none: every host request fails with 65109.
    void SetHostSender(IOsHostSender* sender) { m_Sender = sender; }

    // Builds a display row's price text (13 bytes) for a row of either source.
    static void MakePriceText(RECORD_DATA& row, int side, int decimals);
    static const char* BookTypeText(int16_t bookType, int16_t stopLossVariant);

protected:
    void PageDown(int key, OS_PAGE_DATA& page, int& newContract, int& result) override;
    void PageUp(int key, OS_PAGE_DATA& page, int& newContract, int& result) override;
    void Home(int key, OS_PAGE_DATA& page, int& newContract, int& result) override;
    void End(int key, OS_PAGE_DATA& page, int& newContract, int& result) override;
    void FetchNextPage(std::vector<RECORD_DATA>& rows, int side) override;
    void FetchPrevPage(std::vector<RECORD_DATA>& rows, int side) override;
    void FetchFirstPage(std::vector<RECORD_DATA>& rows, int side) override;
    void FetchLastPage(std::vector<RECORD_DATA>& rows, int side) override;

    // What the capital-market twin changes: the contract's series and
    // expiry, the token test, the database walks and the title.
    virtual void FillContractDesc(CONTRACT_DESC& desc) const;
    virtual ORDER_CRITERIA_KEY CriteriaKey() const;
    virtual int32_t CriteriaExpiry() const;
    virtual bool TestsToken() const { return true; }
    virtual bool NeedsExpiry() const { return true; }
    virtual void WalkPage(int walkMode, const ORDER_CRITERIA_KEY& key, std::vector<RECORD_DATA>& rows, int side,
                          int16_t mode);
    virtual void WalkTotals(const ORDER_CRITERIA_KEY& key);
    // 0 when a contract was found, with its texts; else its message id in message.
    virtual int WalkNewContract(NEW_SECURITY_BLOCK& block);
    virtual void MakeTitle(char* title) const;

    int32_t CriteriaStrike() const;
    // The criteria's key on side (1 buy, 2 sell, 3 past both) at a price and time of the walk.
    ORDER_CRITERIA_KEY WalkKey(int side, int32_t price, int32_t time) const;
    const OS_FILTER& Filter() const { return *m_Filter; }
    int32_t BookType() const { return m_BookType; }
    const int16_t* MarketStatus() const { return m_MarketStatus; }

    CKorvexDB& m_Db;
    double m_Totals[2] = {};
    ldb_order_info m_First[2] = {};
    ldb_order_info m_Last[2] = {};
    int32_t m_AtStart[2] = {1, 1};

private:
    bool LookupContract(ldb_security_info& out);
    bool BookTypeTaken(int16_t bookType) const;
    bool ClientTaken(const ldb_order_info& record, bool excludeOwn) const;
    bool PositionTaken(const ldb_order_info& record) const;
    // The filter's client, position and order-type rules.
    bool FilterTaken(const ldb_order_info& record) const;
    void Walk(std::vector<RECORD_DATA>& rows, int side, int walkMode, const ORDER_CRITERIA_KEY& key);
    using FetchFn = void (COSOrdersFO::*)(std::vector<RECORD_DATA>& rows, int side);
    // Fetches both sides into the stored pages; a side's flag is set when its page came short.
    void LoadStored(FetchFn fetch, int32_t (&shortSide)[2]);
    // Fetches into the page's rows each side not flagged in skip (every side without skip).
    void FetchSides(FetchFn fetch, OS_PAGE_DATA& page, const int32_t* skip);
    // Home and End: the first or last page of both sides, unless both are there already.
    void JumpTo(FetchFn fetch, int32_t (&there)[2], int32_t (&away)[2], int alreadyThere, OS_PAGE_DATA& page,
                int& result);
    // Page Down (direction: the contract step to the next) and Page Up (to the
    // previous), which mirror each other.
    void TurnPage(int direction, OS_PAGE_DATA& page, int& newContract, int& result);
    // Past the last (first) page: with every contract asked, the next
    // (previous) contract's first (last) page. there are the flags of the end
    // moved to, away those of the other end.
    void StepAcross(int direction, int32_t (&there)[2], int32_t (&away)[2], OS_PAGE_DATA& page, int& newContract,
                    int& result);
    // The contract's market states, looked up while every contract is walked too.
    void ReadMarketStatus();
    void LocalLoad();
    int StepContract(int direction);
    void ComputeTotals();
    void FillPage(OS_PAGE_DATA& page) const;
    int HostStart();
    int SendHost(int key);
    void TakeHostRows(const OS_HOST_ROW* rows, int count, int side, RECORD_DATA* out);
    static void PutRows(const std::vector<RECORD_DATA>& rows, RECORD_DATA* out, int16_t& count);

    IOsContractLookup& m_Contracts;
    const CUtility& m_Utility;
    OS_SESSION m_Session;
    OS_FILTER* m_Filter = nullptr;
    int32_t m_BookType = 0;
    int32_t m_CaLevel = 0;
    int32_t m_Token = 0;
    int32_t m_AllContracts = 0;
    int32_t m_HostFlag = 0;
    int32_t m_Decimals = 4;
    int16_t m_MarketStatus[4] = {};
    int16_t m_BuyCount = 0;
    int16_t m_SellCount = 0;
    RECORD_DATA m_BuyRows[kOsPageRows] = {};
    RECORD_DATA m_SellRows[kOsPageRows] = {};
    int32_t m_AtEnd[2] = {0, 0};
    char m_OptionTypeFilter[3] = {};
    IOsHostSender* m_Sender = nullptr;
    OS_INQUIRY_REQUEST m_Request;
    int32_t m_Waiting = 0;
    int32_t m_HostAtEnd = 0;
    int32_t m_HostAtStart = 0;
    // Set by an empty reply to Page Up or Page Down: the page shown stays,
    // and the same key is answered without asking again.
    int32_t m_HostNothingBefore = 0;
    int32_t m_HostNothingAfter = 0;
    // Per side, where a page without rows of it asks from: the first and
    // last rows of its latest short page, or the boundary of the request
    // after which the side ran out.
    OS_BOUNDARY m_HostShortFirst[2] = {};
    OS_BOUNDARY m_HostShortLast[2] = {};
};
