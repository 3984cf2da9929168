// The message box service: scripted answers from any thread, the log, and the
// default answers of each button set.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/window/MessageBox.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { platform::MessageBoxService::Instance().Clear(); }
    void TearDown() override { platform::MessageBoxService::Instance().Clear(); }
};

TEST_F(MessageBoxTest, ScriptedAnswerFromAWorkerAndTheTextIsLogged) {
    auto& svc = platform::MessageBoxService::Instance();
    svc.SetScript({IDNO});
    int answer = 0;
    DWORD asker = 0;
    std::thread worker([&] {
        asker = GetCurrentThreadId();
        answer = MessageBox(nullptr, "Couldn't initialize application threads!\n\nApplication may terminate abnormally.",
                            "Terminal", MB_YESNO | MB_ICONQUESTION);
    });
    worker.join();
    EXPECT_EQ(answer, IDNO);
    const auto log = svc.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Couldn't initialize application threads!\n\nApplication may terminate abnormally.");
    EXPECT_EQ(log[0].caption, "Terminal");
    EXPECT_EQ(log[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(log[0].threadId, asker);
    EXPECT_EQ(svc.ScriptLeft(), 0u);
}

struct DefaultCase {
    UINT type;
    int answer;
};
const DefaultCase kDefaults[] = {
    {MB_OK, IDOK},
    {MB_OKCANCEL, IDOK},
    {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    {MB_YESNO, IDYES},
    {MB_YESNO | MB_DEFBUTTON2, IDNO},
    {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
    {MB_RETRYCANCEL, IDRETRY},
    {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
};

TEST_F(MessageBoxTest, WithoutAScriptTheDefaultButtonAnswers) {
    for (const auto& c : kDefaults) {
        EXPECT_EQ(AfxMessageBox("x", c.type), c.answer) << std::hex << c.type;
    }
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), std::size(kDefaults));
}

TEST_F(MessageBoxTest, PresenterTakesOverAndAfxUsesTheDefaultCaption) {
    struct Fake : platform::MessageBoxPresenter {
        int Present(const platform::MessageBoxRequest& r) override {
            seen = r.caption;
            return IDRETRY;
        }
        std::string seen;
    } fake;
    auto& svc = platform::MessageBoxService::Instance();
    const std::string savedCaption = svc.DefaultCaption();
    svc.SetDefaultCaption("App");
    svc.SetPresenter(&fake);
    svc.PushAnswer(IDNO);  // ignored while a presenter is set
    EXPECT_EQ(AfxMessageBox(std::string("Error while opening  common database for thread 3"), MB_RETRYCANCEL),
              IDRETRY);
    EXPECT_EQ(fake.seen, "App");
    svc.SetPresenter(nullptr);
    svc.SetDefaultCaption(savedCaption);
    EXPECT_EQ(svc.Texts(), (std::vector<std::string>{"Error while opening  common database for thread 3"}));
}

}  // namespace

// The log lives as long as the process: it keeps the newest thousand boxes
// and counts them all.
TEST_F(MessageBoxTest, TheLogKeepsTheNewestBoxes) {
    auto& service = platform::MessageBoxService::Instance();
    for (int i = 0; i < 1500; ++i) MessageBox(nullptr, std::to_string(i).c_str(), "Log", MB_OK);
    EXPECT_EQ(service.Count(), 1500u);
    const auto texts = service.Texts();
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "500");
    EXPECT_EQ(texts.back(), "1499");
    EXPECT_EQ(service.Log().size(), 1000u);
    service.Clear();
    EXPECT_EQ(service.Count(), 0u);
    EXPECT_TRUE(service.Texts().empty());
}
