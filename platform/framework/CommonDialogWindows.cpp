// The drawn common dialogs over the framework's dialogs and the standard controls.
#include "platform/framework/CommonDialogWindows.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <vector>

#include "platform/controls/ControlDefs.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/DataExchange.h"
#include "platform/print/Printers.h"
#include "platform/sys/Paths.h"

namespace platform::fw {

namespace {

// Builds the dialog templates in code and runs them as modal dialogs that turn a request into an
// answer. Present picks a template and a dialog class by the request's kind. The dialog fills its
// controls from the request, and its OnOK writes the answer and ends the dialog only once the
// input has passed its checks. The dialog classes share this per-thread stack of open windows,
// kept by their common base and read by ActiveCommonDialog. Request and answer are held by
// reference, so a dialog object must not outlive the Present call that made it.
thread_local std::vector<HWND> t_dialogs;

// Keeps t_dialogs in step with the window's life: the handle goes in when the dialog initialises
// and comes out when it is destroyed. An override in a derived class has to call these versions,
// or ActiveCommonDialog will miss the window or return a dead handle.
class CTrackedDlg : public CDialog {
public:
    BOOL OnInitDialog() override {
        t_dialogs.push_back(m_hWnd);
        return CDialog::OnInitDialog();
    }
    BOOL DestroyWindow() override {
        // Erased before the base call, while m_hWnd still holds the handle that was pushed.
        // Searching by value instead of popping the back keeps the stack right if dialogs close
        // out of order, and does nothing for a handle that was not pushed.
        t_dialogs.erase(std::remove(t_dialogs.begin(), t_dialogs.end(), m_hWnd), t_dialogs.end());
        return CDialog::DestroyWindow();
    }
};

// Cuts a filter's pattern list at the semicolons and drops empty pieces, so "*.bmp;;*.dib;" gives
// "*.bmp" and "*.dib". An empty string gives an empty list.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= because a trailing semicolon leaves start equal to the size. substr still
    // accepts that position and returns an empty piece, and the loop then ends at the npos check.
    while (start <= patterns.size()) {
        const size_t semi = patterns.find(';', start);
        std::string p = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!p.empty()) out.push_back(p);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

// Adds the closing backslash unless there is one. An empty string stays empty, which lets the
// chooser's constructor tell that no initial folder was given.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Files and folders, folders only, each browsed from a drive-letter folder.
class CFileChooserDlg : public CTrackedDlg {
public:
    CFileChooserDlg(const CommonDialogRequest& req, CommonDialogAnswer& answer) : req_(req), answer_(answer) {
        folder_ = WithSlash(req.initialDir);
        // With no initial folder, browsing starts at the root of the first configured drive, or at
        // "C:\" when no drive is configured.
        if (folder_.empty()) {
            const std::vector<char> drives = platform::ConfiguredDrives();
            folder_ = std::string(1, drives.empty() ? 'C' : drives.front()) + ":\\";
        }
        // Filter indices count from 1 here and in the answer, while the combo box counts from 0.
        // Zero or a negative index becomes the first filter.
        filterIndex_ = std::max(1, req.filterIndex);
    }
    bool FolderMode() const { return req_.kind == CommonDialogKind::kFolder; }

