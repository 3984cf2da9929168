#include "localdb/InitialFiles.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "localdb/Dictionaries.h"
#include "platform/dbengine/DbEngine.h"

namespace fs = std::filesystem;
using platform::dbengine::Dictionary;

namespace localdb {
namespace {

// Makes the database folder <root>/<name> with its dictionary and one empty
// store (and key descriptors) per data file: a record of each type is added
// in a transaction that is then rolled back, which leaves the store behind.
bool MakeDatabase(const std::string& root, const std::string& name, Dictionary dict, std::string& error) {
    if (!dict.Validate(error)) return false;
    std::error_code ec;
    fs::path folder = fs::path(root) / name;
    fs::remove_all(folder, ec);
    if (!fs::create_directories(folder, ec) && ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!dict.WriteFile((folder / (name + ".dbd")).string(), error)) return false;
    DB_TASK* task = nullptr;
    if (d_opentask(&task) != S_OKAY) {
        error = "no engine task";
        return false;
    }
    int status = d_open(name.c_str(), "s", task);
    if (status == S_OKAY) status = d_trbegin("initial files", task);
    if (status == S_OKAY) {
        for (const auto& rec : dict.Records()) {
            std::vector<char> zero(rec.size, 0);
            status = d_fillnew(rec.type, zero.data(), task, 0);
            if (status != S_OKAY) break;
        }
        d_trabort(task);
    }
    d_closetask(task);
    if (status != S_OKAY) {
        error = std::string("cannot create the files of ") + name + ": " + d_errorstr(status);
        return false;
    }
    // The stores' lock files belong to a running engine, not to the set.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 5 && file.compare(file.size() - 5, 5, "-lock") == 0) fs::remove(entry.path(), ec);
    }
    return true;
}

}  // namespace

bool WriteInitialUserDatabase(const std::string& rootNative, std::string& error) {
    // Built under the dictionary's own name (the engine opens a database by
    // its folder), then moved to INITIAL.
    if (!MakeDatabase(rootNative, kUserDictName, UserDictionary(), error)) return false;
    std::error_code ec;
    fs::path built = fs::path(rootNative) / kUserDictName;
    fs::path initial = fs::path(rootNative) / kInitialFolder;
    fs::remove_all(initial, ec);
    fs::rename(built, initial, ec);
    if (ec) {
        error = "cannot move the files to " + initial.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WriteEmptyCommonDatabase(const std::string& rootNative, std::string& error) {
    return MakeDatabase(rootNative, kCommonDbName, CommonDictionary(), error);
}

bool RefreshCommonDictionary(const std::string& rootNative, std::string& error) {
    const fs::path file = fs::path(rootNative) / kCommonDbName / (std::string(kCommonDbName) + ".dbd");
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    Dictionary current = CommonDictionary();
    if (!current.Validate(error)) return false;
    Dictionary stored;
    std::string unreadable;
    if (Dictionary::ReadFile(file.string(), stored, unreadable) && stored.ToText() == current.ToText()) return true;
    return current.WriteFile(file.string(), error);
}

}  // namespace localdb
