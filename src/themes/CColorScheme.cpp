/*
 * Keeps the colour records of the application's windows in one array per window kind and moves
 * them between the live windows, the scheme file and the built-in defaults. The constructor takes
 * a census of the open windows first, because the census decides how many records some arrays
 * hold. CollectFromWindows copies the windows' records into the arrays, PushToWindows copies them
 * back and tells the windows, and WriteSchemeFile turns the arrays into file bytes, so colours
 * changed in a window reach the file only after a collect. LoadSchemeFile mostly writes straight
 * to the windows. When a scheme is missing, m_bFallback leads it first to the built-in scheme,
 * then to compiled-in colours.
 */
#include "themes/CColorScheme.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/ColourRecords.h"
#include "common/WindowMessages.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/Window.h"
#include "themes/SchemeFileIo.h"
#include "themes/SchemeKinds.h"
#include "themes/SchemeSession.h"
#include "ui/CMDIChildView.h"

namespace {

constexpr char kBuiltInScheme[] = "VranCD";
constexpr char kWriteFailed[] = " FileOpen for writing not successful!!";
// Watch numbers run from 1 to 5. They are not window indexes: FindMarketWatch turns a number into
// the index of the window that bears it.
constexpr int kMaxWatchNumber = 5;
// Set at the first failed write of a run, so the colour folder is made once.
bool FolderFlag = false;

// Builds the value byte by byte, so the result does not depend on the machine's byte order. The
// bytes 2C 01 00 00 give 300, and FF FF FF FF gives -1, as instance numbers in the file may be
// negative.
int32_t ReadLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The counterpart of ReadLe32: 300 is appended as 2C 01 00 00. The two must keep the same order,
// or headers written here could not be read back.
void PutLe32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
}

// The kinds for which FillUnloaded may copy one window's colours to others after a load. Other
// kinds are left as the file and the windows had them.
bool IsFilledKind(int kind) { return (kind >= 1 && kind <= 11) || kind == 13 || kind == 68 || kind == 73 || kind == 74; }

std::string Text(UINT id) {
    std::string s;
    platform::LoadString(id, s);
    return s;
}

}  // namespace

CColorScheme::CColorScheme(CSchemeSession& session)
    : m_arrMessage(8), m_arrMktWatch(44), m_arrMbp(32), m_arrInquiry(16), m_arrLogon(8), m_arrFullMsg(12),
      m_arrTickerCM(12), m_arrTickerCD(12), m_arrIndex(32), m_arrMktInquiry(12), m_arrMbo(32), m_arrSpreadMbp(16),
      m_arrIndexGraph(20), m_arrPrevTrdInq(16), m_arrActLogInq(16), m_arrSpdActLog(12), m_arrOrdStat(16),
      m_arrSpdOrdStat(16), m_arrTrade(24), m_arrMultiLeg(16), m_arrOrder(32), m_arrAuctionInq(16), m_arrOutOrdInq(16),
      m_arrSpdOutOrd(8), m_arrSnapQuote(28), m_arrAssetMbp(32), m_arrMba(44), m_arrTBillMbp(32),
      m_arrOptionChain(48), m_Session(session) {
    // Must run before the arrays are sized: CensusReaches and CensusCount below answer from
    // m_census.
    BuildWindowCensus();
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        const SCHEME_KIND* k = FindSchemeKind(kind);
        CColourArray* array = ArrayOf(kind);
        if (!k || !array) continue;
        // A kind with a fixed element count gets that many records, and zero counts as fixed. A
        // negative count means "as many as the census found", or none when the census does not
        // reach the kind.
        array->SetSize(k->elements >= 0 ? k->elements : (CensusReaches(kind) ? CensusCount(kind) : 0));
    }
    for (COLOR_NOTIFY& n : m_notify) n = COLOR_NOTIFY{};
}

CColorScheme::~CColorScheme() = default;

void CColorScheme::ResetFolderFlag() { FolderFlag = false; }