    // The base call comes first so that the window is tracked before its controls are filled. Fill
    // comes last because it lists files by filterIndex_.
    BOOL OnInitDialog() override {
        CTrackedDlg::OnInitDialog();
        SetDlgItemText(kCdName, FolderMode() ? "" : req_.fileName.c_str());
        for (const auto& [description, patterns] : req_.filters)
            SendDlgItemMessage(kCdType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
        SendDlgItemMessage(kCdType, CB_SETCURSEL, static_cast<WPARAM>(filterIndex_ - 1), 0);
        Fill();
        return TRUE;
    }

    // Handles the list and type notifications itself and passes the rest to the base class.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == kCdList && code == LBN_DBLCLK) {
            Open(SelectedEntry(), true);
            return TRUE;
        }
        if (id == kCdList && code == LBN_SELCHANGE) {
            const std::string entry = SelectedEntry();
            // A bracketed entry is a folder and is not copied to the name box, so moving through
            // folders does not overwrite a name the user typed. In folder mode the box is left
            // alone as well.
            if (!entry.empty() && entry.front() != '[' && !FolderMode()) SetDlgItemText(kCdName, entry.c_str());
            return TRUE;
        }
        if (id == kCdType && code == CBN_SELCHANGE) {
            // Back to counting from 1. If nothing is selected, CB_GETCURSEL gives -1, this becomes
            // 0, and Matches then lets every file through.
            filterIndex_ = static_cast<int>(SendDlgItemMessage(kCdType, CB_GETCURSEL)) + 1;
            Fill();
            return TRUE;
        }
        return CTrackedDlg::OnCommand(wParam, lParam);
    }

