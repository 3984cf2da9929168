#pragma once
// The terminal's one helper object: stateless text, number, time and byte-order
// helpers that every window uses, plus the few values the helpers share.

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ContractSelection.h"
#include "runtime/CStripedLock.h"

#include "platform/base/WinTypes.h"

namespace platform {
class CrtFile;
}

// A printf format for a number: width and precision -1 for none; a non-zero
// forceWidth makes the width 3 ("%3.4f" for four decimals).
std::string BuildFloatFormat(int width, int precision, int forceWidth);
// Writes v as snprintf(out, size, BuildFloatFormat(width, precision,
// forceWidth).c_str(), v) does (the same text, cut to size), without a
// format built and read for every number; answers the length written.
int FormatFloat(char* out, size_t size, double v, int width, int precision, int forceWidth);
// The decimal digits of v, as "%d" and "%ld" write them, into out (room for
// 21 characters and the NUL); answers the length written.
int FormatDigits(char* out, int64_t v);

// What GetImpliedVolatility is asked: prices in host units (0 or less: read
// from the database), rates in hundredths of a percent, the model letter
// ('B' Black-Scholes, 'G' Garman-Kohlhagen, others Black-76).
struct IMPLIED_VOL_REQUEST {
    int32_t token;
    int32_t underlyingPrice;
    int32_t optionPrice;
    double domesticRate;
    double foreignRate;
    int32_t futuresPrice;
    char model;
};

// The derived quotes of a two-leg market watch row (ratio row 7, spread row 5).
struct SPREAD_ROW_VALUES {
    int32_t token1;
    int32_t token2;
    int32_t row_type;
    int32_t last_difference;  // L2 - L1
    // Ratio row.
    double buy_ratio;   // bp1 / sp2
    double sell_ratio;  // sp1 / bp2
    double last_ratio;  // L1 / L2
    int32_t buy_ratio_quantity;   // min(bq1, sq2)
    int32_t sell_ratio_quantity;  // min(sq1, bq2)
    // Spread row, then the same against the pair's spread book.
    int32_t buy_spread;  // bp2 - sp1
    int32_t buy_spread_quantity;
    int32_t sell_spread;  // sp2 - bp1
    int32_t sell_spread_quantity;
    int32_t buy_against_book;  // buy spread - the book's best sell
    int32_t buy_against_book_quantity;
    int32_t book_against_sell;  // the book's best buy - sell spread
    int32_t book_against_sell_quantity;
};
static_assert(sizeof(SPREAD_ROW_VALUES) == 80);

// One leg's quotes and the spread's own best prices, as the market watch
// decoder holds them (host units), for the two-leg rows without database reads.
struct SPREAD_LEG_VALUES {
    int32_t last;
    int32_t buy_price;
    int32_t buy_quantity;
    int32_t sell_price;
    int32_t sell_quantity;
};
struct SPREAD_BOOK_VALUES {
    int32_t buy_price;
    int32_t buy_quantity;
    int32_t sell_price;
    int32_t sell_quantity;
};

class CUtility {
public:
    CUtility();
    virtual ~CUtility();

    CUtility(const CUtility&) = delete;
    CUtility& operator=(const CUtility&) = delete;

    // ---- Exchange time and its texts -------------------------------------
    // Caller buffers: a date text takes 10 bytes (12 when spaced), a time text 9.
    // Exchange time: seconds since 1 January 1980 on the exchange's clock;
    // + kExchEpochOffset gives Unix time.
    static constexpr int64_t kExchEpochOffset = 315513000;
    static constexpr int32_t kExpiryTimeOfDay = 52200;  // 14:30:00

