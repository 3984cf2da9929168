/*
 * Draws the toolbar's pictures in memory and turns them into one bitmap. MainToolbarButtons gives
 * the order; CreateToolbarImages drops its separators, opens a Cell on the shared pixel strip for
 * each remaining command and runs the painter listed under that id. Painters work in cell
 * coordinates from 0 to 15, and their shapes all end in Dot, which clips and finds the place in
 * the strip. Later shapes cover earlier ones, so the order of calls inside a painter matters.
 */
#include "app/ToolbarImages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "common/CommandIds.h"
#include "platform/gfx/GdiObjects.h"

namespace shell {

const std::vector<UINT>& MainToolbarButtons() {
    // The zeros take no picture: 24 entries are commands, which makes the strip 24 * 16 = 384
    // pixels wide. A picture belongs to a button by position, so moving an id here moves its
    // picture as well.
    static const std::vector<UINT> buttons = {
        ID_MARKET_BY_PRICE, ID_MARKET_MOVEMENT, ID_MARKET_INQUIRY, ID_SNAP_QUOTE, ID_MARKET_WATCH, 0,
        ID_BUY_ORDER_ENTRY, ID_SELL_ORDER_ENTRY, ID_ORDER_MODIFICATION, ID_ORDER_CANCELLATION, 0,
        ID_OUTSTANDING_ORDERS, ID_ORDER_STATUS, ID_ACTIVITY_LOG, ID_PREVIOUS_TRADES, 0, ID_NET_POSITION,
        ID_ONLINE_BACKUP, ID_FIXED_BUTTON, ID_SECURITY_LIST, 0, ID_SPREAD_ORDER, ID_OPTIONS_CALCULATOR, 0,
        ID_DBSNAPSHOT, 0, ID_KILL_SWITCH, ID_OPTIONS_CHAIN, ID_TRADING_MEMBER_KILL_SWITCH, ID_HELP};
    return buttons;
}

namespace {

// The strip starts out filled with this colour, and a painter that used it would punch a
// see-through hole; pale details use kLight instead.
constexpr COLORREF kClear = RGB(192, 192, 192);  // shown as the button's face
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(224, 224, 224);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 140, 0);
constexpr COLORREF kYellow = RGB(255, 220, 0);

// One 16 x 16 cell of the strip, drawn pixel by pixel so that edges stay crisp
// (the bar's transparency is an exact colour match).
class Cell {
public:
    // The cell keeps a reference to the strip, which must outlive it and hold stripWidth *
    // kToolImageSize pixels.
    Cell(std::vector<COLORREF>& strip, int stripWidth, int index)
        : m_strip(strip), m_width(stripWidth), m_left(index * kToolImageSize) {}

