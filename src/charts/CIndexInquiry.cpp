/*
 * Runs a modeless dialog that posts one request to the host and fills its labels when the answer
 * comes back as a window message. OpenIndexInquiry makes the object; OnInitDialog then goes
 * through StartRequest, which blanks the values and calls SendRequest, and the refresh button
 * takes the same path. OnDataArrived checks the pooled message, writes the values and frees the
 * block on each way out. The dialog owns itself: closing destroys the window, and PostNcDestroy
 * takes it out of the session's tables before deleting it.
 */
#include "charts/CIndexInquiry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "charts/TextIds.h"
#include "common/SessionRecords.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/sys/StringTable.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"

BEGIN_MESSAGE_MAP(CIndexInquiry, CDialog)
    ON_BN_CLICKED(CIndexInquiry::kRefresh, OnRefresh)
    ON_BN_CLICKED(CIndexInquiry::kExit, OnExit)
    ON_MESSAGE(WM_HOST_DATA, OnDataArrived)
END_MESSAGE_MAP()

namespace {

constexpr size_t kHeaderSize = 40;
// The last value starts at 76 and takes four bytes, so 80 is the shortest reply from which all of
// kValues can be read.
constexpr size_t kReplySize = 80;
constexpr int kInquiryMarket = 0;

// The nine values of the reply in their order on the wire, after the 16-bit
// field at 40; the indicator sits at 70 between the seventh and the eighth.
struct ReplyValue {
    size_t offset;
    int control;
};
constexpr ReplyValue kValues[] = {
    {42, CIndexInquiry::kYearHigh}, {46, CIndexInquiry::kYearLow},       {50, CIndexInquiry::kClosing},
    {54, CIndexInquiry::kOpening},  {58, CIndexInquiry::kHigh},          {62, CIndexInquiry::kLow},
    {66, CIndexInquiry::kCurrent},  {72, CIndexInquiry::kPercentChange}, {76, CIndexInquiry::kNetChange},
};
constexpr size_t kIndicatorOffset = 70;

// Copies because the address may be unaligned, and swaps nothing: the header fields at 10 and 12
// are read as they stand, while body values go through ReverseBytes first.
int16_t Host16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// 123456 becomes "1234.56"; shorter results are padded with blanks on the left to six characters.
// The longest 32-bit value takes twelve characters, which the buffer holds.
std::string ValueText(int32_t hundredths) {
    char b[32];
    std::snprintf(b, sizeof b, "%6.2lf", static_cast<double>(hundredths) / 100.0);
    return b;
}

// A label shows '&' as an underline mark unless it is doubled.
std::string Literal(const std::string& text) {
    // "A&B" comes out as "A&&B", which the label draws as "A&B".
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace

void CIndexInquiry::RegisterTemplate() {
    using platform::StringText;
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = StringText(kTextIndexInquiryCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
    t.cx = 186;
    t.cy = 170;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    const DWORD value = WS_VISIBLE | SS_RIGHT;
    struct Row {
        int id, caption;
    };
    const Row rows[] = {
        {kCurrent, kTextIndexInquiryCurrent},         {kHigh, kTextIndexInquiryHigh},
        {kLow, kTextIndexInquiryLow},                 {kOpening, kTextIndexInquiryOpening},
        {kClosing, kTextIndexInquiryClosing},         {kYearHigh, kTextIndexInquiryYearHigh},
        {kYearLow, kTextIndexInquiryYearLow},         {kNetChange, kTextIndexInquiryNetChange},
        {kPercentChange, kTextIndexInquiryPercentChange},
    };
    t.items = {
        {static_cast<UINT>(kName), "Static", "", WS_VISIBLE | SS_RIGHT, 0, 7, 7, 120, 10},
        {static_cast<UINT>(kTime), "Static", "00:00:00", label, 0, 130, 7, 49, 10},
    };
    // Nine rows of 12 units leave y at 130, so the status line lands at 132 and the buttons run
    // from 146 to 160, inside the height of 170. A tenth row would push them to 172, so cy must
    // grow with the table.
    int y = 22;
    for (const Row& r : rows) {
        t.items.push_back({0xFFFF, "Static", StringText(r.caption), label, 0, 12, y, 80, 10});
        t.items.push_back({static_cast<UINT>(r.id), "Static", "000000.00", value, 0, 100, y, 70, 10});
        y += 12;
    }
    t.items.push_back({static_cast<UINT>(kStatus), "Static", "", WS_VISIBLE | SS_CENTER, 0, 7, y + 2, 172, 10});
    t.items.push_back({static_cast<UINT>(kRefresh), "Button", StringText(kTextIndexInquiryRefresh),
                       WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, y + 16, 50, 14});
    t.items.push_back({static_cast<UINT>(kExit), "Button", StringText(kTextIndexInquiryExit), WS_VISIBLE | WS_TABSTOP,
                       0, 96, y + 16, 50, 14});
    platform::fw::RegisterDialogTemplate(t);
}

CIndexInquiry::CIndexInquiry() : CDialog(IDD, nullptr) { RegisterTemplate(); }

CIndexInquiry::~CIndexInquiry() = default;

// Null without a session, with an empty slot, or when the slot holds a window of another class,
// since the cast is checked.
CIndexInquiry* CIndexInquiry::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CIndexInquiry*>(s->GetObjectEntry(kModelessSlot).window) : nullptr;
}

int OpenIndexInquiry() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    CIndexInquiry* dialog = CIndexInquiry::GetOpen();
    if (!dialog) {
        dialog = new CIndexInquiry;
        // Entered before Create, so GetOpen already finds the dialog while OnInitDialog runs.
        // After a failed Create the pointer must not be used again.
        s->SetObjectEntry(CIndexInquiry::kModelessSlot, OBJECT_TABLE_ENTRY{dialog, dialog, ::GetCurrentThreadId()});
        // A failed window deletes its object (PostNcDestroy), which clears the entry.
        if (!dialog->Create(CIndexInquiry::IDD, s->GetMainFrame())) return 0;
        // Reached only for a new dialog: calling again while one is open just shows and focuses
        // it, without entering it twice.
        s->g_WindowList.SetEntry(kKindIndexInquiry, 0, dialog, ::GetCurrentThreadId());
        s->g_WindowList.SetShown(kKindIndexInquiry, 0, 1);
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->SetFocus();
    return ::IsWindow(dialog->GetSafeHwnd()) ? 1 : 0;
}

BOOL CIndexInquiry::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Value7205 = 0;
    m_Has7205 = false;
    CAppSession* s = GetAppSession();
    // With any reply byte but 'Y' the dialog still opens, but it keeps the template's placeholder
    // figures and sends no request.
    if (!s || s->GetMarketSession(kInquiryMarket).m_ReplyByte199 != 'Y') {
        ::MessageBox(m_hWnd, platform::StringText(kTextIndexInquiryNotAvailable), nullptr, MB_OK | MB_ICONERROR);
        return TRUE;
    }
    ldb_index_info index{};
    std::string name;
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // still read correctly. When the lookup fails the label reads just " at ".
    if (s->m_pDatabase && s->m_pDatabase->GetIndexInfo(kIndexToken, &index) == 0)
        name = std::string(index.index_name, strnlen(index.index_name, sizeof index.index_name));
    SetDlgItemText(kName, (Literal(name) + " at ").c_str());
    StartRequest();
    return TRUE;
}

void CIndexInquiry::ClearValues() {
    for (const ReplyValue& v : kValues) SetDlgItemText(v.control, "");
}

void CIndexInquiry::StartRequest() {
    // Blanked before sending, so that a late or failed answer can't leave the earlier figures
    // looking current.
    ClearValues();
    SetDlgItemText(kStatus, platform::StringText(kTextIndexInquirySending));
    ShowWindow(SW_SHOW);
    SetFocus();
    SendRequest();
}

int CIndexInquiry::SendRequest() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    // The request is a bare header: zero but for the two characters at 8 and 9, the code at 10 and
    // the length at 38, both in the machine's own byte order.
    uint8_t request[kHeaderSize] = {};
    request[8] = 'A';
    request[9] = ' ';
    const int16_t code = TC_INDEX_INQUIRY_REQ;
    const int16_t length = static_cast<int16_t>(kHeaderSize);
    std::memcpy(request + 10, &code, 2);
    std::memcpy(request + 38, &length, 2);
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCM), WM_SEND_TO_HOST, 0,
                                             request, sizeof request);
}

