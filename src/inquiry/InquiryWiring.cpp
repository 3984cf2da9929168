#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "inquiry/CComInquiryWnd.h"

void InstallInquiryWindows() { shell::SetViewClass(kKindComInquiryWnd, RUNTIME_CLASS(CComInquiryWnd)); }
