#include "runtime/ThreadObjectFactory.h"

#include <map>
#include <mutex>

#include "runtime/CThreadPlaceholderWnd.h"
#include "runtime/SessionLink.h"

namespace {

struct Creators {
    std::mutex lock;  // subsystems register at start-up; worker threads read
    std::map<int, ThreadObjectFactory::HandlerCreator> handlers;
    std::map<int, ThreadObjectFactory::ModelessCreator> modeless;
    ThreadObjectFactory::InteractiveCreator interactive;
    ThreadObjectFactory::BroadcastCreator broadcast;
};

Creators& TheCreators() {
    static Creators c;
    return c;
}

// Kind numbers under which the placeholders of the connection windows record.
constexpr int kInteractivePlaceholder = -1;
constexpr int kBroadcastPlaceholder = -3;
constexpr int kAlertDialogRequest = 21;
constexpr int kAlertDialogKind = 59;

}  // namespace

void ThreadObjectFactory::SetHandlerCreator(int kind, HandlerCreator creator) {
    std::lock_guard<std::mutex> lock(TheCreators().lock);
    TheCreators().handlers[kind] = std::move(creator);
}

void ThreadObjectFactory::SetInteractiveCreator(InteractiveCreator creator) {
    std::lock_guard<std::mutex> lock(TheCreators().lock);
    TheCreators().interactive = std::move(creator);
}

void ThreadObjectFactory::SetBroadcastCreator(BroadcastCreator creator) {
    std::lock_guard<std::mutex> lock(TheCreators().lock);
    TheCreators().broadcast = std::move(creator);
}

void ThreadObjectFactory::SetModelessCreator(int kind, ModelessCreator creator) {
    std::lock_guard<std::mutex> lock(TheCreators().lock);
    TheCreators().modeless[kind] = std::move(creator);
}

void ThreadObjectFactory::Reset() {
    Creators& c = TheCreators();
    std::lock_guard<std::mutex> lock(c.lock);
    c.handlers.clear();
    c.modeless.clear();
    c.interactive = nullptr;
    c.broadcast = nullptr;
}

CWnd* ThreadObjectFactory::MakeHandler(int kind) {
    HandlerCreator creator;
    {
        std::lock_guard<std::mutex> lock(TheCreators().lock);
        auto it = TheCreators().handlers.find(kind);
        if (it != TheCreators().handlers.end()) creator = it->second;
    }
    return creator ? creator() : new CThreadPlaceholderWnd(kind);
}

CWnd* ThreadObjectFactory::MakeInteractive(int market) {
    InteractiveCreator creator;
    {
        std::lock_guard<std::mutex> lock(TheCreators().lock);
        creator = TheCreators().interactive;
    }
    return creator ? creator(market) : new CThreadPlaceholderWnd(kInteractivePlaceholder - market);
}

CWnd* ThreadObjectFactory::MakeBroadcast(int market, const BROADCAST_STREAMS& streams) {
    BroadcastCreator creator;
    {
        std::lock_guard<std::mutex> lock(TheCreators().lock);
        creator = TheCreators().broadcast;
    }
    return creator ? creator(market, streams) : new CThreadPlaceholderWnd(kBroadcastPlaceholder);
}

MODELESS_OBJECT ThreadObjectFactory::MakeModeless(int kind, CWnd* parent) {
    ModelessCreator creator;
    {
        std::lock_guard<std::mutex> lock(TheCreators().lock);
        auto it = TheCreators().modeless.find(kind);
        if (it != TheCreators().modeless.end()) creator = it->second;
    }
    if (creator) return creator(parent);
    auto* placeholder = new CThreadPlaceholderWnd(kind);
    placeholder->CreateHidden(nullptr, "Thread Object");
    // The alert dialog registers itself (kind 59); its placeholder does the same.
    if (kind == kAlertDialogRequest)
        if (CSessionLink* link = GetSessionLink())
            link->RegisterWindow(kAlertDialogKind, placeholder, GetCurrentThreadId(), 1);
    return {placeholder, placeholder, placeholder};
}
