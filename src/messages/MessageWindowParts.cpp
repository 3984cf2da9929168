/*
 * Gives the message windows their grid font, background paint and text export; the font is
 * borrowed from the session or made in the caller's object, and an export opens its file only
 * after the user confirms the dialog.
 */
#include "messages/MessageWindowParts.h"

#include "app/CAppSession.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/File.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace msgwnd {

CFont* GridFont(CFont& own) {
    CAppSession* session = GetAppSession();
    if (HFONT f = session ? session->GetFont(5) : nullptr) return CFont::FromHandle(f);
    // Made once; later calls find the handle and reuse it, so own must outlive the use of the
    // returned font.
    if (!own.GetSafeHandle()) own.CreatePointFont(90, "Courier New");
    return &own;
}

void PaintBackground(CWnd& window, COLORREF colour) {
    // CPaintDC validates the update region; without it WM_PAINT would keep coming.
    CPaintDC dc(&window);
    CRect r;
    window.GetClientRect(&r);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    dc.FillRect(&r, &brush);
}

void ExportLines(CWnd* parent, int market, const char* fileName, const std::vector<std::string>& lines,
                 const char* mode) {
    const std::string name = CUtility::GetPath(int16_t(market), 3) + "\\" + fileName;
    CFileDialog dialog(FALSE, "txt", name.c_str(), 0x806, " Text Files Files (*.txt)|*.txt||", parent);
    if (dialog.DoModal() != IDOK) return;
    platform::CrtFilePtr file(platform::FOpen(dialog.GetPathName(), mode));
    if (!file) {
        AfxMessageBox("ERROR ! File Could not be opened for Saving Messages ", MB_OK);
        return;
    }
    for (const std::string& line : lines) CUtility::WriteFileText(file.get(), line + "\n");
}

}  // namespace msgwnd