void CIndexInquiry::OnRefresh() { StartRequest(); }

void CIndexInquiry::OnExit() { OnCancel(); }

LRESULT CIndexInquiry::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    char clock[16] = "00:00:00";
    // Done before any check, so the time moves on with each message that arrives, even an error or
    // one that is dropped.
    CUtility::TimeToTimeText(GetSysTime().GetHostTime(), clock);
    SetDlgItemText(kTime, clock);
    uint8_t* m = nullptr;
    // From here on each return has to free the block first.
    if (!CUtility::LockMessage(lParam, reinterpret_cast<void**>(&m), 1) || !m) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    size_t length = HIWORD(wParam);
    // The stated length is capped by the block: 80 bytes claimed in a block of 64 count as 64, and
    // such a reply is not shown.
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = std::min<size_t>(length, node->block_size);
    if (length < kHeaderSize) {
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    if (Host16(m + 12) != 0) {
        const int16_t market = static_cast<int16_t>(wParam & 0xFF);
        SetDlgItemText(kStatus, CUtility::GetReplyErrorText(m, length, market, 1).c_str());
        CUtility::FreeMessage(lParam, 1);
        return 0;
    }
    const int16_t code = Host16(m + 10);
    if (code == TC_INDEX_INQUIRY_REPLY && length < kReplySize) {
        CUtility::WriteAppLog("Index inquiry: reply of " + std::to_string(length) + " bytes, " +
                              std::to_string(kReplySize) + " expected; not shown");
    } else if (code == TC_INDEX_INQUIRY_REPLY) {
        CUtility::ReverseBytes(m + 40, 2);
        for (const ReplyValue& v : kValues) {
            // Reverses the bytes in place, so a message may pass through here only once. The bytes
            // 00 01 E2 40 become 40 E2 01 00, which a little-endian machine reads as 123456.
            CUtility::ReverseBytes(m + v.offset, 4);
            int32_t value;
            std::memcpy(&value, m + v.offset, 4);
            std::string text = ValueText(value);
            if (v.control == kNetChange) {
                const char indicator = static_cast<char>(m[kIndicatorOffset]);
                // 1234.56 with '+' shows as "+1234.56". Any indicator but '+' and the blank adds
                // nothing, and a negative number already has its minus sign from the formatting.
                if (indicator == '+') text = "+" + text;
                if (indicator == ' ') text = " " + text;
            }
            SetDlgItemText(v.control, text.c_str());
        }
        SetDlgItemText(kStatus, "");
    } else if (code == TC_INDEX_INQUIRY_7205 && length >= kHeaderSize + 2) {
        // This code fills no label. The flag lets a caller tell a received zero from no message at
        // all.
        CUtility::ReverseBytes(m + 40, 2);
        m_Value7205 = Host16(m + 40);
        m_Has7205 = true;
    }
    CUtility::FreeMessage(lParam, 1);
    return 1;
}

// DestroyWindow ends in PostNcDestroy, which deletes the object, so no member may be touched after
// it, here or in OnExit.
void CIndexInquiry::OnCancel() {
    ShowWindow(SW_HIDE);
    // The next opening makes a new dialog, so this one goes now rather than
    // staying hidden and unreachable.
    DestroyWindow();
}

void CIndexInquiry::PostNcDestroy() {
    if (CAppSession* s = GetAppSession()) {
        // Each table is checked for this very dialog first, so an entry that holds another window
        // is left alone.
        if (s->GetObjectEntry(kModelessSlot).window == this) s->ClearObjectEntry(kModelessSlot);
        // Released, not only cleared: the entry's count of open dialogs drops
        // with it (an opening raised it).
        if (s->g_WindowList.GetWindow(kKindIndexInquiry, 0) == this) {
            s->g_WindowList.SetShown(kKindIndexInquiry, 0, 0);
            s->g_WindowList.ReleaseEntry(kKindIndexInquiry, 0);
        }
    }
    delete this;
}
