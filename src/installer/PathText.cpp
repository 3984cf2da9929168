/*
 * Compares and checks names for use in drive paths; case is folded for the ASCII letters a to z
 * alone, so bytes of other characters must match exactly.
 */
#include "installer/PathText.h"

namespace installer {

namespace {
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string Upper(std::string text) {
    for (char& c : text) c = UpperChar(c);
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

bool SafeEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace installer
