// The running program's logon-helper link: the session object, its
// utility object, the local database and the host settings. What lies above
// the host connection (the message download's stream values, the order and
// trade helper) comes in through the two hooks the program's wiring sets.
#pragma once

#include <functional>

#include "host/CLogonHelperLink.h"

class CAppSession;

class CAppLogonHelperLink : public CLogonHelperLink {
public:
    // Installs the utility object's exchange clock: from here on its "now"
    // is the PC clock moved by the current market's host-time offset, which
    // each logon reply sets.
    explicit CAppLogonHelperLink(CAppSession& session);

    std::function<void(int multiStream, int streamsLeft)> onMessageStreams;
    std::function<void(int16_t code, const uint8_t* message, int length)> onOrderHelperMessage;

    CMarketSession& Session() override;
    int PostToHost(int slot, int sendMode, const void* message, size_t length) override;
    std::string GetSetting(const std::string& name) override;
    void SetSystemTimeOutPeriod(int seconds) override;
    int GetUseSystemTimeOut() override;
    int GetUserTimeOutPeriod() override;
    int32_t ProgramVersion() override;
    int32_t SecondVersion() override;
    int OpenCommonDBOnAllThreads() override;
    int OpenIndividualDBOnAllThreads() override;
    int OpenAndInitializeIdvDb() override;
    int32_t GetPortfUpdateTime() override;
    int32_t ReadUserStatusDate() override;
    int32_t GetLatestContractUpdateTime() override;
    int32_t GetPrecedingParticipant() override;
    int32_t GetPrecedingInstrument() override;
    int32_t GetLatestAssetUpdateTime() override;
    int RefreshDatabases() override;
    int IsRefreshDone() override { return m_RefreshDone; }
    int InitialiseDBStatus(int32_t userStatusDate, int32_t hostDatabaseDate) override;
    int StoreDatabaseDate(int32_t hostDatabaseDate) override;
    int UpdateAllSecurityStatus(int16_t status) override;
    int IsIndexInfoConsistent() override;
    void BeginUpdateBatch() override;
    void EndUpdateBatch() override;
    int ApplyUpdate(int16_t code, uint8_t* message, int length) override;
    int GetLoggedOnMarketCount() override;
    void SetHostTime(int32_t exchangeTime) override;
    // The session's one flag, which the index store view reads and lowers.
    void SetIndexInconsistent() override;
    int IsIndexInconsistent() override;
    void ClearIndexInconsistent() override;
    void SetMessageStreams(int multiStream, int streamsLeft) override;
    void AddHoliday(int32_t date) override;
    void SetCurrentMarket(int market) override;
    void SendToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostToConnectionWindow(int slot, UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowErrorBox(const std::string& text) override;
    void ForwardToOrderHelper(int16_t code, const uint8_t* message, int length) override;

private:
    CAppSession& m_Session;
    int m_RefreshDone = 0;  // once per run
    bool m_Batched[2] = {false, false};  // common database, user database
};
