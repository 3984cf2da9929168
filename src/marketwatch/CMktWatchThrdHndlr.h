// The market watch decoder (window kind 24, thread slot 5): keeps the token,
// spread and asset subscriptions of the market watches (kind 7) and the
// option chain (kind 77), decodes each routed broadcast once into result rows
// (with greeks, carry and yields), and posts the rows with the converted
// packet to the windows that hold the packet's contracts (one shared, counted
// result for all of them: SharedResults.h). A market watch
// that falls behind (MW_FLOW_COUNT) gets its results merged, newest first.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "marketwatch/MarketWatchRecords.h"
#include "marketwatch/TokenIndex.h"
#include "marketwatch/WaitingUnits.h"
#include "platform/framework/CWnd.h"

class CAppSession;
class CKorvexDB;
class CMarketWatchRows;
class COptionPricing;

class CMktWatchThrdHndlr : public CWnd {
public:
    // Results a window may have outstanding before newer ones wait for it.
    static constexpr int kMaxOutstanding = 8;

    // The session gives the window registry, the utility and the settings;
    // the database (the session's when null) is read on the decoder's thread.
    explicit CMktWatchThrdHndlr(CAppSession& session, CKorvexDB* db = nullptr);
    ~CMktWatchThrdHndlr() override;

    // ---- Dispatch and posting ------------------------------------------------
    // One broadcast: low byte of wParam the segment, lParam the pooled buffer
    // (always released).
    LRESULT OnBroadcast(WPARAM wParam, LPARAM lParam);
    void PostResultsToMarketWatches(const uint8_t* packet, std::vector<CMWThrdHndResult>* results,
                                    std::vector<CMWThrdHndSpdResult>* spreads);
    void PostResultsToOptionChain(const uint8_t* packet, std::vector<CMWThrdHndResult>* results,
                                  std::vector<CMWThrdHndSpdResult>* spreads);

