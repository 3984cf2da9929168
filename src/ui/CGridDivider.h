// Splits the columns of one grid into a left and a right range and keeps the
// row selection on one side at a time: Tab moves it across, the arrows move it
// up and down on its side (the option chain's calls and puts around the strike).
#pragma once

#include "common/CtrlNotify.h"

class CGridCtrl;

class CGridDivider {
public:
    // What the owner does after a key (OnGridKey's action).
    enum Action { kNone = 0, kFocusNext = 1, kFocusPrev = 2, kEscape = 3, kHome = 4, kEnd = 5, kPageUp = 6, kPageDown = 7 };

    virtual ~CGridDivider() = default;

    void Attach(CGridCtrl* grid, int leftFirst, int leftLast, int rightFirst, int rightLast);
    void Select(int side, int row, int scroll);
    void Reselect(int side);
    void Reset();
    void SelectFirstRow();
    void SelectLastRow();
    int IsValidRow(int row) const;
    int GetSide() const { return m_nSide; }
    int GetLeftRow() const { return m_nLeftRow; }
    int GetRightRow() const { return m_nRightRow; }
    void SetFocus();
    void OnGridClick(const CTRL_NOTIFY* n, int* handled, int* action);
    void OnGridKey(const CTRL_NOTIFY* n, int* handled, int* action);

private:
    int m_nLeftFirst = 0, m_nLeftLast = 0;
    int m_nRightFirst = 0, m_nRightLast = 0;
    int m_nLeftRow = 0, m_nRightRow = 0;
    int m_nSide = 0;
    CGridCtrl* m_pGrid = nullptr;
};
