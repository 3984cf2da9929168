// The local database: the one implementation of CKorvexDB, over the engine
// wrapper. It keeps no state between calls besides the wrapper; every call
// works on the calling thread's context and the engine.
#pragma once

#include "localdb/CKorvexDB.h"
#include "localdb/CRDMAppDatabase.h"

// The operations marked override implement CKorvexDB, so callers can hold the base type, and a
// parameter type changed in one of the two classes alone stops the build. InitializeTFS comes
// first, then OpenDatabase, then the record operations. Objects can be neither copied nor moved,
// because m_Engine deletes its copy operations; pass this class by reference or pointer.
class CRDMDB : public CKorvexDB {
public:
    // Opens nothing: the wrapper starts with a transaction count of 0 and the document root starts
    // empty, so InitializeTFS and OpenDatabase still have to run.
    CRDMDB() = default;
    // This destructor and the wrapper's are both defaulted and make no engine call, so a database
    // left open has to be closed with CloseDatabase first.
    ~CRDMDB() override = default;

    // The calling thread's context of a market (-1, 0, 1); null otherwise.
    LDB_DB_CONTEXT* GetDbContext(int16_t market);
    // The reference lives as long as this object. Calls made through it need the context passed in
    // and go round the checks on the batch flag made by BeginBatch, EndBatch and AbortBatch, so do
    // not mix the two ways on one context.
    CRDMAppDatabase& Engine() { return m_Engine; }

    int InitializeCummulativeNetPosInfo() override;
    // A null ctx means the calling thread's context of the market; when a context is passed,
    // market is not looked at. A null name or an unknown market answers kLdbNotFound, the same as
    // a failed open. Opening again on a context that still holds a task closes that task first.
    int OpenDatabase(int16_t dbn, const char* name, const char* mode, int16_t market, LDB_DB_CONTEXT* ctx) override;
    // The stamp belongs to the file that holds the record type, so record types kept in one file
    // share it. A 0 also stands for a closed context, so two equal zeros do not prove that the
    // data is unchanged.
    uint64_t ReadStamp(ReadSet set, int16_t market) override;
    // Takes the same null ctx as OpenDatabase. The database is closed before its task, then the
    // task pointer is set to null and the batch flag is dropped, so the context can be opened
    // again. A market without a context answers 1.
    int CloseDatabase(int16_t market, LDB_DB_CONTEXT* ctx) override;
    // Leaves the batch flag alone, so a transaction begun here is finished with EndTransaction or
    // AbortTransaction; EndBatch looks for the flag and answers kLdbBadMarket without it.
    int BeginTransaction(int16_t market) override;
    int AbortTransaction(int16_t market) override;
    int EndTransaction(int16_t market) override;
    // Keeps one engine transaction open over several operations. Batches do not nest: with an
    // engine that accepts the first, two calls in a row answer 0 and then kLdbBadMarket, and the
    // first batch stays open. The same code is used for an unknown market, so the answer does not
    // tell the two cases apart.
    int BeginBatch(int16_t market) override;
    // Has to run on the thread that called BeginBatch and with the same market, because the flag
    // is kept in that thread's context.
    int EndBatch(int16_t market) override;
    // Finishes a batch in place of EndBatch, not after it: either call clears the flag, and the
    // second one is refused.
    int AbortBatch(int16_t market) override;
    // Stores the document root before it starts the file server, so the root is kept even if
    // TfsInit answers 1. A null or empty argument still goes to TfsInit but leaves the stored root
    // empty, and OpenDatabase then skips the dictionary refresh of the common database.
    int InitializeTFS(const char* documentRoot) override;
    int TerminateTFS() override;
    // mode, market and lockAll stand side by side as integers, so arguments in the wrong order
    // still convert; check calls against this declaration.
    int InitializeFile(int16_t file, int mode, int16_t market, int lockAll, int32_t record) override;
    int ReadPassword(std::string& verifier, int16_t market) override;
    int AddPassword(const char* password, int16_t market) override;
    int WritePassword(const char* password, int16_t market) override;
    int InitializeDatabaseFiles(int16_t market) override;
    int OpenIdvDbOnLogon(int16_t market) override;
    // Hands back a whole ldb_user_logon_info, not a bare time, while its counterpart SetUpdateTime
    // takes just the time.
    int GetUpdateTime(ldb_user_logon_info* out, int16_t market) override;
    // The stored time comes before the logon time. Both are int32_t, so the compiler does not
    // notice when they are exchanged.
    int InitialiseDBStatus(int32_t storedUpdateTime, int32_t logonUpdateTime, int16_t market) override;
    int SetUpdateTime(int32_t time, int16_t market) override;
    int SetLogonStatusFlag(int16_t value, int16_t market) override;
    int InitializeRptLDB() override;
    // The engine waits a bounded time for the lock, and a result other than 0 means it was not
    // obtained, so the caller must not go on as if it held it. The lock uses the database number
    // in the context, which makes OpenDatabase a precondition. An unknown market answers
    // kLdbBadMarket without an engine call.
    int LockRecordType(int32_t record, const char* mode, int16_t market) override;
    // Looks the context up again from the thread and the market, so it has to be called on the
    // thread that took the lock, with the same market and record type.
    int FreeRecordLock(int32_t record, int16_t market) override;
    int InitializeIdvDb(int16_t market) override;
    int InitializeTmpOrdInfo(int16_t market) override;
    int UpdateUserStatus(char updateStatus, int32_t lastUpdateTime, int16_t market) override;
    int InitializeAtLogon(int16_t market) override;

