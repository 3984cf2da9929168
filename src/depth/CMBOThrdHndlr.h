// The depth book keeper (kind 43): a hidden window on the third worker
// thread that keeps one market-by-order book for every window registered with
// it (by the window's handle: the windows live on other threads, so their
// objects are never touched here), applies the host's book and status
// messages to them, drops the books of windows that are gone, and posts each
// visible registered window a pooled copy of its book. No window of the
// terminal registers and no route names it, so it idles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "depth/DepthRecords.h"
#include "depth/MBOBookRecord.h"
#include "platform/framework/CWnd.h"

class CMBOThrdHndlr : public CWnd {
public:
    CMBOThrdHndlr();
    ~CMBOThrdHndlr() override;

    // WM_MBO_REGISTER: the record is read during the call; 1.
    LRESULT OnRegisterWindow(WPARAM wParam, LPARAM lParam);
    // WM_HOST_DATA: 1 when the windows were told; the buffer is always released.
    LRESULT OnBroadcast(WPARAM wParam, LPARAM lParam);
    // The handling of one message (the handler's body).
    int TakeMessage(uint8_t* m, size_t length, int market);

    int ApplyBook7200(uint8_t* m, size_t length);
    int ApplyBook1011(uint8_t* m, size_t length);
    int ApplyBook6013(uint8_t* m, size_t length);
    int ApplyBook6581(uint8_t* m, size_t length);
    int ApplyBook7305(uint8_t* m, size_t length);
    static std::string FormatHostError(const uint8_t* m, size_t length, int market);
    void ClearWorkBook();

    size_t GetBookCount() const { return m_Books.size(); }
    const MBO_THRDHNDLR_MEMBDATA& GetBook(size_t i) const { return *m_Books[i].book; }
    int32_t GetByteOrderFlag() const { return m_nRegValue; }

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    struct ENTRY {
        std::unique_ptr<MBO_THRDHNDLR_MEMBDATA> book;  // its window: book->window
    };
    int ApplyBook(uint8_t* m, size_t length, bool broadcast);
    // Drops the books whose window is gone; whether one left is shown.
    bool AnyShown();
    void ReportError(const std::string& text);

    std::vector<ENTRY> m_Books;
    char m_cStatusLetter = ' ';
    BOOK_ROW m_BookB[kBookRows]{};
    BOOK_ROW m_BookA[kBookRows]{};
    DEPTH_HEADER_BLOCK m_Header{};
    int16_t m_nRegAuction = 0;
    int16_t m_nLastAuction = 0;
    int16_t m_nRegSecond = 0;
    int16_t m_nLastBookType = 0;
    int16_t m_nRegToken = 0;
    int32_t m_nLastToken = 0;  // whole: the windows compare all 32 bits
    int32_t m_nRegValue = 0;
    int16_t m_nCode = 0;
    int m_nMarket = 0;
    HWND m_hRegWindow = nullptr;
};