// Returns null for a kind without an array, the main frame among them, whose single colour is held
// in m_clrFrame. Callers test for null before use.
CColourArray* CColorScheme::ArrayOf(int kind) {
    switch (kind) {
    case kKindLogon: return &m_arrLogon;
    case kKindCMTicker: return &m_arrTickerCM;
    case kKindFOTicker: return &m_arrTickerCD;
    case kKindMessageWindow: return &m_arrMessage;
    case kKindMBP: return &m_arrMbp;
    case kKindAssetWindow: return &m_arrIndex;
    case kKindMarketWatch: return &m_arrMktWatch;
    case kKindSpdMBPDetails: return &m_arrSpreadMbp;
    case kKindComInquiryWnd: return &m_arrInquiry;
    case kKindFullMessageWindow: return &m_arrFullMsg;
    case kKindMktInq: return &m_arrMktInquiry;
    case kKindMBO: return &m_arrMbo;
    case kKindIndexGraph: return &m_arrIndexGraph;
    case kKindOrderWindow: return &m_arrOrder;
    case kKindMultiLegOrderWindow: return &m_arrMultiLeg;
    case kKindTradeWindow: return &m_arrTrade;
    case kKindOutstandingOrdersInq: return &m_arrOutOrdInq;
    case kKindSnapQuote: return &m_arrSnapQuote;
    case kKindSpdOutOrdDetails: return &m_arrSpdOutOrd;
    case kKindPreviousTradesInq: return &m_arrPrevTrdInq;
    case kKindActivityLogInq: return &m_arrActLogInq;
    case kKindSpdActivityLog: return &m_arrSpdActLog;
    case kKindOrderStatusWin: return &m_arrOrdStat;
    case kKindSpdOrderStatusWin: return &m_arrSpdOrdStat;
    case kKindAucInquiry: return &m_arrAuctionInq;
    case kKindOTCMBP: return &m_arrAssetMbp;
    case kKindMBAWnd: return &m_arrMba;
    case kKind91TBillMBP: return &m_arrTBillMbp;
    case kKindOptionChain: return &m_arrOptionChain;
    default: return nullptr;
    }
}

// ---- Windows ---------------------------------------------------------------

bool CColorScheme::IsOpen(int kind, int index) const {
    // Both the entry's window object and its handle must be there, and IsWindow asks the system
    // whether the handle still belongs to a window, so an entry that has outlived its window
    // counts as closed.
    TASK_INFO e{};
    if (!m_Session.GetEntry(kind, index, e) || !e.window) return false;
    const HWND h = m_Session.GetHandle(kind, index);
    return h && ::IsWindow(h);
}

bool CColorScheme::IsView(int kind, int index) const {
    TASK_INFO e{};
    return m_Session.GetEntry(kind, index, e) && dynamic_cast<CMDIChildView*>(e.window) != nullptr;
}

// A window of this thread is reached through its row; a window of another
// thread copies its record on its own thread, answering the send.
bool CColorScheme::ReadWindowRecord(int kind, int index, void* buffer) const {
    const COLOUR_RECORD_ROW* row = FindColourRecord(kind);
    TASK_INFO e{};
    // Callers size their buffers by SchemeBodyBytes while the copy uses row->size, so the two must
    // be equal or the copy would overrun the buffer or leave part of it unset. A mismatch makes
    // the read fail before anything is copied.
    if (!row || row->size != SchemeBodyBytes(kind) || !IsOpen(kind, index) || !m_Session.GetEntry(kind, index, e))
        return false;
    if (e.thread_id == ::GetCurrentThreadId()) {
        const void* record = row->record(e.window);
        if (!record) return false;
        std::memcpy(buffer, record, row->size);
        return true;
    }
    // SendMessage waits for the other thread's answer, so the caller's buffer stays valid while
    // that thread fills it. An answer other than 1 counts as failure.
    return ::SendMessage(m_Session.GetHandle(kind, index), WM_COLOUR_RECORD, MAKEWPARAM(kColourRecordRead, kind),
                         reinterpret_cast<LPARAM>(buffer)) == 1;
}

// Changes the record only and repaints nothing. Callers that want the window to show the new
// colours follow up with Post or a sent WM_COLOURS_CHANGED.
bool CColorScheme::WriteWindowRecord(int kind, int index, const void* buffer) const {
    const COLOUR_RECORD_ROW* row = FindColourRecord(kind);
    TASK_INFO e{};
    if (!row || row->size != SchemeBodyBytes(kind) || !IsOpen(kind, index) || !m_Session.GetEntry(kind, index, e))
        return false;
    if (e.thread_id == ::GetCurrentThreadId()) {
        void* record = row->record(e.window);
        if (!record) return false;
        std::memcpy(record, buffer, row->size);
        return true;
    }
    return ::SendMessage(m_Session.GetHandle(kind, index), WM_COLOUR_RECORD, MAKEWPARAM(kColourRecordWrite, kind),
                         reinterpret_cast<LPARAM>(const_cast<void*>(buffer))) == 1;
}

