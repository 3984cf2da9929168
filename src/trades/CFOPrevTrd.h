// The currency-derivatives previous-trades strategy: pages of one contract's
// trades from the user database's trade index (buys, then sells), totals,
// the contract's row, and the host requests when the trades are not local.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "localdb/records/CommonRecords.h"
#include "trades/CPrimaryOTInq.h"

class CKorvexDB;
class CMarketSession;

// The contract reads of the strategy (the common and user databases).
class IPrevTradesContracts {
public:
    virtual ~IPrevTradesContracts() = default;
    virtual int GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) = 0;
    virtual int GetSecurityToken(CONTRACT_DESC desc, int32_t* token) = 0;
    virtual int GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) = 0;
};

// The same reads on the terminal's database.
class DbPrevTradesContracts : public IPrevTradesContracts {
public:
    explicit DbPrevTradesContracts(CKorvexDB& db) : m_Db(db) {}
    int GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) override;
    int GetSecurityToken(CONTRACT_DESC desc, int32_t* token) override;
    int GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) override;

private:
    CKorvexDB& m_Db;
};

// Where a search or a paging key goes (see PrevTradesRoute).
enum class PrevTradesRoute { None, Local, Host, LocalThenHost };

// The local-or-host rules by the session's user type and flags.
struct PrevTradesRouting {
    // The trades count as the user's own: the local database holds them.
    static bool Own(const CMarketSession& s, int32_t branchId, int32_t dealerId);
    static PrevTradesRoute ForSearch(const CMarketSession& s, int32_t branchId, int32_t dealerId, bool browse);
    // Local paging that also sends the paging request is LocalThenHost.
    static PrevTradesRoute ForPaging(const CMarketSession& s, int32_t branchId, int32_t dealerId, bool browse);
};

// 1 for "N" ... 7 for "C", -1 otherwise.
int16_t PrevTradesMarketType(const char* letter);

// The wire bytes of the two requests as the strategy keeps them.
void PrevTradesRequestBytes(const PREVTRD_REQUEST& typed, uint8_t (&out)[sizeof(PREVTRD_REQUEST)]);
void PrevTradesStatusBytes(const PREVTRD_STATUS_REQUEST& typed, uint8_t (&out)[sizeof(PREVTRD_STATUS_REQUEST)]);

class CFOPrevTrd : public CPrimaryOTInq {
public:
    // now: the exchange time of the current moment by the host clock.
    CFOPrevTrd(CKorvexDB& db, IPrevTradesContracts& contracts, const CMarketSession& session,
               std::function<int32_t()> now, IPrevTradesSender* sender);

    int TestRecord(ldb_order_info* record, int walkMode, int zero) override;
    int TestRecord(ldb_auction_order_info*, int, int) override { return 1; }
    int OnSearchWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnSearchWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int OnPreviousFillWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnPreviousFillWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int OnNextPageWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnNextPageWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int OnLastPageWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnLastPageWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int OnFirstPageWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnFirstPageWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int OnPreviousCountWalkEnd(ldb_order_info* r) override { return WalkEnd(r); }
    int OnPreviousCountWalkEnd(ldb_auction_order_info* r) override { return WalkEnd(r); }
    int TestTotalsRecord(const ldb_order_info* record) override;
    int TestTotalsRecord(const ldb_auction_order_info*) override { return 1; }

    int Search(PREVTRD_CRITERIA criteria) override;
    int FirstPage() override;
    int LastPage() override;
    int PreviousPage() override;
    int NextPage() override;

    const ORDER_PREV_TRADES_KEY* StartKey() override { return &m_Key; }
    int ReverseFlag() override { return m_Forward ? 1 : 0; }
    int StateCounter() override { return m_Counting ? m_Count : m_Page.row_count; }

