#include "platform/registry/RegistryTree.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kHeader = "VRAN-FXD registry 1";

// Key names in section lines: '%' escapes anything that is not plain.
void AppendKeyName(std::string& out, const std::string& name) {
    char buf[4];
    for (unsigned char c : name) {
        if (c < 0x20 || c >= 0x7F || c == '%' || c == '[' || c == ']' || c == '\\') {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
}

void AppendQuoted(std::string& out, const std::string& text) {
    char buf[5];
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void AppendHex(std::string& out, const std::vector<BYTE>& data) {
    char buf[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", data[i]);
        out += buf;
    }
}

void FormatKey(std::string& out, const RegKey& key, const std::string& path) {
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& v : key.values) {
        AppendQuoted(out, v.name);
        out += '=';
        if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
            out += v.type == REG_SZ ? "sz:" : "expand_sz:";
            AppendQuoted(out, std::string(v.data.begin(), v.data.end()));
        } else if (v.type == REG_DWORD && v.data.size() == 4) {
            char buf[16];
            uint32_t d = static_cast<uint32_t>(v.data[0]) | (static_cast<uint32_t>(v.data[1]) << 8) |
                         (static_cast<uint32_t>(v.data[2]) << 16) | (static_cast<uint32_t>(v.data[3]) << 24);
            std::snprintf(buf, sizeof buf, "dword:%08x", d);
            out += buf;
        } else if (v.type == REG_BINARY) {
            out += "hex:";
            AppendHex(out, v.data);
        } else {
            out += "hex(" + std::to_string(v.type) + "):";
            AppendHex(out, v.data);
        }
        out += '\n';
    }
    for (const auto& c : key.children) {
        std::string childPath = path;
        if (!childPath.empty()) childPath += '\\';
        AppendKeyName(childPath, c->name);
        FormatKey(out, *c, childPath);
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at s[i]; i ends after the closing quote.
bool ReadQuoted(const std::string& s, size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) return false;
        char e = s[i++];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && i + 1 < s.size() && Hex(s[i]) >= 0 && Hex(s[i + 1]) >= 0) {
            out += static_cast<char>(Hex(s[i]) * 16 + Hex(s[i + 1]));
            i += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool ReadHexList(const std::string& s, std::vector<BYTE>& out) {
    size_t i = 0;
    while (i < s.size()) {
        if (i + 1 >= s.size() || Hex(s[i]) < 0 || Hex(s[i + 1]) < 0) return false;
        out.push_back(static_cast<BYTE>(Hex(s[i]) * 16 + Hex(s[i + 1])));
        i += 2;
        if (i < s.size()) {
            if (s[i] != ',') return false;
            ++i;
            if (i == s.size()) return false;
        }
    }
    return true;
}

bool DecodeKeyName(const std::string& in, std::string& out) {
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%') {
            if (i + 2 >= in.size() + 0 || Hex(in[i + 1]) < 0 || Hex(in[i + 2]) < 0) return false;
            out += static_cast<char>(Hex(in[i + 1]) * 16 + Hex(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return !out.empty() && out.size() <= kRegMaxKeyName;
}

}  // namespace

bool NamesEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool SplitKeyPath(const std::string& path, std::vector<std::string>& parts) {
    parts.clear();
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('\\', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) {
            if (j - i > kRegMaxKeyName) return false;
            parts.push_back(path.substr(i, j - i));
        }
        i = j + 1;
    }
    return true;
}

RegKey* RegKey::Child(const std::string& n) const {
    for (const auto& c : children)
        if (NamesEqual(c->name, n)) return c.get();
    return nullptr;
}

RegKey* RegKey::AddChild(const std::string& n) {
    if (RegKey* c = Child(n)) return c;
    children.push_back(std::make_unique<RegKey>());
    children.back()->name = n;
    return children.back().get();
}

bool RegKey::RemoveChild(const std::string& n) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (NamesEqual((*it)->name, n)) {
            children.erase(it);
            return true;
        }
    }
    return false;
}

RegValue* RegKey::Value(const std::string& n) {
    for (auto& v : values)
        if (NamesEqual(v.name, n)) return &v;
    return nullptr;
}

const RegValue* RegKey::Value(const std::string& n) const {
    for (const auto& v : values)
        if (NamesEqual(v.name, n)) return &v;
    return nullptr;
}

std::unique_ptr<RegKey> RegKey::Clone() const {
    auto k = std::make_unique<RegKey>();
    k->name = name;
    k->values = values;
    for (const auto& c : children) k->children.push_back(c->Clone());
    return k;
}

void RegKey::Merge(const RegKey& from) {
    for (const auto& v : from.values) {
        if (RegValue* mine = Value(v.name)) {
            mine->type = v.type;
            mine->data = v.data;
        } else {
            values.push_back(v);
        }
    }
    for (const auto& c : from.children) AddChild(c->name)->Merge(*c);
}

std::string FormatRegistryText(const RegKey& root) {
    std::string out = kHeader;
    out += '\n';
    FormatKey(out, root, "");
    return out;
}

bool ParseRegistryText(const std::string& text, RegKey& root, std::string& why) {
    root = RegKey{};
    size_t pos = 0;
    int lineNo = 0;
    RegKey* current = nullptr;
    bool sawHeader = false;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            why = "the file ends inside a line";
            return false;
        }
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        std::string where = "line " + std::to_string(lineNo);
        if (!sawHeader) {
            if (line != kHeader) {
                why = where + ": not a registry file";
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            if (line.back() != ']') {
                why = where + ": bad key line";
                return false;
            }
            std::string path = line.substr(1, line.size() - 2);
            current = &root;
            size_t i = 0;
            while (!path.empty() && i <= path.size()) {
                size_t j = path.find('\\', i);
                if (j == std::string::npos) j = path.size();
                std::string name;
                if (!DecodeKeyName(path.substr(i, j - i), name)) {
                    why = where + ": bad key name";
                    return false;
                }
                current = current->AddChild(name);
                i = j + 1;
            }
            continue;
        }
        if (!current) {
            why = where + ": value outside a key";
            return false;
        }
        size_t i = 0;
        RegValue v;
        if (!ReadQuoted(line, i, v.name) || i >= line.size() || line[i] != '=') {
            why = where + ": bad value name";
            return false;
        }
        std::string rest = line.substr(i + 1);
        bool ok = false;
        if (rest.rfind("sz:", 0) == 0 || rest.rfind("expand_sz:", 0) == 0) {
            v.type = rest[0] == 's' ? REG_SZ : REG_EXPAND_SZ;
            size_t k = rest.find(':') + 1;
            std::string s;
            ok = ReadQuoted(rest, k, s) && k == rest.size();
            v.data.assign(s.begin(), s.end());
        } else if (rest.rfind("dword:", 0) == 0) {
            std::string h = rest.substr(6);
            ok = h.size() == 8;
            uint32_t d = 0;
            for (char c : h) {
                if (Hex(c) < 0) ok = false;
                d = (d << 4) | static_cast<uint32_t>(Hex(c) & 0xF);
            }
            v.type = REG_DWORD;
            v.data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
                      static_cast<BYTE>(d >> 24)};
        } else if (rest.rfind("hex:", 0) == 0) {
            v.type = REG_BINARY;
            ok = ReadHexList(rest.substr(4), v.data);
        } else if (rest.rfind("hex(", 0) == 0) {
            size_t close = rest.find("):");
            if (close != std::string::npos && close > 4) {
                std::string n = rest.substr(4, close - 4);
                ok = n.find_first_not_of("0123456789") == std::string::npos && n.size() < 10;
                if (ok) {
                    v.type = static_cast<DWORD>(std::stoul(n));
                    ok = ReadHexList(rest.substr(close + 2), v.data);
                }
            }
        }
        if (!ok || current->Value(v.name)) {
            why = where + ": bad value";
            return false;
        }
        current->values.push_back(std::move(v));
    }
    return true;  // an empty file is an empty tree
}

}  // namespace platform