    // dateParts: two-digit year, month 1-12, day; timeParts: hour, minute,
    // second, 0.
    static void SplitExchTime(uint32_t t, int16_t& year, int16_t dateParts[3], int16_t timeParts[4]);
    // DDMONYYYY into text (10 bytes); t = 0 is today by the current market's
    // clock. 1, or 0 with the text unchanged when t cannot be converted.
    int ExchTimeToDateText(int32_t t, char* text) const;
    static void ExchTimeToDateTimeText(int32_t t, char* date, char* time);
    static void ExchTimeToDateTimeTextSp(int32_t t, char* date, char* time, int spaced);
    static void ExchTimeToDateTimeTextHM(int32_t t, char* date, char* time, int withSeconds);
    // "HH:MM:SS" (9 bytes); t = 0 is the host clock's current time text.
    static void ExchTimeToTimeText(int32_t t, char* text);
    // dateParts: year, month, day; timeParts: hour, minute, second. Either
    // text may be null or blank; then the parts in hand are used.
    static int32_t DateTimeTextToExchTime(int16_t* dateParts, const char* date, int16_t* timeParts,
                                          const char* time);
    static int32_t ExpiryTextToExchTime(const char* date);
    static int32_t AddExpiryTimeOfDay(int32_t t);
    int32_t TimeTextToExchTime(const char* time) const;
    int GetTodayExchTime(int32_t& out) const;
    static int64_t ComputeHostOffset(int32_t t);
    static void FormatCurrentTime(std::string& out, const char* format);
    static std::string GetTodayText();
    // Replaces a text that starts with a month abbreviation by its number "%02d".
    static void MonthTextToNumber(std::string& text);
    // Local time of day "%02d:%02d:%02d" of a Unix time; nothing for 0 or less.
    static void TimeToTimeText(int64_t unixSeconds, char* text);

    // Offset (host minus PC, seconds) of the current market's session; the
    // session installs it. Without it the PC clock is today's clock.
    std::function<int64_t()> CurrentMarketOffset;

    // ---- Host byte order and record conversion ----------------------------
    // Reverses n bytes in place; n outside 1..8 leaves the field untouched.
    static void ReverseBytes(void* field, int n);
    static void SwapHeaderBytes(void* message);
    static void SwapBcastHeaderBytes(void* message);
    static void SwapIndexBcastFields(void* message);
    static void StampHeaderTime(uint8_t* hour, uint8_t* minute, uint8_t* second, uint8_t* hundredths);
    // The same for a given wall-clock time (ms since 1970): the stamp changes
    // only with nowMs / 10.
    static void StampHeaderTimeAt(int64_t nowMs, uint8_t* hour, uint8_t* minute, uint8_t* second,
                                  uint8_t* hundredths);
    static double BytesToDouble(const void* field);
    // The host fields are passed by address, still in host (big-endian) order.
    static void FormatAmount(const void* amount, std::string& text, int noBlank);
    void AppendDouble(std::string& text, const void* field);
    void AppendLong(std::string& text, const void* field);
    void AppendShort(std::string& text, const void* field);
    // Fill the two legs' contract texts of an order/trade request record.
    static void FillSlipRecord(const void* legs, void* request);
    static void FillSlipRecordNoSeries(const void* legs, void* request);

    // ---- Host order and trade conversions ----------------------------------
    // Fill an order (auction order) record from a host order message whose
    // header is already in PC order; the message itself is left unchanged.
    // The auction form answers its value of the record's offset 290.
    void HostOrderToDisplay(const void* message, struct ldb_order_info* record);
    int HostTradeToDisplay(const void* message, struct ldb_auction_order_info* record);
    // They read an order's stored current version (market 1) through the
    // database reader (SetDbReader); without one they keep the message's times.
    // ---- end of the host order and trade conversions ----

    // ---- Character classes (1 or 0) ---------------------------------------
    static int IsDigit(int c);
    static int IsAlpha(int c);
    static int IsAlphaNumeric(int c);
    static int IsUpper(int c);
    static int IsGraph(int c);
    static int IsSpace(int c);

    // ---- Fixed-width texts --------------------------------------------------
    static constexpr int kPadLimit = 100;  // padding helpers stay below this

    static void TrimRight(char* text);
    static void TrimRightLen(char* text);
    static void TrimRightStr(std::string& text);
    static void TrimRightIfBlank(std::string& text);
    static void TrimRightCopy(std::string& text);
    static void TrimLeft(char* text);
    static int CutAtBlank(char* text, int n);
    static void PadLeft(std::string& text, int n);
    // 1 when padded; 0 (text untouched) when n or the result would reach 100.
    static int PadLeftText(char* text, int n);
    static void Spaces(std::string& text, int n);
    static void Zeros(std::string& text, int n);
    static void AppendZeros(std::string& text, int from, int to);
    static int PadRightText(char* text, int n);
    static int IsBlankText(const char* text, int n);
    static int GetTextLength(const std::string& text);
    static std::string LastSevenChars(char* text);
    static int CompareTrimmed(const char* first, const char* second);
    static std::string ToCString(const char* text, int flag);
    static void KeepDigits(std::string& text);
    static int CountChar(const std::string& text, char ch);
    static int MatchKeyword(std::string& text, UINT id);

