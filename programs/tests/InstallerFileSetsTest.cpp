// The files the installer saves for an upgrade are files the local
// database's dictionaries name: a renamed store would otherwise be lost at
// the next upgrade without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/InstallerNames.h"
#include "localdb/DatabaseFiles.h"
#include "localdb/Dictionaries.h"

namespace {

std::vector<std::string> FileNames(const platform::dbengine::Dictionary& d) {
    std::vector<std::string> names;
    for (const auto& f : d.Files()) names.push_back(f.name);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(InstallerFileSets, AreFilesTheDictionariesName) {
    const std::vector<std::string> common = FileNames(localdb::CommonDictionary());
    for (const char* f : installer::kClientMasterFiles) {
        if (std::string(f) == "ComVranCDDB.dbd") {
            EXPECT_EQ(CDatabaseFiles::CommonBackupFiles().front(), f);  // the dictionary file itself
            continue;
        }
        EXPECT_TRUE(Has(common, f)) << f;
    }
    const std::vector<std::string> user = FileNames(localdb::UserDictionary());
    std::vector<const char*> sets;
    for (const char* f : installer::kOrderDefaultFiles) sets.push_back(f);
    for (const char* f : installer::kShortDescriptorFiles) sets.push_back(f);
    for (const char* f : installer::kPortfolioFiles) sets.push_back(f);
    for (const char* f : installer::kTransactionCostFiles) sets.push_back(f);
    for (const char* f : installer::kSequenceNumberFiles) sets.push_back(f);
    EXPECT_EQ(sets.size(), 12u);
    for (const char* f : sets) {
        EXPECT_TRUE(Has(user, f)) << f;
        EXPECT_TRUE(Has(CDatabaseFiles::UserFiles(), f)) << f;
    }
    EXPECT_TRUE(Has(CDatabaseFiles::UserFiles(), installer::kOldUserDictionary));
}

}  // namespace
