// The one interface through which every subsystem reaches the local
// database. Every operation works on the calling thread's own context of the
// market it names (-1 common, 0 CM, 1 CD) and answers 0 on success or a
// negative code (LdbContext.h); no exception leaves it. The operations stand
// grouped by record family, each group headed by the codes it answers; the
// small positive codes an operation adds are stated beside it.
#pragma once

#include <cstdint>
#include <string>

#include "localdb/LdbContext.h"
#include "localdb/OrderQueryTypes.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/ContractFamilyTypes.h"
#include "localdb/records/UserRecords.h"

// The client, portfolio, position, limit and message families.
#include <map>
#include <memory>
#include <vector>

#include "localdb/records/ClientTypes.h"

// An asset's name and price precision, by asset token (the option windows'
// asset list).
struct ASSETNAMEPRECISION {
    std::string asset_name;
    int16_t price_precision = 0;
};

class CKorvexDB {
public:
    virtual ~CKorvexDB() = default;

    // ---- Opening, initialising and closing ------------------------------
    virtual int InitializeCummulativeNetPosInfo() = 0;
    // 0 opened, -2 not; the context (the thread's own when null) takes the
    // name and number whatever the outcome.
    virtual int OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market,
                             LDB_DB_CONTEXT* ctx) = 0;
    virtual int CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) = 0;

    // ---- Keeping what was read --------------------------------------------
    // Record sets a caller may keep reads of (the order checks').
    enum class ReadSet { kInstruments, kContracts, kMarketInfo, kOrderLimits };
    // A stamp of what holds a set, through the calling thread's context of
    // `market` (the common sets ignore it): it changes with every commit
    // there, from any thread, and never comes back, so a read made under a
    // stamp is still good while the stamp is the same. 0: none to keep by.
    virtual uint64_t ReadStamp(ReadSet set, int16_t market) {
        (void)set;
        (void)market;
        return 0;
    }

    // ---- Transactions grouped by a caller --------------------------------
    virtual int BeginTransaction(int16_t market) = 0;
    virtual int AbortTransaction(int16_t market) = 0;
    virtual int EndTransaction(int16_t market) = 0;
    // One transaction over many operations on the thread's context of the
    // market (the master upload): the operations' own transactions join it.
    // EndBatch commits them all (0) or none (the engine's failure, 1);
    // AbortBatch rolls them all back.
    virtual int BeginBatch(int16_t market) = 0;
    virtual int EndBatch(int16_t market) = 0;
    virtual int AbortBatch(int16_t market) = 0;
    virtual int InitializeTFS(const char* documentRoot) = 0;
    virtual int TerminateTFS() = 0;

    // Empties one file (mode 1) under a lock of every user type (lockAll) or
    // of one record type; 1 when the lock is refused, -1 for mode 2.
    virtual int InitializeFile(int16_t file, int mode, int16_t market, int lockAll, int32_t record) = 0;

    // ---- The user logon record --------------------------------------------
    // 0 read (verifier empty when none stored), -2 no record, -3 lock refused.
    virtual int ReadPassword(std::string& verifier, int16_t market) = 0;
    virtual int AddPassword(const char* password, int16_t market) = 0;
    virtual int WritePassword(const char* password, int16_t market) = 0;
    virtual int InitializeDatabaseFiles(int16_t market) = 0;
    virtual int OpenIdvDbOnLogon(int16_t market) = 0;
    virtual int GetUpdateTime(ldb_user_logon_info* out, int16_t market) = 0;
    virtual int InitialiseDBStatus(int32_t storedUpdateTime, int32_t logonUpdateTime, int16_t market) = 0;
    virtual int SetUpdateTime(int32_t time, int16_t market) = 0;
    virtual int SetLogonStatusFlag(int16_t value, int16_t market) = 0;

    virtual int InitializeRptLDB() = 0;

    // ---- Record-type locks grouped by a caller ----------------------------
    virtual int LockRecordType(int32_t record, const char* mode, int16_t market) = 0;
    virtual int FreeRecordLock(int32_t record, int16_t market) = 0;
    virtual int InitializeIdvDb(int16_t market) = 0;
    virtual int InitializeTmpOrdInfo(int16_t market) = 0;
    virtual int UpdateUserStatus(char updateStatus, int32_t lastUpdateTime, int16_t market) = 0;
    virtual int InitializeAtLogon(int16_t market) = 0;

    // ==== The order and trade families: orders and trades, outstanding-order and trade queries, spread
    // and auction orders, give-ups, exercise and position-liquidation requests, SUOQL records, sequence
    // numbers and contract-wide order updates.

    // ---- Orders and trades (record 10008) --------------------------------------------------------------------------
    // Results: 0 done or found, -2 none, -3 lock refused, -4 not written; 1 where a slot names it.
    // Own transaction; 0, -4 lock refused or create failed.
    virtual int AddOrdTrdLDB(const ldb_order_info* record, int16_t market) = 0;
    // Inside the caller's transaction; lockFlag 1 takes an exclusive lock. 0, 1 create failed, -4 lock refused.
    virtual int AddOrdConOutLDB(const ldb_order_info* record, int16_t market, int lockFlag) = 0;
    virtual int AddOrderInfoLDB(int16_t market, const ldb_order_info* record) = 0;
    // Supersedes the current version on a rejection and adds the rejection row.
    virtual int AddOrdRejLDB(const ldb_order_info* record, const ORDER_INDEX_B_KEY* key, int16_t hostError,
                             int16_t market) = 0;
    virtual int RewriteOrdTrdLDBByOrderNo(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record,
                                          int16_t market) = 0;
    // lockFlag 0 rewrites the row this thread's ReadOrderTradeIndexB with lockFlag 0 positioned; -4 without one.
    virtual int RewriteOrdTrdLDB_Ptr_sIndexB(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record,
                                             int16_t market, int lockFlag) = 0;
    // 0; 1 lock refused; -4 not found or write failed.
    virtual int RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market) = 0;
    virtual int RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market,
                                 int lockFlag) = 0;
    virtual int RewriteOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) = 0;
    virtual int ReadOrderTradeByOrderNo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) = 0;
    // lockFlag 0: no lock (the caller holds the write lock) and the row stays current for a rewrite.
    virtual int ReadOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market,
                                     int lockFlag) = 0;
    virtual int GetOrderInfo(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) = 0;
    // Last key 8068 at or below the value.
    virtual int GetOrderInfo(ORDER_INDEX_G_KEY key, ldb_order_info* out, int16_t market) = 0;
    virtual int GetGEOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) = 0;
    virtual int GetGTOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) = 0;
    // 0 found, -1 not found, -3 lock refused.
    virtual int GetLDBOrderStatusInfo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) = 0;
    virtual int GetLDBOrderStatusData(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) = 0;
    // Every row of one order (versions and fills) in key 8065 order, under a read lock that joins the
    // caller's transaction; 0, -2 none, -3 lock refused.
    virtual int ReadOrderVersions(double orderNumber, std::vector<ldb_order_info>& out, int16_t market) = 0;
    // 0, -2 none, 1 lock refused.
    virtual int ReadTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) = 0;
    // Walks back from the value to the row of the wanted fill; 0, 1 ran off the key or lock refused, -2 none.
    virtual int ReadTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_order_info* out) = 0;
    // 0 found, 1 not found, -3 lock refused.
    virtual int ReadOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_order_info* out, int16_t market) = 0;
    virtual int ReadTrdIdxFillNoRec(const ORDER_FILL_KEY* key, ldb_order_info* out, int16_t market) = 0;
    // 1 (and "Error# 2222" logged) when the fill is stored, 0 when not, -3 lock refused.
    virtual int CheckForDuplicateTrade(ORDER_INDEX_L_KEY key, int16_t market) = 0;
    virtual int GetOSInd(ORDER_INDEX_B_KEY key, std::string& modified, std::string& cancelled,
                         std::string& rejected, int16_t market) = 0;
    // 0 or 1 engine result; 0 for a market other than 0 and 1; -3 lock refused.
    virtual int UpdateOnStopNotfnLDB(STOP_NOTIFICATION block) = 0;
    virtual int UpdateOrderLDBForPostClose(const POST_CLOSE_BLOCK* block) = 0;
    // 0 done; -2 not found or write failed; -3 lock refused.
    virtual int UpdateLDBIndexBRec(const ORDER_INDEX_B_KEY* key, int16_t transactionCode, int32_t price,
                                   int16_t market) = 0;
    virtual int ReadTrdInfoOnPcptMod(int16_t market, ORDER_FILL_KEY key, const char* buyParticipant,
                                     const char* sellParticipant) = 0;
    virtual int UpdateTrdIdxFillNoLastTrdStatus(int32_t fillNumber, int16_t* flag, ldb_order_info* out,
                                                int16_t market) = 0;
    virtual int CopyTrdParticipantsByFillNo(int32_t fillNumber, int16_t* flag, ldb_order_info* out,
                                            int16_t market) = 0;
    // Open orders from the key on, as zeroed blocks carrying order number and status; -3 lock refused.
    virtual int ReadOrderTradeIndexForRTO(const ORDER_INDEX_B_KEY* key, OrderRecordList& out, int16_t market) = 0;
    virtual int UpdateTmpOrdInfo(int16_t market) = 0;
    virtual int GetOrderTradeInfo(OrderRecordList& out, int16_t market) = 0;
    virtual int GetAllOrdTrdForPrint(std::vector<double>& out, int type, int16_t market) = 0;
    virtual int ReadOfflnPrintOrder(OrderRecordList& out, const int32_t switches[4], int type, int16_t market,
                                    double first, double last) = 0;

    // ---- Outstanding-order queries ---------------------------------------------------------------------------------
    // Results: 0 a row or page, -1 no contract after this one, -2 no more rows, -3 lock refused (the window shows the
    // market's "lock refused" text).
    // firstRows, lastRows and atStart are indexed by side - 1.
    virtual int GetAllFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput,
                                     int pageSize, int side, IOutstandingOrderWindow* window,
                                     ldb_order_info* firstRows, ldb_order_info* lastRows, int16_t bookFilter,
                                     int unused, const int32_t* atStart) = 0;
    virtual int GetFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, ldb_order_info* out) = 0;
    virtual int GetFOLDBOORecords(int direction, const ORDER_STOP_LOSS_KEY* key, ldb_order_info* out) = 0;
    virtual int GetCMLDBOORecords(int direction, const ORDER_CM_OUTSTANDING_KEY* key, ldb_order_info* out) = 0;
    // totals[0] buy, totals[1] sell; added to what is passed.
    virtual int GetFOOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                              IOutstandingOrderWindow* window) = 0;
    virtual int GetCMOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                              IAuctionOutstandingWindow* window) = 0;
    virtual int GetNewSecurityFO(NEW_SECURITY_BLOCK* block) = 0;
    virtual int GetNewSecurityCMAuction(NEW_SECURITY_AUCTION_BLOCK* block) = 0;
    virtual int GetNewSecurityCM(int direction, const ORDER_CM_OUTSTANDING_KEY* key, OO_CONTRACT_TEXT* text,
                                 int* messageId) = 0;
    virtual int GetDisplayRecordsForOutOrdVList(std::vector<ldb_order_info>& out) = 0;

    // ---- Trade queries ---------------------------------------------------------------------------------------------
    // Results: 0 rows, -2 none; a refused lock answers 1 on the window pages and lists and -3 on single reads.
    virtual int GetTradeGT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) = 0;
    virtual int GetTradeLT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) = 0;
    virtual int GetTradeNext(ldb_order_info* out, int16_t market) = 0;
    virtual int GetTradePrev(ldb_order_info* out, int16_t market) = 0;
    virtual int ReadOrderTrade(ldb_order_info* out, int16_t market) = 0;
    virtual int GetDisplayRecordsFromDB(int direction, ldb_order_info* buffer, IPrevTradesWindow* window,
                                        int16_t market) = 0;
    virtual int GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, ldb_order_info* buffer, IFillTotals* totals,
                                      int16_t market) = 0;
    virtual int GetDisplayRecordsForPrvTrdVList(std::vector<ldb_order_info>& out) = 0;
    virtual int ReadTrdIdxFillNo(int16_t market, int32_t fillNumber, ldb_order_info* out1, ldb_order_info* out2,
                                 int16_t* flag) = 0;
    virtual int GetAllTradesData(std::vector<ldb_order_info>& out) = 0;
    virtual int GetTradesData(TRADES_DATA_BLOCK* block) = 0;
    virtual int GetAllLatestTrdes(const ORDER_KIND_STATUS_FILL_KEY* key, std::vector<ldb_order_info>& out,
                                  int16_t market) = 0;
    virtual int GetContractTrades(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out) = 0;
    virtual int FillAccountFromGiveUp(std::vector<ldb_order_info>& rows) = 0;
    // 8 when nothing matches exactly, -2 after the walk, -3 lock refused.
    virtual int GetMultipleOrdInfo(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out,
                                   int16_t market) = 0;
    virtual int GetNetPosDetails(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market) = 0;
    virtual int GetMultipleOrderTradeStatus(std::vector<ldb_order_info>& out, int16_t market) = 0;
    virtual int GetOrderNoFormAccCPCode(const ACC_CP_BLOCK* block) = 0;
    virtual int GetOrderNoFormAccCPCode(const CONTRACT_ACC_CP_BLOCK* block) = 0;
    virtual int GetSpdTradeData(std::vector<LEG_TRD>& out, const void* multiLegOrder, ORDER_INDEX_B_KEY key,
                                IMultiLegStatusWindow* window, int16_t market) = 0;
    virtual int GetActivityRecord(ORDER_ACTIVITY_KEY key, int forward, int16_t market, IActivityLog* log) = 0;
    virtual int GetTradesFromFillNo(const ORDER_FILL_KEY* key, std::vector<ldb_order_info>& out, int16_t market) = 0;

    // ---- Unlocked order lookups and small frame reads --------------------------------------------------------------
    // Results: 0 found, -2 none, -3 lock refused.
    virtual int GetLTOrder(ORDER_ACTIVITY_KEY key, ldb_order_info* out, int16_t market) = 0;
    virtual int ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_order_info* out, int16_t market) = 0;
    virtual int ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_auction_order_info* out, int16_t market) = 0;
    virtual int IsCompEmpty(ldb_watch_composition* out, int16_t market) = 0;

    // ---- Spread orders (record 10010) ------------------------------------------------------------------------------
    // Results: 0 done or found, -2 none, -3 lock refused, -4 not written; 1 a lock refused on the activity read.
    // Every record of one spread order in key order, under a read lock that joins the caller's
    // transaction; 0, -2 none, -3 lock refused.
    virtual int ReadSpdOrderVersions(double orderNumber, std::vector<ldb_spd_order_info>& out, int16_t market) = 0;
    virtual int AddSpdOrdConOutLDB(const ldb_spd_order_info* record, int16_t market) = 0;
    virtual int AddSpdOrdTrdLDB(const ldb_spd_order_info* record, int16_t market, int lockFlag) = 0;
    virtual int RewriteSpdOrdTrdLDBByOrderNo(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record,
                                             int16_t market) = 0;
    virtual int RewriteSpdOrdTrdLDB(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record, int16_t market,
                                    int lockFlag) = 0;
    virtual int ReadSpdOrderTrade(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market) = 0;
    virtual int ReadSpdOrderTradeIndexB(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market,
                                        int lockFlag) = 0;
    virtual int ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY key, SpdRecordList& out, int16_t market) = 0;
    virtual int GetOrderInfo_SPD(double orderNumber, const void* secondHalf, ldb_spd_order_info* out,
                                 int16_t market) = 0;
    virtual int GetSpreadInfo(SpdRecordList& out) = 0;
    virtual int GetSpdActivityLog(SPD_ACTIVITY_LOG_BLOCK* block) = 0;
    virtual int GetSpdDisplayRecordsForOutOrdVList(std::vector<ldb_spd_order_info>& out) = 0;
    virtual int LDBReadSpdOrd(SPD_READ_CRITERIA criteria) = 0;
    virtual int ReadOfflnPrintSpdOrder(SpdRecordList& out, const int32_t selection[4], int16_t market, double first,
                                       double last) = 0;

    // ---- Auction orders (record 10022) -----------------------------------------------------------------------------
    // Results: as for orders: 0 done or found, -2 none, -3 lock refused, -4 not written; 1 where a slot names it.
    // Every row of one auction order in key order, as ReadOrderVersions.
    virtual int ReadAuctionOrderVersions(double orderNumber, std::vector<ldb_auction_order_info>& out,
                                         int16_t market) = 0;
    virtual int AddAuctionOrdTrdLDB(const ldb_auction_order_info* record, int16_t market) = 0;
    virtual int AddAuctionOrdConOutLDB(const ldb_auction_order_info* record, int16_t market, int lockFlag) = 0;
    virtual int AddAuctionOrderInfoLDB(int16_t market, const ldb_auction_order_info* record) = 0;
    virtual int AddAuctionOrdUpdLDB(const ldb_auction_order_info* record, const ldb_auction_order_info* source,
                                    ORDER_INDEX_B_KEY key, int flag, int16_t market) = 0;
    virtual int AddAuctionOrdRejLDB(const ldb_auction_order_info* record, ORDER_INDEX_B_KEY key, int16_t hostError,
                                    int16_t market) = 0;
    // 0; -4 not found or write failed; 1 lock refused.
    virtual int RewriteAuctionOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_auction_order_info* record,
                                        int16_t market) = 0;
    // lockFlag 0 rewrites the row this thread's ReadAuctionOrderTradeIndexB with lockFlag 0 positioned.
    virtual int RewriteAuctionOrdTrdLDB(const ORDER_INDEX_B_KEY* key, const ldb_auction_order_info* record,
                                        int16_t market, int lockFlag) = 0;
    virtual int RewriteAuctionOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) = 0;
    virtual int ReadAuctionOrderTrade(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out, int16_t market) = 0;
    virtual int ReadAuctionOrderTradeByKey(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out,
                                           int16_t market) = 0;
    virtual int ReadAuctionOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out,
                                            int16_t market, int lockFlag) = 0;
    // 0 found, 1 not found, -3 lock refused.
    virtual int ReadAuctionOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_auction_order_info* out,
                                            int16_t market) = 0;
    virtual int ReadAuctionTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_auction_order_info* out) = 0;
    virtual int ReadAuctionTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_auction_order_info* out, int16_t market) = 0;
    virtual int ReadTrdIdxFillNoAuction(int16_t market, int32_t fillNumber, ldb_auction_order_info* out1,
                                        ldb_auction_order_info* out2, int16_t* flag) = 0;
    virtual int ReadOrderTrade(ldb_auction_order_info* out, int16_t market) = 0;
    virtual int GetTradeGT(const ORDER_PREV_TRADES_KEY* key, ldb_auction_order_info* out, int16_t market) = 0;
    virtual int GetTradeLT(const ORDER_PREV_TRADES_KEY* key, ldb_auction_order_info* out, int16_t market) = 0;
    virtual int GetTradeNext(ldb_auction_order_info* out, int16_t market) = 0;
    virtual int GetTradePrev(ldb_auction_order_info* out, int16_t market) = 0;
    virtual int GetAllAuctionData(std::vector<ldb_auction_order_info>& out) = 0;
    virtual int GetAuctionOrderTradeInfo(AuctionRecordList& out, int16_t market) = 0;
    virtual int GetAuctionOrdTrdNumbers(std::vector<double>& out, int type, int16_t market) = 0;
    virtual int ReadOfflnPrintAuctionOrder(OrderRecordList& out, const int32_t selection[4], int type,
                                           int16_t market, double first, double last) = 0;
    virtual int GetDisplayRecordsFromDB(int direction, ldb_auction_order_info* buffer,
                                        IAuctionPrevTradesWindow* window, int16_t market) = 0;
    virtual int GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, ldb_auction_order_info* buffer,
                                      IAuctionFillTotals* totals, int16_t market) = 0;
    // firstRows, lastRows and flags are indexed by listIndex - 1.
    virtual int GetAllCMLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput,
                                     int pageSize, int listIndex, IAuctionOutstandingWindow* window,
                                     ldb_auction_order_info* firstRows, ldb_auction_order_info* lastRows, int mode,
                                     const int32_t* flags) = 0;

    // ---- Give-ups (record 10012) and exercise / position-liquidation requests (10011) ------------------------------
    // Results: 0 done or found, -2 none, -3 lock refused, -4 not written; the give-up writers answer 1 for any
    // failure, the request reads 1 for none.
    virtual int AddGiveUpInfoLDB(int16_t market, const ldb_gvup_info* record) = 0;
    virtual int RewriteGiveUpInfoLDB(int16_t market, GVUP_ORDER_TRADE_KEY key, const ldb_gvup_info* record) = 0;
    virtual int ReadGiveUpInfo(int16_t market, GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out) = 0;
    // Claims a pending give-up for processing: 0 claimed or not pending, 2 already claimed, 1 absent, -3 lock refused.
    virtual int GetGiveupStruct(GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out, double orderNumber,
                                int32_t tradeNumber, int16_t market) = 0;
    virtual int GetGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) = 0;
    virtual int GetMultipleGvUpInfo(int16_t market, std::vector<ldb_gvup_info>& out) = 0;
    virtual int ReadMultipleGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) = 0;
    virtual int AddExPlRec(ldb_expl_info record, int16_t market) = 0;
    // Rewrites the request found by the record's request number and row kind; -4 when absent.
    virtual int RewriteExPlRec(ldb_expl_info record, int16_t market) = 0;
    virtual int GetExPLOnExplNo(const double* requestNumber, ldb_expl_info* out, int16_t market) = 0;
    // The record of {request number, current flag, kind} (key 11022): 0 found, else the engine's status; -3
    // when the read lock is refused.
    virtual int GetExPLOnExplNo(const EXPL_NUMBER_KEY& key, ldb_expl_info* out, int16_t market) = 0;
    // In one transaction: the request's current record {number, 1, kind} rewritten as superseded (flag 0)
    // and next added as the current one. 0 done; -2 no current record (nothing written); -3 lock refused;
    // -4 a write failed (nothing changed).
    virtual int SupersedeExPlRec(ldb_expl_info next, int16_t market) = 0;
    virtual int GetExPlRecords(EXPL_SEARCH_BLOCK* block) = 0;
    virtual int GetExPlAllProCli(EXPL_KEY_SEARCH_BLOCK* block) = 0;
    virtual int GetExPlAllPro(EXPL_KEY_SEARCH_BLOCK* block) = 0;
    virtual int GetExPlAccNo(EXPL_KEY_SEARCH_BLOCK* block) = 0;
    virtual int GetAllExPlNum(std::vector<double>& out, int16_t market) = 0;
    virtual int GetExPlInfo(ExPlRecordList& out) = 0;
    virtual int ReadOfflnPrintExPl(ExPlRecordList& out, const int32_t selection[3], int16_t market, double first,
                                   double last) = 0;

    // ---- SUOQL records, sequence numbers and contract-wide order updates -------------------------------------------
    // Results: 0 done or found, 1 none or not written, -2 not found or not written, -3 lock refused.
    virtual int CheckSymbolInSUOQLLDB(const char* symbol, int16_t market) = 0;
    virtual int ReadSUOQLFirstRecord(ldb_suoql_info* out, int16_t market) = 0;
    virtual int ReadSUOQLRecordEQ(const char* symbol, ldb_suoql_info* out, int16_t market) = 0;
    virtual int ReadSUOQLRecordGT(const char* symbol, ldb_suoql_info* out, int16_t market) = 0;
    virtual int RewriteSUOQLLDB(const SUOQL_REWRITE_BLOCK* block) = 0;
    virtual int ReadSUOQLRecordByKey(SUOQL_KEY_BLOCK* block) = 0;
    virtual int ReadSUOQLTotals(int32_t totals[2], int16_t market) = 0;
    virtual int AdjustSUOQLQuantities(SUOQL_ADJUST_BLOCK block) = 0;
    virtual int UpdateSUOQLLDB(const SUOQL_RESPONSE* response, int16_t market) = 0;
    virtual int UpdateSUOQLLDBOnResponse(SUOQL_ON_RESPONSE_BLOCK block) = 0;
    virtual int SetIntSeq(int32_t value1, int32_t value2, int16_t market) = 0;
    virtual int SetIntSeq(int32_t value1, int32_t value2, int16_t market, int lockFlag) = 0;
    virtual int GetLastIntSeqNo(ldb_sequence_info* out, int16_t market) = 0;
    virtual int StoreUniqueSeqNo(int32_t value, int16_t market) = 0;
    virtual int GetUniqueSeqNo(int32_t* out, int16_t market) = 0;
    virtual int UpdateOrdersOnContractToken(int32_t token, int16_t marketType, int16_t rowKind, int32_t price,
                                            int16_t market) = 0;
    virtual int UpdateOrdersOnContractDesc(CONTRACT_DESC_UPDATE block) = 0;

    // ==== The client master and debarred clients (common database); portfolios, short descriptors,
    // positions, limits, order defaults, transaction costs and messages (user databases). Lists append
    // to the caller's vector.

    // ---- Clients (10016) and debarred clients (10019) --------------------------------------------------------------
    // Results: 0 done or found, -5 present (or unchanged), -2 missing or failed, -3 lock refused, as each slot
    // states.
    // 0 added, -5 exists under that broker id, -2 create failed, -3 lock refused.
    virtual int AddClient(const ldb_client_info& client) = 0;
    virtual int AddDebarredClient(const ldb_client_info& client) = 0;
    // 0 rewritten, -5 name, participant and PAN unchanged, -2 missing, failed or refused.
    virtual int ModifyClientDB(const ldb_client_info& client) = 0;
    virtual int ModifyDebarredClientDB(const ldb_client_info& client) = 0;
    // 0 deleted, -2 delete failed, -3 missing or lock refused.
    virtual int DeleteClient(const ldb_client_info& client) = 0;
    virtual int DeleteDebarredClient(const ldb_client_info& client) = 0;
    // Writes saved records back in one transaction: the end status, 1 refused.
    virtual int RestoreClients(const std::vector<ldb_client_info>& clients) = 0;
    virtual int RestoreDebClients(const std::vector<ldb_client_info>& clients) = 0;
    // -5 present, -2 absent, 0 lock refused.
    virtual int IsClientPresent(const char* account, const char* brokerId) = 0;
    // -5 debarred, -2 not debarred, -3 lock refused (the order checks refuse the order).
    virtual int IsDebarredClient(const char* account, const char* brokerId) = 0;
    virtual int GetClientInfo(const char* account, const char* brokerId, ldb_client_info& out) = 0;
    // 1 no debarred client, 0 some or lock refused.
    virtual int IsDebarredCliDBEmpty() = 0;
    // 0 started on a record, -2 nothing at or after the start or lock refused.
    virtual int SearchClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) = 0;
    virtual int SearchDebarredClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) = 0;
    // 7 empty master, -2 after the whole scan, 0 lock refused.
    virtual int ReadMultipleClient(std::vector<ldb_client_info>& out) = 0;
    virtual int ReadClientByAccount(std::vector<ldb_client_info>& out) = 0;
    virtual int ReadClientInfo(const char* brokerId, std::vector<ldb_client_info>& out) = 0;
    // 0 some taken, -2 none or lock refused.
    virtual int GetClientAccInfo(const char* account, const char* brokerId, std::vector<ldb_client_info>& out,
                                 int16_t market) = 0;

    // ---- Portfolios (10002) ----------------------------------------------------------------------------------------
    // Results: 0 done or found, 4 no such portfolio, -2 none, -3 lock refused.
    // 0 created, -4 create failed, -3 lock refused.
    virtual int AddPortfRecord(ldb_portf_info& entry, int16_t market) = 0;
    // 4 no such portfolio, 0 stopped at another name, 1 reached the end, -3 lock refused.
    virtual int DeleteLDBPortfRecord(const char* name, int16_t market) = 0;
    virtual int DeletePortfToken(int32_t token, int16_t market) = 0;
    virtual int OnPortfResponce(int count, PORTF_RESPONSE_ENTRY* entries, int16_t market) = 0;
    virtual int RestorePortfolios(const std::vector<ldb_portf_info>& entries, int16_t market) = 0;
    // 0 found, -2 none, -3 lock refused.
    virtual int PortfolioExists(const char* name, ldb_portf_info& out, int16_t market) = 0;
    // The first portfolio: 0, or -2 when there is none or the lock is refused (1 for ReadPortfolioInfo).
    virtual int GetPortfolioInfo(ldb_portf_info& out, int16_t market) = 0;
    virtual int ReadPortfolioInfo(ldb_portf_info& out, int16_t market) = 0;
    virtual int ReadPortfolioInfo1(ldb_portf_info& entry, const char* name, int16_t market) = 0;
    virtual int ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info& out, int16_t market) = 0;
    virtual int ReadMultiplePortf(const char* name, std::vector<ldb_portf_info>& out, int16_t market) = 0;
    virtual int ReadMultiplePortfNames(std::vector<ldb_portf_info>& out, int16_t market) = 0;
    virtual int GetMultiplePortf(std::vector<ldb_portf_info>& out, int16_t market) = 0;
    virtual int GetTotalPortfSecurities(const char* name, std::vector<ldb_portf_info>& out, int16_t market) = 0;
    virtual int GetMultipleSecByPorf(const char* name, std::vector<ldb_security_info>& contracts,
                                     std::vector<ldb_portf_info>& entries, int16_t market) = 0;
    virtual int ReadAllExchPortfsFull(std::vector<ldb_portf_info>& out, int16_t market) = 0;
    virtual int GetPortfUpdateTime(int32_t& out, int16_t market) = 0;
    virtual int AnyPortfRecord(int16_t market) = 0;
    virtual int ReadMultiplePortfAndSec(int16_t market) = 0;

    // ---- Short descriptors (10004) ---------------------------------------------------------------------------------
    // Results: 0 done or found, 5 missing or name taken, 6 rewritten, -2 none, -3 lock refused.
    // 6 rewritten, 0 created, -3 lock refused.
    virtual int AddOrRewriteSecDes(int16_t marketType, int32_t token, const char* text, int16_t market) = 0;
    // 0 deleted, 5 missing, -3 lock refused.
    virtual int DeleteLDBSecDes(int16_t marketType, int32_t token, int16_t market) = 0;
    virtual int PurgeSecDes(int16_t market) = 0;
    virtual int RestoreSecDes(const std::vector<ldb_shortdescriptor_info>& records, int16_t market) = 0;
    virtual int GetShortDescByKey(const char* text, ldb_shortdescriptor_info& out, int16_t market) = 0;
    virtual int GetShortDescByKindToken(int16_t marketType, int32_t token, ldb_shortdescriptor_info& out,
                                        int16_t market) = 0;
    virtual int GetShortDescByToken(int32_t token, ldb_shortdescriptor_info& out, int16_t market) = 0;
    virtual int CheckSecDesName(const char* text, int16_t marketType, int32_t token, int16_t market) = 0;
    virtual int GetSDInfo(const char* text, std::vector<ldb_shortdescriptor_info>& out, int16_t market) = 0;
    virtual int GetMultipleSDName(const std::vector<ldb_security_info>& contracts, std::vector<std::string>& out,
                                  int16_t marketType, int16_t market) = 0;
    virtual int GetAllSDNames(std::vector<ldb_shortdescriptor_info>& out, int16_t market) = 0;
    virtual int GetAllSD(std::vector<ldb_security_info>& contracts, std::vector<ldb_shortdescriptor_info>& out,
                         int16_t market) = 0;

    // ---- Open positions (10013), proprietary (10018), cumulative (10024) -------------------------------------------
    // Results: 0 found, -2 none, -3 lock refused; the lists 9 when nothing is at the start, -2 after the walk, 0 when
    // the lock is refused; the writers 0 done, 1 refused.
    virtual int GetOpNpInfo(int32_t token, const char* account, ldb_opnp_info& out, int16_t market) = 0;
    virtual int GetOpNpDetails(int32_t token, const char* account, std::vector<ldb_opnp_info>& out,
                               int16_t market) = 0;
    virtual int GetMultipleOpNpInfo(std::vector<ldb_opnp_info>& out, int16_t market) = 0;
    virtual int UpdateNetPos(const OPNP_TOKEN_ACC_KEY& key, const ldb_opnp_info& record, int16_t market) = 0;
    virtual int GetMultipleProOpNpInfo(std::vector<ldb_opnp_pro_info>& out, int16_t market) = 0;
    virtual int GetOpNpInSeq(std::vector<ldb_opnp_pro_info>& out, int16_t market) = 0;
    virtual int GetOpNpProDetails(int32_t token, const char* text14, int16_t value, const char* text16,
                                  std::vector<ldb_opnp_pro_info>& out, int16_t market) = 0;
    virtual int WriteNetPosition(const std::vector<ldb_netpos_info>& records) = 0;
    // Empties the cumulative net positions and adds the records, in one
    // transaction: 0 done; otherwise the stored positions are as they were.
    virtual int ReplaceNetPositions(const std::vector<ldb_netpos_info>& records) = 0;
    virtual int GetAllCummulativeNetPositionData(std::vector<ldb_netpos_info>& out) = 0;
    virtual int GetAllCummulativeNetPositionData(std::map<std::string, ldb_netpos_info>& out) = 0;

    // ---- Order defaults (10014), price limits (10016, 10015), costs (10025) ----------------------------------------
    // Results: 0 done or found, -2 none or not written, -3 lock refused; the restores 1 refused or the transaction's
    // end status.
    virtual int GetOrdDefault(ldb_ord_default_info& out, int16_t market) = 0;
    virtual int AddOrdDefault(const ldb_ord_default_info& record, int16_t market) = 0;
    virtual int RestoreOrdDefault(ldb_ord_default_info& record, int16_t market) = 0;
    virtual int FetchEntryLimit(ldb_user_price_limit& out, const char* instrument, char side) = 0;
    virtual int InitOrderPriceLimits(ldb_user_price_limit& out) = 0;
    // 0 set, 1 a limit is zero, 2 a percentage of 100 or more, 3 outside the range, 4 lock refused.
    virtual int UpdateOrderPriceLimit(const ldb_user_price_limit& entered) = 0;
    virtual int UpdtLDBUserPriceLimits(const CONTRACT_LIMIT_SOURCE& contract) = 0;
    virtual int GetOrdEntLim(const char* instrument, const char* symbol, const char* expiryText,
                             const char* strikeText, const char* optionType, std::vector<ldb_ord_ent_lim>& out) = 0;
    virtual int GetOrdEntInfo(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) = 0;
    virtual int GetOrdEntLimValues(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) = 0;
    virtual int AddTransactionCostToDB(const ldb_transaction_cost_inst& record, int16_t market) = 0;
    // Rewrites (or adds) the record of every instrument named, all in one
    // transaction: 0 all written, -2 a write failed and nothing changed, -3 lock refused.
    virtual int ReplaceTransactionCosts(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) = 0;
    virtual int ReadTransactionCostFromDB(ldb_transaction_cost_inst& record, int16_t market) = 0;
    virtual int ReadTransactionCostFromDBFirstRecord(ldb_transaction_cost_inst& out, int16_t market, int klass) = 0;
    virtual int UpdateTransactionCostTableForNewInstruments(int16_t market) = 0;
    virtual int RestoreTransactionCost(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) = 0;
    virtual int RestoreUniqueSeqNo(const int32_t* value, int16_t market) = 0;

    // ---- Messages (10000) ------------------------------------------------------------------------------------------
    // Results: 0 stored or found, 1 none or refused, -2 none, -3 lock refused, as each slot states.
    // 0 stored; 1 create failed; a refused lock -3 (AddMessage) or 1 (AddMessageRecord).
    virtual int AddMessage(const ldb_message_info& record, int16_t market) = 0;
    // The lock is always taken, whatever the flag.
    virtual int AddMessageRecord(const ldb_message_info& record, int16_t market, int lockFlag) = 0;
    virtual int GetFirstMsgTime(int32_t& out, int16_t market) = 0;
    virtual int GetLastMsgTime(int32_t& out, int16_t market) = 0;
    virtual int GetLastMsgSeqNo(uint32_t out[2], int16_t market) = 0;
    virtual int GetLastSeqNo(uint32_t out[2], int16_t stream, int16_t market) = 0;
    virtual int GetLastSeqNoForDwnloadReq(uint32_t out[2], int16_t market) = 0;
    virtual int AnyNewMessage(int32_t messageTime, int16_t market) = 0;
    virtual int AnyNewMessage(uint32_t sequenceLow, uint32_t sequenceHigh, int16_t market) = 0;
    virtual int IsMsgRecordPresent(const char* timeText, int16_t market, int lockFlag) = 0;
    virtual int IsMsgPresent(const char* timeText, int16_t market) = 0;
    // Whether a record with the same time, category and lines is stored in the
    // market's database (whatever its sequence): 0 stored, 1 not, -3 lock refused.
    virtual int IsSameMessageStored(const ldb_message_info& record, int16_t market) = 0;
    virtual int ReadLDBMessages(const READ_MSG_REQUEST& request) = 0;
    virtual int GetAllFilteredMsgLines(std::vector<std::string>& out, int16_t market) = 0;
    virtual int GetLatestMsgLines(std::vector<std::string>& first, std::vector<std::string>& second, int limit,
                                  int16_t market) = 0;
    virtual int ReadMultipleMessages(std::map<std::string, int>& keys, int16_t transactionCode, int16_t market,
                                     std::vector<std::string>& out) = 0;

    // ==== Contracts, instruments, spreads, participants, assets and market data (common database).

    // ---- Instruments and contracts (common records 1001 and 1002): single reads, tests and writers -----------------
    // Results: reads 0 found, -2 none, -3 lock refused unless a slot says otherwise; counts, flags and times 0 when
    // absent; the writers 0 written, 1 not found or not written.
    // 0 found, 1 missing, -3 lock refused.
    virtual int GetInstrumentInfo(const char* name, ldb_instrument_info* out) = 0;
    virtual int GetInstrumentById(int16_t id, ldb_instrument_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int ValidateInstrument(const char* name, ldb_instrument_info* out) = 0;
    virtual int32_t GetPrecedingInstrument() = 0;
    // 0 found, -2 missing or lock refused.
    virtual int HasInstruments() = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetSecurityInfoByToken(int32_t token, ldb_security_info* out) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetContractInfo(int32_t token, ldb_security_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int GetSecInfo(int32_t token, ldb_security_info* out) = 0;
    virtual int GetSecInfobLock(int32_t token, ldb_security_info* out, int lockFlag) = 0;
    virtual int ReadContractSummaryByToken(int32_t token, ldb_security_info* out) = 0;
    virtual int GetSecInfoByToken(int32_t token, ldb_security_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetAssetTokenWithStrike(int32_t token, ldb_security_info* out) = 0;
    virtual int GetSecurityDataFromToken(int32_t token, ldb_security_info* out) = 0;
    virtual int GetSecurityDataFromToken(int32_t token, ldb_security_info* out, int withExpiry) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetSecurityData(int32_t token, ldb_security_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadSecurityInfo(int32_t token, ldb_security_info* out) = 0;
    virtual int ReadContractTailValue(int32_t token, ldb_security_info* out) = 0;
    virtual int16_t GetSecurityFlags(int32_t token) = 0;
    // The ticker flags of a contract under a read lock; 0 when it cannot be
    // read. result (when given): 0 read, -2 missing, -3 lock refused.
    virtual int16_t GetTickerFlags(int32_t token, int* result) = 0;
    virtual int IsSecurityValid(int32_t token) = 0;
    virtual int IsSecurityValid(int32_t token, int mode) = 0;
    virtual int ReadNextSecurityInfoByToken(ldb_security_info* out) = 0;
    virtual int IsSameContract(const CONTRACT_DESC& desc, const ldb_security_info& s) = 0;
    virtual int LDBReadContract(CONTRACT_DESC desc, ldb_security_info* out) = 0;
    // 0 found (the record's CA level is written back into desc), -2 not.
    virtual int LDBSecurityStatusInfo(CONTRACT_DESC* desc, ldb_security_info* out) = 0;
    virtual int GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) = 0;
    virtual int GetSecurityForNetPos(CONTRACT_DESC desc, ldb_security_info* out) = 0;
    virtual int ReadSecurityInfoByInstru(const CONTRACT_DESC* desc, ldb_security_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetSecurityToken(CONTRACT_DESC desc, int32_t* token) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetDescriptorValue(CONTRACT_DESC desc, int32_t* value) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int SecInfoExists(CONTRACT_DESC desc, ldb_security_info* out) = 0;
    virtual int GetSymbolContractInfo(const char* symbol, ldb_security_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetTokenNo(const char* symbol, const char* series, int32_t* token) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetCMSecurityInfo(const char* symbol, const char* series, ldb_security_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetInstrument(const char* symbol, const char* series, char* instrument) = 0;
    virtual int CheckSymbolInLDB(const char* symbol, const char* series) = 0;
    virtual int HasXXSeriesContract(const char* symbol) = 0;
    virtual int GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument,
                                        int32_t* token) = 0;
    virtual int GetTokenByIntPair(int32_t first, int32_t second, int32_t* token) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int HasContracts() = 0;
    virtual int32_t GetLastContractUpdateTime(int mode) = 0;
    virtual int WriteSecInfo(int32_t token, int unused, const SEC_FLAGS_SOURCE* source) = 0;
    virtual int UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status) = 0;
    // ownTransaction 0: inside the caller's transaction, which holds the contract record type's write lock (taken
    // before the market information's, the common lock order); the record is rewritten only when its status word
    // for the book type differs. 0 written or already so, 1 when the token is missing or the write fails.
    // ownTransaction 1: the form above.
    virtual int UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status, int ownTransaction) = 0;

    // ---- Contracts, securities, participants, spreads and cross-currency contracts from master lines ---------------
    // Results: 0 applied, -1 none or a line refused, -3 lock refused, or the engine's status negated.
    virtual void LoadDBObjectContract(ldb_security_info* out, const CONTRACT_FILE_LINE* line) = 0;
    virtual void LoadDBObjectSpdContract(ldb_spdcontract_info* out, const SPDCONTRACT_FILE_LINE* line) = 0;
    virtual void LoadDBObjectCrossCurrContract(ldb_crosscurrency_info* out, const CROSSCURR_FILE_LINE* line) = 0;
    virtual int UpdateContractData(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetParticpantInfo(int32_t market, const char* id, ldb_participant_info* out) = 0;
    virtual int UpdateParticipantData(int32_t market, const char* id, PARTICIPANT_FILE_LINE* line, int lookup,
                                      platform::CrtFile* log) = 0;
    virtual int32_t GetPrecedingParticipant(int32_t market) = 0;
    virtual int InitParticipantsIfEmpty() = 0;
    virtual int InitialiseSpdContractInfo() = 0;
    virtual int InitCrossCurrencyContractInfo() = 0;
    virtual int RewriteSpdContractInfo(SPDCONTRACT_FILE_LINE* line, int32_t sequence) = 0;
    virtual int RewriteCrossCurrContractInfo(CROSSCURR_FILE_LINE* line, int32_t sequence) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetSpdContractInfo(const char* instrument, const char* symbol, const char* name,
                                   ldb_spdcontract_info* out) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetSpdContractInfo(int32_t leg1, int32_t leg2, ldb_spdcontract_info* out) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetCrossCurrencyContractInfo(const char* instrument, const char* symbol, const char* name,
                                             ldb_crosscurrency_info* out) = 0;
    // 0 found, -1 missing, -3 lock refused.
    virtual int GetCrossCurrencyContractInfo(int32_t token1, int32_t token2, ldb_crosscurrency_info* out) = 0;
    virtual int UpdateSecurityData(int32_t token, SECURITY_FILE_LINE* line, int lookup, platform::CrtFile* log) = 0;
    virtual void LoadDBObjectSecurity(ldb_security_info* out, const SECURITY_FILE_LINE* line) = 0;
    virtual int UpdateSpdContractData(int unused1, int unused2, SPDCONTRACT_FILE_LINE* line, int lookup,
                                      int unused3, int32_t lineNumber) = 0;

    // ---- Underlying assets (common record 1005) --------------------------------------------------------------------
    // Results: 0 found or done, -2 none or not written, -3 lock refused unless a slot says otherwise.
    virtual int InitialiseAssetDB(ASSET_INIT_SOURCE source) = 0;
    virtual int GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadAssetInfo(int32_t token, ldb_asset_info* out) = 0;
    virtual int GetAssetPrices(int32_t token, ldb_asset_info* out) = 0;
    virtual int GetAssetByName(const char* name, ldb_asset_info* out) = 0;
    virtual int GetAllAssetRecords(std::map<int32_t, std::string>& names, int32_t* count) = 0;
    // The same walk, keeping each asset's name and price precision.
    virtual int GetAllAssetRecords(std::map<int32_t, ASSETNAMEPRECISION>& assets, int32_t* count) = 0;
    // With byTokens, a copy of the record of each listed asset token that has
    // one (0); else every record in asset-token order (0, -2 when none). -3
    // lock refused.
    virtual int GetAssetsByTokens(std::vector<std::unique_ptr<ldb_asset_info>>& out,
                                  const std::vector<int32_t>& tokens, int byTokens) = 0;
    virtual int GetAllAssetsByToken(std::vector<ldb_asset_info>& out) = 0;
    virtual int GetAllAssetsForClient(const char* prefix, std::vector<ldb_asset_info>& out, int16_t mode) = 0;
    virtual int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) = 0;
    virtual int32_t GetLastAssetUpdateTime() = 0;
    virtual int WriteAssetInfo(ldb_asset_info source) = 0;
    virtual int WriteDealPriceFromAssetBcast(ldb_asset_info source) = 0;
    virtual int WriteBidAskPriceFromOTCMBP(ldb_asset_info source) = 0;
    virtual int UpdtAssetDBOnVolDomForIntRateBcast(ldb_asset_info source) = 0;

    // ---- Market information per contract, book and auction, and the day tables beside it ---------------------------
    // Results: 0 found or done, -2 none, not written or lock refused; single reads -3 where a slot says so.
    virtual int GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) = 0;
    virtual int LoadMarketInfo(int32_t token, int32_t book, ldb_market_info* out) = 0;
    virtual int GetMarketInfoByToken2(int32_t token, ldb_market_info* out) = 0;
    // 0 found, 1 missing, -2 lock refused.
    virtual int GetMarketInfo(int32_t token, ldb_market_info* out) = 0;
    virtual int GetMarketInfoByMarket(int32_t token, int32_t* price) = 0;
    virtual int GetLastTradedPrice(int32_t token, int32_t* price) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetSpotFromMktInfo(int32_t token, int32_t* quote) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetBestTraderid(int32_t token, int32_t book, ldb_market_info* out) = 0;
    virtual int GetMBOInfo(int32_t token, int32_t book, ldb_market_info* out) = 0;
    virtual int GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) = 0;
    virtual int ReadMarketInfoList(std::vector<std::unique_ptr<ldb_market_info>>& list,
                                   const std::vector<MKT_TOKEN_BOOK_AUCTION_KEY>& keys, int byKeys) = 0;
    virtual int UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record, int ownTransaction) = 0;
    virtual int UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record) = 0;
    virtual int UpdateMktInfoOnMBOUpdt(int32_t token, int32_t book, const ldb_market_info* record) = 0;
    virtual int UpdateMktInfoAuctionStatus(int32_t token, int32_t book, const void* auctionStatus) = 0;
    virtual int UpdateMktInfoOnAuctionMsg(const char* symbol, int16_t auctionNumber, char status) = 0;
    virtual int InitialiseDayTables() = 0;
    virtual int SetCommonStatusFlag() = 0;
    virtual int UpdateYearHighLowData(int32_t token, const ldb_hilo_info* data) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetYearHighLowData(int32_t token, ldb_hilo_info* out) = 0;
    virtual int UpdateSpdMktInfo(int32_t token1, int32_t token2, const ldb_spmkt_info* data) = 0;
    // 0 found, 1 missing or lock refused.
    virtual int GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) = 0;

    // ---- Market watch compositions and watch records (user database) -----------------------------------------------
    // Results: reads 0 found, -2 none, -3 lock refused; writers 0 done, 1 no context or lock refused, -5 present
    // (WriteWatchComposition without overwrite), or the engine's status.
    virtual int GetWatchComposition(int16_t watch, int16_t entry, ldb_watch_composition* out, int16_t market) = 0;
    virtual int ReadWatchComposition(int16_t watch, std::vector<ldb_watch_composition>& out, int16_t market,
                                     int maxCount) = 0;
    virtual int WriteWatchComposition(const ldb_watch_composition* entry, int16_t market, int overwrite) = 0;
    virtual int UpdateWatchComposition(int16_t watch, int16_t entryNumber, const ldb_watch_composition* entry,
                                       int16_t* status, int16_t market, int create) = 0;
    virtual int GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out,
                               int16_t market) = 0;
    virtual int WriteWatchRecord(int32_t token, int16_t entryType, int32_t value, const ldb_watch_record* row,
                                 int16_t market, int create) = 0;
    virtual int AddWatchRecordPlaceholder(int16_t market) = 0;
    // The list forms, each in one transaction: `count` placeholders; the
    // entries as WriteWatchComposition adds them (an existing key refused
    // unless overwrite). They answer how many were added, or -1 when nothing
    // was written (no context, lock refused, not committed).
    virtual int AddWatchRecordPlaceholders(int count, int16_t market) = 0;
    virtual int WriteWatchCompositions(const std::vector<ldb_watch_composition>& entries, int16_t market,
                                       int overwrite) = 0;
    virtual int16_t UpdateWatchRecordOnBcast(int32_t token, int16_t bookType, int16_t auctionNumber,
                                             const ldb_watch_record* row, int16_t* result, int16_t market) = 0;

    // ---- Contract and instrument lists -----------------------------------------------------------------------------
    // Results: 0 rows taken (1 for GetMultipleSecurity), -2 none, -3 lock refused, -6 more than the list holds.
    virtual int GetMultipleSecurity(CONTRACT_DESC, SecurityList& list) = 0;
    virtual int GetMultipleSecurity(CONTRACT_DESC, SecurityList& list, int skipAssets) = 0;
    virtual int GetMultipleSecurity(const char* name, SecurityList& list) = 0;
    virtual int GetMultipleSecBySelection(CONTRACT_DESC selection, SecurityList& list) = 0;
    virtual int GetMultipleSecBySelection(const char* name, CONTRACT_DESC selection, SecurityList& list) = 0;
    virtual int GetMultipleSecRecord(CONTRACT_DESC, SecurityList& list, int stop) = 0;
    virtual int GetMultipleSecByKey(CONTRACT_DESC desc, SecurityList& list, int matchExpiry, int matchStrike) = 0;
    virtual int ReadMultipleSec(int32_t firstToken, SecurityList& list, const uint8_t* entries,
                                size_t entryCount) = 0;
    virtual int GetFirstSecurity(std::vector<ldb_security_info>& out) = 0;
    virtual int GetAllInstruments(std::vector<std::unique_ptr<ldb_instrument_info>>& list) = 0;
    virtual int ReadMultipleInstrument(std::vector<std::unique_ptr<ldb_instrument_info>>& list) = 0;

    // ---- Contract, spread, instrument and participant changes from the host, and market status ---------------------
    // Results: 0 applied, -2 not found or not written, -3 lock refused; 1 where a slot names it.
    virtual int UpdateContractFromHost(HOST_CONTRACT_UPDATE update) = 0;
    virtual int UpdateSpdContractLegs(const ldb_security_info* written, const ldb_security_info* received,
                                      int deleteFlag) = 0;
    virtual int FillSpdContractLegData(ldb_spdcontract_info* spread) = 0;
    virtual int UpdateSpdContractToken(HOST_SPREAD_UPDATE update) = 0;
    virtual int UpdateInstrumentFromHost(HOST_INSTRUMENT_UPDATE update) = 0;
    virtual int UpdateParticipantFromHost(HOST_PARTICIPANT_UPDATE update) = 0;
    virtual int UpdateMarketStatusFromHost(int32_t token, ldb_security_info received) = 0;
    virtual int UpdateSecurityStatusList(const std::vector<SECURITY_STATUS_ITEM>& items) = 0;
    virtual int SetMarketStatusRange(int open, int unused, int32_t firstToken, int32_t endToken) = 0;
    virtual int SetNormalMarketStatus(int16_t status, int tokenClass) = 0;
    // Writes the normal market status into every contract record from firstToken on (to lastToken, -1: to
    // the end); 0 when it ran (an empty range too), 1 when the contracts could not be written.
    virtual int UpdateAllSecurityStatus(int16_t status, int market, int32_t firstToken, int32_t lastToken) = 0;
    virtual int UpdateAssetPriceParams(int32_t assetToken, int32_t multiplier, int16_t precision) = 0;

    // ---- Indices, index values, industry tables and the index map --------------------------------------------------
    // Results: 0 found or done, 1 none (the first-record and name reads), -2 none or not written, -3 lock refused, -4
    // not written (AddSubSectorIndexToLDB).
    virtual int GetIndexInfo(int32_t token, ldb_index_info* out) = 0;
    virtual int GetIndexValue(int32_t token, ldb_index_info* out) = 0;
    virtual int ReadIndexInfo(const char* name, std::vector<std::unique_ptr<ldb_index_info>>& list) = 0;
    virtual int GetAllIndexTokens(std::map<std::string, int32_t>& closes, int32_t* count) = 0;
    virtual int GetAllIndexTokens(std::vector<INDEX_TOKEN>& list) = 0;
    virtual int GetDistinctIndexInfo(std::vector<ldb_index_info>& list) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int ReadFirstIndexInfo() = 0;
    virtual int IsIndexInfoConsistent() = 0;
    virtual int InitialiseIndexDB(const ldb_index_info* record) = 0;
    virtual int UpdtIndexOnBcast(const uint8_t* message, size_t length) = 0;
    virtual int DeleteInvalidIndexInfoData(const std::vector<INDEX_DATA>& list) = 0;
    virtual int AddIndexValuesToLDB(const char* name, int32_t value, int32_t time) = 0;
    virtual int GetIndexGraphPoints(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadIndustryIndexFirstRecord(ldb_industry_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadIndustryRecordGT(const char* name, ldb_industry_info* out) = 0;
    virtual int ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) = 0;
    virtual int ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) = 0;
    virtual int ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) = 0;
    virtual int ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) = 0;
    virtual int AddSubSectorIndexToLDB(const ldb_subsector_info* record) = 0;
    virtual int UpdateBcastMapTable(const ldb_bcmp_info* entry) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadBcastMapInfo(const char* changedName, ldb_bcmp_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadBcastMapRecord(const char* bcastName, ldb_bcmp_info* out) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadFirstBcastMapInfo(ldb_bcmp_info* out) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int ReadFirstBcastMap() = 0;
    virtual int ApplyBcastMapToIndexInfo() = 0;

    // ---- Spread and cross-currency lists, buy-back, OTC market by price, open interest, rates, CM market information and option-pricing settings ---
    // Results: 0 found or done, -2 none or not written, -3 lock refused unless a slot says otherwise; the open-
    // interest writers answer the engine's status.
    virtual int GetSpdContractsByLeg(SPD_LIST_KEY selection,
                                     std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) = 0;
    virtual int GetAllSpdContracts(SPD_LIST_KEY selection,
                                   std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) = 0;
    virtual int GetCrossCurrContractsBySelection(CC_LIST_KEY selection,
                                                 std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) = 0;
    virtual int GetAllCrossCurrContracts(CC_LIST_KEY selection,
                                         std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) = 0;
    virtual int GetAllBuyBackRecs(std::vector<ldb_buyback_info>& out) = 0;
    virtual int UpdateBuyBackLDB(ldb_buyback_info record) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetOTCMBPInfo(int32_t assetToken, OTC_MBP_VIEW* out) = 0;
    virtual int UpdateOTCMktInfo(int32_t assetToken, const ldb_otcmbp_info* source) = 0;
    // 0 found, -2 missing, 0 lock refused.
    virtual int GetOIInfo(int32_t token, ldb_oi_info* out) = 0;
    // 0 found, -2 missing, 0 lock refused.
    virtual int IsOIInfoPresent(int32_t token, ldb_oi_info* out) = 0;
    // 0 written, 1 the engine failed (or did not commit), -3 lock refused.
    virtual int UpdateOIData(int32_t token, const ldb_oi_info* source, int flag) = 0;
    virtual int UpdateOIDataShared(int32_t token, const ldb_oi_info* source, int* status) = 0;
    // 0 found, -2 missing or lock refused.
    virtual int GetDivIrate(int32_t token, ldb_divirate_info* out, int16_t market) = 0;
    virtual int SetDivIrate(int32_t token, int32_t dividendYield, int32_t interestRate, int16_t market) = 0;
    virtual int AddCMMktInfoRecord(const ldb_cm_mkt_info* record, int16_t market) = 0;
    // 0 found, 1 missing, -3 lock refused.
    virtual int ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int16_t market) = 0;
    virtual int UpdateCMMktInfo(const ldb_cm_mkt_info* record, int16_t market) = 0;
    virtual int GetAssetVolIntRateFromDB(int32_t kind, int32_t assetToken, int32_t* out) = 0;
    virtual int GetAllAssetVolIntRates(std::vector<ldb_assetvolforintrate_info>& out) = 0;
    virtual int InitAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                                      int32_t assetToken) = 0;
    virtual int WriteUserAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                                           int32_t assetToken, char choice) = 0;

    // ---- Corporate actions, the session's symbol maps and expiries, the instrument map and portfolio entries -------
    // Results: 0 found, -2 none, -3 lock refused, -6 more than the list holds.
    virtual int GetCorpActionIndicator(int32_t token, char* out) = 0;
    virtual int GetCorpActionFlags(int32_t token, char* out) = 0;
    virtual int LoadSymbolMapsAndExpiries(std::map<std::string, std::string>& below, std::map<std::string,
                                          std::string>& above, int32_t tokenLimit) = 0;
    virtual int FillAllInstrumentMap() = 0;
    virtual int ReadPortfolioEntries(const char* name, std::vector<std::unique_ptr<ldb_portf_info>>& list,
                                     int16_t market) = 0;
};
