// The register of cut texts: one mutex over a map from control to its cut
// places; the UI threads meet here as they paint.
#include "platform/controls/CutTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/window/Window.h"

namespace platform::controls {
namespace {

struct Cut {
    std::string window, text;
};

std::mutex& RegisterLock() {
    static std::mutex m;
    return m;
}
std::map<HWND, std::map<long long, Cut>>& Register() {
    static std::map<HWND, std::map<long long, Cut>> r;
    return r;
}

// The caption a dealer reads for control: its nearest ancestor with a text.
std::string CaptionAround(HWND control) {
    std::string text;
    for (HWND w = GetParent(control); w; w = GetParent(w))
        if (GetKeptWindowText(w, text) && !text.empty()) return text;
    return "";
}

// The file named by VRAN_CUT_TEXTS, rewritten whole (beside, then renamed
// over) with a line "window<TAB>text" per cut text of a visible control.
void PublishLocked() {
    static const char* const path = std::getenv("VRAN_CUT_TEXTS");
    if (path == nullptr || *path == '\0') return;
    const std::string beside = std::string(path) + ".new";
    FILE* f = std::fopen(beside.c_str(), "wb");
    if (f == nullptr) return;
    for (const auto& [control, cuts] : Register()) {
        if (!IsWindowVisible(control)) continue;
        for (const auto& [key, cut] : cuts) std::fprintf(f, "%s\t%s\n", cut.window.c_str(), cut.text.c_str());
    }
    const bool written = std::fclose(f) == 0;
    if (written) std::rename(beside.c_str(), path);
}

}  // namespace

void NoteDrawnTexts(HWND control, const std::vector<DrawnText>& drawn, bool wholeControl) {
    std::lock_guard lock(RegisterLock());
    auto& r = Register();
    const auto at = r.find(control);
    if (at == r.end() && std::none_of(drawn.begin(), drawn.end(), [](const DrawnText& d) { return d.cut; })) return;
    std::map<long long, Cut> cuts = (at == r.end() || wholeControl) ? std::map<long long, Cut>{} : at->second;
    for (const DrawnText& d : drawn) {
        if (!d.cut) {
            cuts.erase(d.key);
            continue;
        }
        Cut& place = cuts[d.key];
        if (place.text != d.text || place.window.empty()) place = Cut{CaptionAround(control), d.text};
    }
    const bool same = at != r.end() && at->second.size() == cuts.size() &&
                      std::equal(cuts.begin(), cuts.end(), at->second.begin(), [](const auto& a, const auto& b) {
                          return a.first == b.first && a.second.text == b.second.text;
                      });
    if (same) return;
    if (cuts.empty()) r.erase(control);
    else r[control] = std::move(cuts);
    PublishLocked();
}

void ForgetDrawnTexts(HWND control) {
    std::lock_guard lock(RegisterLock());
    if (Register().erase(control) != 0) PublishLocked();
}

std::vector<CutText> VisibleCutTexts() {
    std::lock_guard lock(RegisterLock());
    std::vector<CutText> out;
    for (const auto& [control, cuts] : Register()) {
        if (!IsWindowVisible(control)) continue;
        for (const auto& [key, cut] : cuts) out.push_back({cut.window, cut.text});
    }
    return out;
}

}  // namespace platform::controls
