// The formatter's display operations, on the main thread: records posted by
// the message server's thread, the end of the download, and texts posted to
// the message area.
#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "messages/CFOMessage.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageLineRing.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

using namespace msgarea;

namespace {

constexpr int16_t kCodeNotShown1 = 3035;
constexpr int16_t kCodeNotShown2 = 3055;

// The 8 sequence bytes at header offsets 22-29 as the two words StoreRecord takes.
void HeaderSequence(HostMessage m, uint32_t out[2]) { std::memcpy(out, m.data + 22, 8); }

}  // namespace

void CFOMessage::ProcessMessageRecord(HostMessage message, const uint8_t* block) {
    MSG_AREA_RECORD record;
    std::memcpy(&record, block + 4, sizeof record);
    uint16_t flags = 0;
    const int16_t code = HeaderCode(message);
    if (code == TC_MSG_DOWNLOAD_END) {
        ReloadMessageWindows();
        g_MsgDownloadActive.store(0);
        if (HWND link = m_Session.GetConnectionWindowHandle(kConnInteractiveCD); link && ::IsWindow(link))
            ::PostMessage(link, WM_REROUTE, 0, 0);
        for (int i = 0; i < 2; ++i)
            AfxCallOnWindowThread(m_Session.GetRegisteredWindowHandle(kKindMessageWindow, i), [](CWnd& w) {
                if (auto* pane = dynamic_cast<CMessagePane*>(&w)) pane->ShowRingAgain();
            });
        // A full message window in sight reads the newest page now, not at its next show.
        if (HWND full = m_Session.GetRegisteredWindowHandle(kKindFullMessageWindow, 0);
            full && ::IsWindow(full) && ::IsWindowVisible(full))
            ::PostMessage(full, WM_VIEW_REQUEST, 0, 0);
    } else {
        flags = 2;
    }
    if (code != kCodeNotShown1 && code != kCodeNotShown2) ShowAndStore(flags, &record, message);
}

void CFOMessage::ShowAndStore(uint16_t flags, MSG_AREA_RECORD* record, HostMessage message) {
    if (flags & 2) {
        ClearJoinBuffer(record->line_count);
        for (int i = 0; i < record->line_count && i < kMsgMaxLines; ++i) AppendLine(record->lines[i]);
        SendLinesToWindows(record, m_MarketIndex);
    }
    if (flags & 1) {
        uint32_t sequence[2];
        HeaderSequence(message, sequence);
        CUtility::ReverseBytes(sequence, 8);
        StoreRecord(HeaderTime(message), sequence, record);
    }
}

void CFOMessage::FormatAreaText(const char* text, WPARAM wParam, int length) {
    if (m_Session.GetMarketSession(m_MarketIndex).m_DownloadComplete.load() == 0) return;
    auto record = std::make_unique<MSG_AREA_RECORD>();
    std::memset(record.get(), 0, sizeof *record);
    record->line_count = 1;
    record->stream = -1;
    char time[16] = {};
    CUtility::ExchTimeToTimeText(0, time);
    Append(record->lines[0], time);
    char date[16] = {};
    m_Session.GetUtility().ExchTimeToDateText(0, date);
    const int16_t n = int16_t(length < 0 ? 0 : length > 0x7FFF ? 0x7FFF : length);
    // The continuation (a tab between the time and the text) is passed with
    // the call, so a wrap on the message server's thread is not touched.
    FormatWrapped(text, record->lines[0], n, 0, &record->line_count, true);
    int16_t dateParts[3] = {};
    int16_t timeParts[4] = {};
    const int32_t t = CUtility::DateTimeTextToExchTime(dateParts, date, timeParts, time);
    ShowAndStoreText(3, record.get(), t, int(wParam & 0xFF));
}

void CFOMessage::ShowAndStoreText(uint16_t flags, MSG_AREA_RECORD* record, int32_t time, int market) {
    ClearJoinBuffer(record->line_count);
    if (flags & 2) {
        for (int i = 0; i < record->line_count && i < kMsgMaxLines; ++i) AppendLine(record->lines[i]);
        const HWND pane = m_Session.GetRegisteredWindowHandle(kKindMessageWindow, 0);
        if (pane && ::IsWindow(pane))
            ::SendMessage(pane, WM_MSG_AREA_TEXT, (WPARAM(uint32_t(market)) << 16) | WPARAM(record->line_count),
                          reinterpret_cast<LPARAM>(GetJoinBuffer()));
    }
    if (flags & 1) StoreRecord(time, nullptr, record);
}
