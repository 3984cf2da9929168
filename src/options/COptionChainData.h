// The option chain's data store: takes each broadcast the market watch
// decoder posts the chain apart into four feeder buffers and says what
// changed; keeps the chain's subscriptions at the decoder balanced; and reads
// the chain's contracts, strikes, market snapshots, prices and rates from the
// local database, with the implied volatility under the chain's model.
// One per option chain window, touched only on the window's thread (the
// decoder hands its results over by posting), so nothing here is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "common/ContractSelection.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractFamilyTypes.h"
#include "marketwatch/MarketWatchRecords.h"
#include "options/OptionChainFeeders.h"
#include "platform/base/WinTypes.h"

class CAppSession;
class CKorvexDB;

// What the last broadcast filled.
enum OcFeedKind : int32_t {
    kOcFeedNone = -1,
    kOcFeedCashDepth = 0,
    kOcFeedDerivDepth = 1,
    kOcFeedRoundRobin = 2,
    kOcFeedOpenInterest = 3,
};

// One contract's market values for a chain row, in price units.
struct OC_CONTRACT_VALUES {
    double last_traded_price = 0;
    int32_t total_traded_quantity = 0;
    int32_t best_buy_quantity = 0;
    double best_buy_price = 0;
    int32_t best_sell_quantity = 0;
    double best_sell_price = 0;
    double implied_volatility = -1;  // percent; -1 when it cannot be computed
    int32_t open_interest = -1;      // -1 when there is none
};

// The prices every contract of one chain is valued on, read once for a build
// or a reprice of all its rows (host units; 0 when unread).
struct OC_CHAIN_PRICES {
    int32_t asset_token = 0;  // whose price the underlying is
    int32_t underlying = 0;
    int32_t futures = 0;      // the futures of the chain's symbol and expiry
    int32_t today = 0;        // the host clock's day, exchange time
};

// Strike (host units) -> the contract of that strike, pointing into the
// contract list it was built from.
using OcContractMap = std::map<int32_t, const ldb_security_info*>;

class COptionChainData {
public:
    // The release of one posted result (the record, its arrays and the
    // pooled packet); tests count it.
    using ReleaseFn = void (*)(MW_RESULT_MSG* message, LPARAM packet);

    // The session gives the window registry, the utility and the database
    // (db, when given, in its place).
    explicit COptionChainData(CAppSession& session, CKorvexDB* db = nullptr);
    ~COptionChainData();
    COptionChainData(const COptionChainData&) = delete;
    COptionChainData& operator=(const COptionChainData&) = delete;

