// The logon status dialog the main frame shows while it restores the
// user's windows after a logon: a progress bar and one line of text.
#pragma once

#include "platform/framework/CDialog.h"

class CLoginStatus : public CDialog {
public:
    static constexpr UINT IDD = 206;
    static constexpr UINT kProgress = 1086;
    static constexpr UINT kText = 1149;
    // The session's object-table slot that keeps the main frame's dialog.
    static constexpr int kObjectSlot = 24;
    static constexpr int kProgressRange = 1000;

    explicit CLoginStatus(CWnd* parent = nullptr) : CDialog(IDD, parent) { RegisterTemplate(); }
    static void RegisterTemplate();

    // The main frame's logon progress: the text and the position (of 1000)
    // into the frame's dialog, then shown (without taking the focus) or
    // hidden. The first report that shows it creates it over the frame and
    // keeps it in the object table until its window ends. It paints at once,
    // for the thread that reports is busy opening the user's windows. Only
    // the frame's own thread reaches the dialog; elsewhere this does nothing.
    static void Report(const char* text, int progress, int show);
    // While the frame's dialog is shown: its progress moved on by `step`, the
    // text set and, when `show`, shown again; else nothing.
    static void Advance(const char* text, int step, int show);
};
