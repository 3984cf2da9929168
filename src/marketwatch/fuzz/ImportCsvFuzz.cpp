// The importer's line and field reader on arbitrary file contents: the
// titles, records and blank marks, each record's fields by title and its
// error log entry; a record written again reads back the same fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marketwatch/MarketWatchCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mwcsv::ImportFile file = mwcsv::ReadImportText(text);
    if (file.records.size() > static_cast<size_t>(mwcsv::kMaxRecords)) __builtin_trap();
    for (size_t i = 0; i < file.blanks.size(); ++i)
        if (file.blanks[i] < 0 || static_cast<size_t>(file.blanks[i]) >= file.records.size() ||
            (i && file.blanks[i] <= file.blanks[i - 1]))
            __builtin_trap();
    for (const auto& fields : file.records) {
        const mwcsv::ImportRecord rec = mwcsv::ReadRecord(file.titles, fields);
        if (rec.instrument.size() > 6 || rec.symbol.size() > 10 || rec.assetName.size() > 22 ||
            rec.expiryText.size() > 16 || rec.key.instrument[6] || rec.key.symbol[10] || rec.key.option_type[2])
            __builtin_trap();
        (void)mwcsv::ImportErrorEntry(-1, rec.key);
        // Fields without a formula's first character, a carriage return (a CR LF
        // in quotes reads as the LF a text-mode file wrote) or an empty last
        // field come back as they went.
        bool plain = fields.empty() || !fields.back().empty();
        for (const auto& f : fields)
            if ((!f.empty() && (f[0] == '=' || f[0] == '+' || f[0] == '@')) || f.find('\r') != std::string::npos)
                plain = false;
        if (plain && mwcsv::SplitLine(mwcsv::WriteLine(fields)) != fields) __builtin_trap();
    }
    return 0;
}
