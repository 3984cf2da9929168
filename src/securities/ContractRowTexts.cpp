/*
 * Turns a contract record into display texts, leaving a column blank where the record holds a
 * filler value (-1 or "XX").
 */
#include "securities/ContractRowTexts.h"

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace securities {

namespace {
// Strikes are stored as whole numbers with seven implied decimals: 832500000 stands for 83.25.
constexpr double kCdScale = 10000000.0;
}

void ContractRowTexts(const ldb_security_info& c, const std::string& letter, bool named, std::string (&t)[8]) {
    using localdb::FieldText;
    t[0] = letter;
    t[1] = FieldText(c.instrument_name, sizeof c.instrument_name);
    t[2] = FieldText(c.symbol, sizeof c.symbol);
    t[3] = FieldText(c.series, sizeof c.series);
    if (t[3] == "XX") t[3].clear();
    if (c.expiry_date != -1) {
        char date[16] = {};
        CUtility::ExchTimeToDateTimeText(c.expiry_date, date, nullptr);
        t[4] = date;
    }
    if (c.strike_price != -1) {
        CAppSession* s = GetAppSession();
        // The decimals depend on the symbol, so t[2] has to be filled before this. Without a
        // session all seven stored decimals are used.
        const int decimals = s ? s->GetUtility().GetPriceDecimals(t[2]) : 7;
        char strike[32];
        FormatFloat(strike, sizeof strike, c.strike_price / kCdScale, 3, decimals, 0);
        t[5] = strike;
    }
    t[6] = FieldText(c.option_type, sizeof c.option_type);
    if (t[6] == "XX") t[6].clear();
    if (named) t[7] = FieldText(c.contract_name, sizeof c.contract_name);
}

}  // namespace securities
