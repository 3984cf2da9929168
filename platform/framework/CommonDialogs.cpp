// The common dialogs over the common-dialog service, with the checks the
// flags ask for (existing path, existing file, overwrite prompt).
#include "platform/framework/CommonDialogs.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/sys/Paths.h"

namespace platform::fw {

// Puts one service between the dialog classes and whatever answers them. A dialog packs its
// settings into a request, passes it to Ask, and copies the answer into its own members only if it
// was accepted. Ask records the request, then uses the installed presenter or, without one, the
// next scripted answer. One mutex guards the presenter pointer, the script and the log. The
// service is created on first use and never deleted, so it can still be reached while static
// objects are being destroyed.
CommonDialogService& CommonDialogService::Instance() {
    static auto* s = new CommonDialogService;
    return *s;
}

// Returns true when the request was accepted. With a presenter installed the script is not
// touched.
bool CommonDialogService::Ask(const CommonDialogRequest& request, CommonDialogAnswer& answer) {
    CommonDialogPresenter* presenter = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the outcome is known, so cancelled requests appear in the log too.
        log_.Add(request);
        presenter = presenter_;
        if (!presenter) {
            if (script_.empty()) return false;  // headless with nothing scripted: cancelled
            answer = script_.front();
            script_.pop_front();
            // A scripted answer with ok set to false plays the part of a user who cancels. It is
            // used up like any other.
            return answer.ok;
        }
    }
    // Called after the lock is released. A dialog may stay open for a long time and open another
    // one from its message loop, and that nested Ask would deadlock on this non-recursive mutex.
    return presenter->Present(request, answer);
}

// Stores the bare pointer without taking ownership. The presenter must outlive its use here,
// including an Ask that has already copied the pointer; nullptr returns to scripted answers.
void CommonDialogService::SetPresenter(CommonDialogPresenter* presenter) {
    std::lock_guard<std::mutex> lock(mutex_);
    presenter_ = presenter;
}

// Answers are used in the order they were pushed, one for each Ask made without a presenter.
void CommonDialogService::PushAnswer(const CommonDialogAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(answer);
}

size_t CommonDialogService::ScriptLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size();
}

std::vector<CommonDialogRequest> CommonDialogService::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.Items();
}

// Empties the script and the log but leaves the presenter installed.
void CommonDialogService::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.clear();
    log_.Clear();
}

// Turns "Text|*.txt|All|*.*||" into the pairs (Text, *.txt) and (All, *.*). A null filter gives an
// empty list, and a description without a pattern after it is dropped.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!filter) return out;
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = filter; *p; ++p) {
        if (*p == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    // The last piece has no bar after it when the filter does not end in one.
    if (!cur.empty()) parts.push_back(cur);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;  // "||" ends the list
        out.emplace_back(parts[i], parts[i + 1]);
    }
    return out;
}

}  // namespace platform::fw

namespace {

using platform::fw::CommonDialogAnswer;
using platform::fw::CommonDialogKind;
using platform::fw::CommonDialogRequest;
using platform::fw::CommonDialogService;

// Index where the file name begins, just after the last separator or drive colon: 8 for
// "C:\docs\a.txt", 2 for "C:a.txt" and 0 for a bare name.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? 0 : slash + 1;
}

// Checks the kind as well as the presence, so a folder does not pass for an existing file or the
// other way round. A path that does not resolve counts as missing.
bool Exists(const std::string& windowsPath, bool wantFolder) {
    std::string native;
    if (!platform::ResolvePath(windowsPath, native)) return false;
    struct stat st{};
    if (::stat(native.c_str(), &st) != 0) return false;
    return wantFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

}  // namespace

// Null texts become empty strings. The filter is kept as given and parsed in DoModal.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : open_(openFileDialog != FALSE),
      defExt_(defExt ? defExt : ""),
      fileName_(fileName ? fileName : ""),
      filter_(filter ? filter : ""),
      parent_(parent) {
    m_ofn.Flags = flags;
}