    const PREVTRD_REQUEST& Request() const { return m_Request; }
    const PREVTRD_STATUS_REQUEST& StatusRequest() const { return m_StatusRequest; }
    bool Browsing() const { return m_Browse; }

protected:
    // Whether the strategy's records are the auction records (the capital market's).
    virtual bool AuctionRecords() const { return false; }
    // What the capital-market strategy changes: its record and indexes, its
    // contract identity, its status column and its cover byte.
    virtual void WalkIndex(int walkMode);
    virtual void AddTotals(const ORDER_INDEX_G_KEY& key);
    // how: 0 first after, 1 last before, 2 next, 3 previous.
    virtual int ReadTrade(int how, const ORDER_PREV_TRADES_KEY* key, ldb_order_info& out);
    virtual bool SameContract(const ldb_order_info& r) const;
    // The local index's walk, totals and reads over one record kind.
    template <typename Record, typename Window>
    void WalkIndexOf(int walkMode);
    template <typename Record>
    void AddTotalsOf(const ORDER_INDEX_G_KEY& key);
    template <typename Record>
    int ReadTradeOf(int how, const ORDER_PREV_TRADES_KEY* key, Record& out);
    virtual CONTRACT_DESC ContractDesc() const;
    virtual int MarketStatusIndex() const { return m_MarketType - 1; }
    virtual char CoverCode() const {
        return m_Criteria.cover == 'V' ? '1' : m_Criteria.cover == 'U' ? '2' : '0';
    }
    virtual bool BrowseOptionTypeTaken(const ldb_order_info& r) const;
    virtual int NoFirstContractText() const;
    // Clears what browsing leaves out; true when the criteria start browsing.
    virtual bool StartsBrowse(INQ_CRITERIA_LEG& c);
    // 0, or the message of a contract that is refused.
    virtual int CheckContract(INQ_CRITERIA_LEG& c);
    virtual int AfterContractCheck() { return 0; }
    virtual int FirstRequestRefusal() const { return 0; }
    virtual int16_t KeyAuctionNumber() const { return 0; }
    bool ReadContract(ldb_security_info& out) const;
    // The shared row test of both records (same fields at the same places).
    int TestCommon(ldb_order_info& r);
    static ldb_order_info AsOrderRecord(const ldb_auction_order_info& r);

    struct Bound {
        int32_t time;
        int32_t number;
    };
    struct Pass {
        int16_t side;
        Bound from;
    };
    static constexpr Bound kStart{0, 0};
    static constexpr Bound kEnd{2147483647, 2147483647};

    virtual bool Passes(const ldb_order_info& r) const;
    int PassEnd();
    // The end of a walk over the strategy's own record kind ends the pass;
    // the other kind's answers 1.
    template <typename Record>
    int WalkEnd(Record*) {
        return std::is_same_v<Record, ldb_auction_order_info> == AuctionRecords() ? PassEnd() : 1;
    }
    void StartPass(const Pass& p);
    void Walk(int walkMode, bool forward, bool topDown, Pass first, const Pass* second);
    void ClearPage();
    void PackBottomUp();
    void NoteBounds();
    void BuildKey();
    void Totals();
    void ContractData();
    void FillContractText();
    PrevTradesRoute SearchRoute() const;
    PrevTradesRoute PagingRoute() const;
    bool PageByHost(char direction);
    int TurnPage(char direction, const std::function<std::optional<int>()>& local);
    int SendFirstRequest();
    bool SendRequest();
    void SendStatusRequest(int32_t token);
    bool InquiryUser() const;
    enum BrowseStep { kBrowseFirst = 1, kBrowsePrevious = 2, kBrowseNext = 3, kBrowseLast = 4 };
    int Browse(BrowseStep step);
    bool BrowseCandidate(const ldb_order_info& r, int16_t side, bool skipCurrent) const;
    bool SteppingContracts() const { return m_Browse || m_AllContracts; }

    CKorvexDB& m_Db;
    IPrevTradesContracts& m_Contracts;
    const CMarketSession& m_Session;
    std::function<int32_t()> m_Now;
    IPrevTradesSender* m_Sender;

    // The working filter derived from the criteria.
    std::string m_MemberId;
    int32_t m_BranchId = 0;
    int32_t m_DealerId = 0;
    std::string m_AccountFor;
    int16_t m_MarketType = -1;

    ORDER_PREV_TRADES_KEY m_Key{};
    Pass m_Passes[2]{};
    int m_PassCount = 0;
    int m_PassIndex = 0;
    int16_t m_PassSide = 1;
    bool m_Forward = true;
    bool m_TopDown = true;
    bool m_Counting = false;
    int m_Count = 0;
    bool m_ClearOnFirstStore = false;

    Bound m_FirstBuy = kEnd, m_LastBuy = kEnd, m_FirstSell = kEnd, m_LastSell = kStart;
    bool m_Browse = false;
    bool m_AllContracts = false;
    char m_BrowseOptionType[3] = {};
    bool m_BrowseOptionKept = false;
    bool m_EndReached = false;
    PREVTRD_PAGE_ROW m_FirstOfFirst{};

    PREVTRD_REQUEST m_Request{};
    PREVTRD_STATUS_REQUEST m_StatusRequest{};
};