    // ---- Lists and fields ---------------------------------------------------
    static std::string JoinWithCommas(const std::vector<std::string>& list);
    static int SplitCsvFields(int index, const char* text, std::string& out, char delimiter);
    static void SplitCommas(const std::string& text, std::vector<std::string>& array);
    static void SplitCommasLine(const std::string& text, std::vector<std::string>& array);
    static int SplitText(std::vector<std::string>& array, const std::string& text, char delimiter);
    static void SplitAtPoint(std::string& before, std::string& after, const std::string& text);
    static void JoinLongs(int32_t first, int32_t second, std::string& out);
    static void MakeFileName(const char* name, const char* extension, std::string& buffer);
    // The buffer's size bounds what is written or read: packing stops before
    // a text that does not fit, unpacking at a text that is not terminated.
    static int PackStrings(const std::vector<std::string>& array, char* buffer, int count, size_t bufferSize);
    static int PackedStringsSize(const std::vector<std::string>& array, int count);
    static int UnpackStrings(std::vector<std::string>& array, const char* buffer, int count, size_t bufferSize);

    // ---- Numbers --------------------------------------------------------------
    static int IsValidNumberText(const char* text, int maxIntegerDigits, int maxDecimalDigits);
    static int IsValidIntegerText(const char* text, int maxDigits);
    static int IsShortDigitText(const char* text);
    static int ParseDouble(const char* text, double& value);
    static int ParseLong(const char* text, int32_t& value);
    // The text and caret of an edit control while the user types; returns 1
    // when the text was changed.
    static int FilterNumericText(std::string& text, int& caret, int maxIntegerDigits, int maxDecimalDigits);
    // The same on a live edit control, called while the user types: its text
    // is corrected silently and the caret put back.
    static void FilterNumericInput(HWND edit, int maxIntegerDigits, int maxDecimalDigits);
    static int FormatNumberInput(std::string& text, int maxIntegerDigits, int maxDecimalDigits, int allowSign,
                                 int allowPoint);
    static void ToImpliedDecimalText(std::string& text);
    static void RoundProduct(double a, double b, int64_t& out);
    static void RoundProduct(double a, double b, int32_t& out);  // held to the 32-bit range
    static double Round4(double x);
    static double RoundTo(double x, int n);
    static int IntToText(int value, char* buffer, int len, int radix);
    static int32_t TruncToLong(double x);
    static double RoundToMultiple(double price, int64_t tick);
    // Buffers of 11 bytes; "***" for values whose text would not fit the field.
    static void FormatHundredths(double x, char* buffer);
    static void FormatWhole(double x, char* buffer);
    static void FormatWholeInt(int32_t value, char* buffer);
    static int CompareDouble7(double a, double b);
    // The least common multiple of two positive integers; 0 when an argument
    // is not positive or the multiple does not fit 32 bits.
    static int32_t LeastCommonMultiple(int32_t a, int32_t b);
    static int ComparePrice7(double a, double b);
    static int ComparePrice7Signed(double a, double b);

    // ---- Calendar ---------------------------------------------------------------
    std::string AddWorkingDays(const std::string& date) const;
    static int NormaliseDateText(const char* typed, char* out, int strictYear);
    static int NormaliseTimeText(const char* typed, char* out);
    static void ExpandMonthName(std::string& date);
    static std::string FormatDateRange(int32_t first, int32_t second);
    // 30/360 time of a date and time text (same arguments as DateTimeTextToExchTime).
    static int32_t DateTextToExchTime(int16_t* dateParts, const char* date, int16_t* timeParts, const char* time);
    static int32_t NextSixMonthDate(std::string& date, int16_t* parts);
    static void FillDateList(const std::string& start, const std::string& end, std::vector<int32_t>& list);
    static std::string AdjustDateBySixMonths(const std::string& dayMonth, const std::string& reference);
    static double YearsBetween(const std::string& first, const std::string& second);
    // Whole days from the first date text to the second (negative when it is earlier).
    static int32_t DaysBetween(const std::string& first, const std::string& second);
    double YearsToExpiry(const std::string& date) const;
    static void SecondsToMinSec(int16_t seconds, char* out);   // out: 8 bytes
    static void SecondsToTimeText(int32_t seconds, char* out);  // out: 9 bytes
    static int TimeTextToMinutes(const char* time);