    // In folder mode this always ends the dialog. In file mode an empty name is ignored, a
    // folder's name is entered, and other names are answered without a check that the file exists;
    // CFileDialog::DoModal makes those checks afterwards and asks again if one fails.
    void OnOK() override {
        std::string name;
        GetDlgItemText(kCdName, name);
        if (FolderMode()) {
            const std::string entry = SelectedEntry();
            // The choice falls back in three steps: a typed name, then the folder marked in the
            // list, then the folder being shown. With "C:\docs\" open and "[sub]" marked, substr
            // strips the brackets and the result is "C:\docs\sub". "[..]" is left out, so marking
            // it still answers the open folder.
            std::string chosen = folder_;
            if (!name.empty()) chosen = name.find(':') != std::string::npos ? name : folder_ + name;
            else if (entry.size() > 2 && entry.front() == '[' && entry != "[..]") chosen = folder_ + entry.substr(1, entry.size() - 2);
            // The answer carries no trailing backslash except for a drive root: "C:\docs\" becomes
            // "C:\docs", but "C:\" is three characters long and keeps it.
            if (chosen.size() > 3 && chosen.back() == '\\') chosen.pop_back();
            Answer(chosen);
            return;
        }
        if (name.empty()) return;
        // A colon marks a name with its own drive, taken as it stands. Other names are put after
        // the open folder.
        const std::string path = name.find(':') != std::string::npos ? name : folder_ + name;
        std::string native;
        if (platform::ResolvePath(path, native) && std::filesystem::is_directory(native)) {
            folder_ = WithSlash(path);  // a folder's name goes into it
            SetDlgItemText(kCdName, "");
            Fill();
            return;
        }
        Answer(path);
    }

private:
    // The accepting end of the file chooser. The fields must be set before EndDialog, because
    // Present reads ok as soon as the modal loop returns.
    void Answer(const std::string& path) {
        answer_.ok = true;
        answer_.path = path;
        answer_.filterIndex = filterIndex_;
        EndDialog(IDOK);
    }
    // Returns the text of the marked list line, brackets included for a folder, or an empty string
    // when nothing is marked.
    std::string SelectedEntry() {
        const int sel = static_cast<int>(SendDlgItemMessage(kCdList, LB_GETCURSEL));
        if (sel < 0) return {};
        const int n = static_cast<int>(SendDlgItemMessage(kCdList, LB_GETTEXTLEN, static_cast<WPARAM>(sel)));
        // LB_GETTEXT writes a terminating zero that LB_GETTEXTLEN does not count, so the buffer
        // gets one character more and is cut back afterwards. The max guards against the negative
        // error result.
        std::string s(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
        SendDlgItemMessage(kCdList, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(std::max(n, 0)));
        return s;
    }
    // Acts on a list line: goes up, goes down or answers with a file. folder_ has to end in a
    // backslash before and after, since the path arithmetic here and in Fill depends on it.
    void Open(const std::string& entry, bool chooseFile) {
        if (entry.empty()) return;
        if (entry == "[..]") {
            // The closing backslash is dropped first so that the search finds the one before it.
            // "C:\docs\sub\" becomes "C:\docs\sub", the last backslash is at 7, and the first 8
            // characters give "C:\docs\".
            std::string f = folder_.substr(0, folder_.size() - 1);
            const size_t slash = f.find_last_of('\\');
            if (slash != std::string::npos) folder_ = f.substr(0, slash + 1);
            Fill();
        } else if (entry.front() == '[') {
            folder_ += entry.substr(1, entry.size() - 2) + "\\";
            Fill();
        } else if (chooseFile && !FolderMode()) {
            Answer(folder_ + entry);
        }
    }
    // Rebuilds the label and the list from folder_ and filterIndex_, so it must be called after a
    // change to either. If the folder does not resolve to a native path, the label still changes
    // and the list stays empty.
    void Fill() {
        SetDlgItemText(kCdFolderLabel, folder_.c_str());
        SendDlgItemMessage(kCdList, LB_RESETCONTENT);
        std::string native;
        if (!platform::ResolvePath(folder_, native)) return;
        std::vector<std::string> folders, files;
        std::error_code ec;
        // With an error code passed in, a folder that cannot be opened yields no entries instead
        // of an exception from the constructor.
        for (const auto& e : std::filesystem::directory_iterator(native, ec)) {
            const std::string name = e.path().filename().string();
            if (e.is_directory(ec)) folders.push_back("[" + name + "]");
            else if (!FolderMode() && Matches(name)) files.push_back(name);
        }
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        // Inserted after sorting so that it stays on top. A path of three characters such as "C:\"
        // is a drive root and gets no way up.
        if (folder_.size() > 3) folders.insert(folders.begin(), "[..]");
        for (const auto& v : {folders, files})
            for (const std::string& s : v)
                SendDlgItemMessage(kCdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    // Tests a file name against the chosen filter's patterns, ignoring case, and one match is
    // enough. Without filters, or with an index outside 1 to the number of filters, it accepts the
    // name.
    bool Matches(const std::string& name) const {
        if (req_.filters.empty() || filterIndex_ < 1 || filterIndex_ > static_cast<int>(req_.filters.size()))
            return true;
        for (const std::string& p : SplitPatterns(req_.filters[static_cast<size_t>(filterIndex_ - 1)].second))
            if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        return false;
    }

    const CommonDialogRequest& req_;
    CommonDialogAnswer& answer_;
    std::string folder_;  // drive-letter form, ending in '\'
    int filterIndex_ = 1;
};

// Edits a colour as three numbers. DoDataExchange moves them between the edit boxes and the
// members in both directions, and OnOK packs them into the answer.
class CColourDlg : public CTrackedDlg {
public:
    CColourDlg(COLORREF initial, CommonDialogAnswer& answer)
        : red_(GetRValue(initial)), green_(GetGValue(initial)), blue_(GetBValue(initial)), answer_(answer) {}
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kCdRed, red_);
        // The range check directly follows the transfer of the same field, because it tests the
        // value that transfer has just stored.
        DDV_MinMaxInt(dx, red_, 0, 255);
        DDX_Text(dx, kCdGreen, green_);
        DDV_MinMaxInt(dx, green_, 0, 255);
        DDX_Text(dx, kCdBlue, blue_);
        DDV_MinMaxInt(dx, blue_, 0, 255);
    }
    void OnOK() override {
        // A number that cannot be read or is out of range makes this fail, and the dialog then
        // stays open with the answer untouched.
        if (!UpdateData(TRUE)) return;
        answer_.ok = true;
        // RGB puts red in the lowest byte: 255, 128, 0 gives 0x0080FF.
        answer_.color = RGB(red_, green_, blue_);
        EndDialog(IDOK);
    }

private:
    int red_, green_, blue_;
    CommonDialogAnswer& answer_;
};

// Serves both print and print setup. OnInitDialog shows the request, and OnOK checks the fields
// one after another, writing to the answer only when they have passed.
class CPrintSetupDlg : public CTrackedDlg {
public:
    CPrintSetupDlg(const CommonDialogRequest& request, CommonDialogAnswer& answer)
        : request_(request), answer_(answer) {}
    BOOL OnInitDialog() override {
        CTrackedDlg::OnInitDialog();
        HWND printers = ::GetDlgItem(m_hWnd, kCdPrinter);
        // The first printer is the fallback when the requested name is not in the list.
        int selected = 0;
        for (size_t i = 0; i < request_.printers.size(); ++i) {
            const auto& [name, state] = request_.printers[i];
            // The line shows the state next to the name, so its text is not the printer's name.
            // OnOK therefore uses the line's index into request_.printers, and the combo box must
            // keep the order of that list.
            const std::string item = name + " (" + state + ")";
            ::SendMessage(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            if (name == request_.printer) selected = static_cast<int>(i);
        }
        ::SendMessage(printers, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        ::SetDlgItemText(m_hWnd, kCdCopies, std::to_string(request_.copies).c_str());
        ::CheckDlgButton(m_hWnd, request_.landscape ? kCdLandscape : kCdPortrait, BST_CHECKED);
        HWND paper = ::GetDlgItem(m_hWnd, kCdPaper);
        for (const auto& p : kPapers) ::SendMessage(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
        // A paper code missing from kPapers shows as the first entry, A4.
        int paperIndex = 0;
        for (size_t i = 0; i < std::size(kPapers); ++i)
            if (kPapers[i].code == request_.paper) paperIndex = static_cast<int>(i);
        ::SendMessage(paper, CB_SETCURSEL, static_cast<WPARAM>(paperIndex), 0);
        // PD_NOPAGENUMS wins over PD_PAGENUMS: the range controls are then disabled and "All
        // pages" is checked.
        const bool pages = !(request_.flags & PD_NOPAGENUMS);
        ::CheckDlgButton(m_hWnd, pages && (request_.flags & PD_PAGENUMS) ? kCdPageRange : kCdAllPages, BST_CHECKED);
        ::SetDlgItemText(m_hWnd, kCdFromPage, std::to_string(request_.fromPage).c_str());
        ::SetDlgItemText(m_hWnd, kCdToPage, std::to_string(request_.toPage).c_str());
        for (UINT id : {kCdPageRange, kCdFromPage, kCdToPage}) ::EnableWindow(::GetDlgItem(m_hWnd, id), pages);
        return TRUE;
    }
    void OnOK() override {
        int copies = 0, from = 0, to = 0;
        if (!Number(kCdCopies, copies) || copies < 1 || copies > 99) {
            Refuse("Copies must be between 1 and 99.", kCdCopies);
            return;
        }
        const bool range = ::IsDlgButtonChecked(m_hWnd, kCdPageRange) == BST_CHECKED;
        // The page boxes are read only when the range button is checked, so leftover text in them
        // cannot block printing all pages. With pages 1 to 10 allowed, 3 to 5 passes, while 5 to 3
        // and 8 to 11 are refused.
        if (range && (!Number(kCdFromPage, from) || !Number(kCdToPage, to) || from < request_.minPage ||
                      to > request_.maxPage || from > to)) {
            Refuse("The page range is not valid.", kCdFromPage);
            return;
        }
        const int index = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCdPrinter, CB_GETCURSEL, 0, 0));
        // Also catches the -1 that the combo box returns when the printer list is empty.
        if (index < 0 || static_cast<size_t>(index) >= request_.printers.size()) {
            Refuse("No printer is available.", kCdPrinter);
            return;
        }
        const std::string name = request_.printers[static_cast<size_t>(index)].first;
        // The printer may have gone since the list was made.
        if (!platform::print::FindPrinter(name)) {
            Refuse("The printer \"" + name + "\" is not available.", kCdPrinter);
            return;
        }
        const int paper = static_cast<int>(::SendDlgItemMessage(m_hWnd, kCdPaper, CB_GETCURSEL, 0, 0));
        answer_.ok = true;
        answer_.printer = name;
        answer_.copies = copies;
        answer_.landscape = ::IsDlgButtonChecked(m_hWnd, kCdLandscape) == BST_CHECKED;
        answer_.paper = kPapers[paper >= 0 && static_cast<size_t>(paper) < std::size(kPapers) ? paper : 0].code;
        answer_.pageRange = range;
        // Without a range the answer holds the full page span, and pageRange tells the caller that
        // the user did not choose it.
        answer_.fromPage = range ? from : request_.minPage;
        answer_.toPage = range ? to : request_.maxPage;
        EndDialog(IDOK);
    }

private:
    struct Paper {
        const char* name;
        short code;
    };
    static constexpr Paper kPapers[] = {{"A4", DMPAPER_A4}, {"Letter", DMPAPER_LETTER}, {"Legal", DMPAPER_LEGAL}};

    // Reads a whole number from 0 to 65535, a span that fits the WORD fields the caller stores it
    // in. Empty text, "12a" and 70000 are refused, and value then keeps what it had.
    bool Number(UINT id, int& value) const {
        char text[32] = {};
        ::GetDlgItemText(m_hWnd, static_cast<int>(id), text, sizeof text);
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        // end equal to text means no digits were found, and a character left at end means
        // something follows the number. An overflowing number comes back as the largest long and
        // fails the upper limit.
        if (end == text || *end != '\0' || v < 0 || v > 0xFFFF) return false;
        value = static_cast<int>(v);
        return true;
    }
    // Shows the reason and moves the focus to the field at fault. It does not end the dialog, so
    // the user can correct the entry and press OK again.
    void Refuse(const std::string& text, UINT focus) {
        ::MessageBox(m_hWnd, text.c_str(), request_.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, static_cast<int>(focus)));
    }