// The message is posted, not sent, so the caller does not wait for the window. The record must be
// written before this call, since the window may act on the message at once if it runs on another
// thread.
void CColorScheme::Post(int kind, int index) const {
    if (IsOpen(kind, index)) ::PostMessage(m_Session.GetHandle(kind, index), WM_COLOURS_CHANGED, 0, 0);
}

// Gives 0 for a kind beyond the census, so callers can loop up to the result without checking the
// range themselves.
int CColorScheme::CensusCount(int kind) const {
    return CensusReaches(kind) && static_cast<size_t>(kind) < m_census.perKind.size()
               ? m_census.perKind[static_cast<size_t>(kind)].count
               : 0;
}

// ---- Census and titles -------------------------------------------------------

void CColorScheme::BuildWindowCensus() {
    m_census = WINDOW_CENSUS{};
    // A kind is judged by its instance 0 alone: that window must be open and the low byte of its
    // shown field must be 1.
    const auto active = [&](int kind) {
        TASK_INFO e{};
        return m_Session.GetEntry(kind, 0, e) && IsOpen(kind, 0) && (e.shown & 0xFF) == 1;
    };
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        if (!active(kind)) continue;
        ++m_census.kindCount;
        m_census.lastKind = kind;
    }
    // perKind is indexed by kind, so it needs lastKind + 1 entries: with 42 as the last kind,
    // indexes 0 to 42. Inactive kinds in between keep an empty entry with count 0.
    m_census.perKind.assign(static_cast<size_t>(m_census.lastKind) + 1, WINDOWS_CREATED{});
    for (int kind = 0; kind <= m_census.lastKind; ++kind) {
        WINDOWS_CREATED& w = m_census.perKind[static_cast<size_t>(kind)];
        if (!active(kind) || !IsView(kind, 0)) continue;
        const int n = std::min(m_Session.WindowCount(kind), m_Session.WindowLimit(kind));
        for (int j = 0; j < n; ++j) {
            if (!IsOpen(kind, j)) continue;
            TASK_INFO e{};
            m_Session.GetEntry(kind, j, e);
            // A window in a tab strip may be hidden behind another pane and still counts. The
            // strip is looked at only for windows of this thread; for those of other threads
            // visibility alone decides.
            bool paned = false;
            if (e.thread_id == ::GetCurrentThreadId())
                if (auto* view = dynamic_cast<CMDIChildView*>(e.window)) paned = view->GetTabStripShown() != 0;
            if (!::IsWindowVisible(m_Session.GetHandle(kind, j)) && !paned) continue;
            // Stores the real window index, which can differ from the position in the list: if
            // windows 0 and 2 count, instances is {0, 2} and count is 2.
            w.instances.push_back(j);
            ++w.count;
        }
    }
    // Comes last because the titles are built from the counts and instances gathered above.
    BuildWindowTitles();
}

void CColorScheme::BuildWindowTitles() {
    for (int kind = 0; kind <= m_census.lastKind && static_cast<size_t>(kind) < m_census.perKind.size(); ++kind) {
        WINDOWS_CREATED& w = m_census.perKind[static_cast<size_t>(kind)];
        TASK_INFO e{};
        if (!m_Session.GetEntry(kind, 0, e) || !IsOpen(kind, 0)) continue;
        // These three kinds are titled although they need not be CMDIChildView windows. The main
        // frame is also excused from the shown test below.
        const bool viewless = kind == kKindVRANMain || kind == kKindIndexGraph || kind == kKindZCYCGraphDlg;
        if (!viewless && !IsView(kind, 0)) continue;
        if (kind != kKindVRANMain && (e.shown & 0xFF) != 1) continue;
        w.titles.assign(static_cast<size_t>(std::max(1, m_Session.WindowLimit(kind))), std::string());
        const std::string name = Text(SchemeTitleId(kind));
        // An active kind with no counted window still gets one title, the plain kind name, in slot
        // 0.
        if (w.count == 0) {
            w.titles[0] = name;
            continue;
        }
        for (int j = 0; j < w.count && static_cast<size_t>(j) < w.titles.size(); ++j) {
            std::string pane;
            if (GetWindowTitle(static_cast<int16_t>(kind), static_cast<int16_t>(w.instances[static_cast<size_t>(j)]),
                               pane)) {
                w.titles[static_cast<size_t>(j)] = pane + name;
            } else if (w.count == 1) {
                w.titles[static_cast<size_t>(j)] = name;
            } else {
                // Only reached when several windows are counted and this one has no pane title.
                // The number is the position in the counted list plus one, so the second counted
                // window gets the kind name followed by "- 2", whatever its window index.
                char number[16];
                std::snprintf(number, sizeof number, "- %d", j + 1);
                w.titles[static_cast<size_t>(j)] = name + number;
            }
        }
    }
}

