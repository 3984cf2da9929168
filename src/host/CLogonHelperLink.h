// What the logon helper needs of the rest of the terminal, all for the
// currency-derivatives market (1): its market session, posting to its
// connection windows, its settings, the local databases, the session's
// program-wide flags and the announcements to the main frame. The program
// installs CAppLogonHelperLink; tests install a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CMarketSession;

class CLogonHelperLink {
public:
    virtual ~CLogonHelperLink() = default;

    virtual CMarketSession& Session() = 0;
    // WM_SEND_TO_HOST with a pooled copy to the window of a connection slot
    // (1 interactive, 5 report) in the given send mode; non-zero when posted.
    virtual int PostToHost(int slot, int sendMode, const void* message, size_t length) = 0;
    // A value of the market's connection settings ("LocalAddress",
    // "DefaultInitialPassword"); "" when unset.
    virtual std::string GetSetting(const std::string& name) = 0;
    // The idle lockout's values of the market's user, where the Automatic
    // Lockout Interval dialog keeps them: the host's period is stored, the
    // user's choice read back (1 unless the user chose "No"; the user's
    // period in seconds, the stored host period when it is unset or no number).
    virtual void SetSystemTimeOutPeriod(int seconds) = 0;
    virtual int GetUseSystemTimeOut() = 0;
    virtual int GetUserTimeOutPeriod() = 0;
    virtual int32_t ProgramVersion() = 0;  // 35300
    virtual int32_t SecondVersion() = 0;   // 10900

    // Databases. The opening calls report their own failures and return 1
    // when done.
    virtual int OpenCommonDBOnAllThreads() = 0;
    virtual int OpenIndividualDBOnAllThreads() = 0;
    virtual int OpenAndInitializeIdvDb() = 0;  // this thread's user database, emptied
    virtual int32_t GetPortfUpdateTime() = 0;
    virtual int32_t ReadUserStatusDate() = 0;  // 0 when there is no record
    virtual int32_t GetLatestContractUpdateTime() = 0;
    virtual int32_t GetPrecedingParticipant() = 0;
    virtual int32_t GetPrecedingInstrument() = 0;
    virtual int32_t GetLatestAssetUpdateTime() = 0;  // -2: none to ask for
    virtual int RefreshDatabases() = 0;  // sets the refresh-done flag
    virtual int IsRefreshDone() = 0;
    virtual int InitialiseDBStatus(int32_t userStatusDate, int32_t hostDatabaseDate) = 0;
    virtual int StoreDatabaseDate(int32_t hostDatabaseDate) = 0;
    virtual int UpdateAllSecurityStatus(int16_t status) = 0;  // non-zero when it failed
    virtual int IsIndexInfoConsistent() = 0;
    // A local-database update message (header in machine order, body as
    // received); 7305 and 7340 also update the user's price limits.
    virtual int ApplyUpdate(int16_t code, uint8_t* message, int length) = 0;
    // The updates applied between the two are committed together, at the end.
    virtual void BeginUpdateBatch() {}
    virtual void EndUpdateBatch() {}

    // Session state.
    virtual int GetLoggedOnMarketCount() = 0;
    virtual void SetHostTime(int32_t exchangeTime) = 0;
    virtual void SetIndexInconsistent() = 0;
    virtual int IsIndexInconsistent() = 0;
    virtual void ClearIndexInconsistent() = 0;  // at the end of logon
    virtual void SetMessageStreams(int multiStream, int streamsLeft) = 0;
    virtual void AddHoliday(int32_t date) = 0;  // and the holiday-list flag
    virtual void SetCurrentMarket(int market) = 0;

    // Announcements.
    virtual void SendToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Posted only when the slot holds a window.
    virtual void PostToConnectionWindow(int slot, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void ShowErrorBox(const std::string& text) = 0;
    // Give-ups 4502-4510 and the collateral message 5719, to the order and
    // trade host helper.
    virtual void ForwardToOrderHelper(int16_t code, const uint8_t* message, int length) = 0;
};