    // The exchange's holidays (midnights, exchange time) and whether the list
    // was received; the logon code fills them, AddWorkingDays skips them.
    std::vector<int32_t> HolidayList;
    int HolidayListReceived = 0;

    // ---- Contract maps ---------------------------------------------------------
    // Filled at logon on the main thread, extended by the contract-update path
    // and the chart thread, read on every thread: every access takes the
    // maps' reader/writer lock and readers get copies, never references.
    // Unknown contracts give 7 decimals, multiplier 1000 and no expiry text.
    static constexpr int kUnknownDecimals = 7;
    static constexpr int kUnknownMultiplier = 1000;

    // Where the maps, the contract look-ups and the host conversions read the
    // local database; whoever creates the database object installs it (null:
    // nothing is read). It must outlive its use.
    void SetDbReader(class CRuntimeDbReader* reader) { DbReader = reader; }
    class CRuntimeDbReader* GetDbReader() const { return DbReader; }

    void LoadInstrumentMaps();      // TokenDecimals, SymbolDecimals, SymbolExpiry
    void LoadInstrumentPrecision(); // TokenDetails, SymbolDetails
    void LoadSymbolMap();           // DescriptionToToken
    void LoadAssetMap();            // the session's asset map
    // Enters one contract in every map, as the loads and the contract-update
    // path of the database do.
    void AddContractToMaps(const struct ldb_security_info& contract);
    void ClearSymbolMap();          // the master-file upload, before new files
    bool IsSymbolMapEmpty() const;
    int32_t GetDescriptionToken(const std::string& description) const;  // 0 when absent

    int GetPriceDecimals(const std::string& symbol) const;
    int GetPriceDecimalsByToken(int32_t token) const;
    // Sets multiplier 1000 and decimals 7, then copies the symbol's details
    // when it is known (the last two fields stay as the caller had them).
    void GetContractDetails(const std::string& symbol, CONTRACT_DETAILS& details) const;
    // The tick (host units) and price decimals of a symbol's contract: 1000 and
    // 7 when the symbol is unknown.
    void GetInstrumentDetails(const std::string& symbol, int32_t& tick, int& decimals) const;
    std::string GetMappedString(const std::string& symbol) const;  // expiry text; "" when absent
    static int LookupNameCode(const std::string& instrumentName);  // instrument number; -1
    // The contract last selected in a market watch, as the session keeps it; 1.
    static int GetMarketWatchSelection(CONTRACT_SELECTION& record);
    // The calculators' look-ups of a selected contract: the token of the
    // future of its symbol and expiry (0 when none; answers 1), and its
    // underlying asset's price as text (0, text unchanged, when not found).
    int GetFutureTokenForOption(CONTRACT_SELECTION selection, int32_t* token) const;
    int GetUnderlyingPriceText(const CONTRACT_SELECTION& selection, std::string& text) const;
    void SetLastContract(const CONTRACT_SELECTION& contract);
    CONTRACT_SELECTION GetLastContract() const;
    // Mode 0: the market id configured for key 0 or 1; mode 1: the market
    // index of a market id; -1 otherwise.
    static int GetMarketIndex(int key, int mode);
    static int IsValidMarketIndex(int value);
    static int HasUserRight(int kind);

    // ---- Log-off: the close action and the user's settings --------------------
    // 1 to 6: whether and how the settings are saved as a market leaves.
    static int AskSaveSettings(int market);
    // 1 when every window took the save request, 0 when one refused or a post failed.
    static int SaveUserSettings(int16_t market, int action);
    static void SaveDefaultFromMW(int market);
    static void LogOffMarket(int market);
    // The market that leaves while another stays logged on.
    static void SetCurrentMarket(int16_t market);

    // ---- Price, quantity and code formats ------------------------------------
    // Host prices: market 0 (CM) in paise, market 1 (CD) times 10,000,000.
    static constexpr double kCdPriceScale = 10000000.0;
    static constexpr size_t kPriceTextSize = 32;  // FormatPrice's buffer holds any price of 0-7 decimals

