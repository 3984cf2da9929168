// The message box service: logged, then presented or answered from a script.
#include "platform/window/MessageBox.h"

#include "platform/window/Window.h"

namespace platform {

MessageBoxService& MessageBoxService::Instance() {
    static MessageBoxService* s = new MessageBoxService;  // callable from threads that outlive statics
    return *s;
}

int MessageBoxService::DefaultAnswer(UINT type) {
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},              // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},      // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},    // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},         // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},             // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},   // MB_RETRYCANCEL
    };
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons > MB_RETRYCANCEL) return IDOK;
    const UINT def = (type & MB_DEFMASK) >> 8;
    return kButtons[buttons][def > 2 ? 0 : def];
}

int MessageBoxService::Show(const MessageBoxRequest& request) {
    MessageBoxPresenter* presenter;
    int scripted = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.Add(request);
        presenter = presenter_;
        if (!presenter && !script_.empty()) {
            scripted = script_.front();
            script_.pop_front();
        }
    }
    if (presenter) return presenter->Present(request);
    return scripted ? scripted : DefaultAnswer(request.type);
}

void MessageBoxService::SetPresenter(MessageBoxPresenter* presenter) {
    std::lock_guard<std::mutex> lock(mutex_);
    presenter_ = presenter;
}

void MessageBoxService::SetDefaultCaption(const std::string& caption) {
    std::lock_guard<std::mutex> lock(mutex_);
    caption_ = caption;
}

std::string MessageBoxService::DefaultCaption() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return caption_;
}

void MessageBoxService::PushAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(answer);
}

void MessageBoxService::SetScript(const std::vector<int>& answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.assign(answers.begin(), answers.end());
}

size_t MessageBoxService::ScriptLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size();
}

std::vector<MessageBoxRequest> MessageBoxService::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.Items();
}

std::vector<std::string> MessageBoxService::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& r : log_.Entries()) texts.push_back(r.text);
    return texts;
}

size_t MessageBoxService::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_.Total();
}

void MessageBoxService::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.Clear();
    script_.clear();
}

}  // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    platform::MessageBoxRequest r;
    r.owner = owner;
    r.text = text ? text : "";
    r.caption = caption ? caption : platform::MessageBoxService::Instance().DefaultCaption();
    r.type = type;
    r.threadId = GetCurrentThreadId();
    return platform::MessageBoxService::Instance().Show(r);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    platform::MessageBoxRequest r;
    r.owner = GetActiveWindow();
    r.text = text ? text : "";
    r.caption = platform::MessageBoxService::Instance().DefaultCaption();
    r.type = type;
    r.helpId = helpId;
    r.threadId = GetCurrentThreadId();
    return platform::MessageBoxService::Instance().Show(r);
}

int AfxMessageBox(const std::string& text, UINT type, UINT helpId) { return AfxMessageBox(text.c_str(), type, helpId); }