    void Dot(int x, int y, COLORREF c) {
        // Clipping is against the cell, not the strip; without it a shape that runs over the edge
        // would paint into the neighbouring button's picture.
        if (x < 0 || y < 0 || x >= kToolImageSize || y >= kToolImageSize) return;
        // A row runs across the whole strip: at a width of 384, dot (5, 3) of cell 2 is 3 * 384 +
        // 32 + 5 = 1189.
        m_strip[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_left + x)] = c;
    }
    // Rectangles are [left, right) x [top, bottom).
    void Fill(int l, int t, int r, int b, COLORREF c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) Dot(x, y, c);
    }
    // Takes the same half-open bounds as Fill, so the right and bottom edges lie at r - 1 and b -
    // 1, and a Frame and a Fill with equal arguments cover the same area.
    void Frame(int l, int t, int r, int b, COLORREF c) {
        for (int x = l; x < r; ++x) {
            Dot(x, t, c);
            Dot(x, b - 1, c);
        }
        for (int y = t; y < b; ++y) {
            Dot(l, y, c);
            Dot(r - 1, y, c);
        }
    }
    void Box(int l, int t, int r, int b, COLORREF inside) {
        // The inside goes first; filled after the frame, it would wipe out the outline.
        Fill(l, t, r, b, inside);
        Frame(l, t, r, b, kBlack);
    }
    // Bresenham's line, with both end points included and any direction allowed. dy is held
    // negative so that err = dx + dy weighs the two axes against each other in whole numbers. From
    // (8, 9) to (11, 4) it visits (9, 8), (9, 7), (10, 6) and (10, 5) on the way.
    void Line(int x0, int y0, int x1, int y1, COLORREF c, int thick = 1) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            // Extra thickness grows downwards only, so a line of 2 ending at y = 14 also fills row
            // 15.
            for (int k = 0; k < thick; ++k) Dot(x0, y0 + k, c);
            if (x0 == x1 && y0 == y1) break;
            // Both tests must see the same e2, taken before err changes; when both hold, the step
            // is diagonal.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // An ellipse, filled or as a ring; centre and half axes in half pixels, so
    // that an even figure centres between two pixels.
    void Oval(int cx2, int cy2, int rx2, int ry2, COLORREF c, bool ringOnly = false) {
        for (int y = 0; y < kToolImageSize; ++y)
            for (int x = 0; x < kToolImageSize; ++x) {
                // In half pixels the middle of pixel x is 2x + 1. With centre 16 and half axis 15,
                // pixel 1 is at (3 - 16) / 15, about -0.87, and is drawn, while pixel 0 is at -1
                // and falls just outside on every row, so the disc spans columns 1 to 14.
                const double fx = (2.0 * x + 1 - cx2) / rx2, fy = (2.0 * y + 1 - cy2) / ry2;
                const double d = fx * fx + fy * fy;
                // A ring keeps about 1.3 pixels inside the edge.
                const double inner = ringOnly ? std::max(0.0, 1.0 - 2.6 / std::min(rx2, ry2)) : 0.0;
                if (d <= 1.0 && (!ringOnly || d > inner * inner)) Dot(x, y, c);
            }
    }
    // A letter of five rows, each dot `scale` pixels wide.
    void Letter(char ch, int x, int y, int scale, COLORREF c) {
        // A 1 is a painted dot and a space ends a row, so letters may differ in width. At scale 2
        // a letter is 10 pixels high and 8 wide, or 10 wide for 'M'. A character that is not in
        // the table draws nothing.
        static const std::pair<char, const char*> kFont[] = {{'B', "1110 1001 1110 1001 1110"},
                                                             {'S', "0111 1000 0110 0001 1110"},
                                                             {'M', "10001 11011 10101 10001 10001"},
                                                             {'?', "0110 1001 0010 0000 0010"}};
        for (const auto& [letter, dots] : kFont) {
            if (letter != ch) continue;
            int col = 0, row = 0;
            for (const char* d = dots; *d; ++d) {
                if (*d == ' ') {
                    ++row;
                    col = 0;
                    continue;
                }
                if (*d == '1') Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
                ++col;
            }
        }
    }
    // A page with a folded look: white, outlined, a few grey text lines.
    void Page(int l, int t, int r, int b, bool lines = true) {
        Box(l, t, r, b, kWhite);
        // Lines keep one white pixel between themselves and the outline at the sides: a page from
        // (1, 1) to (11, 15) gets them on rows 4, 6, 8, 10 and 12, in columns 3 to 8.
        if (lines)
            for (int y = t + 3; y < b - 2; y += 2) Fill(l + 2, y, r - 2, y + 1, kGrey);
    }

private:
    std::vector<COLORREF>& m_strip;
    int m_width;
    int m_left;
};

using Painter = std::function<void(Cell&)>;