// Asks until an answer passes the checks the flags call for. m_path and the filter index change
// only on success, so a cancelled dialog leaves the earlier result in place.
INT_PTR CFileDialog::DoModal() {
    CommonDialogRequest req;
    req.kind = open_ ? CommonDialogKind::kOpenFile : CommonDialogKind::kSaveFile;
    req.owner = parent_ ? parent_->m_hWnd : nullptr;
    req.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (open_ ? "Open" : "Save As");
    req.initialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    req.fileName = fileName_;
    req.defaultExt = defExt_;
    req.filters = platform::fw::ParseFilter(filter_.c_str());
    req.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
    req.flags = m_ofn.Flags;
    // Asked again after a refused answer, until one passes or the user cancels.
    for (int attempt = 0; attempt < 100; ++attempt) {
        CommonDialogAnswer answer;
        if (!CommonDialogService::Instance().Ask(req, answer)) return IDCANCEL;
        std::string path = answer.path;
        // An accepted answer without a path is asked again and uses up an attempt.
        if (path.empty()) continue;
        std::string native;
        if (!platform::ResolvePath(path, native)) {
            AfxMessageBox(path + "\nThe path is not valid.", MB_ICONEXCLAMATION);
            continue;
        }
        // The default extension is added to a name that has none.
        if (!defExt_.empty() && path.find('.', NameStart(path)) == std::string::npos) {
            // The dot is looked for only in the name, so one in a folder does not count:
            // "C:\v1.2\notes" with "txt" becomes "C:\v1.2\notes.txt". The default extension may be
            // given with or without its dot.
            path += defExt_[0] == '.' ? defExt_ : "." + defExt_;
        }
        // Keeps its closing separator. It is empty for a bare name, and the folder check is then
        // skipped.
        const std::string folder = path.substr(0, NameStart(path));
        if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.empty() && !Exists(folder, true)) {
            AfxMessageBox(path + "\nThe folder does not exist.", MB_ICONEXCLAMATION);
            continue;
        }
        // Must come after the extension is added, so that the file checked is the one that will be
        // returned.
        const bool exists = Exists(path, false);
        if (open_ && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
            AfxMessageBox(path + "\nFile not found.", MB_ICONEXCLAMATION);
            continue;
        }
        // The question is asked only for saving over an existing file. Any reply but Yes goes back
        // to the dialog instead of cancelling.
        if (!open_ && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists &&
            AfxMessageBox(path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) !=
                IDYES) {
            continue;
        }
        m_path = path;
        m_ofn.nFilterIndex = static_cast<DWORD>(answer.filterIndex);
        return IDOK;
    }
    // After 100 refused answers the dialog counts as cancelled, which keeps a source of bad
    // answers from looping forever.
    return IDCANCEL;
}

std::string CFileDialog::GetFileName() const { return m_path.substr(NameStart(m_path)); }

