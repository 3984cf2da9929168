// Build tool: reads the strings.txt files a program gathers, checks the ids and
// names, and writes the C++ source of the string table (texts as code page 1252
// bytes). A line is `<id> [kTextName] "<text>"`; "--ids <TextIds.h>" before a
// strings.txt writes that file's named ids as constants, for its folder's code.
// Usage: vran_strgen <output.cpp> [--ids <TextIds.h>] <strings.txt>...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string text;
    std::string where;
};

// One strings.txt and the header its named ids go to (empty: none).
struct Source {
    std::string path;
    std::string header;
    std::vector<std::pair<std::string, unsigned long>> names;  // in file order
};

// A text's name: kText followed by an upper-case letter, then letters and digits.
bool IsTextName(const std::string& name) {
    if (name.size() < 6 || name.compare(0, 5, "kText") != 0 || name[5] < 'A' || name[5] > 'Z') return false;
    for (char c : name) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes path unless it already holds text, so that an unchanged header leaves
// the files including it alone.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    if (ReadAll(path) == text) return true;
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::string IdsHeader(const Source& src) {
    std::ostringstream o;
    o << "// Generated from " << src.path << "; do not edit.\n"
         "// The ids of this folder's named texts, for platform::StringText.\n"
         "#pragma once\n\n";
    for (const auto& [name, id] : src.names) o << "inline constexpr int " << name << " = " << id << ";\n";
    return o.str();
}

// Code page 1252 bytes 0x80..0x9F and the characters they stand for (0 = unused).
const uint32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool ToCp1252(uint32_t cp, char& out) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<char>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == cp) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses the quoted text starting at s[i] == '"'; false with a reason on error.
bool ParseText(const std::string& s, size_t i, std::string& out, std::string& why) {
    ++i;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"') {
            size_t rest = s.find_first_not_of(" \t\r", i + 1);
            if (rest != std::string::npos && s[rest] != '#') {
                why = "text after the closing quote";
                return false;
            }
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= s.size()) break;
            char e = s[i + 1];
            i += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    int h = i + 1 < s.size() ? HexDigit(s[i]) : -1;
                    int l = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
                    if (h < 0 || l < 0) {
                        why = "\\x needs two hex digits";
                        return false;
                    }
                    out += static_cast<char>(h * 16 + l);
                    i += 2;
                    break;
                }
                default: why = std::string("unknown escape \\") + e; return false;
            }
            continue;
        }
        // One UTF-8 sequence.
        uint32_t cp = c;
        int more = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            why = "invalid UTF-8";
            return false;
        }
        if (i + static_cast<size_t>(more) >= s.size() + (more ? 0 : 1)) {
            why = "invalid UTF-8";
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                why = "invalid UTF-8";
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        char b;
        if (!ToCp1252(cp, b)) {
            why = "character outside code page 1252";
            return false;
        }
        out += b;
        i += 1 + static_cast<size_t>(more);
    }
    why = "missing closing quote";
    return false;
}

std::string Literal(const std::string& text) {
    std::string o = "\"";
    char buf[8];
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            o += '\\';
            o += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            o += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            o += buf;
        }
    }
    return o + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s output.cpp [--ids TextIds.h] strings.txt...\n", argv[0]);
        return 2;
    }
    std::vector<Source> sources;
    for (int a = 2; a < argc; ++a) {
        std::string arg = argv[a];
        if (arg == "--ids") {
            if (a + 2 >= argc) {
                std::fprintf(stderr, "--ids needs a header and a strings.txt\n");
                return 2;
            }
            sources.push_back(Source{argv[a + 2], argv[a + 1], {}});
            a += 2;
        } else {
            sources.push_back(Source{arg, "", {}});
        }
    }
    std::map<unsigned long, Entry> entries;
    std::map<std::string, std::string> nameWhere;
    bool failed = false;
    for (Source& src : sources) {
        std::ifstream in(src.path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", src.path.c_str());
            failed = true;
            continue;
        }
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::string where = src.path + ":" + std::to_string(lineNo);
            size_t b = line.find_first_not_of(" \t\r");
            if (b == std::string::npos || line[b] == '#') continue;
            size_t e = line.find_first_of(" \t", b);
            std::string idText = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
            char* end = nullptr;
            unsigned long id = std::strtoul(idText.c_str(), &end, 0);
            if (idText.empty() || *end != '\0' || id > 65535 || idText[0] == '-') {
                std::fprintf(stderr, "%s: error: bad id '%s'\n", where.c_str(), idText.c_str());
                failed = true;
                continue;
            }
            size_t q = e == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", e);
            std::string name;
            if (q != std::string::npos && line[q] != '"') {
                size_t ne = line.find_first_of(" \t", q);
                name = line.substr(q, ne == std::string::npos ? std::string::npos : ne - q);
                q = ne == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", ne);
                if (!IsTextName(name)) {
                    std::fprintf(stderr, "%s: error: bad name '%s' (kText, then a capital, letters and digits)\n",
                                 where.c_str(), name.c_str());
                    failed = true;
                    continue;
                }
            }
            std::string text, why;
            if (q == std::string::npos || line[q] != '"' || !ParseText(line, q, text, why)) {
                std::fprintf(stderr, "%s: error: %s\n", where.c_str(), why.empty() ? "expected a quoted text" : why.c_str());
                failed = true;
                continue;
            }
            auto it = entries.find(id);
            if (it != entries.end()) {
                std::fprintf(stderr, "%s: error: id %lu is already given at %s\n", where.c_str(), id,
                             it->second.where.c_str());
                failed = true;
                continue;
            }
            if (!name.empty()) {
                auto [at, fresh] = nameWhere.emplace(name, where);
                if (!fresh) {
                    std::fprintf(stderr, "%s: error: name %s is already given at %s\n", where.c_str(), name.c_str(),
                                 at->second.c_str());
                    failed = true;
                    continue;
                }
                src.names.emplace_back(name, id);
            }
            entries[id] = Entry{text, where};
        }
    }
    if (failed) return 1;
    for (const Source& src : sources) {
        if (!src.header.empty() && !WriteIfChanged(src.header, IdsHeader(src))) {
            std::fprintf(stderr, "%s: cannot write\n", src.header.c_str());
            return 1;
        }
    }
    std::ostringstream o;
    o << "// Generated from the strings.txt files of the project; do not edit.\n"
         "#include \"platform/sys/StringTableData.h\"\n\n"
         "namespace platform::detail {\nnamespace {\n\n"
         "const StringEntry kStringEntries[] = {\n";
    for (const auto& [id, e] : entries) o << "    {" << id << "u, " << Literal(e.text) << "},\n";
    if (entries.empty()) o << "    {0u, nullptr},\n";
    o << "};\n\n"
         "// The program links this file as an object of its own, so the table is in\n"
         "// place before main() runs.\n"
         "[[maybe_unused]] const bool kInstalled = (InstallStringEntries(kStringEntries, "
      << entries.size() << "), true);\n\n}  // namespace\n}  // namespace platform::detail\n";
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << o.str();
        if (!out) return 1;
    }
    return std::rename(tmp.c_str(), argv[1]) == 0 ? 0 : 1;
}
