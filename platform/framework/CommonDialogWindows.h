// The common dialogs drawn as dialogs: a file and folder chooser that lists
// the current folder (folders in brackets, files of the chosen type), a
// colour chooser by its red, green and blue parts, and print and print setup
// (the printers with their state, copies, orientation, paper, page range).
// Installed as the common-dialog service's presenter.
#pragma once

#include "platform/framework/CommonDialogs.h"

namespace platform::fw {

class DialogCommonDialogPresenter : public CommonDialogPresenter {
public:
    bool Present(const CommonDialogRequest& request, CommonDialogAnswer& answer) override;
};

// Sets (true) or removes (false) the drawn dialogs on the service.
void InstallCommonDialogWindows(bool on = true);
// The innermost common dialog the calling thread is showing, or nullptr.
HWND ActiveCommonDialog();

// Control ids of the drawn dialogs.
constexpr UINT kCdFolderLabel = 1001;
constexpr UINT kCdList = 1002;
constexpr UINT kCdName = 1003;
constexpr UINT kCdType = 1004;
constexpr UINT kCdRed = 1101;
constexpr UINT kCdGreen = 1102;
constexpr UINT kCdBlue = 1103;
constexpr UINT kCdPrinter = 1201;
constexpr UINT kCdCopies = 1202;
constexpr UINT kCdLandscape = 1203;
constexpr UINT kCdPortrait = 1204;
constexpr UINT kCdPaper = 1205;
constexpr UINT kCdAllPages = 1206;
constexpr UINT kCdPageRange = 1207;
constexpr UINT kCdFromPage = 1208;
constexpr UINT kCdToPage = 1209;

}  // namespace platform::fw
