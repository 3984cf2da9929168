// A RegistryStore kept in one text file, shared with other processes: every
// call takes an exclusive lock on a side file, re-reads the file when another
// process changed it, and writes a change through a temporary file that is
// flushed and renamed over the old one.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryTree.h"

namespace platform {

class FileRegistryStore : public RegistryStore {
public:
    using Reporter = std::function<void(const std::string&)>;
    FileRegistryStore(std::string folder, std::string baseName, Reporter reporter);

    LONG CreateKey(const std::string& path, bool& created) override;
    bool KeyExists(const std::string& path) override;
    LONG SetValue(const std::string& path, const RegValue& value) override;
    LONG GetValue(const std::string& path, const std::string& name, RegValue& out) override;
    LONG DeleteValue(const std::string& path, const std::string& name) override;
    LONG DeleteKey(const std::string& path) override;
    LONG EnumKey(const std::string& path, DWORD index, std::string& name) override;
    LONG EnumValue(const std::string& path, DWORD index, RegValue& out) override;
    LONG CopyTree(const std::string& fromPath, RegistryStore& dest, const std::string& toPath) override;

    // A deep copy of the key at path, or null.
    std::unique_ptr<RegKey> Snapshot(const std::string& path);
    LONG MergeInto(const std::string& path, const RegKey& from);

    std::string FilePath() const { return folder_ + "/" + baseName_ + ".reg"; }

private:
    // Runs fn on the current tree under both locks; fn returns an ERROR_* code
    // and sets changed when the tree must be written back.
    LONG Transact(const std::function<LONG(RegKey& root, bool& changed)>& fn);
    bool Load();
    bool Save();
    RegKey* Find(RegKey& root, const std::string& path, LONG& err);

    std::string folder_;
    std::string baseName_;
    Reporter reporter_;
    std::mutex mutex_;  // threads of this process meet here
    RegKey root_;
    bool loaded_ = false;
    std::string text_;  // the file's bytes that root_ was read from or written as
};

}  // namespace platform