// The part after the last dot, without the dot: "gz" for "a.tar.gz", and empty when there is no
// dot.
std::string CFileDialog::GetFileExt() const {
    const std::string name = GetFileName();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Only the last extension is removed, so "a.tar.gz" gives "a.tar". Without a dot rfind returns
// npos and substr keeps the whole name.
std::string CFileDialog::GetFileTitle() const {
    const std::string name = GetFileName();
    return name.substr(0, name.rfind('.'));
}

// Drops the separator before the name: "C:\docs\a.txt" gives "C:\docs". A bare name is tested for
// first, since start - 1 would wrap around at zero.
std::string CFileDialog::GetFolderPath() const {
    const size_t start = NameStart(m_path);
    return start ? m_path.substr(0, start - 1) : std::string();
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : parent_(parent) {
    m_cc.Flags = flags;
    m_cc.rgbResult = initial;
}

// rgbResult is both the starting colour and the result, and it is unchanged after a cancel.
INT_PTR CColorDialog::DoModal() {
    CommonDialogRequest req;
    req.kind = CommonDialogKind::kColor;
    req.owner = parent_ ? parent_->m_hWnd : nullptr;
    req.title = "Color";
    req.color = m_cc.rgbResult;
    req.flags = m_cc.Flags;
    CommonDialogAnswer answer;
    if (!CommonDialogService::Instance().Ask(req, answer)) return IDCANCEL;
    m_cc.rgbResult = answer.color;
    return IDOK;
}

// Starts from the application's current printer and its settings, so an earlier Print Setup
// carries over to this dialog.
CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent)
    : setupOnly_(printSetupOnly != FALSE), parent_(parent) {
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    const platform::print::ApplicationPrinter app = platform::print::GetApplicationPrinter();
    m_device = app.device;
    m_devMode = app.mode;
}

// Gets the printer without showing a dialog. The flag stays set, so a later DoModal on the same
// object also skips the dialog.
BOOL CPrintDialog::GetDefaults() {
    m_pd.Flags |= PD_RETURNDEFAULT;
    return DoModal() == IDOK ? TRUE : FALSE;
}

// Settles the printer and its settings first, either directly or through the service, and creates
// the device context last so that it reflects them.
INT_PTR CPrintDialog::DoModal() {
    const std::string fallback = m_device.empty() ? platform::print::DefaultPrinterName() : m_device;
    if (m_pd.Flags & PD_RETURNDEFAULT) {
        // The default is used only if that printer can be found; otherwise the call counts as
        // cancelled.
        if (!platform::print::FindPrinter(fallback)) return IDCANCEL;
        m_device = fallback;
    } else {
        CommonDialogRequest req;
        req.kind = setupOnly_ ? CommonDialogKind::kPrintSetup : CommonDialogKind::kPrint;
        req.owner = parent_ ? parent_->m_hWnd : nullptr;
        req.title = setupOnly_ ? "Print Setup" : "Print";
        req.flags = m_pd.Flags;
        for (const auto& p : platform::print::EnumPrinters())
            req.printers.emplace_back(p.name, platform::print::StateText(p.state));
        req.printer = fallback;
        // A count above 1 in m_pd wins. Otherwise the device mode's count is used if its field is
        // marked valid, and 1 if not: nCopies 1 with a valid dmCopies of 4 asks for 4.
        req.copies = m_pd.nCopies > 1 ? m_pd.nCopies : ((m_devMode.dmFields & DM_COPIES) ? m_devMode.dmCopies : 1);
        req.landscape = m_devMode.dmOrientation == DMORIENT_LANDSCAPE;
        req.paper = m_devMode.dmPaperSize;
        req.fromPage = m_pd.nFromPage;
        req.toPage = m_pd.nToPage;
        req.minPage = m_pd.nMinPage;
        req.maxPage = m_pd.nMaxPage;
        CommonDialogAnswer answer;
        if (!CommonDialogService::Instance().Ask(req, answer)) return IDCANCEL;
        m_device = answer.printer;
        m_pd.nCopies = static_cast<WORD>(answer.copies > 0 ? answer.copies : 1);
        // dmFields says which members of the device mode are valid, so the three set below have to
        // be marked in it. Other marks are kept.
        m_devMode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
        m_devMode.dmOrientation = answer.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        m_devMode.dmPaperSize = answer.paper;
        m_devMode.dmCopies = static_cast<short>(m_pd.nCopies);
        if (answer.pageRange) {
            m_pd.Flags |= PD_PAGENUMS;
            m_pd.nFromPage = static_cast<WORD>(answer.fromPage);
            m_pd.nToPage = static_cast<WORD>(answer.toPage);
        } else {
            m_pd.Flags &= ~PD_PAGENUMS;
        }
        std::strncpy(m_devMode.dmDeviceName, m_device.c_str(), sizeof m_devMode.dmDeviceName - 1);
        // Only Print Setup changes the printer for the whole application. A choice made in the
        // Print dialog stays with this object.
        if (setupOnly_) platform::print::SetApplicationPrinter({m_device, m_devMode});
    }
    if (m_pd.Flags & PD_RETURNDC) {
        m_pd.hDC = CreateDC(GetDriverName().c_str(), m_device.c_str(), nullptr, &m_devMode);
        if (!m_pd.hDC) return IDCANCEL;
    }
    return IDOK;
}

// Returns a new list that the caller owns and frees with CoTaskMemFree, or nullptr when the user
// cancels or the choice is refused.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info) {
    if (!info) return nullptr;
    CommonDialogRequest req;
    req.kind = CommonDialogKind::kFolder;
    req.owner = info->hwndOwner;
    req.title = info->lpszTitle ? info->lpszTitle : "";
    req.flags = info->ulFlags;
    // The root serves as the folder where browsing starts.
    if (info->pidlRoot) req.initialDir = info->pidlRoot->path;
    CommonDialogAnswer answer;
    if (!CommonDialogService::Instance().Ask(req, answer) || answer.path.empty()) return nullptr;
    // File-system folders only: a path that does not resolve to one is not chosen.
    if ((info->ulFlags & BIF_RETURNONLYFSDIRS) && !Exists(answer.path, true)) return nullptr;
    // The caller's buffer must hold 260 characters. strncpy adds no terminator to a name of 259 or
    // more, so the last one is set by hand.
    if (info->pszDisplayName) {
        const std::string name = answer.path.substr(NameStart(answer.path));
        std::strncpy(info->pszDisplayName, name.c_str(), 259);
        info->pszDisplayName[259] = '\0';
    }
    return new ITEMIDLIST{answer.path};
}

// Copies at most 259 characters and cuts longer paths. strncpy pads short ones with zeros, so the
// buffer must really be 260 long even for a short path.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path) {
    if (!list || !path) return FALSE;
    std::strncpy(path, list->path.c_str(), 259);
    path[259] = '\0';
    return TRUE;
}

// Deletes the block as an ITEMIDLIST, so it may be given only lists made with new, as
// SHBrowseForFolder does. Null is harmless.
void CoTaskMemFree(void* block) { delete static_cast<ITEMIDLIST*>(block); }