// Each button's picture, by its command.
const std::vector<std::pair<UINT, Painter>>& Painters() {
    // Looked up by id, so the order here is free, but an id should stand once: entries with the
    // same id would be painted over each other.
    static const std::vector<std::pair<UINT, Painter>> painters = {
        {ID_MARKET_BY_PRICE,  // market by price: bids left, offers right, by depth
         [](Cell& c) {
             c.Box(0, 1, 16, 15, kWhite);
             c.Fill(8, 2, 9, 14, kGrey);
             const int bid[] = {5, 4, 6, 3, 2}, ask[] = {2, 4, 3, 5, 6};
             // Bars grow outwards from the grey divider in column 8. The longest, 6, reach columns
             // 2 and 14 and so stay clear of the outline; a length of 7 on the right would
             // overwrite it.
             for (int i = 0; i < 5; ++i) {
                 const int y = 3 + 2 * i;
                 c.Fill(8 - bid[i], y, 8, y + 1, kBlue);
                 c.Fill(9, y, 9 + ask[i], y + 1, kRed);
             }
         }},
        {ID_MARKET_MOVEMENT,  // market movement: a rising price line
         [](Cell& c) {
             c.Box(0, 1, 16, 15, kWhite);
             c.Fill(2, 3, 3, 13, kBlack);
             c.Fill(2, 12, 14, 13, kBlack);
             // Each point is joined to the next, four segments in all. The lowest, y = 10, also
             // fills row 11 at thickness 2 and so just clears the axis on row 12.
             const int pts[][2] = {{3, 10}, {6, 7}, {8, 9}, {11, 4}, {14, 3}};
             for (int i = 0; i + 1 < 5; ++i) c.Line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], kGreen, 2);
         }},
        {ID_MARKET_INQUIRY,  // market inquiry: a magnifier
         [](Cell& c) {
             // The pale disc and the black ring share centre and axes, so the ring falls exactly
             // on the disc's rim; the handle comes last and overlaps it.
             c.Oval(13, 13, 11, 11, RGB(200, 230, 255));
             c.Oval(13, 13, 11, 11, kBlack, true);
             c.Line(10, 10, 14, 14, kGrey, 2);
             c.Line(10, 11, 14, 15, kBlack);
         }},
        {ID_SNAP_QUOTE,  // snap quote: a camera
         [](Cell& c) {
             c.Box(5, 2, 11, 5, kGrey);
             c.Box(0, 4, 16, 14, kGrey);
             c.Oval(16, 18, 9, 9, kWhite);
             c.Oval(16, 18, 9, 9, kBlack, true);
             c.Fill(7, 8, 9, 10, kNavy);
             c.Fill(12, 5, 14, 7, kYellow);
         }},
        {ID_MARKET_WATCH,  // market watch: a table of prices
         [](Cell& c) {
             c.Box(0, 2, 16, 15, kWhite);
             c.Fill(1, 3, 15, 6, kNavy);
             for (int y = 8; y < 14; y += 2) c.Fill(1, y, 15, y + 1, kLight);
             c.Fill(6, 6, 7, 14, kGrey);
             c.Fill(11, 6, 12, 14, kGrey);
             c.Fill(8, 7, 10, 8, kGreen);
             c.Fill(13, 9, 15, 10, kRed);
         }},
        {ID_BUY_ORDER_ENTRY,  // buy order entry
         [](Cell& c) {
             c.Box(0, 0, 16, 16, kBlue);
             c.Letter('B', 4, 3, 2, kWhite);
         }},
        {ID_SELL_ORDER_ENTRY,  // sell order entry
         [](Cell& c) {
             c.Box(0, 0, 16, 16, kRed);
             c.Letter('S', 4, 3, 2, kWhite);
         }},
        {ID_ORDER_MODIFICATION,  // order modification: a page and a pencil
         [](Cell& c) {
             c.Page(1, 1, 11, 15);
             c.Line(14, 3, 7, 10, kYellow, 2);
             c.Line(15, 3, 8, 10, kBlack);
             c.Dot(6, 11, kBlack);
             c.Dot(6, 12, kBlack);
         }},
        {ID_ORDER_CANCELLATION,  // order cancellation: a page crossed out
         [](Cell& c) {
             c.Page(1, 1, 11, 15);
             c.Line(6, 6, 14, 14, kRed, 2);
             c.Line(14, 6, 6, 14, kRed, 2);
         }},
        {ID_OUTSTANDING_ORDERS,  // outstanding orders: pages waiting in a pile
         [](Cell& c) {
             // Drawn from back to front, each page two pixels further left and down. Only the
             // front one has text lines, as the others show just a strip.
             c.Page(5, 0, 15, 11, false);
             c.Page(3, 2, 13, 13, false);
             c.Page(1, 4, 11, 15);
         }},
        {ID_ORDER_STATUS,  // order status: a page with a tick
         [](Cell& c) {
             c.Page(1, 1, 11, 15);
             c.Line(6, 10, 8, 13, kGreen, 2);
             c.Line(8, 13, 14, 5, kGreen, 2);
         }},
        {ID_ACTIVITY_LOG,  // activity log: a bound book
         [](Cell& c) {
             c.Box(2, 1, 15, 15, kWhite);
             c.Fill(3, 2, 5, 14, kBlue);
             for (int y = 4; y < 13; y += 2) c.Fill(6, y, 13, y + 1, kGrey);
         }},
        {ID_PREVIOUS_TRADES,  // previous trades: bought and sold both ways
         [](Cell& c) {
             c.Page(1, 1, 15, 15, false);
             c.Fill(3, 5, 11, 6, kBlue);
             c.Line(11, 3, 13, 5, kBlue);
             c.Line(11, 7, 13, 5, kBlue);
             c.Fill(5, 10, 13, 11, kRed);
             c.Line(5, 10, 3, 10, kRed);
             c.Line(5, 8, 3, 10, kRed);
             c.Line(5, 12, 3, 10, kRed);
         }},
        {ID_NET_POSITION,  // net position: long and short
         [](Cell& c) {
             c.Box(0, 0, 16, 16, kWhite);
             c.Fill(2, 4, 8, 6, kGreen);
             c.Fill(4, 2, 6, 8, kGreen);
             c.Fill(9, 10, 15, 12, kRed);
             c.Line(13, 2, 2, 14, kBlack);
         }},
        {ID_ONLINE_BACKUP,  // online backup: a disk
         [](Cell& c) {
             c.Box(1, 1, 15, 15, kNavy);
             c.Box(4, 1, 12, 6, kLight);
             c.Fill(9, 2, 11, 5, kNavy);
             c.Box(3, 8, 13, 15, kWhite);
         }},
        {ID_FIXED_BUTTON,  // the fixed button: a plain key
         [](Cell& c) {
             c.Oval(9, 13, 9, 9, kYellow);
             c.Oval(9, 13, 9, 9, kBlack, true);
             c.Fill(8, 6, 15, 8, kYellow);
             c.Frame(8, 5, 16, 9, kBlack);
             c.Fill(12, 9, 14, 11, kBlack);
         }},
        {ID_SECURITY_LIST,  // security list
         [](Cell& c) {
             c.Box(0, 1, 16, 15, kWhite);
             for (int y = 3; y < 13; y += 3) {
                 c.Fill(2, y, 4, y + 2, kBlue);
                 c.Fill(6, y, 14, y + 1, kBlack);
             }
         }},
        {ID_SPREAD_ORDER,  // spread order: two legs
         [](Cell& c) {
             c.Box(0, 2, 10, 12, kBlue);
             c.Box(6, 5, 16, 15, kRed);
             // The boxes overlap in columns 6 to 9 and rows 5 to 11; the mixed colour fills that
             // area inside its outlines.
             c.Fill(7, 6, 9, 11, RGB(128, 0, 128));
         }},
        {ID_OPTIONS_CALCULATOR,  // options calculator
         [](Cell& c) {
             c.Box(2, 0, 14, 16, kGrey);
             c.Box(4, 2, 12, 6, RGB(200, 240, 200));
             for (int y = 8; y < 15; y += 3)
                 for (int x = 4; x < 12; x += 3) c.Fill(x, y, x + 2, y + 2, x == 10 && y == 14 ? kRed : kWhite);
         }},
        {ID_DBSNAPSHOT,  // database snapshot: a store
         [](Cell& c) {
             // Body and sides first, then the bottom ellipse, and the lid last so that it covers
             // the body's straight upper edge.
             c.Fill(2, 4, 14, 13, kYellow);
             c.Fill(2, 4, 3, 13, kBlack);
             c.Fill(13, 4, 14, 13, kBlack);
             c.Oval(16, 26, 12, 6, kYellow);
             c.Oval(16, 26, 12, 6, kBlack, true);
             c.Oval(16, 8, 12, 6, RGB(255, 240, 160));
             c.Oval(16, 8, 12, 6, kBlack, true);
         }},
        {ID_KILL_SWITCH,  // kill switch: no entry
         [](Cell& c) {
             c.Oval(16, 16, 15, 15, kRed);
             c.Fill(3, 7, 13, 9, kWhite);
         }},
        {ID_OPTIONS_CHAIN,  // options chain: links
         [](Cell& c) {
             // The second ring is drawn over the first where they cross, which makes the links
             // look joined.
             c.Oval(11, 13, 10, 14, kGrey, true);
             c.Oval(21, 19, 10, 14, kBlack, true);
         }},
        {ID_TRADING_MEMBER_KILL_SWITCH,  // trading member kill switch: the member's no entry
         [](Cell& c) {
             c.Oval(16, 16, 15, 15, kRed);
             c.Letter('M', 3, 3, 2, kWhite);
         }},
        {ID_HELP,  // help
         [](Cell& c) {
             c.Oval(16, 16, 15, 15, kBlue);
             c.Letter('?', 4, 3, 2, kWhite);
         }},
    };
    return painters;
}

}  // namespace

