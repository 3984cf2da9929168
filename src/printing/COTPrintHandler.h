// The slip print handler: the queue of online slips, the printer helper every
// slip reaches the printer through, the slip fonts and the print error. The
// slip families plug their builders into its table by slip kind (online) and
// by sub-code (offline). Runs on the print thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "printing/COTPrintHelper.h"
#include "printing/PrintSwitches.h"

class CFont;
struct ORDER_SLIP;
struct TRADE_SLIP;
struct SPREAD_ORDER_SLIP;
struct EXPL_CONF;
struct EXERCISE_SLIP;
struct ldb_gvup_info;
struct ldb_spd_order_info;
struct ldb_expl_info;
struct ldb_order_info;

// One queued online slip: its kind and a copy of the host record.
struct OT_PRINT_INFO {
    int32_t kind;
    uint8_t record[480];
};
static_assert(sizeof(OT_PRINT_INFO) == 484);

// The online slip kinds and their record sizes.
constexpr int32_t kSlipTrade = 2;       // 296-byte trade confirmation
constexpr int32_t kSlipOrder = 4;       // 316-byte order confirmation
constexpr int32_t kSlipSpreadOrder = 6; // 480-byte spread order confirmation
constexpr int32_t kSlipGiveUp = 7;      // 122-byte give-up reply
constexpr int32_t kSlipExercise = 8;    // 160-byte exercise reply
// The record size of a kind; 0 for a kind that is not a slip.
int SlipRecordSize(int32_t kind);
// A queued record of a kind, read through the host message's bounded reader
// within the kind's record size.
inline HostMessage SlipRecord(const uint8_t* record, int32_t kind) {
    return HostMessage{const_cast<uint8_t*>(record), static_cast<size_t>(SlipRecordSize(kind))};
}

class COTPrintHandler;
// Fills a family's slip from its record and prints it.
using SlipBuilder = std::function<void(COTPrintHandler& handler, const uint8_t* record)>;

class COTPrintHandler {
public:
    virtual ~COTPrintHandler();
    COTPrintHandler(const COTPrintHandler&) = delete;
    COTPrintHandler& operator=(const COTPrintHandler&) = delete;

    // The one handler, made on first use.
    static COTPrintHandler* GetInstance();
    // The application's end: deletes the handler and clears g_PrintHandler.
    static void DeleteInstance();

    // Queues a copy of the record as a slip of that kind while online printing
    // is on (0 when it is off, or the kind is none), printing the queue when printNow is set.
    int QueueOnlineSlip(int32_t kind, const uint8_t* record, int printNow);
    void QueueSlip(const OT_PRINT_INFO& info);
    void PrintQueuedSlips();
    // An offline record: the builder of its sub-code; false when there is none.
    bool PrintOfflineSlip(int subCode, const uint8_t* record);

    // The light (300) and bold (700) fixed-pitch fonts of the device's default size.
    static void CreateSlipFonts(CFont& normalFont, CFont& boldFont);
    // "Error - cannot start print job", shown by the main thread.
    static void ReportNoPrinter();

    // The labelled-row frame: printer, document named title, one page, the two
    // fonts handed to draw; false (after ReportNoPrinter) when the printer failed.
    bool PrintLabelledSlip(const std::string& title,
                           const std::function<void(COTPrintHelper& helper, CFont& normal, CFont& bold)>& draw);
    // The running-text frame: the lines spooled raw, the first naming the document.
    bool PrintRunningTextSlip(const std::vector<std::string>& lines);
    // Prints slip in the labelled layout when the online or offline switch
    // chooses it, else as running text.
    template <typename Slip, typename Table, typename Text>
    void PrintInChosenLayout(bool online, const Slip& slip, Table table, Text text) {
        if ((online ? g_OnlineSlipTabular : g_OfflineSlipTabular).load() != 0) {
            (this->*table)(slip);
        } else {
            (this->*text)(slip);
        }
    }

    // The builder table, filled by the slip families (and by tests).
    static void SetOnlineBuilder(int32_t kind, SlipBuilder builder);
    static void SetOfflineBuilder(int subCode, SlipBuilder builder);
    static void ClearBuilders();

    // Puts every slip family's builders into the table.
    static void InstallSlipBuilders();

    // Order confirmation slips: the stored capital-market and derivatives
    // order records (offline) and the host's 316-byte order message (online,
    // big-endian body), each printed in the layout its switch chooses.
    void PrintKorvexOrderSlipOffline(const ldb_order_info& order);
    void PrintOrderSlip(const uint8_t* message);
    void PrintOrderSlipOffline(const ldb_order_info& order);
    void FormatOrderLine(const ORDER_SLIP& slip);
    void FormatOrderText(const ORDER_SLIP& slip);
    void FormatKorvexOrderTable(const ORDER_SLIP& slip);
    void FormatOrderTable(const ORDER_SLIP& slip);
    // The running-text lines of the two order layouts, as they are spooled.
    static std::vector<std::string> OrderLineLines(const ORDER_SLIP& slip);
    static std::vector<std::string> OrderTextLines(const ORDER_SLIP& slip);

    // Trade confirmation slips: the stored trade records of both markets
    // (offline) and the host's 296-byte trade confirmation (online).
    void PrintKorvexTradeSlipOffline(const ldb_order_info& trade);
    void PrintTradeSlip(const uint8_t* message);
    void PrintTradeSlipOffline(const ldb_order_info& trade);
    void FormatTradeLine(const TRADE_SLIP& slip);
    void FormatTradeText(const TRADE_SLIP& slip);
    void FormatKorvexTradeTable(const TRADE_SLIP& slip);
    void FormatTradeTable(const TRADE_SLIP& slip);
    static std::vector<std::string> TradeLineLines(const TRADE_SLIP& slip);
    static std::vector<std::string> TradeTextLines(const TRADE_SLIP& slip);

    // Give-up slips: the host's 122-byte give-up confirmation and the stored give-up record.
    void PrintGiveUpSlip(const uint8_t* message);
    void PrintGiveUpSlipOffline(ldb_gvup_info& giveUp);
    void FormatGiveUpText(const TRADE_SLIP& slip);
    void FormatGiveUpTable(const TRADE_SLIP& slip);
    static std::vector<std::string> GiveUpTextLines(const TRADE_SLIP& slip);

    // Spread, two-leg and three-leg order slips: the host's 480-byte
    // confirmation and the stored spread order.
    void PrintSpreadSlip(const uint8_t* message);
    void PrintSpreadSlipOffline(const ldb_spd_order_info& order);
    int FormatSpreadText(const SPREAD_ORDER_SLIP& slip);
    void FormatSpreadTable(const SPREAD_ORDER_SLIP& slip);
    static std::vector<std::string> SpreadTextLines(const SPREAD_ORDER_SLIP& slip);

    // Exercise slips: the host's 160-byte confirmation (body big-endian) and
    // the stored request, turned into the same record.
    void PrintExerciseSlip(uint8_t* message);
    void PrintExerciseSlipOffline(const ldb_expl_info& request);
    void FormatExerciseText(EXPL_CONF record);
    void FormatExerciseTable(EXPL_CONF record);
    static void FillExerciseSlipData(EXERCISE_SLIP& slip, EXPL_CONF record);
    static std::vector<std::string> ExerciseTextLines(const EXPL_CONF& record);

    size_t QueuedCount() const { return queue.size(); }
    COTPrintHelper& GetPrintHelper() { return printHelper; }

    std::deque<OT_PRINT_INFO> queue;
    COTPrintHelper printHelper;

private:
    COTPrintHandler() = default;
};

extern std::atomic<COTPrintHandler*> g_PrintHandler;
