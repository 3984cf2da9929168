// Loads the clients' open positions, each with a market price, from a
// fixed-column position file into the CD user database, and writes the
// error code of each rejected line back into that line of the file.
#pragma once

#include <cstdint>
#include <string>

#include "localdb/CKorvexDB.h"
#include "platform/sys/File.h"

class CUploadNp {
public:
    static constexpr int kLineBytes = 119;  // 117 characters and CR LF

    explicit CUploadNp(CKorvexDB& db) : db_(db) {}

    // The number of rejected lines; -1 when the file cannot be opened.
    int Upload(const std::string& path);
    int GetErrorCount() const { return errorCount_; }
    int32_t GetErrorCode() const { return errorCode_; }
    const std::string& GetErrorText() const { return errorText_; }

    // The eleven commas at their columns.
    static bool CheckLineFormat(const char* line);
    // Only digits and '.' up to the next comma (or the end).
    static bool IsPriceText(const char* text);
    // The whole number when the field up to the next comma holds only digits
    // and blanks, else 0.
    static int32_t QuantityValue(const char* text);
    // The text of a field up to its first blank (at most width characters).
    static std::string CutAtBlank(const char* text, int width);

    // The field checks and the contract lookup; false with the error set.
    bool CheckRecord(const char* line, CONTRACT_DESC& desc, ldb_security_info& contract);

private:
    void SetError(int32_t code, const std::string& text);
    // Reads up to just after the line feed that ends the line starting at
    // `start` (or to the end of the file); the line's content ends at contentEnd.
    void SkipToLineEnd(int64_t start, int64_t& contentEnd, int64_t& next);
    // Writes text over the content [start, end), ending at `end`, never past
    // the line's start.
    void WriteWithin(int64_t start, int64_t end, const std::string& text, bool alignEnd);

    CKorvexDB& db_;
    platform::CrtFilePtr file_;
    int32_t errorCode_ = 0;
    std::string errorText_;
    int errorCount_ = 0;
};
