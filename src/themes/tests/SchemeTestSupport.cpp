/*
 * Gives the scheme tests their colour record table, a fake session over a real window registry,
 * and helpers that lay out scheme file bytes. RegisterRows tells the record table how to reach the
 * bytes inside a ColourView and, for shared kinds, those in one static array. A FakeSession calls
 * it first, then maps drive D onto its temporary folder, so paths on D and the native paths used
 * by ReadScheme and WriteScheme meet in the same place. As the array and the drive map are global
 * to the process, sessions must not overlap.
 */
#include "SchemeTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/framework/CWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "themes/SchemeKinds.h"

namespace schemetest {

namespace {
uint8_t Shared[kWindowKindCount][5][kMaxRecord];

// The table's callback is given just the instance, so the kind has to be part of the function
// itself. That is why there is one instantiation per kind. Instances outside the registry's
// capacity give null.
template <int Kind>
void* SharedOf(int instance) {
    return instance >= 0 && instance < CWindowRegistry::Capacity(Kind) ? SharedRecord(Kind, instance) : nullptr;
}
// Gives null for a null pointer and for a window that is not a ColourView.
void* RecordOf(CWnd* w) {
    auto* v = dynamic_cast<ColourView*>(w);
    return v ? v->record : nullptr;
}
template <int... K>
void RegisterShared(std::integer_sequence<int, K...>) {
    ((IsSharedKind(K) ? RegisterColourRecord({K, SchemeBodyBytes(K), RecordOf, SharedOf<K>}) : void()), ...);
}
}  // namespace

// Checks no range: the caller keeps the kind below kWindowKindCount and the instance within 0 to
// 4.
uint8_t* SharedRecord(int kind, int instance) { return Shared[kind][instance]; }

void RegisterRows() {
    for (int kind = 0; kind < kWindowKindCount; ++kind)
        if (const size_t bytes = SchemeBodyBytes(kind)) RegisterColourRecord({kind, bytes, RecordOf, nullptr});
    // Shared kinds are entered a second time, now with their SharedOf function. This has to follow
    // the loop, which enters every kind with a null in that place.
    RegisterShared(std::make_integer_sequence<int, kWindowKindCount>{});
    std::memset(Shared, 0, sizeof Shared);
}

FakeSession::FakeSession() {
    RegisterRows();
    // The map must be set before the folder is made, because ColourFolder gives a path on drive D.
    platform::SetDriveMap({{'D', drive.path}});
    platform::CreateFolderTree(ColourFolder());
}

FakeSession::~FakeSession() {
    // Windows are destroyed here, while the registry and the view objects still exist; members go
    // after this body. Views added through Enter alone belong to the caller and are not in this
    // list.
    for (auto& v : views)
        if (v->GetSafeHwnd()) v->DestroyWindow();
    platform::ResetDriveMap();
}

ColourView* FakeSession::Open(int kind, int index, int watchNumber) {
    auto view = std::make_unique<ColourView>(kind);
    view->watchNumber = watchNumber;
    view->CreateEx(0, AfxRegisterWndClass(0), "view", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    // The plain pointer is taken before the move. It stays good afterwards, since moving the
    // unique_ptr does not move the view itself.
    ColourView* v = view.get();
    views.push_back(std::move(view));
    Enter(v, kind, index, ::GetCurrentThreadId());
    return v;
}

void FakeSession::Enter(ColourView* view, int kind, int index, DWORD threadId) {
    if (index < 0)
        registry.Register(kind, view, threadId);
    else
        registry.SetEntry(kind, index, view, threadId);
}

std::string FakeSession::ColourFolder() const { return "D:\\VranCDData-QWX\\Colour"; }

std::string FakeSession::ColourPath(const std::string& n) const {
    return drive.path + "/VranCDData-QWX/Colour/" + n + ".ncf";
}

// A missing file and an empty one both give an empty vector.
std::vector<uint8_t> FakeSession::ReadScheme(const std::string& n) const {
    std::ifstream in(ColourPath(n), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file but makes no folder, so the colour folder must be there already.
void FakeSession::WriteScheme(const std::string& n, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(ColourPath(n), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// SetEntry can leave lower entries without a window; those count as not found.
bool FakeSession::GetEntry(int kind, int index, TASK_INFO& out) const {
    return registry.GetEntry(kind, index, out) && out.window != nullptr;
}
HWND FakeSession::GetHandle(int kind, int index) const { return registry.GetHandle(kind, index); }
int FakeSession::WindowCount(int kind) const { return registry.Count(kind); }
int FakeSession::WindowLimit(int kind) const { return CWindowRegistry::SchemeInstances(kind); }

std::vector<int> FakeSession::FreeMarketWatchNumbers() const {
    std::vector<int> used, free;
    // A window that is no ColourView gives 0, which takes up none of the numbers 1 to 5. With 2
    // and 4 open the result is 1, 3, 5, in ascending order.
    for (const TASK_INFO& e : registry.Entries(kKindMarketWatch)) used.push_back(WatchNumber(e.window));
    for (int n = 1; n <= 5; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) free.push_back(n);
    return free;
}

int FakeSession::WatchNumber(CWnd* window) const {
    auto* v = dynamic_cast<ColourView*>(window);
    return v ? v->watchNumber : 0;
}

void PutEntry(std::vector<uint8_t>& out, int32_t kind, int32_t instance, const void* record, size_t bytes) {
    // Both fields go out low byte first, whatever the machine's byte order. The cast to unsigned
    // keeps the shift well defined for negative values: -1 becomes four bytes of 0xFF.
    for (int32_t v : {kind, instance})
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    const auto* p = static_cast<const uint8_t*>(record);
    out.insert(out.end(), p, p + bytes);
}

// A size of 0 writes the header alone, as the tests need for a kind without a body.
void PutEntry(std::vector<uint8_t>& out, int32_t kind, int32_t instance, uint8_t fill, size_t bytes) {
    std::vector<uint8_t> record(bytes, fill);
    PutEntry(out, kind, instance, record.data(), bytes);
}

}  // namespace schemetest