// The pane title is read on the window's own thread only; a window of another
// thread is titled by its kind.
int CColorScheme::GetWindowTitle(int16_t kind, int16_t instance, std::string& title) {
    title.clear();
    if (kind == kKindVRANMain || !IsOpen(kind, instance)) return 0;
    TASK_INFO e{};
    m_Session.GetEntry(kind, instance, e);
    if (e.thread_id != ::GetCurrentThreadId()) return 0;
    auto* view = dynamic_cast<CMDIChildView*>(e.window);
    if (view && view->GetTabStripShown()) title = view->m_strTitle;
    // A title of one space counts as no title. The caller must go by the return value, since title
    // may then still hold that space.
    return title.empty() || title == " " ? 0 : 1;
}

void CColorScheme::SetTitleIds() {
    for (int kind = 0; kind <= m_census.lastKind && static_cast<size_t>(kind) < m_census.perKind.size(); ++kind)
        if (const UINT id = SchemeTitleId(kind)) m_census.perKind[static_cast<size_t>(kind)].titleId = id;
}

// ---- Collect and push ----------------------------------------------------------

int CColorScheme::CollectFromWindows() {
    for (int kind = 0; kind <= m_census.lastKind; ++kind) {
        // These two kinds are neither collected nor pushed, and LoadSchemeFile only sends them a
        // notice without writing their record.
        if (kind == kKindMBO || kind == kKindAucInquiry) continue;
        if (kind == kKindVRANMain) {
            // The buffer here is a single COLORREF, so the main frame's record must not be larger
            // than that. m_clrFrame keeps its old value if the read fails.
            COLORREF c = 0;
            if (ReadWindowRecord(kind, 0, &c)) m_clrFrame = c;
            continue;
        }
        CColourArray* array = ArrayOf(kind);
        if (!array) continue;
        // Bounded by both the window limit and the array size, since an array sized from the
        // census can hold fewer records than the kind may have windows.
        for (int i = 0; i < m_Session.WindowLimit(kind) && i < array->GetSize(); ++i)
            if (IsOpen(kind, i)) ReadWindowRecord(kind, i, array->At(i));
    }
    return 1;
}

int CColorScheme::PushToWindows() {
    for (int kind = 0; kind <= m_census.lastKind; ++kind) {
        if (kind == kKindMBO || kind == kKindAucInquiry) continue;
        if (kind == kKindVRANMain) {
            WriteWindowRecord(kind, 0, &m_clrFrame);
            continue;
        }
        CColourArray* array = ArrayOf(kind);
        if (!array) continue;
        for (int i = 0; i < m_Session.WindowLimit(kind) && i < array->GetSize(); ++i)
            if (IsOpen(kind, i)) WriteWindowRecord(kind, i, array->At(i));
    }
    // A second pass after all records are written, so a window that reacts to the message finds
    // its new colours in place.
    for (int kind = 0; kind <= m_census.lastKind && kind < kWindowKindCount; ++kind) {
        if (!FindSchemeKind(kind)) continue;
        COLOR_NOTIFY& listed = m_notify[kind];
        // With m_bNotifyListed set, only the instances noted in m_notify are told, and the list is
        // emptied so the next push starts afresh. Otherwise the open windows of the kind are all
        // told. The test against kNotifySlots keeps a larger count from running past the array.
        if (m_bNotifyListed) {
            for (int n = 0; n < listed.count && n < kNotifySlots; ++n) Post(kind, listed.instance[n]);
            listed.count = 0;
        } else {
            for (int i = 0; i < m_Session.WindowLimit(kind); ++i) Post(kind, i);
        }
    }
    m_bModified = 0;
    return 1;
}

