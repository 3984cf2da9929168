/*
 * Runs a modal Yes/No question with a Save box and keeps the answers in a selection record that
 * outlives the window. The caller sets the prompt before the dialog opens, because it is copied to
 * the control only at the start. Both buttons go through Answer, while the close box goes straight
 * to OnClose and leaves the preset No.
 */
#include "reports/CPrintSelector.h"

#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"

BEGIN_MESSAGE_MAP(CPrintSelector, CDialog)
    ON_COMMAND(CPrintSelector::kYes, OnYes)
    ON_COMMAND(CPrintSelector::kNo, OnNo)
END_MESSAGE_MAP()

CPrintSelector::CPrintSelector(CWnd* parent)
    : CDialog(IDD, parent), m_pSelection(std::make_unique<PRINT_SELECTION>()) {
    // The base class is given only the template's number, so the template must be registered
    // before the dialog is run.
    RegisterTemplate();
}

CPrintSelector::~CPrintSelector() = default;

void CPrintSelector::RegisterTemplate() {
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = "Report Printing Option";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 200;
    t.cy = 92;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    t.items = {
        {kPrompt, "Static", "", WS_VISIBLE | SS_CENTER, 0, 8, 8, 184, 18},
        {kSave, "Button", "", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 12, 32, 10, 8},
        {0xFFFF, "Static", "Save this selection for future settings", WS_VISIBLE | SS_LEFT, 0, 26, 32, 166, 9},
        {0xFFFF, "Button", "Choice for this Session : ", WS_VISIBLE | BS_GROUPBOX, 0, 8, 46, 184, 38},
        {kYes, "Button", "&Yes", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 60, 50, 14},
        {kNo, "Button", "&No", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 60, 50, 14},
    };
    platform::fw::RegisterDialogTemplate(t);
}

BOOL CPrintSelector::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kPrompt, m_Prompt.c_str());
    m_pSaveBox = GetDlgItem(kSave);
    if (m_pSaveBox) m_pSaveBox->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
    m_Closed = 0;
    // A fixed answer until the user gives one: the close box says No, not saved.
    *m_pSelection = PRINT_SELECTION{};
    // Enter answers Yes: the default button has the focus.
    if (CWnd* yes = GetDlgItem(kYes)) GotoDlgCtrl(yes);
    // FALSE keeps the focus just set on Yes; TRUE would let the dialog manager move it to the
    // first tab stop, the Save box.
    return FALSE;
}

BOOL CPrintSelector::PreTranslateMessage(MSG* msg) {
    // The question is answered, never cancelled: Escape does nothing.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CPrintSelector::Answer(int printNow) {
    // The box is read while its window still exists; without a box the answer counts as not saved.
    m_pSelection->save = m_pSaveBox && m_pSaveBox->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    m_pSelection->printNow = printNow;
    OnClose();
}

void CPrintSelector::OnYes() { Answer(1); }
void CPrintSelector::OnNo() { Answer(0); }
// A ticked Save box is not read here, so closing gives save 0 and printNow 0.
void CPrintSelector::OnCancel() { OnClose(); }

void CPrintSelector::OnClose() {
    m_Closed = 1;
    // The result is 0 for every way out, so the answer must be read from the getters.
    EndDialog(0);
}
