// The in-memory tree of one registry root and its text form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

namespace platform {

// One key: its name as created, its values and sub-keys in creation order.
struct RegKey {
    std::string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<RegKey>> children;

    RegKey* Child(const std::string& n) const;  // case-insensitive
    RegKey* AddChild(const std::string& n);
    bool RemoveChild(const std::string& n);
    RegValue* Value(const std::string& n);
    const RegValue* Value(const std::string& n) const;
    std::unique_ptr<RegKey> Clone() const;
    // Copies values (replacing same-named ones) and sub-keys of from into this key.
    void Merge(const RegKey& from);
};

bool NamesEqual(const std::string& a, const std::string& b);
// Splits "A\B\\C\" into {"A","B","C"}; false when a name is too long.
bool SplitKeyPath(const std::string& path, std::vector<std::string>& parts);

// The file text of a tree, and back; ParseRegistryText fails on anything it
// does not fully understand, so a damaged file is never half read.
std::string FormatRegistryText(const RegKey& root);
bool ParseRegistryText(const std::string& text, RegKey& root, std::string& why);

}  // namespace platform
