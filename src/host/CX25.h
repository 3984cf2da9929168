// The X.25 transport over the platform's X.25 call library: places the call
// (directly or through a named server), fetches at most five completions per
// notification and hands each to the handler its request kind and return
// code select. CX25Broadcast and CX25Interactive add what each link does
// with its data.
#pragma once

#include <string>

#include "host/CNetworkProtocol.h"
#include "platform/net/X25.h"

class CX25 : public CNetworkProtocol {
public:
    static constexpr int kCompletionsPerEvent = 5;
    static constexpr int32_t kTableEnd = 0xAAAA;

    CX25(CNetworkWindow* owner, const char* remote, const char* local, const char* callData, const char* server);
    ~CX25() override;

    void Initialize() override;
    intptr_t Open() override;
    void Close() override {}
    // The number of interactive messages delivered.
    LRESULT OnEvent(WPARAM wParam, LPARAM lParam) override;
    int IsOpen() override { return m_CallId != -1; }
    int IsReady() override { return m_LinkReady != 0; }
    void SetAddresses(const char* address, const char* local, const char* callData) override;
    void SetCallParameters(const char* address, const char* local, const char* callData,
                           const char* server) override;
    virtual void OnReceive() {}
    virtual void OnRequestFailed();
    virtual void OnCallFault();
    virtual void OnCallCleared();
    virtual void PostReceive() {}

    int32_t GetCallId() const { return m_CallId; }
    const platform::x25::X25Block& GetCallUserData() const { return m_UserData; }

    // The call user data of a call data text: its first min(length, 16)
    // characters.
    static platform::x25::X25Block MakeCallUserData(const std::string& callData);
    // "address=host:port;..." into the library's route table; the entries
    // that do not parse are logged and left out.
    static void InstallRoutes(const std::string& routes);

    // One entry of an event table.
    using Handler = void (CX25::*)();
    struct EventEntry {
        Handler handler;
        int32_t code;
    };

protected:
    const EventEntry* TableOf(int32_t kind) const;
    void ReleaseCompletionBuffer();
    void ReleaseBuffer(void* buffer);
    void PostConnectionLost();

    int32_t m_CallId = -1;
    int32_t m_LinkReady = 0;
    std::string m_Remote, m_Local, m_CallData, m_Server;               // working texts
    std::string m_SavedRemote, m_SavedLocal, m_SavedCallData;          // copied in by Open
    platform::x25::X25Block m_ServerBlock{};
    platform::x25::X25Block m_UserData2{};
    platform::x25::X25Block m_UserData{};
    platform::x25::X25Completion m_Completion{};
    int m_Delivered = 0;
    HWND m_hOwner = nullptr;
};
