// Coloured test views of any record size entered in the record table, and a
// session of the scheme over a real window registry and a temporary drive.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CWindowRegistry.h"
#include "common/ColourRecords.h"
#include "common/WindowMessages.h"
#include "test-support/TempFolder.h"
#include "themes/SchemeSession.h"
#include "ui/CMDIChildView.h"

namespace schemetest {

inline constexpr size_t kMaxRecord = 48;

// A view whose colour record is `record`; it counts the repaints it is told.
class ColourView : public CMDIChildView {
public:
    explicit ColourView(int kind) { m_nWindowKind = kind; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COLOURS_CHANGED) ++told;
        return CMDIChildView::WindowProc(message, wParam, lParam);
    }
    void Fill(uint8_t byte) { std::memset(record, byte, sizeof record); }
    uint8_t record[kMaxRecord] = {};
    std::atomic<int> told{0};
    int watchNumber = 0;
};

// The session's record of each instance of the shared kinds.
uint8_t* SharedRecord(int kind, int instance);
// Enters a row of the scheme's record size for every kind the scheme knows.
void RegisterRows();

class FakeSession : public CSchemeSession {
public:
    FakeSession();
    ~FakeSession() override;

    // Makes a visible view of the kind on the calling thread and enters it at
    // registry entry `index` (the next free one when -1).
    ColourView* Open(int kind, int index = -1, int watchNumber = 0);
    void Enter(ColourView* view, int kind, int index, DWORD threadId);
    std::string ColourPath(const std::string& name) const;  // native path of "<name>.ncf"
    std::vector<uint8_t> ReadScheme(const std::string& name) const;
    void WriteScheme(const std::string& name, const std::vector<uint8_t>& bytes) const;

    bool GetEntry(int kind, int index, TASK_INFO& out) const override;
    HWND GetHandle(int kind, int index) const override;
    int WindowCount(int kind) const override;
    int WindowLimit(int kind) const override;
    std::string GetSchemeName() const override { return name; }
    void SetSchemeName(const std::string& n) override { name = n; }
    void StoreSchemeName() override { stored = name; }
    std::string ColourFolder() const override;
    std::string UserSchemeName() const override { return "Color_1234_CD"; }
    std::vector<int> FreeMarketWatchNumbers() const override;
    int WatchNumber(CWnd* window) const override;
    void ShowMessage(const char* text) override { messages.push_back(text); }

    testsupport::TempFolder drive{"schemes"};
    CWindowRegistry registry;
    std::string name = "Mine";
    std::string stored;
    std::vector<std::string> messages;
    std::vector<std::unique_ptr<ColourView>> views;
};

// Entry bytes: the header, then the record.
void PutEntry(std::vector<uint8_t>& out, int32_t kind, int32_t instance, const void* record, size_t bytes);
void PutEntry(std::vector<uint8_t>& out, int32_t kind, int32_t instance, uint8_t fill, size_t bytes);

}  // namespace schemetest
