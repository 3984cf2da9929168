// The small file helpers of the upload, export and theme code: text files
// as lines, file-name tests, folder trees, and the CRC-32 table.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "runtime/CUtility.h"

int CUtility::ReadFileLines(const std::string& path, std::vector<std::string>& lines) {
    platform::CrtFilePtr file(platform::FOpen(path, "r"));
    if (!file) return 0;
    lines.clear();
    int result = 1;
    while (!platform::FEof(file.get())) {
        std::string line;
        result = ReadLine(file.get(), line);
        if (result != 1) break;
        try {
            lines.push_back(std::move(line));
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    return result;
}

int CUtility::ReadLine(platform::CrtFile* file, std::string& line) {
    line.clear();
    if (file == nullptr) return 0;
    char buffer[1024];
    while (!platform::FEof(file)) {
        if (platform::FGets(buffer, sizeof buffer, file) == nullptr) {
            if (platform::FError(file)) return 0;
            break;  // the end of the file: nothing appended
        }
        line.append(buffer);
        if (std::strchr(buffer, '\n') != nullptr) break;
    }
    return 1;
}

int CUtility::WriteFileLines(const std::string& path, const std::vector<std::string>& lines) {
    platform::CrtFilePtr file(platform::FOpen(path, "w"));
    if (!file) return 0;
    int result = 0;
    for (const auto& line : lines) {
        result = WriteFileText(file.get(), line);
        if (result != 1) break;
    }
    return result;
}

int CUtility::WriteFileText(platform::CrtFile* file, const std::string& text) {
    if (file == nullptr) return 0;
    if (platform::FPuts(text.c_str(), file) < 0 || platform::FEof(file)) return 0;
    return 1;
}

int CUtility::HasFileExtension(const std::string& name, const std::vector<std::string>& extensions) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension of the last path component, with its dot.
    const size_t slash = lower.find_last_of("\\/");
    const size_t dot = lower.rfind('.');
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? lower.substr(dot) : std::string();
    for (const auto& e : extensions)
        if (!extension.empty() && extension == e) return 1;
    return 0;
}

void CUtility::CutAfterLastDot(char* name) {
    if (name == nullptr) return;
    char copy[129];
    std::strncpy(copy, name, 128);
    copy[128] = '\0';
    char* dot = std::strrchr(copy, '.');
    if (dot != nullptr)
        dot[1] = '\0';
    else
        copy[0] = '\0';
    std::strcpy(name, copy);
}

void CUtility::DeleteFolderTree(const std::string& folder) { platform::DeleteFolderTree(folder); }

void CUtility::BuildCrcTable(uint32_t table[256]) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t entry = i;
        for (int bit = 0; bit < 8; ++bit) entry = (entry & 1u) != 0 ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        table[i] = entry;
    }
}

uint32_t CUtility::UpdateCrc(size_t length, uint32_t value, const void* data, const uint32_t table[256]) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i) value = (value >> 8) ^ table[(value ^ bytes[i]) & 0xFFu];
    return value;
}
