/*
 * Turns the layout of the open windows into one theme file and back. Saving gathers frame entries,
 * window entries and entries for free market watch numbers into a body, checksums it and replaces
 * the file whole; loading walks such entries and hands them to the matching open frames and views.
 * The theme in force, its checksum and the default per market live in the session, so a save can
 * tell whether the layout changed since the load. SaveTheme and CreateStandardTheme are sequences
 * over these two and FindTheme, which goes by the name stored inside the file.
 */
#include "themes/CTheme.h"

#include <cstdlib>
#include <cstring>

#include "platform/sys/FileSystem.h"
#include "platform/sys/WholeFile.h"
#include "themes/ThemeSession.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"

using themes::ThemeBody;
using themes::ThemeEntry;
using themes::ThemeFileContents;
using themes::ThemeReadResult;

namespace {

constexpr int kMarketWatchKind = 7;
constexpr int kMaxWindowKind = 80;
constexpr size_t kFrameRecord = sizeof(FRAME_STATE) + 1;  // the record and the caption's NUL
// The largest value of an int16_t, the type in which LoadTheme passes on an entry's data length; a
// longer entry could not state its own size.
constexpr size_t kMaxEntryData = 32767;
constexpr size_t kBlockHead = 6;  // frame key and data length before a closed window's data
constexpr const char* kModified = " (Modified)";
constexpr const char* kModifiedMark = "(Modified)";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A path without a backslash gives an empty folder, which EnsureFolder refuses, so
// SaveCurrentTheme writes nothing for a bare file name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder of a theme file exists, or was made now with any missing
// parent (a fresh data folder has no theme folder yet).
bool EnsureFolder(const std::string& folder) { return !folder.empty() && platform::CreateFolderTree(folder); }

// "", "." and ".." name no theme: they would name no file inside a theme folder.
bool IsThemeName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

}  // namespace

CTheme::CTheme(CThemeSession& session) : m_Session(session), m_Kinds(kThemeKinds.begin(), kThemeKinds.end()) {}

CTheme::~CTheme() = default;

std::string CTheme::GetThemeFolder() const { return m_Session.ThemeFolder(); }

std::string CTheme::GetUserThemeFolder() const { return GetMarketThemeFolder(m_Session.CurrentMarket()); }

// For user id 12, market 0 gives "User12CM" below the theme folder, and any other market number
// gives "User12CD".
std::string CTheme::GetMarketThemeFolder(int market) const {
    return GetThemeFolder() + "\\User" + std::to_string(m_Session.UserId(market)) + (market == 0 ? "CM" : "CD");
}

// User id 12 and market 0 give "Theme_12_0.thm" or "Theme_12_0-Temporary.thm".
// DeleteTemporaryThemes and the last step of SaveTheme recognise temporary files by that ending,
// so it must stay the same in all three places.
std::string CTheme::GetUserThemeFileName(int market, bool temporary) const {
    return "Theme_" + std::to_string(m_Session.UserId(market)) + "_" + std::to_string(market) +
           (temporary ? "-Temporary.thm" : ".thm");
}

// Maps window id to frame. The pointers are borrowed and the windows can be destroyed later, which
// is why users of the map test IsWindow again. Should two views report the same id, the first one
// found stays, as emplace does not overwrite.
void CTheme::CollectFrames(FrameMap& frames) {
    for (int kind : m_Kinds) {
        const int count = m_Session.WindowCount(kind);
        for (int j = 0; j < count; ++j) {
            CMDIChild* frame = nullptr;
            m_Session.WithView(kind, j, [&](CMDIChildView& view) { frame = view.GetFrame(); });
            if (frame && ::IsWindow(frame->m_hWnd) && frame->GetWindowId() != -1)
                frames.emplace(frame->GetWindowId(), frame);
        }
    }
}

// ---- Writing ----------------------------------------------------------------