    // "***" above the market's range (999999.99 CM, 214.7483647 CD); any
    // other market leaves the buffer as it was.
    static void FormatPrice(double price, char* buffer, int decimals, int16_t market);
    static void FormatPriceText(int32_t price, char* buffer, int decimals, int16_t market);
    // Rupees, rounded to 2 decimals halves away from zero; in lakhs when asked.
    static double ComputeValue(double factor, int32_t price, int inLakhs);
    // The same with an "FUTIRT" quote turned into its bill price first.
    static double ComputeTradeValue(double factor, int32_t price, const char* instrumentName, int inLakhs);
    static double TBillQuoteToPrice(double quote);  // 0.25 q + 75
    // The other 91-day treasury-bill conversions: q a futures quote, p the
    // bill price per 100, y the yield in percent a year.
    static double TBillPriceToQuote(double price);   // 100 - (100 - p) / 0.25
    static double TBillYieldToPrice(double yield);   // 3650000 / (91 y + 36500)
    static double TBillYieldToQuote(double yield);   // the quote of that price
    static double TBillPriceToYield(double price);   // (100 - p) / p x 365 x 100 / 91; 0 for p 0
    static double TBillQuoteToYield(double quote);   // the yield of the quote's price; 0 for q 0
    // d the annualised discount in percent, 4 (100 - p) = 100 - q.
    static double TBillQuoteToDiscount(double quote);     // 100 - q
    static double TBillDiscountToQuote(double discount);  // 100 - d
    static double TBillPriceToDiscount(double price);     // (100 - p) / 0.25
    static double TBillDiscountToPrice(double discount);  // 100 - 0.25 d
    static double TBillYieldToDiscount(double yield);     // the discount of that price
    static double TBillDiscountToYield(double discount);  // the yield of the discount's price; 0 for price 0
    // Through the text "%.7f", so the seven decimals stay exact; held to the
    // 32-bit range.
    static int32_t PriceToHostUnits(double price);
    std::string GetDecimalZeros(const std::string& symbol) const;
    // Instrument + symbol + month-year (+ strike and option type for an
    // option), the key of DescriptionToToken. Texts are read up to their
    // first NUL within the record's field widths (7, 11 and 4 bytes).
    std::string BuildContractDescription(const char* instrumentName, const char* symbol, int32_t expiry,
                                         int32_t strike, const char* optionType) const;
    // A 16-character contract name as "first(6) second(10)" padded with
    // blanks to 17 characters; out holds 18 bytes. Gives out's terminating NUL.
    static char* SplitSymbolSeries(const char* name, char* out);
    // The 128-character error text of a host reply (offset 52 for CM, 54 for
    // CD), of the length bytes that arrived; with cut, up to its last '.'.
    static std::string GetReplyErrorText(const void* message, size_t length, int16_t market, int cut);
    static void GetReplyErrorText(const void* message, size_t length, char* out /*129 bytes*/, int16_t market,
                                  int cut);

    // Code tables.
    static int BookTypeTextToCode(const std::string& text);        // 9, 1, 5, 6, 7; -1
    static void GetBookTypeAbbrev(int bookType, int stopLossVariant, char* buffer);  // buffer >= 4 bytes
    static void GetBookTypeShortName(int bookType, char* buffer);
    static std::string GetBookTypeLetter(int bookType);             // "N" .. "C"; "" otherwise
    static int BookTypeLetterToCode(const std::string& letter);     // 1..7; -1
    int BookTypeNameToCode(const std::string& name) const;          // BookTypeNames; 0 when absent
    static int GetTypeGroup(int bookType);                          // 0-4 give 1 ... others 0
    static int GetMarketType(int16_t bookType);                     // 1-4 give 1 ... others -1
    static void GetMarketStatusLetter(int status, int selector, char* buffer /*14 bytes*/);
    static char TypeCodeToLetter(int code);                         // ' ' outside 1..7
    static int NorDirPvrToCode(const std::string& text);
    static std::string CodeToNorDirPvr(int code);
    static std::string GetCollateralTypeText(int type, const std::string& textForZero);
    static std::string GetUploadStatusText(int code);
    static void GetPriceMultiplier(const std::string& instrumentName, double& factor);
    static int HasDefaultPriceScale(const std::string& instrumentName);
    static void ClearForDefaultType(int32_t& value, int code);
    static void BlankForDefaultType(std::string& text, int code);

