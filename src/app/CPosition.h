// The standard arrangement of the tickers (kinds 2 and 3), the message
// window (4) and the full message window (10) in the main frame.
#pragma once

class CWnd;

class CPosition {
public:
    virtual ~CPosition() = default;
    void Arrange(int kind);
    // The full message window's height and rows for a screen height, caption
    // height and the height the bars and tickers use.
    static void FullMessageGeometry(int screenHeight, int captionHeight, int used, int& height, int& rows);
};