bool CTheme::BuildBody(ThemeBody& body) {
    // Frames are appended ahead of the views. The map hands them out in ascending order of window
    // id, so an unchanged layout yields its frame entries in the same order and the checksum can
    // match.
    FrameMap frames;
    CollectFrames(frames);
    for (auto& [key, frame] : frames) {
        if (!::IsWindow(frame->m_hWnd) || !frame->SaveFrameState()) continue;
        std::string caption = frame->GetTitle();
        // Cut so that state, caption and NUL together reach at most kMaxEntryData: the caption may
        // have 32767 - sizeof(FRAME_STATE) - 1 characters.
        if (caption.size() > kMaxEntryData - kFrameRecord) caption.resize(kMaxEntryData - kFrameRecord);
        std::vector<uint8_t> data(sizeof(FRAME_STATE));
        std::memcpy(data.data(), &frame->GetState(), sizeof(FRAME_STATE));
        data.insert(data.end(), caption.begin(), caption.end());
        data.push_back(0);
        // kFrameEntry in both the kind and the instance field marks the entry as a frame;
        // LoadTheme tests both before it reads the data as a frame state.
        body.Append(themes::kFrameEntry, themes::kFrameEntry, key, data.data(), data.size());
    }
    for (int kind : m_Kinds) {
        const int count = m_Session.WindowCount(kind);
        for (int j = 0; j < count; ++j) {
            if (!m_Session.IsKindShown(kind)) continue;
            m_Session.WithView(kind, j, [&](CMDIChildView& view) {
                BYTE* blob = nullptr;
                // The view allocates the blob with new[] and this code owns it from here, so it is
                // released below whether or not the entry was appended. A state of length 0 still
                // gets an entry, with null data.
                const uint16_t length = view.SaveWindowState(&blob);
                CMDIChild* frame = view.GetFrame();
                const int32_t key = frame ? frame->GetWindowId() : -1;
                // Market watches are stored under their own number, other kinds under their
                // position. LoadTheme turns the number back into a position, so a watch finds its
                // entry even when the watches were opened in another order.
                const int instance = kind == kMarketWatchKind ? m_Session.WatchNumber(view) : j;
                // A state too long for an entry is left out rather than cut.
                if (length <= kMaxEntryData)
                    body.Append(static_cast<int16_t>(kind), static_cast<int16_t>(instance), key,
                                length ? blob : nullptr, blob ? length : 0);
                delete[] blob;
            });
        }
    }
    WriteClosedMarketWatches(body);
    return true;
}

// Keeps entries for market watch numbers that are free at the moment. With the theme in force on
// disk, its old entries are carried over; otherwise the state of the watch at position 0 is stored
// under each free number.
void CTheme::WriteClosedMarketWatches(ThemeBody& body) {
    const std::vector<int> numbers = m_Session.FreeMarketWatchNumbers();
    if (numbers.empty()) return;
    std::string path;
    int themeClass = 0;
    const bool found = FindTheme(m_Session.GetThemeName(), path, themeClass);
    for (int n : numbers) {
        if (found) {
            std::vector<uint8_t> block;
            // With apply 0 this only copies the entry into the block and touches no window. It has
            // to happen before the save replaces the file, since the old entry may exist nowhere
            // else; SaveCurrentTheme therefore builds the whole body before it writes.
            LoadTheme(path, 0, kMarketWatchKind, n, &block, 0);
            // The block stays empty when the file has no entry for this number, and then nothing
            // is stored for it.
            if (block.size() < kBlockHead) continue;
            int32_t key = 0;
            int16_t length = 0;
            std::memcpy(&key, block.data(), 4);
            std::memcpy(&length, block.data() + 4, 2);
            // The old frame key and data go over unchanged: a block of 106 bytes gives 100 bytes
            // of data after its 6 byte head.
            body.Append(kMarketWatchKind, static_cast<int16_t>(n), key, block.data() + kBlockHead,
                        block.size() - kBlockHead);
        } else {
            m_Session.WithView(kMarketWatchKind, 0, [&](CMDIChildView& view) {
                BYTE* blob = nullptr;
                const uint16_t length = view.SaveWindowState(&blob);
                CMDIChild* frame = view.GetFrame();
                if (length <= kMaxEntryData)
                    body.Append(kMarketWatchKind, static_cast<int16_t>(n), frame ? frame->GetWindowId() : -1,
                                length ? blob : nullptr, blob ? length : 0);
                delete[] blob;
            });
        }
    }
}

bool CTheme::WriteFile(const std::string& path, const std::string& name, int themeClass, uint32_t checksum,
                       const std::vector<uint8_t>& body) {
    const std::vector<uint8_t> bytes =
        themes::BuildThemeFile(name, static_cast<uint16_t>(themeClass), checksum, body);
    if (platform::ReplaceWholeFile(path, bytes.data(), bytes.size())) return true;
    m_Session.WriteLog("Theme \"" + name + "\" could not be written to " + path + ": " +
                       platform::FileErrorText(platform::LastFileError()));
    return false;
}