    const CommonDialogRequest& request_;
    CommonDialogAnswer& answer_;
};

DialogTemplate Frame(const std::string& caption, int cx, int cy) {
    DialogTemplate t;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = cx;
    t.cy = cy;
    return t;
}

// Places OK and Cancel from the lower right corner, so cx and cy must already be set. In a frame
// of 260 by 170, OK starts at 148 and Cancel at 203, both at height 149, leaving a margin of 7 on
// the right. Call it after items has been assigned, since that assignment replaces the list.
void AddButtons(DialogTemplate& t) {
    t.items.push_back({IDOK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, t.cx - 112, t.cy - 21, 50, 14});
    t.items.push_back({IDCANCEL, WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP, 0, t.cx - 57, t.cy - 21, 50, 14});
}

}  // namespace

// Runs the dialog for the request and returns true only for an accepted answer. A kind that no
// case handles leaves r at IDCANCEL and counts as cancelled.
bool DialogCommonDialogPresenter::Present(const CommonDialogRequest& req, CommonDialogAnswer& answer) {
    // Clears whatever the caller's answer held, so ok can only be true if this dialog's OnOK set
    // it.
    answer = CommonDialogAnswer{};
    CWnd* owner = req.owner ? CWnd::FromHandle(req.owner) : nullptr;
    DialogTemplate t;
    INT_PTR r = IDCANCEL;
    switch (req.kind) {
        case CommonDialogKind::kOpenFile:
        case CommonDialogKind::kSaveFile:
        case CommonDialogKind::kFolder: {
            const bool folder = req.kind == CommonDialogKind::kFolder;
            t = Frame(req.title.empty() ? "Browse for Folder" : req.title, 260, folder ? 150 : 170);
            // A label stands directly before the control it names, because its & shortcut moves
            // the focus to the next control that can take it.
            t.items = {
                {0, WC_STATIC, "Look in:", WS_VISIBLE, 0, 7, 7, 40, 10},
                {kCdFolderLabel, WC_STATIC, "", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 50, 7, 203, 10},
                {kCdList, WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 20, 246, 80},
                {0, WC_STATIC, folder ? "&Folder:" : "File &name:", WS_VISIBLE, 0, 7, 106, 50, 10},
                {kCdName, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 60, 104, 193, 12},
            };
            if (!folder) {
                t.items.push_back({0, WC_STATIC, "Files of &type:", WS_VISIBLE, 0, 7, 124, 50, 10});
                t.items.push_back({kCdType, WC_COMBOBOX, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0,
                                   60, 122, 193, 60});
            }
            AddButtons(t);
            CFileChooserDlg dlg(req, answer);
            dlg.m_pParentWnd = owner;
            // The dialog gets a pointer to the local template, which must stay alive and unchanged
            // until DoModal returns.
            dlg.m_lpDialogTemplate = &t;
            r = dlg.DoModal();
            break;
        }
        case CommonDialogKind::kColor: {
            t = Frame("Color", 150, 90);
            const char* labels[] = {"&Red:", "&Green:", "&Blue:"};
            const UINT ids[] = {kCdRed, kCdGreen, kCdBlue};
            // Rows are 18 apart: the boxes sit at 7, 25 and 43, with their labels 2 lower to line
            // up with the text.
            for (int i = 0; i < 3; ++i) {
                t.items.push_back({0, WC_STATIC, labels[i], WS_VISIBLE, 0, 7, 9 + i * 18, 40, 10});
                t.items.push_back({ids[i], WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 7 + i * 18, 40, 12});
            }
            AddButtons(t);
            CColourDlg dlg(req.color, answer);
            dlg.m_pParentWnd = owner;
            dlg.m_lpDialogTemplate = &t;
            r = dlg.DoModal();
            break;
        }
        case CommonDialogKind::kPrintSetup:
        case CommonDialogKind::kPrint: {
            t = Frame(req.title, 230, 130);
            // WS_GROUP on Portrait and on All pages starts two separate sets of radio buttons.
            // Checking one clears only the others in its set, so each pair has to stay together in
            // this order.
            t.items = {
                {0, WC_STATIC, "&Printer:", WS_VISIBLE, 0, 7, 9, 40, 10},
                {kCdPrinter, WC_COMBOBOX, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 50, 7, 173, 80},
                {0, WC_STATIC, "&Copies:", WS_VISIBLE, 0, 7, 27, 40, 10},
                {kCdCopies, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 50, 25, 30, 12},
                {0, WC_STATIC, "P&aper:", WS_VISIBLE, 0, 100, 27, 30, 10},
                {kCdPaper, WC_COMBOBOX, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 133, 25, 90, 60},
                {kCdPortrait, WC_BUTTON, "P&ortrait", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 7, 45, 60, 12},
                {kCdLandscape, WC_BUTTON, "&Landscape", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 70, 45, 60, 12},
                {kCdAllPages, WC_BUTTON, "A&ll pages", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 7, 65, 60, 12},
                {kCdPageRange, WC_BUTTON, "Pa&ges", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 7, 81, 40, 12},
                {0, WC_STATIC, "&from:", WS_VISIBLE, 0, 50, 83, 20, 10},
                {kCdFromPage, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 72, 81, 30, 12},
                {0, WC_STATIC, "&to:", WS_VISIBLE, 0, 108, 83, 15, 10},
                {kCdToPage, WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 125, 81, 30, 12},
            };
            AddButtons(t);
            CPrintSetupDlg dlg(req, answer);
            dlg.m_pParentWnd = owner;
            dlg.m_lpDialogTemplate = &t;
            r = dlg.DoModal();
            break;
        }
    }
    return r == IDOK && answer.ok;
}

void InstallCommonDialogWindows(bool on) {
    // Static because the service keeps only the pointer, which must stay valid after this function
    // returns. Passing false puts the service back on its scripted answers.
    static DialogCommonDialogPresenter presenter;
    CommonDialogService::Instance().SetPresenter(on ? &presenter : nullptr);
}

// The stack is per thread, so a dialog open on another thread is not seen here.
HWND ActiveCommonDialog() { return t_dialogs.empty() ? nullptr : t_dialogs.back(); }

}  // namespace platform::fw
