// The derivatives market's online backup engine: selects the day's orders,
// trades and spread orders of the user database by the run's criteria and
// writes them as fixed-width text files, each destination replaced whole.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "backup/CMktOnlineBackup.h"
#include "localdb/records/CommonRecords.h"

class CFOOnlineBackup : public CMktOnlineBackup {
public:
    explicit CFOOnlineBackup(backup::CBackupLink* link);
    ~CFOOnlineBackup() override = default;

    // Order/trade modes.
    enum : int { kModeNone = 0, kModeOrders = 1, kModeTrades = 2, kModeBoth = 3 };
    // Market types of a run.
    static constexpr char kMarketAll = 'X', kMarketNormal = 'N', kMarketAuction = 'A';

    bool WriteSelectedFiles() override;
    int RunBackup(int, int, const BACKUP_CATEGORY categories[backup::kCategoryCount], BACKUP_OPTIONS* options,
                  char marketType) override;
    int CreateBackup() override;
    void WriteOrderTradeFiles(int bookType) override;
    bool WriteOrderTradeLines(ldb_order_info* record, int) override;
    int GetOrderTradeMode() override;
    int ResolveBackupPath(int category, std::string& folder,
                          const BACKUP_CATEGORY categories[backup::kCategoryCount]) override;
    bool IsAnyCategorySelected() override;
    bool ClassifySide(ldb_order_info record) override;
    bool IsInTimeRange(const ldb_order_info* record) override;
    bool IsInNumberRange(const ldb_order_info* record) override;
    void WriteOrderLine(ldb_order_info* record, const std::string& contractName, const std::string& shortText,
                        int) override;
    void WriteTradeLine(ldb_order_info* record, const std::string& contractName, int) override;
    void SetAppendDate(int flag) override { m_AppendDate = flag; }

    using CMktOnlineBackup::MatchBookType;
    bool ClassifySide(const ldb_auction_order_info& record);
    bool IsInTimeRange(const ldb_auction_order_info* record);
    bool IsInNumberRange(const ldb_auction_order_info* record);
    bool WriteAuctionOrderTradeLines(ldb_auction_order_info* record, int);
    void WriteAuctionOrderLine(ldb_auction_order_info* record, const std::string& contractName,
                               const std::string& shortText, int);
    void WriteAuctionTradeLine(ldb_auction_order_info* record, const std::string& contractName, int);
    bool FilterOrderTrade(ldb_order_info* record, int bookType);
    bool FilterAuctionOrderTrade(ldb_auction_order_info* record, int bookType);
    bool FilterSpread(const ldb_spd_order_info* record, int bookType);
    bool HasOrderTradeSides();
    void WriteSpreadFile(int bookType);
    // False when a leg's contract is not in the database.
    bool WriteSpreadLines(const ldb_spd_order_info* record);
    void WriteSpreadLine(ldb_spd_order_info record, const std::string names[3], const std::string shortTexts[3]);
    void FlushOrderTradeLines();
    void FlushSpreadLines();
    // name with "_" and the host date ("%d%b%Y") before its first ".TXT"
    // (any case), or the date and ".TXT" appended; in folder when one is given.
    std::string MakeBackupFileName(const std::string& name, const std::string& folder);

    // The session's values as the line writers read them; RunBackup reads
    // them at its start.
    void LoadSessionValues();
    void SetOptions(BACKUP_OPTIONS* options) { m_pOptions = options; }
    void SetCategories(const BACKUP_CATEGORY categories[backup::kCategoryCount]);
    void SetOrderTradeMode(int mode) { m_OrderTradeMode = mode; }
    const std::string& OrderLines() const { return m_OrderLines; }
    const std::string& TradeLines() const { return m_TradeLines; }
    const std::string& SpreadLines() const { return m_SpreadLines; }
    bool WriteOrderFlag() const { return m_WriteOrder; }
    bool WriteTradeFlag() const { return m_WriteTrade; }
    // Where a category's temporary file lies.
    std::string TempPath(int category) const;

private:
    template <class R>
    bool FilterRecord(R* record, int bookType);
    template <class R>
    bool ClassifyRecordSide(const R& record);
    template <class R>
    bool RecordInTimeRange(const R* record) const;
    template <class R>
    bool RecordInNumberRange(const R* record) const;
    struct KnownContract {
        bool found = false;
        std::string name, shortText;
    };
    // A contract by its key, read from the database once per run.
    const KnownContract& FindContract(const CONTRACT_DESC& key);
    template <class R>
    const KnownContract& ReadContract(const R* record, const char* series);
    template <class R>
    void BuildOrderLine(R* record, const std::string& contractName, bool auction);
    template <class R>
    void BuildTradeLine(const R* record, const std::string& contractName, bool auction);
    bool ClientAccountMatches(const char* account, int16_t proClient, bool adminVariant) const;
    bool StrikeCriterion(int32_t& strike) const;
    std::string DestinationPath(int category);
    void ReserveLines(size_t records);
    // Creates the category's temporary file empty (false when it cannot be
    // made: the step ends) and tries its destination for writing.
    bool PrepareCategory(int category);
    void FlushLines(int category, const std::string& lines);
    int CopyCategory(int category, int64_t tempLength);
    int NoDataCode(int category) const;
    void NoteWriteError(int error, int category);

    int32_t m_SpreadSelected = 0;
    int32_t m_OrderTradeMode = kModeNone;
    char m_MarketType = kMarketAll;
    int32_t m_AppendDate = 0;
    std::string m_OrderLines, m_TradeLines, m_SpreadLines;
    BACKUP_CATEGORY m_Categories[backup::kCategoryCount];
    bool m_WriteOrder = false, m_WriteTrade = false;
    std::string m_WorkFolder;
    backup::BackupSessionValues m_Session;
    std::unordered_map<std::string, KnownContract> m_Contracts;
    KnownContract m_Refused;
    CONTRACT_DESC m_LastKey{};
    const KnownContract* m_pLastContract = nullptr;

    // Per category: whether its destination could be opened for writing when
    // its files were prepared.
    bool m_DestinationWritable[backup::kCategoryCount] = {};
    // A write that failed for want of space (49), or another write failure.
    bool m_DiskFull = false;
};
