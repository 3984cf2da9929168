/*
 * Holds the parts of the engine that are the same for each market: the default output names, the
 * folder check, the opening of the user database and the book type test. An engine derived from
 * the class adds the selection and the writing around them.
 */
#include "backup/CMktOnlineBackup.h"

#include "backup/TextIds.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"

namespace backup {

const char* DefaultFileName(int category) {
    switch (category) {
        case kCategoryTrade: return "TRADECD.TXT";
        case kCategoryOrder: return "ORDERCD.TXT";
        case kCategorySpread: return "SPREADCD.TXT";
        case kCategoryExercise: return "EXOP.TXT";
        case kCategoryPositionLiquidation: return "PLOP.TXT";
        default: return "";
    }
}

}  // namespace backup

std::string CMktOnlineBackup::Spaces(int n) {
    if (n <= 0) return {};
    return std::string(static_cast<size_t>(n > 49 ? 49 : n), ' ');
}

bool CMktOnlineBackup::FolderExists(const std::string& path) {
    std::string p = path;
    // One trailing backslash is dropped before the test, so "D:\" is looked up as "D:". An empty
    // path or a lone backslash gives false.
    if (!p.empty() && p.back() == '\\') p.pop_back();
    return !p.empty() && platform::FolderExists(p);
}

bool CMktOnlineBackup::OpenIndividualDB() {
    // A database that is already open is kept as it is; the message appears just when opening it
    // fails.
    if (m_pLink->IsUserDbOpen()) return true;
    if (m_pLink->OpenUserDb()) return true;
    m_pLink->ShowMessage(platform::StringText(kTextBackupDbOpenError), MB_OK | MB_ICONERROR);
    return false;
}

bool CMktOnlineBackup::MatchBookType(const ldb_order_info* record, int, int bookType) {
    return bookType == 0 || record->book_type == bookType;
}

bool CMktOnlineBackup::MatchBookType(const ldb_auction_order_info* record, int, int bookType) {
    return bookType == 0 || record->book_type == bookType;
}