    // ---- Paths, folders and logs -----------------------------------------------
    // Every folder and registry key of a market by kind (0-13; any other kind
    // the drive root "D:\"), from the market's LogDrive, user id and suffix.
    static std::string GetPath(int16_t market, int16_t kind);
    static std::string GetBackupFolder(int market, const std::string& tail, int userFolder, int backupDrive);
    // Appends to ".\appln.log" and, on the report drive, the self-trade-
    // prevention log; a log that cannot be opened is reported in a box.
    static void WriteAppLog(const std::string& message);
    static std::string FormatAppLogEntry(const std::tm& local, const std::string& message);
    static void WriteStpLog(const std::string& message);
    // 1 after reading to the end (each line keeps its line break; a last line
    // break gives one further, empty, entry); 0 when unreadable.
    static int ReadFileLines(const std::string& path, std::vector<std::string>& lines);
    static int ReadLine(platform::CrtFile* file, std::string& line);
    // The strings as they are, no line break added; 1 when every one was
    // written, 0 otherwise (an empty array too).
    static int WriteFileLines(const std::string& path, const std::vector<std::string>& lines);
    static int WriteFileText(platform::CrtFile* file, const std::string& text);
    static int HasFileExtension(const std::string& name, const std::vector<std::string>& extensions);
    static void CutAfterLastDot(char* name /*at least 129 bytes*/);
    // Removes the folder with everything in it, symbolic links removed and
    // never followed; stops at the first file it cannot delete.
    static void DeleteFolderTree(const std::string& folder);
    static std::string GetColourKeyName();  // "Color_<user id>_<suffix>" of the last logon market
    // Records the version pair in "OsVer"; a missing, empty or foreign
    // record deletes the stored themes. 1.
    static int CheckOsChange();
    static void BuildCrcTable(uint32_t table[256]);
    static uint32_t UpdateCrc(size_t length, uint32_t value, const void* data, const uint32_t table[256]);

    // ---- Window, control and print helpers ------------------------------------
    // A framework window object whose window exists (not a probe of memory).
    static int IsValidWindow(const class CWnd* window);
    static int IsWindowShown(const class CWnd* window);  // valid and visible
    // Look-ups: null, -1 or empty when nothing fits.
    static class CWnd* GetActiveWindowOfKind(int kind);
    static class CWnd* GetActiveMDIView();
    static class CWnd* GetTopDepthWindow();
    // The window's index among the kind's entries; without a window, the
    // first open one's.
    static int FindWindowIndex(int kind, const class CWnd* window = nullptr);
    static class CWnd* GetFirstVisibleWindow();  // the first shown market watch
    static int GetActiveMarketWatchIndex();
    static int GetSelectedMarketWatchRowType();
    static int GetSelectedMarketWatchContract(CONTRACT_SELECTION& record);  // the row type; -1
    static int32_t GetSelectedMarketWatchRecord(int32_t* token);
    static void GetSelectedRowToken(int32_t& token);  // unchanged without a selected row
    static std::string GetSelectedRowColumnText(int type);
    static std::string GetSelectedRowColumnText7(int type);
    // Actions.
    static void CloseAllWindowsOfKind(int kind);
    // The option chain when it is the working window, else the first market
    // watch: 1 when one took the focus.
    static int FocusMainWindow();
    static void ShowLogonView();
    static void ShowLogonView(const RECT& saved);
    static void CreateHiddenOptionChain();
    static void ClearZOrderList();
    static void SetStdCursor(LPCSTR cursorId);
    static void Beep();
    // The contract row the security list page has selected, as its bytes
    // (null or 0 clears it); the reader copies what was published.
    static void SetSelectedContract(const void* row, size_t length);
    static std::vector<uint8_t> GetSelectedContractRow();
    static int EnableControls(HWND dialog, int firstId, int lastId, BOOL enable);  // lastId + 1
    // Item records of a list control's rows (12 or 8 bytes, made with new).
    static void DeleteListItemData(int controlId, HWND parent);
    static void DeleteListItemData8(int controlId, HWND parent);
    static void SetWindowExStyle(HWND parent, HWND control, DWORD exStyle);
    static void RedrawControlFrame(HWND control);
    static void SetWindowOpacity(HWND window, int opacity);  // the low 8 bits count
    int FillFromMappedText(HWND source, HWND target) const;
    static int SetDatePrompt(HWND control);
    static LRESULT SendKeyNotify(HWND window, int32_t value);
    static LRESULT SendNotify(HWND window, UINT code, int32_t value);
    static class CWnd* NotifyActiveView(UINT code, int32_t value);
    static int ShowMessage(HWND parent, UINT stringId, UINT style, int number, const char* suffix);
    // Geometry.
    static int ParseRect(const char* text, RECT& rect);
    static int ScaleRect(RECT& rect, float xFactor, float yFactor);
    static void PlaceAboveWindowOfKind(int kind, RECT& rect);
    static int GetTopBarsHeight();
    static int GetListColumnWidth(HWND list, int column);
    // The rows of a list control as text lines; 0 for a negative first row or column.
    static int PrintListCtrl(HWND list, std::vector<std::string>& lines, int firstRow, int firstColumn, int lastRow,
                             int lastColumn, int withHeader, int clear, const std::string& separator,
                             int columnFormat);

