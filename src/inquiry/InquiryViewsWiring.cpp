#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CActivityLogInq.h"

void InstallInquiryViews() { shell::SetViewClass(kKindActivityLogInq, RUNTIME_CLASS(CActivityLogInq)); }
