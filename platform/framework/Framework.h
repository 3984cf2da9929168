// The application framework in one include.
#pragma once

#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxStringBox.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Mdi.h"
#include "platform/framework/View.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/PropertySheet.h"