// ---- Market watches ----------------------------------------------------------

int CColorScheme::FindMarketWatch(int number) {
    for (int i = 0; i < CensusCount(kKindMarketWatch); ++i) {
        TASK_INFO e{};
        if (!IsOpen(kKindMarketWatch, i) || !m_Session.GetEntry(kKindMarketWatch, i, e)) continue;
        // WatchNumber reads the window object, so only windows of this thread are asked. A watch
        // on another thread is not found, and the result is then -1.
        if (e.thread_id == ::GetCurrentThreadId() && m_Session.WatchNumber(e.window) == number) return i;
    }
    return -1;
}

int CColorScheme::LoadNewestMarketWatch(int kindFilter) {
    const int n = CensusCount(kKindMarketWatch);
    TASK_INFO e{};
    if (n <= 0 || !m_Session.GetEntry(kKindMarketWatch, n - 1, e) || e.thread_id != ::GetCurrentThreadId()) return 1;
    // The positive number asks LoadSchemeFile for that one watch only, and it stops at the first
    // record that fits.
    LoadSchemeFile(kindFilter, m_Session.WatchNumber(e.window));
    return 1;
}

int CColorScheme::AddMarketWatchColors(const void* record) { return m_arrMktWatch.Add(record); }

// ---- Built-in colours ----------------------------------------------------------

void CColorScheme::SetDefaultColors() {
    const COLORREF black = 0;
    WriteWindowRecord(kKindVRANMain, 0, &black);
    for (size_t d = 0; d < kWindowDefaultCount; ++d) {
        const BUILT_IN_COLOURS& colours = kWindowDefaults[d];
        const size_t bytes = SchemeBodyBytes(colours.kind);
        std::vector<uint8_t> record(bytes);
        for (int i = 0; i < m_Session.WindowLimit(colours.kind); ++i) {
            // The record is read, changed and written back whole, so bytes that ApplyBuiltIn does
            // not set keep the window's present values. A closed window fails the read and is
            // skipped.
            if (!ReadWindowRecord(colours.kind, i, record.data())) continue;
            ApplyBuiltIn(colours, record.data(), bytes);
            WriteWindowRecord(colours.kind, i, record.data());
        }
        if (colours.kind == kKindAssetWindow)
            for (int i = 0; i < m_Session.WindowLimit(colours.kind); ++i)
                if (IsOpen(colours.kind, i))
                    ::SendMessage(m_Session.GetHandle(colours.kind, i), WM_COLOURS_CHANGED, 0, 0);
    }
}

// Works on the records that belong to no open window, reached through row->shared, so it sets
// colours even when no window of the kind is open.
void CColorScheme::SetSharedDefaultColors() {
    for (size_t d = 0; d < kSharedDefaultCount; ++d) {
        const BUILT_IN_COLOURS& colours = kSharedDefaults[d];
        const COLOUR_RECORD_ROW* row = FindColourRecord(colours.kind);
        if (!row || !row->shared) continue;
        for (int i = 0; i < m_Session.WindowLimit(colours.kind); ++i)
            if (void* record = row->shared(i)) ApplyBuiltIn(colours, static_cast<uint8_t*>(record), row->size);
    }
}

void CColorScheme::SetMarketWatchDefaults() {
    // Fills at most the first five records, fewer when the array is shorter.
    for (int i = 0; i < kMaxWatchNumber && i < m_arrMktWatch.GetSize(); ++i)
        ApplyBuiltIn(MarketWatchDefaults(), m_arrMktWatch.At(i), m_arrMktWatch.RecordSize());
}

// ---- Reading ---------------------------------------------------------------------

