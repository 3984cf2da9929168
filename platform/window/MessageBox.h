// Message boxes as a service callable from any thread. A presenter (the real
// dialog) may be set; without one, answers come from a script and every box is
// logged, so tests assert the exact texts shown.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/RecentLog.h"
#include "platform/base/WinTypes.h"

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
// Modality and placement.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Caption: the service's default caption (the application's name).
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);

namespace platform {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    UINT helpId = 0;
    DWORD threadId = 0;  // the asking thread
};

// Draws a real box and returns the button pressed (an ID* value).
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Present(const MessageBoxRequest& request) = 0;
};

class MessageBoxService {
public:
    static MessageBoxService& Instance();

    // Shows the box: logs it, then asks the presenter, else takes the next
    // scripted answer, else answers with the box's default button.
    int Show(const MessageBoxRequest& request);

    void SetPresenter(MessageBoxPresenter* presenter);  // nullptr = headless
    void SetDefaultCaption(const std::string& caption);
    std::string DefaultCaption() const;

    void PushAnswer(int answer);          // answers are taken in order
    void SetScript(const std::vector<int>& answers);
    size_t ScriptLeft() const;

    // The newest boxes (a thousand are kept) and how many were shown since Clear.
    std::vector<MessageBoxRequest> Log() const;
    std::vector<std::string> Texts() const;
    size_t Count() const;
    void Clear();  // log and script

    // The answer a box of this type gives when nobody chooses (its default button).
    static int DefaultAnswer(UINT type);

private:
    MessageBoxService() = default;
    mutable std::mutex mutex_;
    MessageBoxPresenter* presenter_ = nullptr;
    std::string caption_;
    std::deque<int> script_;
    RecentLog<MessageBoxRequest> log_;
};

}  // namespace platform
