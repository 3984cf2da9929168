// The client dialogs' folders, their list and upload files, and the client
// master's backup written when it is left.
#include <string>

#include "app/CAppRegistry.h"
#include "limits/CClientListDialog.h"
#include "limits/ClientDialogs.h"
#include "limits/TextIds.h"
#include "platform/display/Input.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"

namespace {

constexpr const char* kPathsValue = "ClientMasterPath";
constexpr int kOnlyTxtOrCsvStatus = 16;  // the upload status text of a wrong file kind

const char* T(int id) { return platform::StringText(static_cast<UINT>(id)); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void CClientListDialog::LoadPaths() {
    const std::string user = CUtility::GetPath(static_cast<int16_t>(m_nMarket), 3);
    m_strSaveFolder = m_strUploadFolder = user;
    std::string value;
    CAppRegistry().GetUserValue(kPathsValue, value, m_nMarket);
    const size_t bar = value.find('|');
    if (bar == std::string::npos) return;
    // A folder that is gone since falls back to the user's folder.
    const std::string save = value.substr(0, bar), upload = value.substr(bar + 1);
    if (!save.empty() && platform::FolderExists(save)) m_strSaveFolder = save;
    if (!upload.empty() && platform::FolderExists(upload)) m_strUploadFolder = upload;
}

void CClientListDialog::SavePaths() {
    CAppRegistry().SetUserValue(kPathsValue, m_strSaveFolder + "|" + m_strUploadFolder, m_nMarket);
}

bool CClientListDialog::WriteListFile(const std::string& path) {
    CUtility::SetStdCursor(IDC_WAIT);
    const bool ok = limits::WriteClientListFile(path, Context());
    CUtility::SetStdCursor(IDC_ARROW);
    return ok;
}

void CClientListDialog::OnSave() {
    Enable(kStatus, true);
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       "Text Files(*.TXT)|*.txt|Word Files(*.DOC)|*.doc|All files(*.*)|*.*|", this);
    dialog.m_ofn.lpstrInitialDir = m_strSaveFolder.c_str();
    if (dialog.DoModal() == IDOK && WriteListFile(dialog.GetPathName())) {
        m_strSaveFolder = FolderOf(dialog.GetPathName());
        SetStatus(T(kTextClientsSaved));
        return;
    }
    SetStatus(T(kTextFileNotSaved));
    Focus(kSearch);
}

void CClientListDialog::OnBrowse() {
    Enable(kStatus, true);
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       "Text Files(*.TXT)|*.txt|Comma Separated Value Files(*.csv)|*.csv|", this);
    dialog.m_ofn.lpstrInitialDir = m_strUploadFolder.c_str();
    if (dialog.DoModal() != IDOK) return;
    const std::string path = dialog.GetPathName();
    if (!platform::FileExists(path)) {
        SetStatus(T(kTextFileDoesNotExist));
        return;
    }
    m_strUploadFolder = FolderOf(path);
    SetText(kFileName, path);
}

int CClientListDialog::ValidateUploadRecord(limits::UploadFields& fields) const {
    return limits::ValidateUploadRecord(fields, Context());
}

void CClientListDialog::OnUpload() {
    SetStatus("");
    UploadFile();
}

void CClientListDialog::UploadFile() {
    const std::string path = Text(kFileName);
    if (path.empty()) {
        SetStatus(T(kTextEnterFileName));
        return Focus(kFileName);
    }
    if (!platform::FileExists(path)) {
        SetStatus(T(kTextCannotOpenUploadFile));
        return Focus(kFileName);
    }
    if (!CUtility::HasFileExtension(path, {".txt", ".csv"})) {
        SetStatus(CUtility::GetUploadStatusText(kOnlyTxtOrCsvStatus));
        return Focus(kFileName);
    }
    CUtility::SetStdCursor(IDC_WAIT);
    SetStatus(T(kTextUploadingClients));
    const limits::UploadOutcome out = limits::UploadClientFile(path, Context());
    CUtility::SetStdCursor(IDC_ARROW);
    switch (out.kind) {
        case limits::UploadOutcome::kCannotCreateResult: {
            const std::string text = T(kTextCannotOpenOutFile) + out.resultPath;
            AfxMessageBox(text, MB_OK);
            SetStatus(text);
            break;
        }
        case limits::UploadOutcome::kCannotOpenUpload:
            SetStatus(T(kTextFilePrefix) + path + T(kTextCannotOpenSuffix));
            break;
        case limits::UploadOutcome::kBlankFile: SetStatus(T(kTextBlankFile)); break;
        case limits::UploadOutcome::kDone:
            if (out.lines != out.added)
                SetStatus(T(kTextErrorIn) + std::to_string(out.lines - out.added) + T(kTextRecordsCheckCode) +
                          out.resultPath + ">");
            else
                SetStatus(T(kTextFilePrefix) + path + T(kTextUploadedSuccessfully));
            break;
    }
}

void CClientListDialog::OnExit() {
    if (m_Table.remembersFolders) SavePaths();
    m_nPresetMarket = -1;
    m_strPresetAccount.clear();
    EndDialog(IDOK);
    if (m_Table.writesBackup) WriteBackupFile();
}

void CClientListDialog::WriteBackupFile() {
    Enable(kStatus, true);
    const limits::ClientContext c = Context();
    const std::string folder = CUtility::GetPath(static_cast<int16_t>(m_nMarket), 5);
    const std::string path = limits::BackupFileName(folder, c.memberId);
    CUtility::SetStdCursor(IDC_WAIT);
    const bool ok = !path.empty() && platform::CreateFolderTree(folder) && limits::WriteClientBackupFile(path, c);
    CUtility::SetStdCursor(IDC_ARROW);
    if (!ok)
        ::MessageBox(m_hWnd, T(kTextCannotCreateBackup), T(kTextErrorCaption), MB_OK | MB_ICONWARNING);
}
