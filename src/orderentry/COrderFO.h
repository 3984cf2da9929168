// The order object of the derivatives segment: validates an order record by
// book type, decides on confirmation and freeze slicing, sends it through the
// order and trade host helper, loads stored orders for modification and
// cancellation, checks and sends multi-leg and spread orders, quick
// cancellations and close-out orders, and hands host replies on to the
// helper. A window creates one per order and deletes it after sending.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "orderentry/COrder.h"

struct ldb_spdcontract_info;

class COrderFO : public COrder {
public:
    // Without a link the installed one (GetOrderEntryLink) serves.
    explicit COrderFO(COrderEntryLink* link = nullptr);
    ~COrderFO() override;

    // ---- The virtual operations ---------------------------------------------------
    int GetSliceCount() override;
    int SendSliced(int count) override;
    int LoadAuctionOriginal(const char* orderNumber, ORDER_INFO* record) override;
    int LoadOrder(const char* orderNumber, ORDER_INFO* record) override;
    int QuickCancel(ORDER_INFO criteria, int32_t windowKind) override;
    int LoadForChange(const char* orderNumber, ORDER_INFO* record, SPREAD_ENTRY* spread) override;
    int LoadOrderForBook(const char* orderNumber, ORDER_INFO* record) override;
    int GetErrorText(std::string& text, int32_t& field) override;
    int Validate(ORDER_INFO record) override;
    int CheckAccountPan(const char* account) override;
    std::string GetAccountPan(const char* account) override;
    int SendOrder() override;
    int IsAccountChanged(const char* account) override;
    int SendAuctionOrder() override;
    int OnHostReply(HostMessage reply, ORDER_INFO* record, int32_t* code, std::string& text) override;
    int IsOrderUnchanged(const ORDER_INFO* record) override;
    int SendRequest1740(const char* symbol, int32_t auctionNumber, int32_t side) override;
    int CheckAuctionNumber(std::string auctionNumber) override;

    // ---- Validation (the windows' direct calls) -------------------------------------
    int GetConfirmState() const { return m_ConfirmState; }
    // The instrument row the window has just read for the record it validates
    // next: that Validate, for a record of this name, takes it instead of
    // reading the row again. Validate forgets it, used or not.
    void SetReadInstrument(const std::string& name, bool found, int32_t code);
    // The market-protection price of a reference price P and tick T (host
    // units) for the side text ("BUY" or another), as a decimal value.
    double CalcProtectedPrice(int32_t reference, int32_t tick, const char* side);
    // A regular-lot order already in the order member (close-out orders).
    int ValidateLeg();

    // ---- Sending and loading ---------------------------------------------------------
    // The freeze question: 1 to slice, 0 refused (61689 on the quantity).
    int ConfirmFreezeSlicing();
    int LoadOrderRecord(const char* orderNumber, ORDER_INFO* record);
    int LoadAuctionRecord(const char* orderNumber, ORDER_INFO* record);
    void FillFromOrderRecord(const ldb_order_info& stored, ORDER_INFO* record);
    void FillFromAuctionRecord(const ldb_auction_order_info& stored, ORDER_INFO* record);

    // ---- Multi-leg and spread orders (0 passes, else normally the field) ----------------
    int ValidateSpreadEntry(const SPREAD_ENTRY* entry);
    int ValidateSpreadLegs(const SPREAD_ENTRY* entry);
    int ValidateThirdLeg(const SPREAD_ENTRY* entry);
    int SendSpreadOrder(const SPREAD_ENTRY* entry);
    int LoadSpreadLegs(const SPREAD_ENTRY* entry, int lastLeg);
    int CheckSpreadLeg(int n);
    int LoadSpreadLeg(int n);
    int CheckLegTick(int n);
    int CheckLegTraderLimit(int n);
    int CheckLegReferencePrice(int n);
    int CheckLegQuantity(int n);
    int CheckLegAon(int n);
    int CheckLegContracts();
    int ParseLegPrice(int n);
    // 65317 or 65318 when the leg's contract may not trade in the normal market, else 0.
    int CheckLegNormalMarket(CONTRACT_DESC key, int leg);
    int CheckComboPriceRange(const std::vector<ldb_spdcontract_info>& contracts, double difference, int noCheck);
    int CheckSpreadPriceDiff();
    int IsSpreadOrderUnchanged(SPREAD_ENTRY next, SPREAD_ENTRY original);
    void SetSpreadOrderFields(const SPREAD_ENTRY* entry);
    const SPREAD_ORDER_BLOCK& SpreadBlock() const { return m_Spread; }

