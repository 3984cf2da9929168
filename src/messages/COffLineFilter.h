// Dialog 146, "Message Offline Filter": the user builds a list of filters
// (market, period, message code, contract, account, participant, trade
// status, Pro/Cli, machine number) that narrows the stored messages the full
// message window pages through. TestMessage decides for one stored message;
// the local database's message reads call it for every record they walk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "messages/MsgAreaRecord.h"
#include "messages/TextIds.h"
#include "platform/framework/CWnd.h"
#include "ui/CDialogTemplate.h"

class CKorvexDB;

// The filter's trade statuses (trade_status).
namespace tradefilter {
inline constexpr int16_t kAll = 0;
inline constexpr int16_t kApproved = 1;
inline constexpr int16_t kRejected = 2;
}  // namespace tradefilter

// One saved filter. Text fields are zero-filled to their width, so whole
// fields compare byte for byte.
struct Filter {
    std::string market;  // "CM", "CD" or "ALL"
    int32_t start_time = 0;  // 0: no lower bound
    int32_t end_time = 0;    // 0: no upper bound
    char message_code[4] = {};
    char instrument[7] = {};
    char symbol[11] = {};
    char tm_id[6] = {};
    char account[11] = {};
    char market_type = ' ';
    int32_t expiry = 0;  // the expiry date at 14:30, 0 when not given
    int32_t strike = 0;  // host units, 0 when not given
    char option_type[4] = {};
    int16_t trade_status = tradefilter::kAll;
    char participant[13] = {};
    char series[3] = {};
    char pro_cli[4] = {};
    char machine_number[10] = {};  // NUL-terminated only when shorter
};

// What the dialog asks of the shell: the symbol lists of each market and the
// capital-market session's own account. Installed by the program; the
// defaults know the derivatives symbols of the shared symbol lists only.
class COffLineFilterLookup {
public:
    virtual ~COffLineFilterLookup() = default;
    // The symbol is in the market's symbol list (0 CM, 1 CD).
    virtual bool IsKnownSymbol(int market, const std::string& symbol);
    virtual std::string CapitalMarketOwnAccount() { return ""; }
};
void SetOffLineFilterLookup(COffLineFilterLookup* lookup);
COffLineFilterLookup& OffLineFilterLookup();  // the installed one, else the defaults

// Filters the characters typed into the filter's edit fields.
class CKeyMessage_Filter : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class COffLineFilter : public CDialogTemplate {
public:
    static constexpr UINT IDD = 146;
    enum : UINT {
        kMarketList = 1002, kMarketTypeList = 1034, kMessageCode = 100, kMachineNumber = 1038, kProCli = 1036,
        kAccount = 1146, kParticipant = 113, kTradeStatus = 133, kStartDate = 104, kStartTime = 105,
        kEndDate = 106, kEndTime = 107, kTmId = 103, kMessageLine = 1056, kView = 108, kSave = 1054,
        kNext = 1052, kCancelButton = 110,
    };
    static void RegisterTemplate();

    explicit COffLineFilter(CWnd* parent = nullptr);
    ~COffLineFilter() override;

    // ---- The stored-message test -------------------------------------------
    // 1 when the record passes one filter of the list (an empty list passes all).
    int TestMessage(const std::vector<Filter*>& filters, const MSG_AREA_RECORD& record);
    int TestMessage(const MSG_AREA_RECORD& record) { return TestMessage(m_Filters, record); }
    static int MatchCapitalMarket(const Filter& filter, const MSG_AREA_RECORD& record);
    static int MatchDerivatives(const Filter& filter, const MSG_AREA_RECORD& record);
    static int MatchContract(const MSG_AREA_RECORD& record, const Filter& filter);
    // 1 types 0-200, 2 201-1000, 3 from 1001, 4 negative; 0 when the database
    // does not know the name (never matches).
    int GetInstrumentClass(const char* instrumentName);

    // ---- The filter list ---------------------------------------------------
    const std::vector<Filter*>& GetFilters() const { return m_Filters; }
    void DeleteFilters();
    // Takes a filter built elsewhere (the window's tests, a restored run).
    void AddFilter(std::unique_ptr<Filter> filter) { m_Filters.push_back(filter.release()); }
    // The database the dialog reads; by default the thread's (the window
    // services'), else the session's.
    void SetDatabase(CKorvexDB* db) { m_pDatabase = db; }

    // ---- The dialog ----------------------------------------------------------
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_TIMER goes on to the start date and time fields first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnView();
    void OnSave();
    void OnNext();
    void OnCancelButton();
    void OnMarketChange();
    void OnMessageCodeChange();
    void OnProCliChange();
    void OnTimeUpdate(UINT field);
    void FillMessageCodes(const std::string& market);
    void ApplyDerivativeFields(int flag);
    void FillPeriod();
    // Builds a filter from the fields and appends it; 1 when one was added.
    int BuildFilter();
    int GetSavedFlag() const { return m_SavedFlag; }
    int32_t GetLowerTimeBound() const { return m_LowerTimeBound; }
    int32_t GetUpperTimeBound() const { return m_UpperTimeBound; }
    const std::map<std::string, int>& GetCodeMap(int market) const { return m_CodeMaps[market == 1 ? 1 : 0]; }

private:
    int ParseDateTime(UINT dateField, UINT timeField, int32_t& out);
    int ParseExpiry(int32_t& out);
    int FillDerivativeFields(Filter& filter);
    int FillCapitalMarketFields(Filter& filter);
    void MessageLine(const char* text, UINT focus, bool beep);
    std::string FieldText(UINT id) const;
    std::string ListText(UINT id) const;
    void SetField(UINT id, const std::string& text);
    void EnableField(UINT id, bool on);
    void ClearAndDisable(UINT id);
    void FillList(UINT id, const std::vector<std::string>& texts);
    CKorvexDB* Database() const;

    int m_SavedFlag = 0;
    CKeyMessage_Filter m_KeyFilters[8];
    std::vector<Filter*> m_Filters;  // owned
    std::map<std::string, int> m_CodeMaps[2];
    int m_FirstCodeString[2] = {kTextCmSystemCategory, kTextCdSystemCode};
    int m_CodeStringCount[2] = {8, 10};
    std::vector<std::string> m_ExtraCodes[2];
    int32_t m_LowerTimeBound = 0;
    int32_t m_UpperTimeBound = 0;
    int16_t m_Market = 1;
    CKorvexDB* m_pDatabase = nullptr;
    bool m_InTimeUpdate = false;
};
