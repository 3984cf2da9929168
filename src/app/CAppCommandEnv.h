// What the application's menu commands read of the open windows and do to
// them, addressed by window kind. The terminal's own environment answers from
// the session's registry, z-order list and the utility object; tests put a
// recording fake in its place.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

struct OT_INIT_INFO;

class CAppCommandEnv {
public:
    virtual ~CAppCommandEnv() = default;

    // ---- Reading -----------------------------------------------------------
    // Type of the row selected in the first visible market watch (5 spread,
    // 6 asset, 7 multi-leg); -1 when no market watch is visible.
    virtual int GetSelectedRowType() = 0;
    // Kind of the depth source (12, 8, 5, 73, 74 or 11), or -1 for none.
    virtual int GetDepthSourceKind() = 0;
    // A visible window of the kind stands in the z-order list (the topmost one
    // is the one addressed by SendTop).
    virtual bool IsTopVisible(int kind) = 0;
    virtual bool Exists(int kind) = 0;   // entry 0 holds a live window
    virtual bool IsShown(int kind) = 0;  // entry 0's window is visible
    virtual int GetCount(int kind) = 0;
    virtual int GetCapacity(int kind) = 0;
    // Instrument text of the selected contract (option chain or market watch).
    virtual std::string GetSelectedInstrument(bool fromOptionChain) = 0;
    virtual bool IsMarketWatchShown() = 0;
    virtual bool IsLogonViewHidden() = 0;
    virtual int GetSpreadHandOverFlag() = 0;  // the market watch's
    // Height of the window rectangle of entry 0's frame (0 with none).
    virtual int GetFrameHeight(int kind) = 0;
    // The display flag of the first window of the kind: 1 while the
    // outstanding orders inquiry shows its results, else 0.
    virtual int GetDisplayFlag(int kind) = 0;
    // Whether the frame of the first window of `kind` took the focus after the
    // frame of the first window of `other` last did (the session's focus history).
    virtual bool TookFocusAfter(int kind, int other) = 0;

    // ---- Registry ------------------------------------------------------------
    // Entry 0's window when it is free, clearing its flag.
    virtual bool TakeFree(int kind) = 0;
    virtual void SetFree(int kind, int index, bool free) = 0;
    // One more window through the factory (argument 1); false on failure.
    virtual bool Create(int kind) = 0;

    // ---- Acting on windows -------------------------------------------------
    virtual void HideFirst(int kind) = 0;
    virtual void ToggleFirst(int kind) = 0;  // shows its frame when hidden, hides it when shown
    virtual void FocusFirst(int kind) = 0;
    virtual void PostFirst(int kind, UINT message, WPARAM wParam) = 0;
    // The window's answer; 0 where there is none.
    virtual LRESULT SendFirst(int kind, UINT message, WPARAM wParam) = 0;
    virtual void SendTop(int kind, UINT message, WPARAM wParam) = 0;
    virtual void PostMainCommand(UINT command) = 0;
    // WM_COMMAND to the view of the first market watch's frame.
    virtual void SendMarketWatchCommand(UINT command) = 0;
    virtual void FocusMainWindow() = 0;
    virtual void ToggleMenuBar() = 0;
    virtual void NotifyOptionChain() = 0;

    // ---- Request records -----------------------------------------------------
    // The selection path: the active MDI window, else the first visible market
    // watch with its shared focus flag set; 1 when the view filled the record.
    virtual int FillFromSelection(OT_INIT_INFO* info) = 0;
    // The first visible market watch, its shared focus flag set; 0 with none.
    virtual int FillFromMarketWatch(OT_INIT_INFO* info) = 0;
    virtual int FillFromDepthSource(OT_INIT_INFO* info) = 0;
    virtual int FillFromOptionChain(OT_INIT_INFO* info) = 0;  // 0 unless valid and shown
    virtual void OpenOTWindow(OT_INIT_INFO* info) = 0;

    // ---- Dialogs, tool windows and texts ----------------------------------------
    // The dialog or tool window of a command, from its class's registration point.
    virtual void RunDialog(UINT command) = 0;
    virtual void ShowToolWindow(UINT command, int slot) = 0;
    virtual void ShowSystemConfiguration() = 0;
    virtual void OpenHelp() = 0;
    // The message server's online filter of the first visible message window.
    virtual void ShowOnlineFilter() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

// The environment the application's commands use (the terminal's by default).
CAppCommandEnv& GetAppCommandEnv();
void SetAppCommandEnv(CAppCommandEnv* env);  // null restores the terminal's