// Returns 1 when the file was written or, with kCompare, when the layout equals the stored
// checksum. With kWriteIfChanged, 0 stands for an unchanged layout as well as for a failed write,
// so callers update the session only on 1.
int CTheme::SaveCurrentTheme(const std::string& name, const std::string& path, int themeClass, uint32_t& checksum,
                             int mode, uint32_t storedChecksum) {
    if (!EnsureFolder(FolderOf(path))) {
        m_Session.WriteLog("Theme folder of " + path + " could not be made");
        return 0;
    }
    m_Session.WritePreviousView();
    ThemeBody body;
    BuildBody(body);
    const std::vector<uint8_t>& bytes = body.Bytes();
    // Besides the comparison this yields the new body's checksum, which goes into the file and
    // back to the caller.
    const bool same = themes::VerifyChecksum(bytes.data(), bytes.size(), storedChecksum, 0, checksum);
    if (mode == kCompare) return same ? 1 : 0;
    if (mode == kWriteIfChanged && same) return 0;
    return WriteFile(path, name, themeClass, checksum, bytes) ? 1 : 0;
}

// ---- Reading ----------------------------------------------------------------

void CTheme::ResetWindows(const FrameMap& frames) {
    // A null state of length 0 asks a frame or view for its defaults. Frames come first, then the
    // views of the kinds that are shown.
    for (const auto& [key, frame] : frames)
        if (::IsWindow(frame->m_hWnd)) frame->RestoreFrameState(nullptr, 0);
    for (int kind : m_Kinds) {
        if (!m_Session.IsKindShown(kind)) continue;
        const int count = m_Session.WindowCount(kind);
        for (int j = 0; j < count; ++j)
            m_Session.WithView(kind, j, [](CMDIChildView& view) { view.RestoreWindowState(nullptr, 0); });
    }
}

int CTheme::LoadTheme(const std::string& path, int apply, int kindFilter, int instanceFilter,
                      std::vector<uint8_t>* outBlock, int makeCurrent) {
    FrameMap frames;
    CollectFrames(frames);
    ThemeFileContents file;
    if (ReadThemeFile(path, file) != ThemeReadResult::kOk) {
        // Taking a closed window's entry out happens while a layout is being
        // saved: resetting the windows then would save the defaults in place
        // of the user's layout.
        if (apply) ResetWindows(frames);
        // An unreadable file still counts as 1. CreateStandardTheme relies on this path: it passes
        // an empty path with apply set to get the default layout.
        return 1;
    }
    // Tested before any window is touched, so a refused file leaves the current layout as it is.
    if (file.header.version >= themes::kFirstRefusedVersion) {
        m_Session.ShowMessage("Incompatible Theme Version!Update the Theme file. ");
        return 0;
    }
    // Only a load of the whole theme starts the stacking order afresh; restoring or copying a
    // single window's entry must not disturb the others.
    if (kindFilter == -1 && instanceFilter == -1) m_Session.ClearZOrder();
    const bool bothNamed = kindFilter != -1 && instanceFilter != -1;
    for (const ThemeEntry& e : themes::WalkEntries(file.body)) {
        const int kind = e.header.windowKind;
        const int instance = std::abs(static_cast<int>(e.header.instance));
        if (kind == themes::kFrameEntry && e.header.instance == themes::kFrameEntry) {
            // Frames are restored only with a whole theme. An entry shorter than the frame state
            // and the caption's NUL cannot hold a full record and is passed over.
            if (!apply || kindFilter != -1 || e.length < kFrameRecord) continue;
            auto it = frames.find(e.header.frameKey);
            if (it == frames.end() || !::IsWindow(it->second->m_hWnd)) continue;
            it->second->RestoreFrameState(e.data, e.length);
            m_Session.BringLogonStatusToTop();
            continue;
        }
        if (kind < 0 || kind > kMaxWindowKind) continue;
        // For a market watch the stored number is looked up among the open ones. A negative index
        // counts as not open and goes on to the copying step below.
        const int index = kind == kMarketWatchKind ? m_Session.FindMarketWatchIndex(instance) : e.header.instance;
        if (index >= m_Session.WindowLimit(kind)) continue;
        const bool matches = kind == kindFilter && instance == instanceFilter;
        bool open = false;
        if (index >= 0) {
            // The view is visited even when nothing is applied, because the result also tells
            // whether the window is open.
            open = m_Session.WithView(kind, index, [&](CMDIChildView& view) {
                // A whole load restores every kind except 0; a window of kind 0 is restored only
                // when both filters name it.
                if (apply && ((kind != 0 && kindFilter == -1) || matches)) view.RestoreWindowState(e.data, e.length);
            });
        }
        if (open) {
            // One named window has one entry to apply, so the walk ends here, before the step that
            // would make the theme current.
            if (apply && matches && bothNamed) return 1;
            continue;
        }
        // Reached only for windows that are not open. The block is the 4 byte key, the 2 byte
        // length and the data, so an entry with 5 bytes of data gives 11 bytes.
        if (!apply && kind == kindFilter && instance == std::abs(instanceFilter) && outBlock) {
            outBlock->resize(kBlockHead + e.length);
            const int32_t key = e.header.frameKey;
            const int16_t length = e.header.dataLength;
            std::memcpy(outBlock->data(), &key, 4);
            std::memcpy(outBlock->data() + 4, &length, 2);
            if (e.length) std::memcpy(outBlock->data() + kBlockHead, e.data, e.length);
            return 1;
        }
    }
    // The checksum kept here is what SaveTheme later compares with, so that an unchanged layout is
    // not written again at log-off.
    if (makeCurrent) m_Session.SetTheme(file.name, file.header.checksum);
    return 1;
}

