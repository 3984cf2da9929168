/*
 * Takes slip records by kind or sub-code, finds the builder registered for them and gives builders
 * the means to print. Online slips pass through a queue and depend on g_OnlinePrintEnabled;
 * offline slips go straight to their builder whatever that switch says. Builders then print
 * through PrintLabelledSlip or PrintRunningTextSlip, which share one printHelper. The builder
 * tables and the creation of the instance are guarded by mutexes, but the queue and printHelper
 * are not, so they must stay on one thread.
 */
#include "printing/COTPrintHandler.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/gfx/GdiObjects.h"
#include "platform/sys/StringTable.h"
#include "printing/PrintFailureBox.h"
#include "printing/PrintSwitches.h"
#include "printing/SlipDraw.h"
#include "printing/TextIds.h"
#include "runtime/CUtility.h"

std::atomic<COTPrintHandler*> g_PrintHandler{nullptr};

namespace {

struct BuilderTable {
    std::mutex mutex;
    std::map<int32_t, SlipBuilder> online;
    std::map<int, SlipBuilder> offline;
};
BuilderTable& Builders() {
    // Built on first use, so a builder can be registered even while other static objects are still
    // being initialized.
    static BuilderTable table;
    return table;
}

// Sets or (for an empty builder) removes the builder of key in one of the tables.
template <typename Key>
void PutBuilder(std::map<Key, SlipBuilder> BuilderTable::*which, Key key, SlipBuilder builder) {
    BuilderTable& t = Builders();
    std::lock_guard lock(t.mutex);
    std::map<Key, SlipBuilder>& builders = t.*which;
    if (builder)
        builders[key] = std::move(builder);
    else
        builders.erase(key);
}

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// No size may exceed the 480 bytes of OT_PRINT_INFO::record, because QueueOnlineSlip copies this
// many bytes into it. The 0 for other kinds is what makes it refuse them.
int SlipRecordSize(int32_t kind) {
    switch (kind) {
        case kSlipTrade: return 296;
        case kSlipOrder: return 316;
        case kSlipSpreadOrder: return 480;
        case kSlipGiveUp: return 122;
        case kSlipExercise: return 160;
        default: return 0;
    }
}

COTPrintHandler::~COTPrintHandler() = default;

COTPrintHandler* COTPrintHandler::GetInstance() {
    std::lock_guard lock(InstanceMutex());
    if (COTPrintHandler* h = g_PrintHandler.load()) return h;
    auto* made = new COTPrintHandler;
    g_PrintHandler.store(made);
    return made;
}

void COTPrintHandler::DeleteInstance() {
    std::lock_guard lock(InstanceMutex());
    // Pointers handed out earlier, such as the one CPrintThrdHndlr keeps, are invalid after this,
    // so it belongs after the last slip. A later GetInstance makes a new handler.
    delete g_PrintHandler.exchange(nullptr);
}

// The result tells that the slip was queued, not that it was printed. With printNow 0 the slip
// waits: calls with 0, 0 and 1 print all three at the third call, in order of arrival.
int COTPrintHandler::QueueOnlineSlip(int32_t kind, const uint8_t* record, int printNow) {
    if (g_OnlinePrintEnabled.load() == 0) return 0;
    const int size = SlipRecordSize(kind);
    if (size == 0 || record == nullptr) return 0;
    OT_PRINT_INFO info{};
    info.kind = kind;
    std::memcpy(info.record, record, static_cast<size_t>(size));
    QueueSlip(info);
    if (printNow != 0) PrintQueuedSlips();
    return 1;
}

void COTPrintHandler::QueueSlip(const OT_PRINT_INFO& info) { queue.push_back(info); }

void COTPrintHandler::PrintQueuedSlips() {
    while (!queue.empty()) {
        // Copied and removed before the builder runs, so the record stays valid whatever the
        // builder does to the queue.
        const OT_PRINT_INFO head = queue.front();
        queue.pop_front();
        SlipBuilder builder;
        {
            BuilderTable& t = Builders();
            std::lock_guard lock(t.mutex);
            // The builder is copied out and run after the lock is released. The mutex is not
            // recursive, so a builder that set or cleared builders under it would block itself.
            if (auto it = t.online.find(head.kind); it != t.online.end()) builder = it->second;
        }
        if (builder)
            builder(*this, head.record);
        else
            CUtility::WriteAppLog("Printing: no slip layout for online slip kind " + std::to_string(head.kind) +
                                  "; the slip is dropped");
    }
}

// The record goes to the builder unchecked, so the caller must rule out null, as OnOfflineSlip
// does.
bool COTPrintHandler::PrintOfflineSlip(int subCode, const uint8_t* record) {
    SlipBuilder builder;
    {
        BuilderTable& t = Builders();
        std::lock_guard lock(t.mutex);
        if (auto it = t.offline.find(subCode); it != t.offline.end()) builder = it->second;
    }
    if (!builder) {
        CUtility::WriteAppLog("Printing: no slip layout for offline slip " + std::to_string(subCode) +
                              "; the slip is dropped");
        return false;
    }
    builder(*this, record);
    return true;
}

void COTPrintHandler::CreateSlipFonts(CFont& normalFont, CFont& boldFont) {
    LOGFONT lf{};
    lf.lfHeight = 0;
    lf.lfWidth = 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = 0x51;  // fixed pitch, decorative family
    lf.lfWeight = 300;
    normalFont.CreateFontIndirect(&lf);
    // Only the weight changes between the two calls, so both fonts keep the same size and pitch.
    lf.lfWeight = 700;
    boldFont.CreateFontIndirect(&lf);
}

void COTPrintHandler::ReportNoPrinter() { printfailure::Show(platform::StringText(kTextCannotStartPrintJob)); }

bool COTPrintHandler::PrintLabelledSlip(
    const std::string& title, const std::function<void(COTPrintHelper& helper, CFont& normal, CFont& bold)>& draw) {
    // The order is fixed: context, document, page, then drawing, and the reverse to close. The
    // document is not started when the context could not be made.
    if (!printHelper.CreatePrinterDC(nullptr) || !printHelper.StartDocument(title)) {
        ReportNoPrinter();
        return false;
    }
    if (printHelper.StartPrintPage() <= 0) {
        ReportNoPrinter();
        return false;
    }
    CFont normal, bold;
    CreateSlipFonts(normal, bold);
    slipdraw::BeginPage();
    if (draw) draw(printHelper, normal, bold);
    printHelper.EndPrintPage();
    printHelper.EndDocument();
    printHelper.DeletePrinterDC();
    return true;
}

bool COTPrintHandler::PrintRunningTextSlip(const std::vector<std::string>& lines) {
    // PrintRawLines also returns 0 for an empty list, so a slip without lines is reported as a
    // print error too.
    if (printHelper.PrintRawLines(lines)) return true;
    ReportNoPrinter();
    return false;
}

void COTPrintHandler::SetOnlineBuilder(int32_t kind, SlipBuilder builder) {
    PutBuilder(&BuilderTable::online, kind, std::move(builder));
}

void COTPrintHandler::SetOfflineBuilder(int subCode, SlipBuilder builder) {
    PutBuilder(&BuilderTable::offline, subCode, std::move(builder));
}

void COTPrintHandler::ClearBuilders() {
    BuilderTable& t = Builders();
    std::lock_guard lock(t.mutex);
    t.online.clear();
    t.offline.clear();
}