    // ---- Decoders (packet converted in place; rows appended) -----------------
    void Decode7200CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7200FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7201CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7201FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7202FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7208CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7208FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void DecodeSpread7208FO(uint8_t* packet, std::vector<CMWThrdHndSpdResult>*& spreads);
    void Decode7211Spread(uint8_t* packet, std::vector<CMWThrdHndSpdResult>*& spreads);
    void Decode7213(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7214FO(uint8_t* packet);
    void Decode1131CM(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode1131FO(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    void Decode7130(uint8_t* packet, std::vector<CMWThrdHndResult>*& results);
    int FillContractStatus(const MW_TOKEN_SUBSCRIPTION& entry, CMWThrdHndResult& row);
    // record: a converted 7208 CD record; leg 0 first, 1 second. 1 when both legs traded.
    int ComputeSpreadLeg(const uint8_t* record, MW_SPREAD_ENTRY& entry, CMWThrdHndSpdResult& row, int leg);

    // ---- Greeks, carry and yields ----------------------------------------------
    int ComputeGreeks(MW_TOKEN_SUBSCRIPTION& option, int32_t optionToken, MW_TOKEN_SUBSCRIPTION& underlying,
                      int32_t underlyingToken, OPTION_GREEKS& out);
    void ComputeGreeksForOption(MW_TOKEN_SUBSCRIPTION& entry, int32_t token, CMWThrdHndResult& row);
    void ComputeGreeksForDependants(MW_TOKEN_SUBSCRIPTION& underlying, int32_t token, CMWThrdHndResult& row);
    void ComputeImpliedYield(const MW_TOKEN_SUBSCRIPTION& entry, int32_t token, CMWThrdHndResult& row);
    void ComputeBondYield(int32_t assetToken, int32_t price, CMWThrdHndResult& row);

    // ---- Subscriptions ------------------------------------------------------------
    // 1 when a new entry was filed; the entry (new or old) is returned.
    int AddTokenSubscription(int32_t token, const MW_TOKEN_SUBSCRIPTION& record, MW_TOKEN_SUBSCRIPTION*& entry);
    MW_TOKEN_SUBSCRIPTION* FindSubscription(int32_t token, int32_t marketType);
    void RemoveSubscription(int32_t token, int32_t marketType);
    const TOKENMAPDATA* GetTokenCounts(int32_t token) const;
    const tagAssetTokenMapData* GetAssetCounts(int32_t assetToken) const;
    // The spread entries filed under a key text, in table order.
    std::vector<const MW_SPREAD_ENTRY*> GetSpreadEntries(const std::string& key) const;
    void LoadRateSettings();

    int32_t GetSelectedAsset() const { return m_SelectedAsset; }
    int32_t GetSelectedFuture() const { return m_SelectedFuture; }
    int32_t GetDomesticRate() const { return m_DomesticRate; }
    const std::unordered_map<int32_t, int32_t>& GetForeignRates() const { return m_ForeignRates; }
    MW_FLOW_COUNT& GetFlowCount(int number) { return m_Flow[number - 1]; }
    // Units of results waiting for market watch `number`.
    size_t WaitingCount(int number) const;

    int16_t m_nSegment = 0;  // of the broadcast being processed
    size_t m_nLength = 0;    // its bytes that arrived (at most the header's length)
    char m_Model = 'B';      // the option pricing model letter shared with the option chain

protected:
    afx_msg LRESULT OnHostData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSubscribeToken(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUnsubscribeToken(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpreadSubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpreadUnsubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCrossSubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCrossUnsubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAssetSubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAssetUnsubscribe(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAssetReleaseAll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadRates(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetUnderlying(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearUnderlying(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFutures(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearFutures(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResultsTaken(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    struct Target {
        HWND window;
        int number;  // 1-5
    };
    // The registered market watches that are still windows, with their
    // numbers, in a member reused from packet to packet (valid until the next
    // call). By handle only: the watches' objects belong to the main thread.
    const std::vector<Target>& MarketWatchTargets();
    // The registered option chain's handle when it is shown; the registry is
    // read again only when its option chain entry changed.
    HWND VisibleOptionChain();
    CKorvexDB* Db() const;
    COptionPricing* Pricing() const;

    // One delivery of a packet's results to a market watch (flow control):
    // -1 when no pooled buffer could be had (the packet's posting ends).
    int Deliver(const Target& target, const uint8_t* packet, UINT message,
                 const std::vector<CMWThrdHndResult>* results, const std::vector<CMWThrdHndSpdResult>* spreads);
    // 1 posted; 0 refused, -1 no pooled buffer (the copies are freed).
    int PostOne(HWND window, UINT message, const uint8_t* packet, size_t length,
                const std::vector<CMWThrdHndResult>* results, const std::vector<CMWThrdHndSpdResult>* spreads,
                MW_FLOW_COUNT* flow);
    // The post of a body (the caller's reference goes with it unless it is
    // the packet being decoded): as PostOne after its copy. It counts
    // `packets` in the window's outstanding results (a flushed 7208 may
    // carry several).
    int PostBody(HWND window, UINT message, MW_SHARED_RESULTS* body, bool withResults, bool withSpreads,
                 MW_FLOW_COUNT* flow, int32_t packets = 1);
    void Merge(int number, const uint8_t* packet, UINT message, const std::vector<CMWThrdHndResult>* results,
               const std::vector<CMWThrdHndSpdResult>* spreads);
    void Flush(int number);
    void ArmRetry();
    void ClearWaiting(int number);

    void PostAssetResults(const uint8_t* packet, std::vector<CMWThrdHndResult>* results);
    void PostOptionChainPrice(UINT message, int32_t price, int32_t token);
    int CountedRecords(uint8_t* packet, size_t size);
    // A packet's rows go to members kept from packet to packet (emptied when
    // a packet's first row comes): they move into the packet's shared result.
    void StartRows(std::vector<CMWThrdHndResult>*& results);
    void StartSpreads(std::vector<CMWThrdHndSpdResult>*& spreads);
    void AppendRow(std::vector<CMWThrdHndResult>*& results, const CMWThrdHndResult& row);
    // A new row at the end of the packet's rows, for the token and type.
    CMWThrdHndResult& NewRow(std::vector<CMWThrdHndResult>*& results, int32_t token, int32_t type);
    void StorePrice(MW_TOKEN_SUBSCRIPTION& entry, int32_t price);
    int32_t ExchTodayStart() const;
    int32_t ReadPrice(int32_t token) const;
    void LogShort(int16_t code);
    void AddSpread(int number, int32_t leg1, int32_t leg2);
    void ReleaseSpread(int32_t leg1, int32_t leg2);

    CAppSession& m_Session;
    CKorvexDB* m_pDb;

    // The handles of the registered market watches in registry order.
    std::vector<HWND> m_WatchHandles;
    uint64_t m_WatchChanges = 0;  // the registry's changes when they were read
    bool m_WatchesRead = false;
    HWND m_Chain = nullptr;       // the registered option chain, as last read
    uint64_t m_ChainChanges = 0;
    bool m_ChainRead = false;
    std::vector<Target> m_Targets;
    std::vector<CMWThrdHndResult> m_Rows;
    std::vector<CMWThrdHndSpdResult> m_SpreadRows;
    // The packet being posted, shared by its windows (its rows moved in).
    MW_SHARED_RESULTS* m_Current = nullptr;
    // The last packet's body when no window took it, for the next packet.
    MW_SHARED_RESULTS* m_SpareBody = nullptr;

    int32_t m_SelectedAsset = 0;
    int32_t m_SelectedFuture = 0;
    int32_t m_DomesticRate = 0;
    std::string m_SettlementDate;
    std::unordered_map<int32_t, int32_t> m_ForeignRates;
    // A token's entries (one per market type) in the order they were filed;
    // a list keeps their addresses while others come and go.
    std::unordered_map<int32_t, std::list<MW_TOKEN_SUBSCRIPTION>> m_Subscriptions;
    std::unordered_map<int32_t, TOKENMAPDATA> m_TokenCounts;
    // Both of a token's in one probe (the maps' nodes keep their addresses).
    CMwTokenIndex m_TokenIndex;
    std::multimap<std::string, std::shared_ptr<MW_SPREAD_ENTRY>> m_Spreads;
    std::unordered_map<int32_t, tagAssetTokenMapData> m_AssetCounts;

    // The process's counters (one decoder per process): a result message still
    // queued for a window when the decoder goes keeps a valid counter.
    MW_FLOW_COUNT* m_Flow;
    HWND m_FlowWindow[kMwWatchCount] = {};
    // The waiting units' records, one copy for the windows that wait for it.
    CMwRecordCopies m_Copies;
    CMwWaitingUnits m_Waiting[kMwWatchCount];
    // Flush's working room, kept from call to call.
    std::vector<int32_t> m_Taken;
    std::vector<int32_t> m_Passed;  // the contracts of the units a flushed message's records went past
    std::vector<uint8_t> m_FlushPacket;  // a relayed 7214's
    bool m_RetryArmed = false;

    // One appln.log line per code and minute for short or lying messages.
    std::map<int16_t, std::pair<int64_t, int>> m_ShortLog;
};

// The decoder and relay creators at the thread object factory (kinds 24 and
// 61), over the program's session; called by start-up beside the host's.
void RegisterMarketWatchCreators();