// ---- Listing ------------------------------------------------------------------

int CTheme::ListThemes(int mode, std::vector<std::string>& names, std::vector<std::string>& paths,
                       std::vector<int>& classes) {
    // In kListFind mode names is an input: its first element is the name searched for, so it must
    // survive.
    if (mode != kListFind) {
        names.clear();
        classes.clear();
    }
    paths.clear();
    std::vector<std::string> folders;
    // The common folder is searched before the user's. If both hold a theme of the same name,
    // kListFind returns the common one, and SaveTheme needs this to reach its temporary file.
    if (mode != kListUser) folders.push_back(GetThemeFolder());
    if (mode != kListCommon) folders.push_back(GetUserThemeFolder());
    int count = 0;
    for (const std::string& folder : folders) {
        for (const platform::FindEntry& f : platform::FindFiles(folder + "\\*.thm")) {
            if (f.isFolder) continue;
            const std::string path = folder + "\\" + f.name;
            uint16_t themeClass = 0;
            std::string name;
            if (!themes::ReadThemeListing(path, themeClass, name)) continue;
            // The name compared is the one stored in the file, so the file's own name does not
            // matter. Automatic themes can be found this way although the lists below leave them
            // out.
            if (mode == kListFind) {
                if (!names.empty() && name == names.front()) {
                    paths.push_back(path);
                    classes.push_back(themeClass);
                    return 1;
                }
            } else if (themeClass != themes::kClassAutomatic) {
                paths.push_back(path);
                names.push_back(name);
                classes.push_back(themeClass);
                ++count;
            }
        }
    }
    return count;
}

// On failure path and themeClass keep their former values, so callers use them only after a true
// result.
bool CTheme::FindTheme(const std::string& name, std::string& path, int& themeClass) {
    if (!IsThemeName(name)) return false;
    std::vector<std::string> names{name}, paths;
    std::vector<int> classes;
    if (ListThemes(kListFind, names, paths, classes) != 1 || paths.empty()) return false;
    path = paths.front();
    themeClass = classes.back();
    return true;
}

// Looks only in the common folder, where SaveTheme puts the temporary files, and stops at the
// first one that cannot be deleted.
bool CTheme::DeleteTemporaryThemes() {
    const std::string folder = GetThemeFolder();
    for (const platform::FindEntry& f : platform::FindFiles(folder + "\\*.thm")) {
        if (f.isFolder || !Contains(f.name, "-Temporary.thm")) continue;
        if (!platform::DeleteFile(folder + "\\" + f.name)) {
            m_Session.ShowMessage("System couldnot delete the temporary file! Error Code : " +
                                  std::to_string(platform::LastFileError()));
            return false;
        }
    }
    return true;
}

// ---- The session's steps ----------------------------------------------------------

void CTheme::CreateStandardTheme() {
    // Tries the market's default theme, then the standard theme. If neither is found, the windows
    // are reset and that layout is saved as the standard theme.
    const int market = m_Session.CurrentMarket();
    std::string path;
    int themeClass = 0;
    const std::string preferred = m_Session.GetDefaultTheme(market);
    if (!preferred.empty() && FindTheme(preferred, path, themeClass)) {
        LoadTheme(path, 1, -1, -1, nullptr, 1);
        return;
    }
    if (FindTheme(kStandardTheme, path, themeClass)) {
        LoadTheme(path, 1, -1, -1, nullptr, 1);
    } else {
        LoadTheme("", 1, -1, -1, nullptr, 0);
        uint32_t checksum = 0;
        const std::string target = GetThemeFolder() + "\\" + kStandardTheme + ".thm";
        if (SaveCurrentTheme(kStandardTheme, target, themes::kClassStandard, checksum, kWrite, 0) == 1)
            m_Session.SetTheme(kStandardTheme, checksum);
    }
    // Not reached when the preferred theme was found, so the user's own default is kept in that
    // case.
    m_Session.SetDefaultTheme(kStandardTheme, market);
}