    // ==== The order and trade families (results: CKorvexDB.h).
    // ---- Orders and trades (record 10008) --------------------------------------------------------------------------
    int AddOrdTrdLDB(const ldb_order_info* record, int16_t market) override;
    int AddOrdConOutLDB(const ldb_order_info* record, int16_t market, int lockFlag) override;
    // market comes first here and last in AddOrdTrdLDB. Since one argument is a pointer and the
    // other a number, a call written in the wrong order does not compile.
    int AddOrderInfoLDB(int16_t market, const ldb_order_info* record) override;
    // hostError and market are neighbours of the same type, so exchanging them compiles and would
    // use the error code to choose the market.
    int AddOrdRejLDB(const ldb_order_info* record, const ORDER_INDEX_B_KEY* key, int16_t hostError,
                     int16_t market) override;
    int RewriteOrdTrdLDBByOrderNo(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record,
                                  int16_t market) override;
    int RewriteOrdTrdLDB_Ptr_sIndexB(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record, int16_t market,
                                     int lockFlag) override;
    // The key is copied into the call, so it can be built in the argument list;
    // RewriteOrdTrdLDB_Ptr_sIndexB and RewriteOrdTrdLDBByOrderNo need the address of a key.
    int RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market) override;
    // lockFlag has no default, so leaving it out selects the overload above. A caller that has to
    // state the locking must pass all four arguments.
    int RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market, int lockFlag) override;
    // All input travels in the block, with no separate market argument. RewriteAuctionOrderInfoLDB
    // takes the same block type, so the method name alone decides which order family is meant.
    int RewriteOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) override;
    int ReadOrderTradeByOrderNo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) override;
    int ReadOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market,
                             int lockFlag) override;
    // The key type selects between this overload and the next. A braced list in the key's place
    // may fit both types and then fail to compile, so build a named key first.
    int GetOrderInfo(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) override;
    int GetOrderInfo(ORDER_INDEX_G_KEY key, ldb_order_info* out, int16_t market) override;
    int GetGEOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) override;
    int GetGTOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) override;
    int GetLDBOrderStatusInfo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) override;
    int GetLDBOrderStatusData(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) override;
    // Order numbers are passed as double, which holds whole numbers exactly up to 9007199254740992
    // (2 to the power 53). Above that, neighbouring numbers can become equal.
    int ReadOrderVersions(double orderNumber, std::vector<ldb_order_info>& out, int16_t market) override;
    int ReadTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) override;
    int ReadTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_order_info* out) override;
    int ReadOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_order_info* out, int16_t market) override;
    int ReadTrdIdxFillNoRec(const ORDER_FILL_KEY* key, ldb_order_info* out, int16_t market) override;
    int CheckForDuplicateTrade(ORDER_INDEX_L_KEY key, int16_t market) override;
    // The three texts share one type and are told apart by position alone: modified, cancelled,
    // rejected.
    int GetOSInd(ORDER_INDEX_B_KEY key, std::string& modified, std::string& cancelled, std::string& rejected,
                 int16_t market) override;
    // Works on its own copy of the block, so changes made to it during the call do not reach the
    // caller. UpdateOrderLDBForPostClose takes the address of its block instead, and that block
    // has to live until the call returns.
    int UpdateOnStopNotfnLDB(STOP_NOTIFICATION block) override;
    int UpdateOrderLDBForPostClose(const POST_CLOSE_BLOCK* block) override;
    int UpdateLDBIndexBRec(const ORDER_INDEX_B_KEY* key, int16_t transactionCode, int32_t price,
                           int16_t market) override;
    // There is no output argument, so the int is the whole answer. Both participants are inputs,
    // the buying side before the selling side.
    int ReadTrdInfoOnPcptMod(int16_t market, ORDER_FILL_KEY key, const char* buyParticipant,
                             const char* sellParticipant) override;
    // flag and out are separate pointers to the caller's storage, so besides the returned int
    // there can be two more results to look at.
    int UpdateTrdIdxFillNoLastTrdStatus(int32_t fillNumber, int16_t* flag, ldb_order_info* out,
                                        int16_t market) override;
    int CopyTrdParticipantsByFillNo(int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market) override;
    int ReadOrderTradeIndexForRTO(const ORDER_INDEX_B_KEY* key, OrderRecordList& out, int16_t market) override;
    int UpdateTmpOrdInfo(int16_t market) override;
    int GetOrderTradeInfo(OrderRecordList& out, int16_t market) override;
    // Delivers plain doubles rather than records, the same type that ReadOfflnPrintOrder takes for
    // first and last.
    int GetAllOrdTrdForPrint(std::vector<double>& out, int type, int16_t market) override;
    // The 4 in switches[4] is not enforced: the compiler sees a plain pointer, so the caller has
    // to supply four readable values.
    int ReadOfflnPrintOrder(OrderRecordList& out, const int32_t switches[4], int type, int16_t market, double first,
                            double last) override;

    // ---- Outstanding-order queries ---------------------------------------------------------------------------------
    int GetAllFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput, int pageSize,
                             int side, IOutstandingOrderWindow* window, ldb_order_info* firstRows,
                             ldb_order_info* lastRows, int16_t bookFilter, int unused,
                             const int32_t* atStart) override;
    // The criteria are const and the found order goes to out, so one criteria block can be used
    // again for the next call with another direction.
    int GetFOLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, ldb_order_info* out) override;
    // Same name as the criteria form, but for the stop-loss key. FillIndexForStopLossBookFO builds
    // this key from an ORDER_CRITERIA_KEY, so a caller with criteria converts them first and then
    // lands in this overload.
    int GetFOLDBOORecords(int direction, const ORDER_STOP_LOSS_KEY* key, ldb_order_info* out) override;
    int GetCMLDBOORecords(int direction, const ORDER_CM_OUTSTANDING_KEY* key, ldb_order_info* out) override;
    // totals has to point to two doubles, as the array size in a parameter is not checked.
    int GetFOOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                      IOutstandingOrderWindow* window) override;
    // Takes the same criteria and totals as GetFOOOTotals but another window interface, so a
    // window made for one call cannot be handed to the other.
    int GetCMOOTotals(const ORDER_CRITERIA_KEY* criteria, double totals[2], int16_t bookFilter,
                      IAuctionOutstandingWindow* window) override;
    // The block is not const, so its fields may differ after the call; set the inputs again before
    // using it a second time.
    int GetNewSecurityFO(NEW_SECURITY_BLOCK* block) override;
    int GetNewSecurityCMAuction(NEW_SECURITY_AUCTION_BLOCK* block) override;
    int GetNewSecurityCM(int direction, const ORDER_CM_OUTSTANDING_KEY* key, OO_CONTRACT_TEXT* text,
                         int* messageId) override;
    int GetDisplayRecordsForOutOrdVList(std::vector<ldb_order_info>& out) override;

    // ---- Trade queries ---------------------------------------------------------------------------------------------
    int GetTradeGT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) override;
    int GetTradeLT(const ORDER_PREV_TRADES_KEY* key, ldb_order_info* out, int16_t market) override;
    // No key is passed and this class has no member for a position, so the place to step from has
    // to come from the thread's context or from out. Do not change thread or market in the middle
    // of a walk.
    int GetTradeNext(ldb_order_info* out, int16_t market) override;
    int GetTradePrev(ldb_order_info* out, int16_t market) override;
    int ReadOrderTrade(ldb_order_info* out, int16_t market) override;
    int GetDisplayRecordsFromDB(int direction, ldb_order_info* buffer, IPrevTradesWindow* window,
                                int16_t market) override;
    int GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, ldb_order_info* buffer, IFillTotals* totals,
                              int16_t market) override;
    int GetDisplayRecordsForPrvTrdVList(std::vector<ldb_order_info>& out) override;
    // One fill number can give two records, which is why there are two outputs of the same type;
    // keep their order when passing them on.
    int ReadTrdIdxFillNo(int16_t market, int32_t fillNumber, ldb_order_info* out1, ldb_order_info* out2,
                         int16_t* flag) override;
    // Has no market argument, so the caller has no say in which market is read.
    int GetAllTradesData(std::vector<ldb_order_info>& out) override;
    int GetTradesData(TRADES_DATA_BLOCK* block) override;
    int GetAllLatestTrdes(const ORDER_KIND_STATUS_FILL_KEY* key, std::vector<ldb_order_info>& out,
                          int16_t market) override;
    int GetContractTrades(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out) override;
    // rows is input and output at once: there is no key or filter beside it, so the list has to
    // hold the trades before the call.
    int FillAccountFromGiveUp(std::vector<ldb_order_info>& rows) override;
    int GetMultipleOrdInfo(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market) override;
    int GetNetPosDetails(const ORDER_INDEX_G_KEY* key, std::vector<ldb_order_info>& out, int16_t market) override;
    int GetMultipleOrderTradeStatus(std::vector<ldb_order_info>& out, int16_t market) override;
    // Both overloads take a const block and have no output argument, so beyond the returned int a
    // result can travel only through something the block points to.
    int GetOrderNoFormAccCPCode(const ACC_CP_BLOCK* block) override;
    int GetOrderNoFormAccCPCode(const CONTRACT_ACC_CP_BLOCK* block) override;
    // multiLegOrder is an untyped pointer, so the compiler accepts the address of a wrong
    // structure. The other arguments give no hint about its type either, so the call site has to
    // get it right.
    int GetSpdTradeData(std::vector<LEG_TRD>& out, const void* multiLegOrder, ORDER_INDEX_B_KEY key,
                        IMultiLegStatusWindow* window, int16_t market) override;
    // No record is handed back through an argument; log is the object through which activity can
    // reach the caller. The key is a copy, so stepping on to a further entry needs a new key from
    // the caller.
    int GetActivityRecord(ORDER_ACTIVITY_KEY key, int forward, int16_t market, IActivityLog* log) override;
    int GetTradesFromFillNo(const ORDER_FILL_KEY* key, std::vector<ldb_order_info>& out, int16_t market) override;

    // ---- Unlocked order lookups and small frame reads --------------------------------------------------------------
    int GetLTOrder(ORDER_ACTIVITY_KEY key, ldb_order_info* out, int16_t market) override;
    int ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_order_info* out, int16_t market) override;
    // Differs from the overload above in the type of out alone, which decides between orders and
    // auction orders. A plain nullptr for out fits both and does not compile.
    int ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_auction_order_info* out, int16_t market) override;
    int IsCompEmpty(ldb_watch_composition* out, int16_t market) override;

    // ---- Spread orders (record 10010) ------------------------------------------------------------------------------
    int ReadSpdOrderVersions(double orderNumber, std::vector<ldb_spd_order_info>& out, int16_t market) override;
    int AddSpdOrdConOutLDB(const ldb_spd_order_info* record, int16_t market) override;
    // Mind where the lock flag sits: for spread orders AddSpdOrdTrdLDB has it and
    // AddSpdOrdConOutLDB does not, while for plain and auction orders it is the ConOut method that
    // has it.
    int AddSpdOrdTrdLDB(const ldb_spd_order_info* record, int16_t market, int lockFlag) override;
    int RewriteSpdOrdTrdLDBByOrderNo(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record,
                                     int16_t market) override;
    int RewriteSpdOrdTrdLDB(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record, int16_t market,
                            int lockFlag) override;
    int ReadSpdOrderTrade(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market) override;
    int ReadSpdOrderTradeIndexB(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market,
                                int lockFlag) override;
    int ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY key, SpdRecordList& out, int16_t market) override;
    // The order number comes as a double rather than as the SPD_ORDER_NUMBER_KEY used by the
    // neighbouring reads, and secondHalf is untyped, so the compiler checks neither against that
    // key.
    int GetOrderInfo_SPD(double orderNumber, const void* secondHalf, ldb_spd_order_info* out,
                         int16_t market) override;
    int GetSpreadInfo(SpdRecordList& out) override;
    int GetSpdActivityLog(SPD_ACTIVITY_LOG_BLOCK* block) override;
    int GetSpdDisplayRecordsForOutOrdVList(std::vector<ldb_spd_order_info>& out) override;
    int LDBReadSpdOrd(SPD_READ_CRITERIA criteria) override;
    // Has no type argument, unlike the printing reads for plain and auction orders, so a call
    // copied from one of those has to drop it.
    int ReadOfflnPrintSpdOrder(SpdRecordList& out, const int32_t selection[4], int16_t market, double first,
                               double last) override;

    // ---- Auction orders (record 10022) -----------------------------------------------------------------------------
    int ReadAuctionOrderVersions(double orderNumber, std::vector<ldb_auction_order_info>& out,
                                 int16_t market) override;
    int AddAuctionOrdTrdLDB(const ldb_auction_order_info* record, int16_t market) override;
    int AddAuctionOrdConOutLDB(const ldb_auction_order_info* record, int16_t market, int lockFlag) override;
    int AddAuctionOrderInfoLDB(int16_t market, const ldb_auction_order_info* record) override;
    // record and source have the same const type, so exchanging them compiles. The key is passed
    // separately and by value.
    int AddAuctionOrdUpdLDB(const ldb_auction_order_info* record, const ldb_auction_order_info* source,
                            ORDER_INDEX_B_KEY key, int flag, int16_t market) override;
    int AddAuctionOrdRejLDB(const ldb_auction_order_info* record, ORDER_INDEX_B_KEY key, int16_t hostError,
                            int16_t market) override;
    int RewriteAuctionOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_auction_order_info* record, int16_t market) override;
    // Here the two overloads differ in more than the lock flag: this one takes the key's address,
    // the one above a copy. Adding lockFlag to an existing call therefore also means writing &key
    // for key.
    int RewriteAuctionOrdTrdLDB(const ORDER_INDEX_B_KEY* key, const ldb_auction_order_info* record, int16_t market,
                                int lockFlag) override;
    int RewriteAuctionOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) override;
    int ReadAuctionOrderTrade(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out, int16_t market) override;
    int ReadAuctionOrderTradeByKey(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out,
                                   int16_t market) override;
    int ReadAuctionOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_auction_order_info* out, int16_t market,
                                    int lockFlag) override;
    int ReadAuctionOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_auction_order_info* out,
                                    int16_t market) override;
    // Takes market first and the key by value, whereas ReadAuctionOrderTradeIndexB takes the key's
    // address first and market later.
    int ReadAuctionTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_auction_order_info* out) override;
    int ReadAuctionTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_auction_order_info* out, int16_t market) override;
    int ReadTrdIdxFillNoAuction(int16_t market, int32_t fillNumber, ldb_auction_order_info* out1,
                                ldb_auction_order_info* out2, int16_t* flag) override;
    int ReadOrderTrade(ldb_auction_order_info* out, int16_t market) override;
    int GetTradeGT(const ORDER_PREV_TRADES_KEY* key, ldb_auction_order_info* out, int16_t market) override;
    int GetTradeLT(const ORDER_PREV_TRADES_KEY* key, ldb_auction_order_info* out, int16_t market) override;
    // The type of out selects the auction form. Use ldb_auction_order_info through the whole walk,
    // since an ldb_order_info in one of the calls quietly picks the overload for plain orders.
    int GetTradeNext(ldb_auction_order_info* out, int16_t market) override;
    int GetTradePrev(ldb_auction_order_info* out, int16_t market) override;
    int GetAllAuctionData(std::vector<ldb_auction_order_info>& out) override;
    int GetAuctionOrderTradeInfo(AuctionRecordList& out, int16_t market) override;
    int GetAuctionOrdTrdNumbers(std::vector<double>& out, int type, int16_t market) override;
    // Fills an OrderRecordList, as the read for plain orders does, and not the AuctionRecordList
    // of GetAuctionOrderTradeInfo, so the two auction results cannot share a list variable.
    int ReadOfflnPrintAuctionOrder(OrderRecordList& out, const int32_t selection[4], int type, int16_t market,
                                   double first, double last) override;
    int GetDisplayRecordsFromDB(int direction, ldb_auction_order_info* buffer, IAuctionPrevTradesWindow* window,
                                int16_t market) override;
    int GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, ldb_auction_order_info* buffer,
                              IAuctionFillTotals* totals, int16_t market) override;
    // rowOutput is untyped, and firstRows and lastRows carry no length of their own, so the caller
    // has to make them fit the page asked for. The interface and the row type are the auction
    // ones, unlike in GetAllFOLDBOORecords.
    int GetAllCMLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput, int pageSize,
                             int listIndex, IAuctionOutstandingWindow* window, ldb_auction_order_info* firstRows,
                             ldb_auction_order_info* lastRows, int mode, const int32_t* flags) override;

    // ---- Give-ups (record 10012) and exercise / position-liquidation requests (10011) ------------------------------
    int AddGiveUpInfoLDB(int16_t market, const ldb_gvup_info* record) override;
    int RewriteGiveUpInfoLDB(int16_t market, GVUP_ORDER_TRADE_KEY key, const ldb_gvup_info* record) override;
    int ReadGiveUpInfo(int16_t market, GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out) override;
    // Takes an order number and a trade number beside the key and has market last, while
    // ReadGiveUpInfo has market first and needs the key alone.
    int GetGiveupStruct(GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out, double orderNumber, int32_t tradeNumber,
                        int16_t market) override;
    int GetGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) override;
    int GetMultipleGvUpInfo(int16_t market, std::vector<ldb_gvup_info>& out) override;
    // Same arguments as GetMultipleGvUpInfo in the opposite order: the list first, then market.
    int ReadMultipleGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) override;
    // The record is copied in, so a field changed while it is stored does not show in the caller's
    // copy. Read the record back if the stored values are needed.
    int AddExPlRec(ldb_expl_info record, int16_t market) override;
    int RewriteExPlRec(ldb_expl_info record, int16_t market) override;
    int GetExPLOnExplNo(const double* requestNumber, ldb_expl_info* out, int16_t market) override;
    // A key object selects this overload; the address of a double, as in GetExPLOnExplNo(&number,
    // out, market), selects the one above.
    int GetExPLOnExplNo(const EXPL_NUMBER_KEY& key, ldb_expl_info* out, int16_t market) override;
    int SupersedeExPlRec(ldb_expl_info next, int16_t market) override;
    int GetExPlRecords(EXPL_SEARCH_BLOCK* block) override;
    // This and the next two searches take the same block type, so the method called is what picks
    // the search. Calling the wrong one compiles without a warning.
    int GetExPlAllProCli(EXPL_KEY_SEARCH_BLOCK* block) override;
    int GetExPlAllPro(EXPL_KEY_SEARCH_BLOCK* block) override;
    int GetExPlAccNo(EXPL_KEY_SEARCH_BLOCK* block) override;
    int GetAllExPlNum(std::vector<double>& out, int16_t market) override;
    int GetExPlInfo(ExPlRecordList& out) override;
    // Reads three selection values, against four in the printing reads for orders, spread orders
    // and auction orders.
    int ReadOfflnPrintExPl(ExPlRecordList& out, const int32_t selection[3], int16_t market, double first,
                           double last) override;

    // ---- SUOQL records, sequence numbers and contract-wide order updates -------------------------------------------
    int CheckSymbolInSUOQLLDB(const char* symbol, int16_t market) override;
    // Needs no symbol, so it can start where none is known yet; the two reads that follow expect
    // one from the caller.
    int ReadSUOQLFirstRecord(ldb_suoql_info* out, int16_t market) override;
    int ReadSUOQLRecordEQ(const char* symbol, ldb_suoql_info* out, int16_t market) override;
    int ReadSUOQLRecordGT(const char* symbol, ldb_suoql_info* out, int16_t market) override;
    int RewriteSUOQLLDB(const SUOQL_REWRITE_BLOCK* block) override;
    // The block is writable because the record read has no other way back to the caller.
    // RewriteSUOQLLDB takes its block as const.
    int ReadSUOQLRecordByKey(SUOQL_KEY_BLOCK* block) override;
    // The two totals are int32_t, so neither can show more than 2147483647; the order totals above
    // are doubles. The caller supplies room for two values.
    int ReadSUOQLTotals(int32_t totals[2], int16_t market) override;
    int AdjustSUOQLQuantities(SUOQL_ADJUST_BLOCK block) override;
    int UpdateSUOQLLDB(const SUOQL_RESPONSE* response, int16_t market) override;
    int UpdateSUOQLLDBOnResponse(SUOQL_ON_RESPONSE_BLOCK block) override;
    int SetIntSeq(int32_t value1, int32_t value2, int16_t market) override;
    // value1 and value2 are told apart by position alone. As with RewriteOrdTrdLDB, leaving out
    // lockFlag selects the shorter overload.
    int SetIntSeq(int32_t value1, int32_t value2, int16_t market, int lockFlag) override;
    int GetLastIntSeqNo(ldb_sequence_info* out, int16_t market) override;
    int StoreUniqueSeqNo(int32_t value, int16_t market) override;
    int GetUniqueSeqNo(int32_t* out, int16_t market) override;
    // marketType and market are different things: market chooses the database context and is -1, 0
    // or 1, while marketType describes the orders concerned. Both are int16_t, with rowKind and
    // price between them.
    int UpdateOrdersOnContractToken(int32_t token, int16_t marketType, int16_t rowKind, int32_t price,
                                    int16_t market) override;
    int UpdateOrdersOnContractDesc(CONTRACT_DESC_UPDATE block) override;

    // Builds the stop-loss key 8069 value from an outstanding-order criteria block.
    static void FillIndexForStopLossBookFO(ORDER_STOP_LOSS_KEY* out, const ORDER_CRITERIA_KEY* criteria);
    // The instrument's number for the transaction-cost operations; -1 when
    // the name is not a valid instrument.
    int32_t GetInstrumentId(const char* name);

    // ==== Clients, portfolios, short descriptors, positions, limits and messages (results: CKorvexDB.h).
    // ---- Clients (10016) and debarred clients (10019) --------------------------------------------------------------
    int AddClient(const ldb_client_info& client) override;
    // Debarred clients use the same ldb_client_info as clients, so the type does not protect
    // against storing a record in the wrong table; the method name is what separates 10019 from
    // 10016.
    int AddDebarredClient(const ldb_client_info& client) override;
    int ModifyClientDB(const ldb_client_info& client) override;
    int ModifyDebarredClientDB(const ldb_client_info& client) override;
    int DeleteClient(const ldb_client_info& client) override;
    int DeleteDebarredClient(const ldb_client_info& client) override;
    int RestoreClients(const std::vector<ldb_client_info>& clients) override;
    int RestoreDebClients(const std::vector<ldb_client_info>& clients) override;
    // The account comes before the broker id, here and in the other lookups of this group that
    // take both. Both are plain texts, so the compiler does not catch an exchange.
    int IsClientPresent(const char* account, const char* brokerId) override;
    int IsDebarredClient(const char* account, const char* brokerId) override;
    int GetClientInfo(const char* account, const char* brokerId, ldb_client_info& out) override;
    int IsDebarredCliDBEmpty() override;
    int SearchClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) override;
    int SearchDebarredClientDB(const CLIENT_SEARCH& search, std::vector<ldb_client_info>& out) override;
    int ReadMultipleClient(std::vector<ldb_client_info>& out) override;
    int ReadClientByAccount(std::vector<ldb_client_info>& out) override;
    int ReadClientInfo(const char* brokerId, std::vector<ldb_client_info>& out) override;
    // The one client operation in this group with a market argument.
    int GetClientAccInfo(const char* account, const char* brokerId, std::vector<ldb_client_info>& out,
                         int16_t market) override;

    // ---- Portfolios (10002) ----------------------------------------------------------------------------------------
    int AddPortfRecord(ldb_portf_info& entry, int16_t market) override;
    int DeleteLDBPortfRecord(const char* name, int16_t market) override;
    // Takes a token without a portfolio name, so it cannot be limited to one portfolio;
    // DeleteLDBPortfRecord takes a name without a token and cannot be limited to one contract.
    int DeletePortfToken(int32_t token, int16_t market) override;
    // count is the sole statement of how many entries there are, so it must not exceed the array.
    // The entries are not const and may be changed by the call.
    int OnPortfResponce(int count, PORTF_RESPONSE_ENTRY* entries, int16_t market) override;
    int RestorePortfolios(const std::vector<ldb_portf_info>& entries, int16_t market) override;
    int PortfolioExists(const char* name, ldb_portf_info& out, int16_t market) override;
    int GetPortfolioInfo(ldb_portf_info& out, int16_t market) override;
    int ReadPortfolioInfo(ldb_portf_info& out, int16_t market) override;
    int ReadPortfolioInfo1(ldb_portf_info& entry, const char* name, int16_t market) override;
    int ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info& out, int16_t market) override;
    int ReadMultiplePortf(const char* name, std::vector<ldb_portf_info>& out, int16_t market) override;
    int ReadMultiplePortfNames(std::vector<ldb_portf_info>& out, int16_t market) override;
    int GetMultiplePortf(std::vector<ldb_portf_info>& out, int16_t market) override;
    int GetTotalPortfSecurities(const char* name, std::vector<ldb_portf_info>& out, int16_t market) override;
    int GetMultipleSecByPorf(const char* name, std::vector<ldb_security_info>& contracts,
                             std::vector<ldb_portf_info>& entries, int16_t market) override;
    int ReadAllExchPortfsFull(std::vector<ldb_portf_info>& out, int16_t market) override;
    // The time comes back through out and the int is the status. GetLastContractUpdateTime and
    // GetLastAssetUpdateTime return the time itself, so do not test their results in the same way.
    int GetPortfUpdateTime(int32_t& out, int16_t market) override;
    int AnyPortfRecord(int16_t market) override;
    int ReadMultiplePortfAndSec(int16_t market) override;

    // ---- Short descriptors (10004) ---------------------------------------------------------------------------------
    int AddOrRewriteSecDes(int16_t marketType, int32_t token, const char* text, int16_t market) override;
    int DeleteLDBSecDes(int16_t marketType, int32_t token, int16_t market) override;
    int PurgeSecDes(int16_t market) override;
    int RestoreSecDes(const std::vector<ldb_shortdescriptor_info>& records, int16_t market) override;
    int GetShortDescByKey(const char* text, ldb_shortdescriptor_info& out, int16_t market) override;
    int GetShortDescByKindToken(int16_t marketType, int32_t token, ldb_shortdescriptor_info& out,
                                int16_t market) override;
    // Leaves out the marketType that GetShortDescByKindToken asks for, so the caller cannot choose
    // between descriptors of one token that differ in marketType.
    int GetShortDescByToken(int32_t token, ldb_shortdescriptor_info& out, int16_t market) override;
    int CheckSecDesName(const char* text, int16_t marketType, int32_t token, int16_t market) override;
    int GetSDInfo(const char* text, std::vector<ldb_shortdescriptor_info>& out, int16_t market) override;
    int GetMultipleSDName(const std::vector<ldb_security_info>& contracts, std::vector<std::string>& out,
                          int16_t marketType, int16_t market) override;
    int GetAllSDNames(std::vector<ldb_shortdescriptor_info>& out, int16_t market) override;
    // contracts is writable here but const in GetMultipleSDName, so do not count on it being
    // unchanged afterwards.
    int GetAllSD(std::vector<ldb_security_info>& contracts, std::vector<ldb_shortdescriptor_info>& out,
                 int16_t market) override;

    // ---- Open positions (10013), proprietary (10018), cumulative (10024) -------------------------------------------
    int GetOpNpInfo(int32_t token, const char* account, ldb_opnp_info& out, int16_t market) override;
    int GetOpNpDetails(int32_t token, const char* account, std::vector<ldb_opnp_info>& out, int16_t market) override;
    int GetMultipleOpNpInfo(std::vector<ldb_opnp_info>& out, int16_t market) override;
    int UpdateNetPos(const OPNP_TOKEN_ACC_KEY& key, const ldb_opnp_info& record, int16_t market) override;
    int GetMultipleProOpNpInfo(std::vector<ldb_opnp_pro_info>& out, int16_t market) override;
    int GetOpNpInSeq(std::vector<ldb_opnp_pro_info>& out, int16_t market) override;
    int GetOpNpProDetails(int32_t token, const char* text14, int16_t value, const char* text16,
                          std::vector<ldb_opnp_pro_info>& out, int16_t market) override;
    int WriteNetPosition(const std::vector<ldb_netpos_info>& records) override;
    int ReplaceNetPositions(const std::vector<ldb_netpos_info>& records) override;
    int GetAllCummulativeNetPositionData(std::vector<ldb_netpos_info>& out) override;
    // The map holds one record per text key, so two records with an equal key cannot both be in
    // it. Use the vector overload when every record counts.
    int GetAllCummulativeNetPositionData(std::map<std::string, ldb_netpos_info>& out) override;

    // ---- Order defaults (10014), price limits (10016, 10015), costs (10025) ----------------------------------------
    int GetOrdDefault(ldb_ord_default_info& out, int16_t market) override;
    int AddOrdDefault(const ldb_ord_default_info& record, int16_t market) override;
    // The record is writable here, unlike in AddOrdDefault, so a temporary or a const record
    // cannot be passed.
    int RestoreOrdDefault(ldb_ord_default_info& record, int16_t market) override;
    // out is the first argument here, ahead of the inputs, as it also is in
    // ReadTransactionCostFromDBFirstRecord.
    int FetchEntryLimit(ldb_user_price_limit& out, const char* instrument, char side) override;
    int InitOrderPriceLimits(ldb_user_price_limit& out) override;
    int UpdateOrderPriceLimit(const ldb_user_price_limit& entered) override;
    int UpdtLDBUserPriceLimits(const CONTRACT_LIMIT_SOURCE& contract) override;
    // Five texts in a row, told apart by position alone: instrument, symbol, expiry, strike,
    // option type. Expiry and strike are expected as text, not as numbers.
    int GetOrdEntLim(const char* instrument, const char* symbol, const char* expiryText, const char* strikeText,
                     const char* optionType, std::vector<ldb_ord_ent_lim>& out) override;
    int GetOrdEntInfo(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) override;
    int GetOrdEntLimValues(const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) override;
    int AddTransactionCostToDB(const ldb_transaction_cost_inst& record, int16_t market) override;
    int ReplaceTransactionCosts(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) override;
    // There is no separate key, so what to look up has to be set in record before the call. The
    // same object then receives the result, so keep a copy if the request is needed later.
    int ReadTransactionCostFromDB(ldb_transaction_cost_inst& record, int16_t market) override;
    int ReadTransactionCostFromDBFirstRecord(ldb_transaction_cost_inst& out, int16_t market, int klass) override;
    int UpdateTransactionCostTableForNewInstruments(int16_t market) override;
    int RestoreTransactionCost(const std::vector<ldb_transaction_cost_inst>& records, int16_t market) override;
    // Takes the address of the value, where StoreUniqueSeqNo takes the value itself; a literal
    // such as 5 has to be put in a variable first.
    int RestoreUniqueSeqNo(const int32_t* value, int16_t market) override;

    // ---- Messages (10000) ------------------------------------------------------------------------------------------
    int AddMessage(const ldb_message_info& record, int16_t market) override;
    int AddMessageRecord(const ldb_message_info& record, int16_t market, int lockFlag) override;
    int GetFirstMsgTime(int32_t& out, int16_t market) override;
    int GetLastMsgTime(int32_t& out, int16_t market) override;
    int GetLastMsgSeqNo(uint32_t out[2], int16_t market) override;
    // stream and market are neighbours of the same type, stream first. out needs room for two
    // uint32_t values.
    int GetLastSeqNo(uint32_t out[2], int16_t stream, int16_t market) override;
    int GetLastSeqNoForDwnloadReq(uint32_t out[2], int16_t market) override;
    int AnyNewMessage(int32_t messageTime, int16_t market) override;
    // Takes the sequence number as two 32-bit halves, the low one first: low 5 and high 1 together
    // stand for 4294967301. The number of arguments separates this test from the one by time
    // above.
    int AnyNewMessage(uint32_t sequenceLow, uint32_t sequenceHigh, int16_t market) override;
    int IsMsgRecordPresent(const char* timeText, int16_t market, int lockFlag) override;
    int IsMsgPresent(const char* timeText, int16_t market) override;
    int IsSameMessageStored(const ldb_message_info& record, int16_t market) override;
    int ReadLDBMessages(const READ_MSG_REQUEST& request) override;
    int GetAllFilteredMsgLines(std::vector<std::string>& out, int16_t market) override;
    int GetLatestMsgLines(std::vector<std::string>& first, std::vector<std::string>& second, int limit,
                          int16_t market) override;
    // keys is writable and comes first, the lines come last. A map kept by the caller between
    // calls carries its entries into the next one, so clear it when a fresh start is wanted.
    int ReadMultipleMessages(std::map<std::string, int>& keys, int16_t transactionCode, int16_t market,
                             std::vector<std::string>& out) override;

    // ==== Contracts, instruments, spreads, participants, assets and market data (results: CKorvexDB.h).
    // ---- Instruments and contracts (common records 1001 and 1002): single reads, tests and writers -----------------
    int GetInstrumentInfo(const char* name, ldb_instrument_info* out) override;
    // The id has 16 bits, so a wider number is narrowed at the call: 65537 would arrive as 1.
    // Instruments and contracts are in the common database, where ReadStamp takes their stamps
    // too, so these reads need no market argument.
    int GetInstrumentById(int16_t id, ldb_instrument_info* out) override;
    int ValidateInstrument(const char* name, ldb_instrument_info* out) override;
    int32_t GetPrecedingInstrument() override;
    int HasInstruments() override;
    int GetSecurityInfoByToken(int32_t token, ldb_security_info* out) override;
    int GetContractInfo(int32_t token, ldb_security_info* out) override;
    int GetSecInfo(int32_t token, ldb_security_info* out) override;
    int GetSecInfobLock(int32_t token, ldb_security_info* out, int lockFlag) override;
    int ReadContractSummaryByToken(int32_t token, ldb_security_info* out) override;
    int GetSecInfoByToken(int32_t token, ldb_security_info* out) override;
    int GetAssetTokenWithStrike(int32_t token, ldb_security_info* out) override;
    int GetSecurityDataFromToken(int32_t token, ldb_security_info* out) override;
    int GetSecurityDataFromToken(int32_t token, ldb_security_info* out, int withExpiry) override;
    int GetSecurityData(int32_t token, ldb_security_info* out) override;
    int ReadSecurityInfo(int32_t token, ldb_security_info* out) override;
    int ReadContractTailValue(int32_t token, ldb_security_info* out) override;
    int16_t GetSecurityFlags(int32_t token) override;
    // result is kept apart from the returned flags, so the outcome does not have to be read out of
    // the flag value. GetSecurityFlags has no such argument.
    int16_t GetTickerFlags(int32_t token, int* result) override;
    int IsSecurityValid(int32_t token) override;
    int IsSecurityValid(int32_t token, int mode) override;
    // No token is passed, so the place to go on from has to come from out or from the thread's
    // context. Do not hand it an unset record in the middle of a walk.
    int ReadNextSecurityInfoByToken(ldb_security_info* out) override;
    int IsSameContract(const CONTRACT_DESC& desc, const ldb_security_info& s) override;
    int LDBReadContract(CONTRACT_DESC desc, ldb_security_info* out) override;
    // desc is writable here, while GetSecurityStatus takes the same descriptor as const, so its
    // fields may differ after the call.
    int LDBSecurityStatusInfo(CONTRACT_DESC* desc, ldb_security_info* out) override;
    int GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) override;
    int GetSecurityForNetPos(CONTRACT_DESC desc, ldb_security_info* out) override;
    int ReadSecurityInfoByInstru(const CONTRACT_DESC* desc, ldb_security_info* out) override;
    int GetSecurityToken(CONTRACT_DESC desc, int32_t* token) override;
    int GetDescriptorValue(CONTRACT_DESC desc, int32_t* value) override;
    int SecInfoExists(CONTRACT_DESC desc, ldb_security_info* out) override;
    int GetSymbolContractInfo(const char* symbol, ldb_security_info* out) override;
    int GetTokenNo(const char* symbol, const char* series, int32_t* token) override;
    int GetCMSecurityInfo(const char* symbol, const char* series, ldb_security_info* out) override;
    // instrument is written to the caller's memory and has no length beside it, so the buffer must
    // have room for the name and its closing zero.
    int GetInstrument(const char* symbol, const char* series, char* instrument) override;
    int CheckSymbolInLDB(const char* symbol, const char* series) override;
    int HasXXSeriesContract(const char* symbol) override;
    int GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument, int32_t* token) override;
    int GetTokenByIntPair(int32_t first, int32_t second, int32_t* token) override;
    int HasContracts() override;
    int32_t GetLastContractUpdateTime(int mode) override;
    // The second argument is declared unused but has no default, so callers still have to pass a
    // value for it.
    int WriteSecInfo(int32_t token, int unused, const SEC_FLAGS_SOURCE* source) override;
    int UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status) override;
    // ownTransaction matters to a caller that already has a transaction open on the same context,
    // for instance through BeginBatch. bookType and status are neighbours of the same type,
    // bookType first.
    int UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status, int ownTransaction) override;

    // ---- Contracts, securities, participants, spreads and cross-currency contracts from master lines ---------------
    void LoadDBObjectContract(ldb_security_info* out, const CONTRACT_FILE_LINE* line) override;
    // Returns nothing, so the caller gets no status for a line that does not fit; the line itself
    // is const and stays as it was read.
    void LoadDBObjectSpdContract(ldb_spdcontract_info* out, const SPDCONTRACT_FILE_LINE* line) override;
    void LoadDBObjectCrossCurrContract(ldb_crosscurrency_info* out, const CROSSCURR_FILE_LINE* line) override;
    // The line is writable here, whereas LoadDBObjectContract takes it as const, so do not reuse
    // its fields afterwards as if they were still the text from the file.
    int UpdateContractData(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) override;
    // market is an int32_t here and stands with the id; the int16_t market of the user-database
    // calls is the one that chooses a context.
    int GetParticpantInfo(int32_t market, const char* id, ldb_participant_info* out) override;
    int UpdateParticipantData(int32_t market, const char* id, PARTICIPANT_FILE_LINE* line, int lookup,
                              platform::CrtFile* log) override;
    int32_t GetPrecedingParticipant(int32_t market) override;
    int InitParticipantsIfEmpty() override;
    int InitialiseSpdContractInfo() override;
    int InitCrossCurrencyContractInfo() override;
    int RewriteSpdContractInfo(SPDCONTRACT_FILE_LINE* line, int32_t sequence) override;
    int RewriteCrossCurrContractInfo(CROSSCURR_FILE_LINE* line, int32_t sequence) override;
    int GetSpdContractInfo(const char* instrument, const char* symbol, const char* name,
                           ldb_spdcontract_info* out) override;
    // Finds the spread by its two leg tokens instead of by three texts. The legs are ordered
    // arguments, so pass them in the order in which the spread holds them.
    int GetSpdContractInfo(int32_t leg1, int32_t leg2, ldb_spdcontract_info* out) override;
    int GetCrossCurrencyContractInfo(const char* instrument, const char* symbol, const char* name,
                                     ldb_crosscurrency_info* out) override;
    int GetCrossCurrencyContractInfo(int32_t token1, int32_t token2, ldb_crosscurrency_info* out) override;
    int UpdateSecurityData(int32_t token, SECURITY_FILE_LINE* line, int lookup, platform::CrtFile* log) override;
    void LoadDBObjectSecurity(ldb_security_info* out, const SECURITY_FILE_LINE* line) override;
    // Three of the six arguments are declared unused, the first two and the fifth, but they have
    // no defaults and keep their places; lookup and lineNumber stand on either side of the last
    // one.
    int UpdateSpdContractData(int unused1, int unused2, SPDCONTRACT_FILE_LINE* line, int lookup, int unused3,
                              int32_t lineNumber) override;

    // ---- Underlying assets (common record 1005) --------------------------------------------------------------------
    int InitialiseAssetDB(ASSET_INIT_SOURCE source) override;
    int GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) override;
    int ReadAssetInfo(int32_t token, ldb_asset_info* out) override;
    int GetAssetPrices(int32_t token, ldb_asset_info* out) override;
    int GetAssetByName(const char* name, ldb_asset_info* out) override;
    int GetAllAssetRecords(std::map<int32_t, std::string>& names, int32_t* count) override;
    // The value type of the map selects the overload: plain names above, names with precision
    // here. The map has to be declared with exactly that type.
    int GetAllAssetRecords(std::map<int32_t, ASSETNAMEPRECISION>& assets, int32_t* count) override;
    // The list owns its records through unique_ptr: clearing it frees them, and it can be moved
    // but not copied. Do not keep a raw pointer to a record longer than the list.
    int GetAssetsByTokens(std::vector<std::unique_ptr<ldb_asset_info>>& out, const std::vector<int32_t>& tokens,
                          int byTokens) override;
    int GetAllAssetsByToken(std::vector<ldb_asset_info>& out) override;
    int GetAllAssetsForClient(const char* prefix, std::vector<ldb_asset_info>& out, int16_t mode) override;
    int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) override;
    int32_t GetLastAssetUpdateTime() override;
    int WriteAssetInfo(ldb_asset_info source) override;
    // This and the neighbouring asset writers share one parameter type and take it by value, so
    // the method name alone tells which kind of asset data is being stored.
    int WriteDealPriceFromAssetBcast(ldb_asset_info source) override;
    int WriteBidAskPriceFromOTCMBP(ldb_asset_info source) override;
    int UpdtAssetDBOnVolDomForIntRateBcast(ldb_asset_info source) override;

    // ---- Market information per contract, book and auction, and the day tables beside it ---------------------------
    int GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) override;
    int LoadMarketInfo(int32_t token, int32_t book, ldb_market_info* out) override;
    int GetMarketInfoByToken2(int32_t token, ldb_market_info* out) override;
    int GetMarketInfo(int32_t token, ldb_market_info* out) override;
    // Takes no market in spite of its name: a token goes in, and a price comes back instead of a
    // record.
    int GetMarketInfoByMarket(int32_t token, int32_t* price) override;
    int GetLastTradedPrice(int32_t token, int32_t* price) override;
    int GetSpotFromMktInfo(int32_t token, int32_t* quote) override;
    int GetBestTraderid(int32_t token, int32_t book, ldb_market_info* out) override;
    int GetMBOInfo(int32_t token, int32_t book, ldb_market_info* out) override;
    // The key type names token, book and auction together, where GetMarketInfoByToken has token
    // and book alone; use it when the auction has to be told apart.
    int GetPrvTrdStatusInfo(const MKT_TOKEN_BOOK_AUCTION_KEY* key, ldb_market_info* out) override;
    int ReadMarketInfoList(std::vector<std::unique_ptr<ldb_market_info>>& list,
                           const std::vector<MKT_TOKEN_BOOK_AUCTION_KEY>& keys, int byKeys) override;
    // The longer form lets the caller state the transaction handling; the three-argument form
    // below gives no such choice.
    int UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record, int ownTransaction) override;
    int UpdateMktInfo(int32_t token, int32_t book, const ldb_market_info* record) override;
    int UpdateMktInfoOnMBOUpdt(int32_t token, int32_t book, const ldb_market_info* record) override;
    // auctionStatus is untyped, so the compiler does not check what it points to.
    int UpdateMktInfoAuctionStatus(int32_t token, int32_t book, const void* auctionStatus) override;
    int UpdateMktInfoOnAuctionMsg(const char* symbol, int16_t auctionNumber, char status) override;
    int InitialiseDayTables() override;
    int SetCommonStatusFlag() override;
    int UpdateYearHighLowData(int32_t token, const ldb_hilo_info* data) override;
    int GetYearHighLowData(int32_t token, ldb_hilo_info* out) override;
    int UpdateSpdMktInfo(int32_t token1, int32_t token2, const ldb_spmkt_info* data) override;
    int GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) override;
    int GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) override;

    // ---- Market watch compositions and watch records (user database) -----------------------------------------------
    int GetWatchComposition(int16_t watch, int16_t entry, ldb_watch_composition* out, int16_t market) override;
    int ReadWatchComposition(int16_t watch, std::vector<ldb_watch_composition>& out, int16_t market,
                             int maxCount) override;
    int WriteWatchComposition(const ldb_watch_composition* entry, int16_t market, int overwrite) override;
    // watch and entryNumber are neighbours of the same type, the watch first. status is a second
    // result beside the returned int.
    int UpdateWatchComposition(int16_t watch, int16_t entryNumber, const ldb_watch_composition* entry,
                               int16_t* status, int16_t market, int create) override;
    int GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out,
                       int16_t market) override;
    // token, entryType and value name the row here just as in GetWatchRecord, so use the same
    // three values to read back what was written.
    int WriteWatchRecord(int32_t token, int16_t entryType, int32_t value, const ldb_watch_record* row,
                         int16_t market, int create) override;
    int AddWatchRecordPlaceholder(int16_t market) override;
    int AddWatchRecordPlaceholders(int count, int16_t market) override;
    // Takes many entries in one call with one overwrite choice for the whole list; entries that
    // need different choices go through WriteWatchComposition.
    int WriteWatchCompositions(const std::vector<ldb_watch_composition>& entries, int16_t market,
                               int overwrite) override;
    int16_t UpdateWatchRecordOnBcast(int32_t token, int16_t bookType, int16_t auctionNumber,
                                     const ldb_watch_record* row, int16_t* result, int16_t market) override;

    // ---- Contract and instrument lists -----------------------------------------------------------------------------
    int GetMultipleSecurity(CONTRACT_DESC, SecurityList& list) override;
    // The unnamed descriptor still has to be passed: it is what separates this overload from the
    // one that takes a name.
    int GetMultipleSecurity(CONTRACT_DESC, SecurityList& list, int skipAssets) override;
    int GetMultipleSecurity(const char* name, SecurityList& list) override;
    int GetMultipleSecBySelection(CONTRACT_DESC selection, SecurityList& list) override;
    int GetMultipleSecBySelection(const char* name, CONTRACT_DESC selection, SecurityList& list) override;
    int GetMultipleSecRecord(CONTRACT_DESC, SecurityList& list, int stop) override;
    int GetMultipleSecByKey(CONTRACT_DESC desc, SecurityList& list, int matchExpiry, int matchStrike) override;
    // entries is a bare byte pointer, so entryCount must not claim more than the memory behind it
    // holds.
    int ReadMultipleSec(int32_t firstToken, SecurityList& list, const uint8_t* entries, size_t entryCount) override;
    int GetFirstSecurity(std::vector<ldb_security_info>& out) override;
    // Holds its records through unique_ptr, while GetFirstSecurity fills a vector of plain
    // records; code written for one does not fit the other.
    int GetAllInstruments(std::vector<std::unique_ptr<ldb_instrument_info>>& list) override;
    int ReadMultipleInstrument(std::vector<std::unique_ptr<ldb_instrument_info>>& list) override;

    // ---- Contract, spread, instrument and participant changes from the host, and market status ---------------------
    int UpdateContractFromHost(HOST_CONTRACT_UPDATE update) override;
    // written and received have the same const type, so exchanging the two contracts compiles; the
    // written one comes first.
    int UpdateSpdContractLegs(const ldb_security_info* written, const ldb_security_info* received,
                              int deleteFlag) override;
    // Completes a spread record in the caller's memory, so the record has to be filled with its
    // own data before the call.
    int FillSpdContractLegData(ldb_spdcontract_info* spread) override;
    int UpdateSpdContractToken(HOST_SPREAD_UPDATE update) override;
    int UpdateInstrumentFromHost(HOST_INSTRUMENT_UPDATE update) override;
    int UpdateParticipantFromHost(HOST_PARTICIPANT_UPDATE update) override;
    int UpdateMarketStatusFromHost(int32_t token, ldb_security_info received) override;
    int UpdateSecurityStatusList(const std::vector<SECURITY_STATUS_ITEM>& items) override;
    // The upper token is named endToken here and lastToken in UpdateAllSecurityStatus, so check
    // whether it is included before carrying a range over from one to the other.
    int SetMarketStatusRange(int open, int unused, int32_t firstToken, int32_t endToken) override;
    int SetNormalMarketStatus(int16_t status, int tokenClass) override;
    int UpdateAllSecurityStatus(int16_t status, int market, int32_t firstToken, int32_t lastToken) override;
    int UpdateAssetPriceParams(int32_t assetToken, int32_t multiplier, int16_t precision) override;

    // ---- Indices, index values, industry tables and the index map --------------------------------------------------
    int GetIndexInfo(int32_t token, ldb_index_info* out) override;
    int GetIndexValue(int32_t token, ldb_index_info* out) override;
    int ReadIndexInfo(const char* name, std::vector<std::unique_ptr<ldb_index_info>>& list) override;
    // The map holds one value per name and count is reported beside it; the vector overload below
    // has neither a map key nor a count.
    int GetAllIndexTokens(std::map<std::string, int32_t>& closes, int32_t* count) override;
    int GetAllIndexTokens(std::vector<INDEX_TOKEN>& list) override;
    int GetDistinctIndexInfo(std::vector<ldb_index_info>& list) override;
    int ReadFirstIndexInfo() override;
    int IsIndexInfoConsistent() override;
    int InitialiseIndexDB(const ldb_index_info* record) override;
    // message is raw bytes without an end mark, so length has to be the true number of readable
    // bytes.
    int UpdtIndexOnBcast(const uint8_t* message, size_t length) override;
    int DeleteInvalidIndexInfoData(const std::vector<INDEX_DATA>& list) override;
    int AddIndexValuesToLDB(const char* name, int32_t value, int32_t time) override;
    int GetIndexGraphPoints(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count) override;
    int ReadIndustryIndexFirstRecord(ldb_industry_info* out) override;
    int ReadIndustryRecordGT(const char* name, ldb_industry_info* out) override;
    int ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) override;
    int ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) override;
    int ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) override;
    int ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) override;
    int AddSubSectorIndexToLDB(const ldb_subsector_info* record) override;
    int UpdateBcastMapTable(const ldb_bcmp_info* entry) override;
    int ReadBcastMapInfo(const char* changedName, ldb_bcmp_info* out) override;
    // Looks up by bcastName, while ReadBcastMapInfo looks up by changedName. Both take a plain
    // text and the same output type, so using the wrong one compiles.
    int ReadBcastMapRecord(const char* bcastName, ldb_bcmp_info* out) override;
    int ReadFirstBcastMapInfo(ldb_bcmp_info* out) override;
    int ReadFirstBcastMap() override;
    // Has no arguments, so the map it applies has to be stored already; call it after the
    // UpdateBcastMapTable calls that should take effect.
    int ApplyBcastMapToIndexInfo() override;

    // ---- Spread and cross-currency lists, buy-back, OTC market by price, open interest, rates, CM market information and option-pricing settings ---
    int GetSpdContractsByLeg(SPD_LIST_KEY selection,
                             std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) override;
    int GetAllSpdContracts(SPD_LIST_KEY selection, std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) override;
    // The list owns the contracts it receives, and the selection is a copy, so the caller's key
    // can be reused or changed at once.
    int GetCrossCurrContractsBySelection(CC_LIST_KEY selection,
                                         std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) override;
    int GetAllCrossCurrContracts(CC_LIST_KEY selection,
                                 std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) override;
    int GetAllBuyBackRecs(std::vector<ldb_buyback_info>& out) override;
    int UpdateBuyBackLDB(ldb_buyback_info record) override;
    int GetOTCMBPInfo(int32_t assetToken, OTC_MBP_VIEW* out) override;
    int UpdateOTCMktInfo(int32_t assetToken, const ldb_otcmbp_info* source) override;
    int GetOIInfo(int32_t token, ldb_oi_info* out) override;
    // Besides the yes or no it has an out record, so the caller has to supply one even when just
    // the answer matters.
    int IsOIInfoPresent(int32_t token, ldb_oi_info* out) override;
    int UpdateOIData(int32_t token, const ldb_oi_info* source, int flag) override;
    int UpdateOIDataShared(int32_t token, const ldb_oi_info* source, int* status) override;
    int GetDivIrate(int32_t token, ldb_divirate_info* out, int16_t market) override;
    // The dividend yield comes before the interest rate, and both are whole numbers, so a
    // fractional argument loses its fraction on the way in.
    int SetDivIrate(int32_t token, int32_t dividendYield, int32_t interestRate, int16_t market) override;
    int AddCMMktInfoRecord(const ldb_cm_mkt_info* record, int16_t market) override;
    int ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int16_t market) override;
    int UpdateCMMktInfo(const ldb_cm_mkt_info* record, int16_t market) override;
    // kind is an int32_t here but a char in the two writers below. A character converts silently,
    // 'A' arriving as 65, and kind can be exchanged with assetToken unnoticed.
    int GetAssetVolIntRateFromDB(int32_t kind, int32_t assetToken, int32_t* out) override;
    int GetAllAssetVolIntRates(std::vector<ldb_assetvolforintrate_info>& out) override;
    // The order is volatility, foreign rate, domestic rate, all of one type;
    // WriteUserAssetVolIntRateDB keeps the same order and adds choice at the end.
    int InitAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                              int32_t assetToken) override;
    int WriteUserAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                                   int32_t assetToken, char choice) override;

    // ---- Corporate actions, the session's symbol maps and expiries, the instrument map and portfolio entries -------
    int GetCorpActionIndicator(int32_t token, char* out) override;
    int GetCorpActionFlags(int32_t token, char* out) override;
    // below and above are maps of the same type, told apart by position alone, with tokenLimit
    // after them.
    int LoadSymbolMapsAndExpiries(std::map<std::string, std::string>& below, std::map<std::string,
                                  std::string>& above, int32_t tokenLimit) override;
    int FillAllInstrumentMap() override;
    // Gives records owned by the list through unique_ptr, whereas ReadMultiplePortf fills a vector
    // of plain records for the same kind of name.
    int ReadPortfolioEntries(const char* name, std::vector<std::unique_ptr<ldb_portf_info>>& list,
                             int16_t market) override;

protected:
    // Empties a list of files on a context; the result of the last call.
    int16_t InitFiles(const int16_t* files, size_t count, LDB_DB_CONTEXT* ctx);
    // Reads the logon record under a write lock inside a transaction and
    // lets edit change it; see CRDMDBLogon.cpp.
    template <class Edit>
    int RewriteLogonRecord(int16_t market, Edit edit);

    // Holds no task, so one wrapper can serve the contexts of several threads. Its transaction
    // counter is shared by them, which is why it is atomic.
    CRDMAppDatabase m_Engine;
    // A plain string without a lock. InitializeTFS clears and refills it while OpenDatabase reads
    // it, so do not run InitializeTFS while another thread may be opening a database. When it is
    // empty, the common database is opened without a dictionary refresh.
    std::string m_DocumentRoot;  // set by InitializeTFS before any database opens
};
