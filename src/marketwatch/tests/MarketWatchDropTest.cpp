// Contracts dragged from a list and dropped on the market watch's grid.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "marketwatch/tests/MwViewFixture.h"
#include "test-support/Pump.h"
#include "ui/CKXOleDrop.h"

namespace {

// The list the drag came from: its selected contracts.
class DraggedList : public CSecurityListSource {
public:
    std::vector<Item> GetItems(bool) override { return {{1002, 1}}; }
    bool CheckBatchCancel() override { return false; }
};

// What a drag offers: the source's kind number as text.
struct Offer {
    std::map<CLIPFORMAT, HGLOBAL> items;
    COleDataObject data;
    explicit Offer(const char* text) {
        const size_t n = std::strlen(text) + 1;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(::GlobalLock(h), text, n);
        ::GlobalUnlock(h);
        items[CF_TEXT] = h;
        data.Attach(&items);
    }
    ~Offer() {
        for (auto& [f, h] : items) ::GlobalFree(h);
    }
};

class DropTest : public mwviewtest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        CMarketWatch::SetSecurityListSource(&list);
    }
    void TearDown() override {
        CMarketWatch::SetSecurityListSource(nullptr);
        ViewFixture::TearDown();
    }
    DraggedList list;
};

TEST_F(DropTest, ContractsDroppedOnTheGridAreAdded) {
    Open();
    CKXOleDropTarget* target = View().GetDropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_nKindMask, 7);
    EXPECT_EQ(target->m_pDropWnd, &Grid());
    Grid().SelectRow(3);
    // A drag of another kind is refused and adds nothing.
    Offer other("6");
    EXPECT_FALSE(target->OnDrop(&Grid(), &other.data, DROPEFFECT_COPY, CPoint(20, 20)));
    testsupport::PumpPending();
    EXPECT_EQ(View().GetRowToken(3), 0);
    // A list of contracts: the list's selection lands on the current row.
    Offer contracts("39");
    EXPECT_TRUE(target->OnDrop(&Grid(), &contracts.data, DROPEFFECT_COPY, CPoint(20, 20)));
    testsupport::PumpPending();
    EXPECT_EQ(View().GetRowToken(3), 1002);
    EXPECT_EQ(Cell(3, mwcol::kSymbol), "EURINR");
}

}  // namespace