void CTheme::SaveTheme(int action, int market) {
    // Taken before any saving; it decides at the end whether the temporary theme is still needed.
    const bool oneMarket = m_Session.LoggedOnMarketCount() == 1;
    const std::string current = m_Session.GetThemeName();
    std::string path;
    int themeClass = 0;

    if (action == kOneOfTwoLoggedOff || action == kLogOff) {
        if (FindTheme(current, path, themeClass)) {
            std::string target = path, name = current;
            // An automatic theme is overwritten in place. Any other stays untouched and the layout
            // goes to the user's own file: changes to "Blue" are kept as "Blue (Modified)".
            if (themeClass != themes::kClassAutomatic) {
                target = GetUserThemeFolder() + "\\" + GetUserThemeFileName(market, false);
                name = current + kModified;
            }
            uint32_t checksum = 0;
            if (SaveCurrentTheme(name, target, themes::kClassAutomatic, checksum, kWriteIfChanged,
                                 m_Session.GetThemeChecksum()) == 1)
                m_Session.SetDefaultTheme(name, market);
        }
    }
    if (action == kOneOfTwoLoggedOff) {
        const std::string target = GetThemeFolder() + "\\" + GetUserThemeFileName(market, true);
        // The mark is added once only, so "Blue (Modified)" keeps its name over repeated saves.
        const std::string name = Contains(current, kModifiedMark) ? current : current + kModified;
        uint32_t checksum = 0;
        if (SaveCurrentTheme(name, target, themes::kClassAutomatic, checksum, kWrite, 0) == 1)
            m_Session.SetThemeName(name);
    }
    if (action == kOtherLoggedOffSave || action == kUnsavedWatchSave) {
        const bool found = FindTheme(current, path, themeClass);
        const std::string folder = GetMarketThemeFolder(market);
        if (!EnsureFolder(folder)) {
            m_Session.WriteLog("Theme folder " + folder + " could not be made");
            return;
        }
        const std::string target = folder + "\\" + GetUserThemeFileName(market, false);
        if (!found || themeClass != themes::kClassAutomatic) {
            // Without the theme in force on disk, the layout is kept as the
            // user's modified theme all the same.
            std::string name = current.empty() ? std::string(kStandardTheme) : current;
            // A theme that was found here is not automatic and always gets the mark. One that was
            // not found gets it only if it lacks it: "Blue" becomes "Blue (Modified)", while "Blue
            // (Modified)" stays.
            if (found || !Contains(name, kModifiedMark)) name += kModified;
            uint32_t checksum = 0;
            if (SaveCurrentTheme(name, target, themes::kClassAutomatic, checksum, kWrite, 0) == 1)
                m_Session.SetDefaultTheme(name, market);
        } else {
            // The theme in force is already an automatic one, so its file is copied byte for byte
            // into this market's folder and keeps the name stored inside.
            std::vector<uint8_t> bytes;
            const bool copied = themes::ReadFileBytes(path, bytes) &&
                                platform::ReplaceWholeFile(target, bytes.data(), bytes.size());
            if (copied)
                m_Session.SetDefaultTheme(current, market);
            else
                m_Session.ShowMessage("System Couldnot save the the current Theme!");
        }
    }
    // The name is asked for again because the steps above may have changed it. Only a file with
    // the temporary ending is deleted, never a named theme.
    if (oneMarket && FindTheme(m_Session.GetThemeName(), path, themeClass) && Contains(path, "-Temporary.thm")) {
        if (!platform::DeleteFile(path)) m_Session.ShowMessage("System couldnot delete the temporary file!");
    }
}

// Applies the stored state to the market watch at the last position only; the theme in force stays
// current. True means that the theme file was found, not that it held an entry for the watch.
bool CTheme::RestoreMarketWatch(int kind) {
    std::string path;
    int themeClass = 0;
    if (!FindTheme(m_Session.GetThemeName(), path, themeClass)) return false;
    const int count = m_Session.WindowCount(kMarketWatchKind);
    int number = 0;
    if (count > 0)
        m_Session.WithView(kMarketWatchKind, count - 1,
                           [&](CMDIChildView& view) { number = m_Session.WatchNumber(view); });
    LoadTheme(path, 1, kind, number, nullptr, 0);
    return true;
}
