// The model behind the give-up trades dialog: reads the give-up records into
// display rows by a filter, builds and sends the approve, reject and
// approve-all requests, and keeps the give-up upload's lines and result files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "localdb/records/UserRecords.h"
#include "runtime/CPendingMsgQ.h"

class CBulkTradeLink;
namespace platform {
class CrtFile;
}

// Transaction codes of the give-up requests and their replies.
enum GiveUpCode : int16_t {
    kGiveUpApprove = 4500,
    kGiveUpApproved = 4502,
    kGiveUpReject = 4503,
    kGiveUpRejected = 4505,
    kGiveUpError = 4511,
    kGiveUpAuctionError = 4512,
    kGiveUpApproveAll = 4513,
};

// The upload check's answers and the result files' codes.
enum GiveUpLineCode : int {
    kGiveUpLineFailed = 0,
    kGiveUpLineGood = 1,
    kGiveUpLineOld = 65,  // already approved: neither sent nor reported
    kGiveUpBadContract = 111,
    kGiveUpBadParticipant = 112,
    kGiveUpNoRecord = 113,
    kGiveUpHostRefused = 999,
};

// The list's columns, in order.
enum GiveUpColumn : int {
    kGvColTrade,
    kGvColBuySell,
    kGvColBroker,
    kGvColParticipant,
    kGvColInstrument,
    kGvColSymbol,
    kGvColExpiry,
    kGvColStrike,
    kGvColOptionType,
    kGvColQuantity,
    kGvColPrice,
    kGvColStatus,
    kGvColOpenClose,
    kGvColCover,
    kGvColOrder,
    kGvColumns,
};

// One row of the give-up list: a text per column and the give-up time.
struct DISPLAY_GVUP_INFO {
    std::string text[kGvColumns];
    int32_t giveup_time = 0;
};

// Which records a load keeps: the status, "ALL"/"BUY"/"SELL" and a participant (empty: all).
struct GIVEUP_FILTER {
    char status = 'P';
    std::string buySell = "ALL";
    std::string participant;
};

// The ten fields of an upload line that the check reads, blanks removed.
enum GiveUpUploadField : int {
    kUpTrade,
    kUpBuySell,
    kUpParticipant,
    kUpInstrument,
    kUpSymbol,
    kUpExpiry,
    kUpStrike,
    kUpOptionType,
    kUpStatus,
    kUpOrder,
    kUpFields,
};
using GiveUpUploadFields = std::string[kUpFields];

class CGiveUpTrd {
public:
    static constexpr int16_t kCdMarket = 1;
    static constexpr size_t kRequestBytes = 122;
    static constexpr size_t kApproveAllBytes = 46;
    static constexpr int kFileFields = 17;

    // The link of the CD connection (null: the installed one).
    explicit CGiveUpTrd(CBulkTradeLink* link = nullptr);
    ~CGiveUpTrd();
    CGiveUpTrd(const CGiveUpTrd&) = delete;
    CGiveUpTrd& operator=(const CGiveUpTrd&) = delete;

    int LoadGiveUpTrades(const GIVEUP_FILTER& filter, std::vector<DISPLAY_GVUP_INFO>& rows);
    int LoadPendingGiveUpTrades(std::vector<DISPLAY_GVUP_INFO>& rows);
    int LoadAllGiveUpTrades(std::vector<DISPLAY_GVUP_INFO>& rows);
    void BuildDisplayRow(const std::vector<ldb_gvup_info>& records, size_t index, DISPLAY_GVUP_INFO& row);
    int IsParticipantValid(const std::string& participant);

    // 1 when posted or parked behind the send allowance, 0 when posting failed.
    int SendGiveUpRequest(const ldb_gvup_info& record, int16_t code);
    int SendApproveAll();
    // The 122 and 46 bytes those send, in the terminal's order in the header.
    static void BuildGiveUpRequest(const ldb_gvup_info& record, int16_t code, uint8_t (&out)[kRequestBytes]);
    void BuildApproveAll(uint8_t (&out)[kApproveAllBytes]);
    // Order number, trade number and buy/sell of a 4502/4505 to the terminal's order, in place.
    static void ReverseReplyKeys(uint8_t* reply, size_t length);

    // The give-up trade file's line of a row (no line break).
    static std::string FormatFileLine(const DISPLAY_GVUP_INFO& row);
    // 1 when the line had at least 17 fields; missing fields are left empty.
    static int ParseUploadLine(const std::string& line, GiveUpUploadFields& fields);
    int ValidateUploadLine(const std::string& line, GiveUpUploadFields& fields);
    // An approve-file entry of a 4502/4505 as the host sends it.
    std::string FormatApprovedLine(const uint8_t* reply, size_t length);
    void WriteResultFiles(const std::string& line, int code);

    // The error file held open by an upload; false when it cannot be opened.
    bool OpenErrorFile();
    void CloseErrorFile();
    // "\CD" in the CD market's data folder, and the two files there.
    std::string ResultFolder() const;
    std::string ApprovePath() const;
    std::string ErrorPath() const;

    CPendingMsgQ& PendingQueue() { return m_Queue; }
    int32_t& ApprovedLines() { return m_ApprovedLines; }
    int32_t& UploadedLines() { return m_UploadedLines; }

private:
    CBulkTradeLink* Link() const;
    int SymbolDecimals(const char* symbol);
    void AppendLoaded(char status, const GIVEUP_FILTER* filter, std::vector<DISPLAY_GVUP_INFO>& rows);
    bool AppendEntry(const std::string& path, const std::string& entry, const char* openFailure);

    CBulkTradeLink* m_Link;
    CPendingMsgQ m_Queue;
    int32_t m_ApprovedLines = 0;
    int32_t m_UploadedLines = 0;
    platform::CrtFile* m_ErrorFile = nullptr;  // open while an upload runs
};
