// The user's price alerts: the ordered set of at most 50 (10 enabled) that the
// alert dialog edits, its file, and its test against the market pictures of
// broadcast 7208. Used on one thread (the dialog's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "marketwatch/AlertRecord.h"

class CKorvexDB;
class CUtility;

class CAlertSet {
public:
    using StatusFn = std::function<void(const std::string&)>;
    // Fires alert `index` with its text (contract words and sentence).
    using RaiseFn = std::function<void(int index, const std::string& text)>;

    // Reads the file into the set (emptied first): 1 on success; 0 when the
    // file is missing (no message) or cannot be opened. The set remembers the
    // file, and is written back to it.
    int Load(const std::string& path, const StatusFn& status, const std::function<void(int)>& added = {});
    // Writes the whole set to the file it was loaded from: 1, or 0 when the
    // file cannot be created (the set is kept).
    int Store(const StatusFn& status) const;
    const std::string& FilePath() const { return m_Path; }
    void SetFilePath(const std::string& path) { m_Path = path; }

    std::vector<ALERT>& Alerts() { return m_Alerts; }
    const std::vector<ALERT>& Alerts() const { return m_Alerts; }
    int EnabledCount() const;

    // Tests one 7208 of segment 0 (192-byte records) or 1 (214-byte records)
    // against the set; the count and the fields read are converted to host
    // order in place. Only whole records within `length` are read.
    void Check(uint8_t* packet, size_t length, int segment, CKorvexDB* db, const CUtility* utility,
               const StatusFn& status, const RaiseFn& raise);

    // Whether the condition holds for a price and a traded quantity; false
    // outside 0-5.
    static bool Holds(const ALERT& alert, int32_t price, int32_t quantity);
    // A typed trigger price in host units, rounded to the nearest unit.
    static int32_t TriggerToHostUnits(double typed, int32_t token);

private:
    std::vector<ALERT> m_Alerts;
    std::string m_Path;
};