bool CColorScheme::IsUsableName(const std::string& name) {
    // The name becomes a file name in SchemePath. A separator in it would point to another folder,
    // and "." or ".." are not scheme names. "My Color Scheme" passes and becomes "My Color
    // Scheme.ncf" in the colour folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string CColorScheme::SchemePath() const { return m_strFolder + "\\" + m_strName + ".ncf"; }

bool CColorScheme::ReadBody(platform::CrtFile* file, size_t n, uint8_t* out) {
    // A length of 0 succeeds without touching the file, which lets the loader step over entries
    // that consist of a header alone.
    return n == 0 || platform::FRead(out, 1, n, file) == n;
}

// A negative kindFilter applies the whole file; otherwise the first matching record ends the load.
// value matters for market watches and is a watch number, not an index: positive for an open or
// new watch, negative to put the colours into the array only. The result is 1 even when nothing
// was loaded, so callers cannot tell success by it.
int CColorScheme::LoadSchemeFile(int kindFilter, int value) {
    std::fill(std::begin(m_nLoaded), std::end(m_nLoaded), 0);
    if (!m_bExplicitName) m_strName = m_Session.GetSchemeName();
    m_strFolder = m_Session.ColourFolder();
    // A folder that happens to bear the scheme's file name is treated like a missing file.
    if (IsUsableName(m_strName) && !platform::FolderExists(SchemePath()))
        m_pFile.reset(platform::FOpen(SchemePath(), "rb"));
    else
        m_pFile.reset();
    if (!m_pFile) {
        MissingFile(kindFilter, value);
        return 1;
    }
    uint8_t header[kSchemeHeaderBytes];
    if (platform::FRead(header, 1, sizeof header, m_pFile.get()) != sizeof header) {
        // A file too short for even one header applies nothing, but sets the flag so that the next
        // missing file goes straight to the compiled-in colours.
        m_bFallback = 1;
        m_pFile.reset();
        return 1;
    }
    std::vector<uint8_t> body;
    for (;;) {
        m_hdr.kind = ReadLe32(header);
        m_hdr.instance = ReadLe32(header + 4);
        const int kind = m_hdr.kind;
        const int instance = m_hdr.instance;
        body.assign(SchemeBodyBytes(kind), 0);
        m_hdr.pData = body.data();
        // A body that ends short is the end of the file: nothing of it is applied.
        if (!ReadBody(m_pFile.get(), body.size(), body.data())) break;
        bool matched = false;
        const bool known = FindSchemeKind(kind) != nullptr;
        if (kind < 0 || kind >= kWindowKindCount) {
            // a header without a body
        } else if (kind == kKindMarketWatch) {
            const bool numbered = (instance >= 1 && instance <= kMaxWatchNumber) ||
                                  (instance <= -1 && instance >= -kMaxWatchNumber);
            // Takes the number without its sign: instances 3 and -3 both mean watch 3. Anything
            // outside 1 to 5 gives 0 and the record is passed over.
            const int number = !numbered ? 0 : instance < 0 ? -instance : instance;
            const bool asked = kindFilter == kKindMarketWatch && value > 0 && value == number;
            if (!numbered) {
            } else if (kindFilter < 0 || asked) {
                // In a full load a record whose watch is not open is dropped. When that watch was
                // asked for by number, its colours are appended to the array instead.
                const int at = FindMarketWatch(number);
                if (at >= 0) {
                    if (WriteWindowRecord(kind, at, body.data())) ++m_nLoaded[kind];
                    Post(kind, at);
                    matched = true;
                } else if (asked) {
                    AddMarketWatchColors(body.data());
                    matched = true;
                }
            } else if (kindFilter > 0 && value < 0 && value >= -kMaxWatchNumber && -value == number) {
                // With value -3 the record numbered 3 is appended to the array and no window is
                // written.
                AddMarketWatchColors(body.data());
                matched = true;
            }
        } else if (instance >= 0 && instance < m_Session.WindowLimit(kind)) {
            const bool needsWindow = kind != kKindVRANMain;
            // matched stays false for a closed window, so a load for one kind goes on to look for
            // a record of an open one.
            if (needsWindow && !IsOpen(kind, instance)) {
                // A closed window: the shared kinds keep its colours for the next window.
                if (IsSharedKind(kind))
                    if (const COLOUR_RECORD_ROW* row = FindColourRecord(kind); row && row->shared)
                        if (void* shared = row->shared(0); shared && row->size == body.size())
                            std::memcpy(shared, body.data(), body.size());
            } else if (kindFilter < 0 || kindFilter == kind) {
                matched = true;
                if (kind == kKindMBO || kind == kKindAucInquiry || !known) {
                    Post(kind, instance);
                } else if (kind == kKindVRANMain) {
                    std::memcpy(&m_clrFrame, body.data(), sizeof m_clrFrame);
                    if (WriteWindowRecord(kind, 0, body.data())) ++m_nLoaded[kind];
                } else {
                    if (WriteWindowRecord(kind, instance, body.data())) ++m_nLoaded[kind];
                    Post(kind, instance);
                }
            }
        }
        // A full load never stops here, as it has to see the remaining records.
        if (matched && kindFilter >= 0) {
            m_pFile.reset();
            return 1;
        }
        if (platform::FRead(header, 1, sizeof header, m_pFile.get()) != sizeof header) break;
    }
    m_pFile.reset();
    FillUnloaded();
    return 1;
}

// Uses the counts in m_nLoaded, so it must follow the reading loop. A kind whose windows were all
// loaded is left alone, and so is one whose source window cannot be read.
void CColorScheme::FillUnloaded() {
    for (int kind = 0; kind <= m_census.lastKind && kind < kWindowKindCount; ++kind) {
        const int n = m_nLoaded[kind];
        const int limit = m_Session.WindowLimit(kind);
        if (n >= limit || !IsFilledKind(kind)) continue;
        std::vector<uint8_t> record(SchemeBodyBytes(kind));
        if (!ReadWindowRecord(kind, n, record.data())) continue;
        for (int j = n + 1; j < limit; ++j)
            if (WriteWindowRecord(kind, j, record.data())) Post(kind, j);
    }
}

// Works in two stages told apart by m_bFallback. The first switches the session to the built-in
// scheme, and a full load tries again with it. If that file is missing too, the nested call finds
// the flag set and takes the second stage below, so the retry cannot go on for ever.
void CColorScheme::MissingFile(int kindFilter, int value) {
    if (!m_bFallback) {
        m_bFallback = 1;
        // A scheme asked for by an explicit name is not replaced: the session keeps its scheme,
        // and only the flag records the failure.
        if (m_bExplicitName) return;
        m_strName = kBuiltInScheme;
        m_Session.SetSchemeName(kBuiltInScheme);
        if (kindFilter < 0) {
            LoadSchemeFile(-1, -1);
        } else if (kindFilter == kKindLogon) {
            std::vector<uint8_t> record(SchemeBodyBytes(kKindLogon));
            BUILT_IN_COLOURS logon{kKindLogon, 2, {0x8FA4A5, 0xFFFFFF}};
            if (ReadWindowRecord(kKindLogon, 0, record.data())) {
                ApplyBuiltIn(logon, record.data(), record.size());
                WriteWindowRecord(kKindLogon, 0, record.data());
                Post(kKindLogon, 0);
            }
        } else if (kindFilter == kKindMarketWatch) {
            const int at = FindMarketWatch(value);
            std::vector<uint8_t> record(SchemeBodyBytes(kKindMarketWatch));
            if (at >= 0 && ReadWindowRecord(kKindMarketWatch, at, record.data())) {
                BUILT_IN_COLOURS first = MarketWatchDefaults();
                // Limits the defaults to the first ten colours of the set.
                first.count = 10;  // the grid lines keep their colour
                ApplyBuiltIn(first, record.data(), record.size());
                WriteWindowRecord(kKindMarketWatch, at, record.data());
                Post(kKindMarketWatch, at);
            }
        }
        return;
    }
    // The order matters. The windows get the built-in colours first, then the census and the
    // collect bring them into the arrays, which is what WriteSchemeFile saves. The user scheme
    // name is set before that, because the writer takes its name from the session.
    SetDefaultColors();
    SetSharedDefaultColors();
    m_Session.SetSchemeName(m_Session.UserSchemeName());
    BuildWindowCensus();
    CollectFromWindows();
    WriteSchemeFile();
    // Cleared only after the write, since SchemeBytes adds the records of the free watch numbers
    // while the flag is set.
    m_bFallback = 0;
    m_Session.StoreSchemeName();
}

// ---- Writing ---------------------------------------------------------------------

namespace {
// Appends one file entry: kind and instance as four little-endian bytes each, then the record.
// Kind 6, instance 2 starts 06 00 00 00 02 00 00 00. hdr.pData merely points at the caller's
// record and is not written out.
void PutEntry(std::vector<uint8_t>& out, SCHEME_RECORD_HEADER& hdr, int kind, int instance, const void* record,
              size_t bytes) {
    hdr.kind = kind;
    hdr.instance = instance;
    hdr.pData = const_cast<void*>(record);
    PutLe32(out, kind);
    PutLe32(out, instance);
    const auto* p = static_cast<const uint8_t*>(record);
    out.insert(out.end(), p, p + bytes);
}
}  // namespace

void CColorScheme::WriteMarketWatchRecords() {
    // Appends to the bytes of the file being made (SchemeBytes calls it).
    if (CensusCount(kKindMarketWatch) == 0 || m_arrMktWatch.GetSize() == 0) {
        // With no watch to copy from, the defaults are put into the array and nothing is appended
        // here; SchemeBytes then goes through that array itself.
        SetMarketWatchDefaults();
        return;
    }
    // Each free number gets a copy of the first record, so with 2 and 4 free two entries with the
    // same colours are added.
    for (int number : m_Session.FreeMarketWatchNumbers())
        PutEntry(m_Out, m_hdr, kKindMarketWatch, number, m_arrMktWatch.At(0), m_arrMktWatch.RecordSize());
}

std::vector<uint8_t> CColorScheme::SchemeBytes() {
    // m_Out is moved away at the end of the previous call, which leaves its content unspecified,
    // so it is cleared before use.
    m_Out.clear();
    if (m_bFallback) WriteMarketWatchRecords();
    const int open = CensusCount(kKindMarketWatch);
    const std::vector<int> free = m_Session.FreeMarketWatchNumbers();
    for (int i = 0; i < m_arrMktWatch.GetSize(); ++i) {
        int number = 0;
        TASK_INFO e{};
        if (IsOpen(kKindMarketWatch, i) && m_Session.GetEntry(kKindMarketWatch, i, e)) {
            // For an open watch of another thread the number stays 0, and its record is left out
            // below.
            if (e.thread_id == ::GetCurrentThreadId()) number = m_Session.WatchNumber(e.window);
        } else if (i - open >= 0 && static_cast<size_t>(i - open) < free.size()) {
            // Records beyond the open watches take the free numbers in turn. With 2 open and 3, 4
            // and 5 free, record 2 is saved as watch 3 and record 4 as watch 5.
            number = free[static_cast<size_t>(i - open)];
        }
        if (number < 1 || number > kMaxWatchNumber) continue;  // no number: not written
        PutEntry(m_Out, m_hdr, kKindMarketWatch, number, m_arrMktWatch.At(i), m_arrMktWatch.RecordSize());
    }
    for (int kind : kSchemeWriteOrder) {
        const CColourArray* array = ArrayOf(kind);
        const COLOUR_RECORD_ROW* row = FindColourRecord(kind);
        for (int i = 0; i < m_Session.WindowLimit(kind); ++i) {
            // An open window is saved from the array, not read afresh. A closed one is saved only
            // if its kind is shared, from the shared record; other closed windows leave no entry.
            if (IsOpen(kind, i)) {
                if (array && i < array->GetSize()) PutEntry(m_Out, m_hdr, kind, i, array->At(i), array->RecordSize());
            } else if (IsSharedKind(kind) && row && row->shared && row->size == SchemeBodyBytes(kind)) {
                if (const void* shared = row->shared(i)) PutEntry(m_Out, m_hdr, kind, i, shared, row->size);
            }
        }
    }
    return std::move(m_Out);
}

int CColorScheme::WriteSchemeFile() {
    m_strFolder = m_Session.ColourFolder();
    // Replaces any name set for loading: the file written is that of the session's current scheme.
    m_strName = m_Session.GetSchemeName();
    const std::vector<uint8_t> bytes = SchemeBytes();
    if (IsUsableName(m_strName) && themes::WriteWholeFile(SchemePath(), bytes)) {
        m_bModified = 0;
        return 1;
    }
    // The first failure creates the folder and tries once more. The flag is set before the nested
    // call, so a second failure falls through to the message instead of repeating. It is common to
    // all CColorScheme objects and stays set until ResetFolderFlag.
    if (!FolderFlag) {
        FolderFlag = true;
        // With its parents: on a first run the market's data folder may not be there yet.
        platform::CreateFolderTree(m_Session.ColourFolder());
        return WriteSchemeFile();
    }
    m_Session.ShowMessage(kWriteFailed);
    // Returns 1 after a failure as well. What differs is m_bModified, which is cleared only by a
    // successful write.
    return 1;
}
