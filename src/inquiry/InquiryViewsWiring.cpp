#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CActivityLogInq.h"
#include "inquiry/CAucInquiry.h"
#include "inquiry/CSnapQuote.h"

void InstallInquiryViews() {
    shell::SetViewClass(kKindActivityLogInq, RUNTIME_CLASS(CActivityLogInq));
    shell::SetViewClass(kKindAucInquiry, RUNTIME_CLASS(CAucInquiry));
    shell::SetViewClass(kKindSnapQuote, RUNTIME_CLASS(CSnapQuote));
}
