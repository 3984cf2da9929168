// The order object's small text helpers: the record's texts within their
// areas, the captions that stand for an empty field, the string table and the
// one Yes/No prompt.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "common/FieldText.h"
#include "ordertrade/OrderTextFields.h"

namespace orderentry {

using localdb::FieldText;
using localdb::SetText;
using ordertrade::EqualsNoCase;
using ordertrade::Number;
using ordertrade::StartsWithNoCase;

// The string-table text of an id ("" without one).
const char* StringText(unsigned id);
// The text equals the caption of the id, ignoring case.
bool IsCaption(const std::string& text, unsigned id);
// Empty, or the placeholder of the id (ignoring case).
bool IsEmptyOrCaption(const std::string& text, unsigned id);

// The one Yes/No question of order entry (question icon, No the default):
// true for Yes. Tests answer it by the message-box script.
bool AskYesNo(const std::string& text);
// A message box with an OK button and a warning icon.
void ShowMessage(const std::string& text);

// While one lives, the questions and messages above on its thread first run
// its action (the innermost one's): a window that put off drawing its status
// line draws it before a box lets the screen show it.
class BeforeMessageBox {
public:
    explicit BeforeMessageBox(std::function<void()> action);
    ~BeforeMessageBox();
    BeforeMessageBox(const BeforeMessageBox&) = delete;
    BeforeMessageBox& operator=(const BeforeMessageBox&) = delete;
    static void Run();

private:
    std::function<void()> action_;
    BeforeMessageBox* outer_;
};

// 1 to 9 characters, all digits.
bool IsQuantityText(const std::string& text);
// The decimal value of a text's leading number; 0 when it has none.
double DecimalValue(const std::string& text);
// A 64-bit quantity of a text's leading digits (0 when none).
int64_t Quantity(const std::string& text);

// The text with trailing blanks cut.
std::string TrimRight(std::string text);

}  // namespace orderentry