    // ---- Contract look-ups and market computations ---------------------------
    int GetInstrumentNumber(const char* instrumentName) const;   // -1 when not in the database
    int IsExpiringInstrument(const char* instrumentName) const;  // number above 200
    int GetInstrumentClass(const char* instrumentName) const;    // 10010, 10011, 10012; 10014 unknown
    int FindContract(const char* instrumentName, const char* symbol, const char* expiryText, const char* strikeText,
                     const char* optionType, struct ldb_security_info& contract) const;
    int32_t GetContractToken(const char* symbol, int32_t expiry, const char* instrumentName) const;  // 0 none
    void GetFutureDecimals(const char* symbol, const char* instrumentName, const char* expiryText, int32_t& first,
                           int32_t& decimals) const;
    double GetInterestRate() const;
    // ln(c / (b - a)) / t x 10,000; 0 when b = a, t = 0 or the ratio is not positive.
    static double LogRateBps(int64_t a, int64_t b, int64_t c, double years);
    // Semi-annual coupons on 100, 360-day year; 0 without flows or with a dirty price of 0.
    static double BondYield(double coupon, double cleanPrice, const char* settlementText, const char* lastCouponText,
                            const std::vector<int32_t>& flows, int flag);
    // Black-Scholes on the spot by Newton steps: a fraction; 0 when none is found.
    static double ImpliedVolNewton(double price, double ratePercent, double spot, double strike, double years,
                                   const char* optionType);
    double GetImpliedVolatility(const IMPLIED_VOL_REQUEST& request) const;  // percent
    int GetRatioRowValues(int32_t token1, int32_t token2, SPREAD_ROW_VALUES* values) const;
    int GetSpreadRowValues(int32_t token1, int32_t token2, SPREAD_ROW_VALUES* values) const;
    // The same rows from leg values in hand (no token check, nothing read).
    static void GetRatioRowValues(const SPREAD_LEG_VALUES& leg1, const SPREAD_LEG_VALUES& leg2,
                                  SPREAD_ROW_VALUES* values);
    static void GetSpreadRowValues(const SPREAD_LEG_VALUES& leg1, const SPREAD_LEG_VALUES& leg2,
                                   const SPREAD_BOOK_VALUES& book, SPREAD_ROW_VALUES* values);
    static int IsFlagNotZeroChar(const char* field);  // its second byte is not '0'
    static int IsOneText(const std::string& text);
    static int IsTypeThree(int value);
    int IsWithinWindow(int32_t start, int32_t end) const;  // now in [start, end); end 0: no end
    static int IsInstrumentRange(int value);               // 1 to 1000
    static bool IsAssetToken(int32_t token) { return token >= 1 && token <= 1000; }  // asset and index tokens

    // ---- Market watch numbering (MarketWatchEntries, MarketWatchNames) ----------
    // The number of the market watch: one reopened by name, a new one, -1 (no
    // such name) or 100 (no free slot).
    static int AddMarketWatch(const std::string& name, int value);
    static int GetFirstFreeMarketWatchSlot();
    static int GetUnusedMarketWatchNumber();
    static int FindMarketWatchNumber(int number);  // the entry's index; -1
    static int GetMarketWatchName(int number, std::string& name);
    static int GetMarketWatchValue(int number);    // 0 above 500; -1 unknown
    static int SetMarketWatchEntry(int number, int value);
    static int RenameMarketWatch(int number, const std::string& name);
    static int CountMarketWatches();
    static int GetOpenMarketWatchNumbers(std::vector<int>& numbers);
    static int GetFreeMarketWatchNumbers(std::vector<int>& numbers);
    static int GetClosedMarketWatchNumbers(std::vector<int>& numbers,
                                           const std::vector<std::array<int32_t, 2>>& entries);
    static int GetPaneNumberAt(int index);          // the absolute number of entry index
    int FindMarketWatchWindow(int number) const;    // registry index of the open window; -1
    // The registry index of the open market watch of that number (its
    // number read on the window's own thread); -1.
    static int FindMarketWatchIndex(int number);
    // A row of a market watch definition file: two int16 then four int32.
    static int IsValidMarketWatchRow(const void* row);

