/*
 * Translates between market letters and the book names of the string table. Both directions use
 * the same entries, and names are matched exactly, case included.
 */
#include "inquiry/InquiryTexts.h"

#include "app/TextIds.h"
#include "platform/sys/StringTable.h"

namespace inquiry {

std::string BookNameOf(char letter) {
    switch (letter) {
        case 'N': return platform::StringText(kTextBookRegularLot);
        case 'O': return platform::StringText(kTextBookOddLot);
        case 'D': return platform::StringText(kTextBookRetailDebt);
        case 'A': return platform::StringText(kTextBookAuction);
        default: return {};
    }
}

char LetterOfBook(const std::string& name) {
    if (name == platform::StringText(kTextBookAuction)) return 'A';
    if (name == platform::StringText(kTextBookRetailDebt)) return 'D';
    if (name == platform::StringText(kTextBookOddLot)) return 'O';
    // The regular-lot name is not compared: it ends here, like any other name that matches none of
    // the three.
    return 'N';
}

}  // namespace inquiry
