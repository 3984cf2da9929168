/*
 * Converts book-type texts to codes and back through one shared table, cuts blanks and price
 * texts, and reads two switches from the application session, with fixed defaults while there is
 * none.
 */
#include "orderentry/COrderWindowParts.h"

#include "app/CAppCommands.h"
#include "app/CAppSession.h"

namespace orderwindow {

namespace {
struct Book {
    const char* text;
    int code;
};
// Code 0 must stay unused: BookTypeCode returns it for an unknown text.
constexpr Book kBooks[] = {{"RL", 1}, {"ST", 2}, {"SL", 3}, {"NT", 4}, {"OL", 5}, {"RD", 6}, {"AU", 7}, {"MT", 10}};
}  // namespace

int BookTypeCode(const std::string& text) {
    for (const Book& b : kBooks)
        if (text == b.text) return b.code;
    return 0;
}

const char* BookTypeText(int code) {
    for (const Book& b : kBooks)
        if (code == b.code) return b.text;
    return "";
}

std::string TrimLeftText(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void SplitPrice(const std::string& price, std::string& whole, std::string& decimals) {
    const size_t point = price.find('.');
    // Without a point, find gives npos and substr(0, npos) takes the whole text.
    whole = price.substr(0, point);
    decimals = point == std::string::npos ? std::string() : price.substr(point + 1);
}

int OrderConfirmation() {
    CAppSession* s = GetAppSession();
    return s ? s->m_Switches[kSwitchWarningCheck].load() : 1;
}

int OrderPriceFocus() {
    CAppSession* s = GetAppSession();
    return s ? s->m_Switches[kSwitchLimitPriceFocus].load() : 0;
}

}  // namespace orderwindow
