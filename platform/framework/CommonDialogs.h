// The common dialogs: open and save file, colour, folder browser and print
// setup. Each asks the common-dialog service, which shows a presenter's
// dialog or, headless, takes the next scripted answer (none: cancelled) and
// logs every request. Paths come and go in the drive-letter form ("D:\...").
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/RecentLog.h"
#include "platform/framework/CWnd.h"
#include "platform/print/PrintDefs.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

namespace platform::fw {

enum class CommonDialogKind { kOpenFile, kSaveFile, kColor, kFolder, kPrintSetup, kPrint };

struct CommonDialogRequest {
    CommonDialogKind kind = CommonDialogKind::kOpenFile;
    HWND owner = nullptr;
    std::string title;
    std::string initialDir;
    std::string fileName;
    std::string defaultExt;
    std::vector<std::pair<std::string, std::string>> filters;  // (description, patterns)
    int filterIndex = 1;                                       // 1-based
    DWORD flags = 0;
    COLORREF color = 0;
    // Print and print setup: the printers with their state, and the choices to start from.
    std::vector<std::pair<std::string, std::string>> printers;  // (name, state)
    std::string printer;
    int copies = 1;
    bool landscape = false;
    short paper = 9;  // DMPAPER_A4
    int fromPage = 1, toPage = 1, minPage = 1, maxPage = 0xFFFF;
};

struct CommonDialogAnswer {
    bool ok = false;
    std::string path;     // file or folder, drive-letter form
    int filterIndex = 1;
    COLORREF color = 0;
    std::string printer;
    int copies = 1;
    bool landscape = false;
    short paper = 9;
    bool pageRange = false;  // from-to, else all pages
    int fromPage = 1, toPage = 1;
};

class CommonDialogPresenter {
public:
    virtual ~CommonDialogPresenter() = default;
    // False: cancelled.
    virtual bool Present(const CommonDialogRequest& request, CommonDialogAnswer& answer) = 0;
};

class CommonDialogService {
public:
    static CommonDialogService& Instance();
    // Logs the request, then asks the presenter, else takes the next scripted answer.
    bool Ask(const CommonDialogRequest& request, CommonDialogAnswer& answer);
    void SetPresenter(CommonDialogPresenter* presenter);
    void PushAnswer(const CommonDialogAnswer& answer);
    size_t ScriptLeft() const;
    // The newest requests (a thousand are kept).
    std::vector<CommonDialogRequest> Log() const;
    void Clear();

private:
    CommonDialogService() = default;
    mutable std::mutex mutex_;
    CommonDialogPresenter* presenter_ = nullptr;
    std::deque<CommonDialogAnswer> script_;
    platform::RecentLog<CommonDialogRequest> log_;
};

// "Text Files (*.txt)|*.txt|All (*.*)|*.*||" as (description, patterns) pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter);

}  // namespace platform::fw

struct AfxOpenFileName {
    DWORD Flags = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD nFilterIndex = 1;
};

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    // IDOK with the chosen path, or IDCANCEL.
    virtual INT_PTR DoModal();

    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    std::string GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

    AfxOpenFileName m_ofn;

private:
    bool open_;
    std::string defExt_;
    std::string fileName_;
    std::string filter_;
    CWnd* parent_;
    std::string m_path;
};

struct AfxChooseColor {
    DWORD Flags = 0;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    // The chosen colour; the initial one when cancelled.
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF c) { m_cc.rgbResult = c; }
    AfxChooseColor m_cc;

private:
    CWnd* parent_;
};

struct AfxPrintDlg {
    DWORD Flags = 0;
    HDC hDC = nullptr;  // PD_RETURNDC: the printer context, the caller's to delete
    WORD nFromPage = 1;
    WORD nToPage = 1;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};

// The print and print setup dialogs: the printer from the printers this
// system knows (with their state), copies, orientation, paper and the range.
class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                                             PD_NOSELECTION,
                          CWnd* parent = nullptr);
    virtual ~CPrintDialog() = default;
    virtual INT_PTR DoModal();
    // The default printer without a dialog (PD_RETURNDEFAULT); FALSE when there is none.
    BOOL GetDefaults();
    std::string GetDeviceName() const { return m_device; }
    std::string GetDriverName() const { return m_device.empty() ? "" : "vran-fxd"; }
    std::string GetPortName() const { return ""; }
    int GetCopies() const { return m_pd.nCopies; }
    DEVMODE* GetDevMode() { return &m_devMode; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintAll() const { return (m_pd.Flags & PD_PAGENUMS) ? FALSE : TRUE; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) ? TRUE : FALSE; }
    BOOL IsLandscape() const { return m_devMode.dmOrientation == DMORIENT_LANDSCAPE ? TRUE : FALSE; }
    AfxPrintDlg m_pd;

private:
    bool setupOnly_;
    CWnd* parent_;
    std::string m_device;
    DEVMODE m_devMode;
};

// The shell's folder browser, by its call names: the chosen folder comes back
// as an item list whose path SHGetPathFromIDList gives; free it with CoTaskMemFree.
struct ITEMIDLIST {
    std::string path;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
struct BROWSEINFO {
    HWND hwndOwner = nullptr;
    LPCITEMIDLIST pidlRoot = nullptr;
    LPSTR pszDisplayName = nullptr;  // at least MAX_PATH characters
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    void* lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);  // path: MAX_PATH characters
void CoTaskMemFree(void* block);