    // Message pools and the pending-request queue
    // ---- (declarations of the pooled-posting and pending-queue members) ----
    // Data crosses windows and threads in pooled buffers posted as the LPARAM
    // of a message (wParam: length in the high word, argument in the low
    // word); the receiver frees it with FreeMessage(lParam, 1).
    struct MSG_POOL_NODE* CopyToPooledBuffer(const void* data, size_t length);
    // 1 when posted; 0 when the window is not live, the data exceeds 1024
    // bytes or the post fails (then the buffer and the send allowance are
    // given back).
    int PostPooledMessage(HWND window, UINT message, WORD argument, const void* data, size_t length);
    int PostPooledMessage(class CWnd* window, UINT message, WORD argument, const void* data, size_t length);
    // The release of a pooled message the queue drops undelivered (its window
    // went first): frees its buffer. Who posts a pooled buffer by hand passes
    // it to platform::PostMessageWithRelease.
    static void FreeDroppedMessage(const struct MSG& message);
    // Kind 1: a pooled node; kind 0: a plain heap block (std::malloc).
    static int LockMessage(LPARAM handle, void** pointer, int kind);
    static void FreeMessage(LPARAM handle, int kind);
    static void DummyRelease(struct MSG_POOL_NODE* /*node*/) {}
    // 1: send now; 0: not now (parked when asked to); -1: it had to be parked
    // but could not be (over 1024 bytes, no memory, or no such market).
    int CanSendOrQueue(const void* request, class CPendingMsgQ* queue, size_t length, int market, int queueIfBlocked);
    // Sends parked requests while the allowance lasts; 0 when a post failed
    // (that request stays first in the queue), else 1.
    int FlushPendingQueue(class CPendingMsgQ* queue, int market);

    // Send allowance of the TCP interactive links, CM (0) and CD (1): set by
    // each invitation, lowered by each request posted. Several threads change
    // it, so it is read and written through these accessors only (atomically).
    int16_t GetSendAllowance(int market) const;
    void SetSendAllowance(int market, int16_t value);
    // Set by the order entry window when it hands an order over for sending;
    // cleared when the CD queue has been emptied.
    int32_t GetOrderEntryWaiting() const;
    void SetOrderEntryWaiting(int32_t value);

private:
    int16_t AddSendAllowance(int market, int16_t delta);
    int16_t SendAllowance[2] = {0, 0};
    int32_t OrderEntryWaiting = 0;

public:
    // ---- end of message pools and the pending-request queue ----

private:
    int LineCounter = 0;  // shared by the line appenders' blank loop

    void FillBookTypeNames();
    void AddContractLocked(const struct ldb_security_info& contract, bool decimals, bool details);
    std::string DescriptionOf(const struct ldb_security_info& contract) const;
    int32_t LatestPrice(int32_t token) const;

    class CRuntimeDbReader* DbReader = nullptr;
    mutable CStripedLock MapLock;  // the maps below and LastContract
    std::unordered_map<std::string, int32_t> DescriptionToToken;
    std::unordered_map<int32_t, int16_t> TokenDecimals;
    std::unordered_map<std::string, int16_t> SymbolDecimals;
    // Moves to a number no utility object had before whenever SymbolDecimals
    // changes (under MapLock), so an answer kept with the number it was read
    // under is stale once the numbers differ, whichever object it came from.
    static uint64_t NewDecimalsVersion();
    std::atomic<uint64_t> DecimalsVersion{NewDecimalsVersion()};
    std::unordered_map<int32_t, CONTRACT_DETAILS> TokenDetails;
    std::unordered_map<std::string, CONTRACT_DETAILS> SymbolDetails;
    std::unordered_map<std::string, std::string> SymbolExpiry;
    std::map<std::string, int> BookTypeNames;  // filled at construction, read only after
    CONTRACT_SELECTION LastContract{};
};
