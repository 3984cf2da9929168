#include "ui/SettingsFields.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "runtime/SplitFields.h"
#include "ui/CGridCtrl.h"

namespace ui {

bool ReadWholeNumber(const std::string& text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

std::string RectText(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(r.left), static_cast<int>(r.top),
                  static_cast<int>(r.right), static_cast<int>(r.bottom));
    return text;
}

std::string ColumnLayoutText(CGridCtrl* grid) {
    std::string layout;
    if (grid) grid->GetColumnLayout(layout);
    return layout;
}

SettingsFields::SettingsFields(std::string_view text, char separator, Ending ending)
    : m_Fields(runtime::SplitFields(text, separator)) {
    if (ending == kTerminated && m_Fields.back().empty()) m_Fields.pop_back();
}

std::string SettingsFields::Text(size_t i, const std::string& fallback) const {
    return Has(i) ? m_Fields[i] : fallback;
}

bool SettingsFields::Number(size_t i, int& out) const { return Has(i) && ReadWholeNumber(m_Fields[i], out); }

int SettingsFields::LeadingNumber(size_t i) const {
    if (!Has(i)) return 0;
    const std::string& text = m_Fields[i];
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

bool SettingsFields::Rect(size_t i, RECT& r, long bound, Ending commas) const {
    if (!Has(i)) return false;
    const SettingsFields parts(m_Fields[i], ',', commas);
    if (parts.Count() != 4) return false;
    int v[4];
    for (size_t k = 0; k < 4; ++k)
        if (!parts.Number(k, v[k]) || v[k] < -bound || v[k] > bound) return false;
    r = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

SettingsLine& SettingsLine::Add(std::string_view text) {
    m_Text.append(text);
    m_Text.push_back(m_Separator);
    return *this;
}

SettingsLine& SettingsLine::Add(int number) { return Add(std::to_string(number)); }

SettingsLine& SettingsLine::Add(const RECT& r) { return Add(RectText(r)); }

}  // namespace ui
