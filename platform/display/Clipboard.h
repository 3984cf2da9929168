// The clipboard for text (CF_TEXT, single-byte), with the owner the last
// EmptyClipboard named, and global memory blocks as plain heap blocks.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
size_t GlobalSize(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);  // nullptr on success

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes the block (CF_TEXT: NUL-terminated text); the clipboard frees it.
HANDLE SetClipboardData(UINT format, HANDLE mem);
// A block the clipboard keeps until it changes; only while it is open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

namespace platform::display {
// Text in and out without the open/close protocol.
void SetClipboardText(const std::string& cp1252, HWND owner = nullptr);
bool GetClipboardText(std::string& cp1252Out);
// True while the system clipboard still holds what this program put there.
bool OwnsClipboard();
}  // namespace platform::display