HBITMAP CreateToolbarImages() {
    std::vector<UINT> ids;
    for (UINT id : MainToolbarButtons())
        if (id) ids.push_back(id);
    const int width = static_cast<int>(ids.size()) * kToolImageSize;
    std::vector<COLORREF> strip(static_cast<size_t>(width) * kToolImageSize, kClear);
    for (size_t i = 0; i < ids.size(); ++i) {
        Cell cell(strip, width, static_cast<int>(i));
        // An id without a painter leaves its cell in kClear, so the button appears blank but the
        // pictures after it keep their places.
        for (const auto& [id, paint] : Painters())
            if (id == ids[i]) paint(cell);
    }
    // Bitmap bits: blue, green, red, unused; rows from the top.
    std::vector<uint8_t> bits(strip.size() * 4);
    // COLORREF holds red in its lowest byte, the bitmap blue, so the channels are placed one by
    // one. The fourth byte keeps the 0 it was created with.
    for (size_t i = 0; i < strip.size(); ++i) {
        bits[i * 4] = GetBValue(strip[i]);
        bits[i * 4 + 1] = GetGValue(strip[i]);
        bits[i * 4 + 2] = GetRValue(strip[i]);
    }
    // At 32 bits a pixel the rows need no padding, so the buffer can be passed as it is. The bits
    // are copied into the bitmap, and the vector may go.
    return ::CreateBitmap(width, kToolImageSize, 1, 32, bits.data());
}

}  // namespace shell