    // ---- Feeders ----------------------------------------------------------------
    // The window's WM_HOST_DATA: wParam the result record, lParam the pooled
    // packet (already in processor byte order). Both are released once, on
    // every path.
    void ProcessBroadcast(MW_RESULT_MSG* message, LPARAM packet);
    // Packet data and its bytes that arrived; the records read are whole
    // records within them.
    void ProcessRoundRobin(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void ProcessOpenInterest(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void ProcessCashDepth(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    void ProcessDerivDepth(const uint8_t* packet, size_t length, const std::vector<CMWThrdHndResult>* results);
    // The first result row of the token and class; -1 when none or no rows.
    static int FindResultEntry(int32_t token, int32_t bookClass, const std::vector<CMWThrdHndResult>* results);
    // Book types 1 and 2 are class 1 (normal market), 5 class 2, 6 class 3,
    // 7 class 4, any other 0.
    static int GetBookClass(int bookType);

    int32_t GetUnderlyingToken() const { return m_nUnderlyingToken; }
    void SetUnderlyingToken(int32_t token) { m_nUnderlyingToken = token; }
    int32_t GetFuturesToken() const { return m_nFuturesToken; }
    void SetFuturesToken(int32_t token) { m_nFuturesToken = token; }
    double GetFuturesPrice() const { return m_dFuturesPrice; }
    void SetFuturesPrice(double price) { m_dFuturesPrice = price; }
    char GetPricingModel() const { return m_cPricingModel; }
    void SetPricingModel(char model) { m_cPricingModel = model; }
    int32_t GetDomesticRate() const { return m_nDomesticRate; }
    int32_t GetForeignRate() const { return m_nForeignRate; }
    void SetRates(int32_t domestic, int32_t foreign) { m_nDomesticRate = domestic, m_nForeignRate = foreign; }

    int32_t GetFeedKind() const { return m_nFeedKind; }
    int32_t IsDataReady() const { return m_nDataReady; }
    int32_t HasFuturesPriceChanged() const { return m_nFuturesPriceChanged; }
    const COCDataMBPCM& GetCashDepth() const { return m_CashDepth; }
    const COCDataMBPFO& GetDerivDepth() const { return m_DerivDepth; }
    const COCDataRoundRobinFO& GetRoundRobin() const { return m_RoundRobin; }
    const COCDataTickerFO& GetOpenInterest() const { return m_OpenInterest; }

    void SetRelease(ReleaseFn release) { m_Release = release; }

    // ---- Subscriptions at the decoder (the first window of kind 24) --------------
    // The chain holds each token once, however often a rebuild or a reprice
    // subscribes it: a held token posts nothing.
    void SubscribeContract(const ldb_security_info* contract);
    // The contracts of the chain as built again: the new ones are subscribed,
    // the held ones that left the chain unsubscribed.
    void SubscribeChain(const std::vector<const ldb_security_info*>& contracts);
    // Posts WM_MW_UNSUBSCRIBE for a held token.
    void UnsubscribeToken(int32_t token);
    // Every held token once (the chain is reset).
    void UnsubscribeAll();
    const std::set<int32_t>& GetHeldTokens() const { return m_Held; }
    void SubscribeUnderlying();
    void UnsubscribeUnderlying();
    void SubscribeFutures();
    void UnsubscribeFutures();

    // ---- Contracts and pricing ----------------------------------------------------
    // Every instrument record of the options (numbers from 1001); 0 when none was read.
    int LoadOptionInstruments(std::vector<std::unique_ptr<ldb_instrument_info>>& instruments);
    // The contracts of an instrument, symbol and expiry text ("DDMMMYYYY"),
    // every series, strike and type; 0 when the text does not convert or
    // nothing was read.
    int LoadContracts(SecurityList& contracts, const char* instrument, const char* symbol, const char* expiry);
    // The listed, eligible contracts of exactly the requested symbol into
    // the call and put maps, and their strikes ascending; a strike of which
    // any contract is marked deleted is left out whole. The number of
    // strikes; 0 without contracts.
    int BuildStrikeList(const SecurityList& contracts, OcContractMap& calls, OcContractMap& puts,
                        std::vector<int32_t>& strikes, const CONTRACT_SELECTION& request);
    // 1 when the strike was in the list (now gone from it and both maps).
    static int RemoveStrike(OcContractMap& calls, OcContractMap& puts, std::vector<int32_t>& strikes, int32_t strike);
    // The contract of exactly that key, into out.
    bool IsContractListed(const char* instrument, const char* symbol, const char* series, int32_t expiry,
                          int32_t strike, const char* optionType, int16_t level, ldb_security_info* out);
    // Eligible, not suspended, and today outside its blocking window.
    bool IsContractActive(const ldb_security_info* contract);
    // 0 only for a missing contract.
    int GetContractValues(const ldb_security_info* contract, OC_CONTRACT_VALUES& out, CONTRACT_SELECTION request);
    // The underlying's and the futures' prices and the day, as a contract of
    // the asset in the request reads them.
    OC_CHAIN_PRICES ReadChainPrices(int32_t assetToken, CONTRACT_SELECTION request);
    // As above on prices already read: a contract of another asset reads its own underlying.
    int GetContractValues(const ldb_security_info* contract, OC_CONTRACT_VALUES& out, const OC_CHAIN_PRICES& prices);
    // Prices in host units (0: look it up), the expiry as exchange time (0 or
    // less: the option's own). 1 with the volatility in percent; 0 when none
    // was found (volatility untouched).
    int ComputeImpliedVol(int32_t optionToken, int32_t underlyingToken, int32_t optionPrice, int32_t underlyingPrice,
                          int32_t strike, const char* optionType, int32_t expiry, double& volatility,
                          int32_t futuresPrice);
    // The underlying token's price in price units; 0 when none is positive.
    int GetUnderlyingPrice(double& price);
    // The database's status (0 found, token set).
    int FindFuturesToken(const char* futuresInstrument, const char* symbol, const char* expiry, const char* optionType,
                         const char* strike, int32_t& token);
    // The futures contract's last traded price in price units; 0 when unread.
    double GetFuturesLastPrice(int32_t token);
    // The effective domestic rate, then the asset's effective foreign rate.
    void LoadRates(int32_t assetToken);
    void LoadDomesticRate();
    void LoadForeignRate(int32_t assetToken);

private:
    CKorvexDB* Db() const;
    HWND Decoder() const;
    // Today's midnight by the host clock, exchange time.
    int32_t TodayExchTime() const;
    double YearsToExpiry(int32_t expiry, int32_t today) const;
    int ComputeImpliedVol(int32_t optionToken, int32_t underlyingToken, int32_t optionPrice, int32_t underlyingPrice,
                          int32_t strike, const char* optionType, int32_t expiry, double& volatility,
                          int32_t futuresPrice, int32_t today);
    // An underlying's price: an asset's from its price record, another's
    // from its market information, else its market watch row.
    int32_t ReadUnderlyingPrice(int32_t token);
    // A contract's last price from its market information, else its market watch row.
    int32_t ReadLastPrice(int32_t token);
    int32_t ReadWatchPrice(int32_t token);
    void PostSubscription(const ldb_security_info& contract);

    // The Part's members, in order.
    int32_t m_nUnderlyingToken = 0;
    int32_t m_nFuturesToken = 0;
    double m_dFuturesPrice = 0;
    char m_cPricingModel = 'K';
    int32_t m_nDomesticRate = 0;  // hundredths of a percent
    int32_t m_nForeignRate = 0;
    COCDataMBPCM m_CashDepth;
    COCDataMBPFO m_DerivDepth;
    COCDataRoundRobinFO m_RoundRobin;
    COCDataTickerFO m_OpenInterest;
    int32_t m_nFeedKind = kOcFeedNone;
    int32_t m_nDataReady = 0;
    int32_t m_nFuturesPriceChanged = 0;

    CAppSession& m_Session;
    CKorvexDB* m_pDb;
    ReleaseFn m_Release;
    std::set<int32_t> m_Held;  // the option tokens subscribed at the decoder
};