    // ---- Spread loading, PAN look-ups, close-out orders and replies ----------------------
    int LoadSpreadOrChange(double orderNumber, int32_t kind, SPREAD_ENTRY* entry, int32_t ask);
    int LoadSpreadOrder(const char* orderNumber, SPREAD_ENTRY* entry);
    int CheckOrderAccountPan(ORDER_INFO record);
    void FillPanFromAccount(ORDER_INFO record);
    int ValidateCloseOut(ORDER_INFO record);
    int SendCloseOutOrder(const char* memberId);
    // The reply's spread argument is filled in the host helper's multi-leg
    // layout (MULTILEG_ORDER_DETAILS), never read as a SPREAD_ENTRY.
    int ProcessHostReply(HostMessage reply, ORDER_INFO* record, MULTILEG_ORDER_DETAILS* spread, int32_t* code,
                         std::string& text);

    // The checks (public for the tests' tables and the windows' field checks).
    int CheckContract();
    int CheckAuctionContract();
    int CheckQuantity();
    int IsValidPriceText(const std::string& text);
    int IsValidAuctionPriceText(const std::string& text);
    int CheckPrice();
    int CheckAuctionPrice();
    int CheckLegPrice();
    int CheckTriggerPrice();
    int CheckPostCloseValidity();
    int CheckDisclosedQty();
    int CheckMinFill();
    int CheckMinFillQty();
    int CheckProCli();
    int CheckAccountEntered();
    int CheckReferencePrice();
    int32_t GetReferencePrice(int32_t token);
    void SetPriceKind();
    void SetConfirmState();

private:
    // The order's price and trigger texts read once: read again only when
    // the order's texts are no longer those last read.
    const ORDER_PRICES& Prices();
    // The price texts a check may take: a number within the contract's decimals.
    bool IsValidPrice(const ORDER_PRICE_TEXT& p) const;
    ORDER_PRICES m_Prices{};
    char m_PricesRead[sizeof(ORDER_INFO::price) + sizeof(ORDER_INFO::trigger_price)]{};
    bool m_PricesSet = false;

    int ValidateRegularLot();
    int ValidateSpecialTerms();
    int ValidateStopLoss();
    int ValidateMarketIfTouched();
    int ValidateNegotiated();
    int ValidateAuction();
    int ValidateStopOrTouch(bool stopLoss);
    int Debarred();
    void Finish();

    // The contract key of the order member (the contract check's).
    CONTRACT_DESC ContractKey();
    int32_t RegularLot() const;
    int32_t TickSize() const;
    int32_t ReadLegs(const SPREAD_ENTRY* entry, int first, int last);
    // The trader's price limits of a contract: 1 within them or without a
    // record, 0 with the error on the field.
    int CheckTraderLimit(const ORD_ENT_LIM_KEY& key, int side, int64_t price, int field);
    // Whether a price is far enough from the reference price to ask.
    static bool IsAwayFromReference(const std::string& instrument, const std::string& symbol, int side,
                                    int64_t price, double reference);
    int SendOneOrder();
    // Checks 2 to 4 of an auction record: -1 passes, else the load's result.
    int CheckStoredAuction(const ldb_auction_order_info& stored, int16_t operation);
    int FindClientPan(const char* account, std::string& pan);
    int LegsInUse() const { return m_Spread.kind == 3 ? 3 : 2; }
    // The order member's instrument code: the window's read when it names
    // this instrument, else the master row.
    int32_t OrderInstrumentCode(bool* found);

    struct ReadInstrument {
        bool set = false;
        char name[7] = {};
        bool found = false;
        int32_t code = 0;
    };

    SPREAD_ORDER_BLOCK m_Spread;
    CONTRACT_DESC m_ContractKey{};  // the key the contract check read
    ReadInstrument m_ReadInstrument;
};
