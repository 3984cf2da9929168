// The online backup engine's abstract base: what every market's engine
// offers the dialog, and the helpers they share.
#pragma once

#include <cstdint>
#include <string>

#include "backup/BackupLink.h"
#include "backup/BackupRecords.h"
#include "localdb/records/UserRecords.h"

// An engine works through a link and an options block that it holds as plain pointers. It is built
// for one link, and the pure virtual methods are the steps a market must supply.
class CMktOnlineBackup {
public:
    explicit CMktOnlineBackup(backup::CBackupLink* link) : m_pLink(link) {}
    // Copying is ruled out, so no two engines share one options pointer and destination folder
    // through a copy.
    CMktOnlineBackup(const CMktOnlineBackup&) = delete;
    CMktOnlineBackup& operator=(const CMktOnlineBackup&) = delete;

    virtual bool WriteSelectedFiles() = 0;
    // Permits the backup unless an engine overrides it.
    virtual bool CanBackup() { return true; }
    virtual ~CMktOnlineBackup() = default;
    virtual int RunBackup(int, int, const BACKUP_CATEGORY categories[backup::kCategoryCount],
                          BACKUP_OPTIONS* options, char marketType) = 0;
    virtual int CreateBackup() = 0;
    virtual bool FolderExists(const std::string& path);
    virtual void WriteOrderTradeFiles(int bookType) = 0;
    virtual bool WriteOrderTradeLines(ldb_order_info* record, int) = 0;
    virtual bool OpenIndividualDB();
    virtual int GetOrderTradeMode() = 0;
    virtual int ResolveBackupPath(int category, std::string& folder,
                                  const BACKUP_CATEGORY categories[backup::kCategoryCount]) = 0;
    virtual bool IsAnyCategorySelected() = 0;
    virtual bool ClassifySide(ldb_order_info record) = 0;
    virtual bool MatchBookType(const ldb_order_info* record, int, int bookType);
    virtual bool IsInTimeRange(const ldb_order_info* record) = 0;
    virtual bool IsInNumberRange(const ldb_order_info* record) = 0;
    virtual void WriteOrderLine(ldb_order_info* record, const std::string& contractName, const std::string& shortText,
                                int) = 0;
    virtual void WriteTradeLine(ldb_order_info* record, const std::string& contractName, int) = 0;
    virtual void SetAppendDate(int flag) = 0;

    // Not virtual, unlike the overload for ordinary orders. A derived class that declares the name
    // MatchBookType itself hides both overloads unless it brings them in with a using declaration.
    bool MatchBookType(const ldb_auction_order_info* record, int, int bookType);
    // n blanks (none for 0 or less; at most 49).
    static std::string Spaces(int n);

    void SetSilent(int silent) { m_Silent = silent; }
    int IsSilent() const { return m_Silent; }
    const std::string& GetDestinationFolder() const { return m_DestinationFolder; }

protected:
    // Borrowed: the destructor does not delete it, so the link must outlive the engine.
    backup::CBackupLink* m_pLink;
    // Null until a derived class sets it, and borrowed like the link.
    BACKUP_OPTIONS* m_pOptions = nullptr;
    int32_t m_Silent = 0;
    std::string m_DestinationFolder;
};
