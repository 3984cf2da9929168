// The reader and the writer of a window's stored settings text: fields by
// index with defaults ("560,18,797,38|0| |1|..."), each written ended by its
// separator.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/AfxTypes.h"

class CGridCtrl;

namespace ui {

// A whole decimal number of the int range and nothing else.
bool ReadWholeNumber(const std::string& text, int& out);
// "left,top,right,bottom".
std::string RectText(const RECT& r);
// The grid's column layout ("0:90,1:60"), empty without a grid.
std::string ColumnLayoutText(CGridCtrl* grid);

class SettingsFields {
public:
    // How the text ends. Terminated: every field ends with the separator (the
    // settings' own form), so the empty piece after the last one is no field.
    // Separated: the separator stands only between fields, so it is one.
    enum Ending { kTerminated, kSeparated };
    explicit SettingsFields(std::string_view text, char separator = '|', Ending ending = kTerminated);

    size_t Count() const { return m_Fields.size(); }
    bool Has(size_t i) const { return i < m_Fields.size(); }
    // The field's text; `fallback` when the text has no such field.
    std::string Text(size_t i, const std::string& fallback = {}) const;
    // The field as a whole number (ReadWholeNumber); false, and out as it
    // was, when it holds none.
    bool Number(size_t i, int& out) const;
    // The number the field starts with, 0 when it starts with none or it
    // passes the int range.
    int LeadingNumber(size_t i) const;
    // The field as four whole numbers "left,top,right,bottom", each within
    // -bound..bound (a comma after the last is no fifth number unless the
    // commas are kSeparated); false, and r as it was, when it is not.
    bool Rect(size_t i, RECT& r, long bound = INT_MAX, Ending commas = kTerminated) const;

private:
    std::vector<std::string> m_Fields;
};

// A settings text made field by field, each ended by the separator.
class SettingsLine {
public:
    explicit SettingsLine(char separator = '|') : m_Separator(separator) {}
    SettingsLine& Add(std::string_view text);
    SettingsLine& Add(int number);
    SettingsLine& Add(const RECT& r);
    const std::string& Text() const { return m_Text; }

private:
    char m_Separator;
    std::string m_Text;
};

}  // namespace ui
