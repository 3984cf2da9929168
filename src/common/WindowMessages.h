// The terminal's private window message numbers, each defined once under the
// name of the code that owns it. Parameters are described where each message
// is handled.
#pragma once

#include "platform/base/WinTypes.h"

// Requests to the host and data from it (pooled buffers; wParam high word is
// the data length).
constexpr UINT WM_SEND_TO_HOST = 1224;

// Requests handled by the thread window of every worker UI thread. 1258 and
// 1259 are also posted as thread messages to the worker threads themselves.
constexpr UINT WM_THREAD_CREATE_BROADCAST = 1258;
constexpr UINT WM_THREAD_CREATE_INTERACTIVE = 1259;
constexpr UINT WM_THREAD_CREATE_HANDLER = 1260;
constexpr UINT WM_THREAD_DESTROY_WINDOW = 1261;
constexpr UINT WM_THREAD_CREATE_VIEW = 1262;
constexpr UINT WM_THREAD_OPEN_COMMON_DB = 1263;
constexpr UINT WM_THREAD_OPEN_INDIVIDUAL_DB = 1264;
constexpr UINT WM_THREAD_CLOSE_COMMON_DB = 1265;
constexpr UINT WM_THREAD_CLOSE_INDIVIDUAL_DB = 1266;
constexpr UINT WM_THREAD_DESTROY = 1267;
constexpr UINT WM_THREAD_DELETE_OBJECT = 1282;

// Option chain: re-place the window (sent with no arguments).
constexpr UINT WM_OC_REPOSITION = 1379;

// Order entry window: the parked orders of the CD market have been sent
// (no parameters).
constexpr UINT WM_ORDERS_RELEASED = 1386;

// Posted by a TCP interactive link when an invitation renews the send
// allowance: wParam market index, lParam the allowance.
constexpr UINT WM_INVITATION = 1629;
