#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CActivityLogInq.h"
#include "inquiry/CSnapQuote.h"

void InstallInquiryViews() {
    shell::SetViewClass(kKindActivityLogInq, RUNTIME_CLASS(CActivityLogInq));
    shell::SetViewClass(kKindSnapQuote, RUNTIME_CLASS(CSnapQuote));
}
