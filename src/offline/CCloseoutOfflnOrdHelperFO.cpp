// The close-out helper's orders: built from the edit page's orders, turned
// back into orders, kept, replaced and deleted by position, and the files
// they are loaded from and saved to.
#include "offline/CCloseoutOfflnOrdHelperFO.h"

#include <cctype>
#include <cstring>

#include "common/CMarketSession.h"
#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "offline/OfflineLines.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"

using localdb::FieldText;
using localdb::SetText;
using localdb::TrimmedField;
using offline::PutSlot;
using offline::SlotTextNoBlanks;
using orderentry::EqualsNoCase;
using orderentry::StringText;

namespace {

constexpr int kCd = 1;
constexpr const char* kMarketCode = "MKT";
constexpr const char* kNewRecordTag = "1";
// The COL choice of the edit page: set, or not set.
constexpr const char* kColSet = "1";
constexpr const char* kColNotSet = "2";

bool IsFutures(const std::string& instrument) { return instrument.rfind("FU", 0) == 0; }

template <size_t N>
void UpperSlot(char (&slot)[N]) {
    for (char& c : slot) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool IsAt(const std::vector<CLOSEOUT_OFF_LINE_ORDER_FO>& orders, int position) {
    return position >= 0 && static_cast<size_t>(position) < orders.size();
}

// A loaded line keeps its results only when its order was handed over (a
// crashed or finished batch's result file): sending it again would place it
// twice. Any other line's results are blanked.
void KeepOnlyPlacedResults(CLOSEOUT_OFF_LINE_ORDER_FO& line) {
    if (offline::HoldsPlacedResult(line.OrderNumber, line.ResultText)) return;
    std::memset(line.OrderNumber, ' ', sizeof line.OrderNumber);
    std::memset(line.ResultText, ' ', sizeof line.ResultText);
}

CLOSEOUT_OFFLN_DISPLAY RowOf(const CLOSEOUT_OFF_LINE_ORDER_FO& l, int index) {
    CLOSEOUT_OFFLN_DISPLAY row{};
    SetText(row.InstrumentName, TrimmedField(l.InstrumentName));
    SetText(row.Symbol, TrimmedField(l.Symbol));
    SetText(row.ExpiryDate, TrimmedField(l.ExpiryDate));
    SetText(row.StrikePrice, TrimmedField(l.StrikePrice));
    SetText(row.OptionType, TrimmedField(l.OptionType));
    SetText(row.Quantity, TrimmedField(l.Quantity));
    SetText(row.Price, TrimmedField(l.Price));
    SetText(row.PanId, TrimmedField(l.PanId));
    SetText(row.BrokerId, TrimmedField(l.BrokerId));
    if (COfflnOrdHelper::ParseNumericField(l.ProCli) != 1)
        SetText(row.AccountNo, SlotTextNoBlanks(l.AccountNo, sizeof l.AccountNo));
    const int64_t side = COfflnOrdHelper::ParseNumericField(l.BuySell);
    row.BuySell = side == 1 || side == 2 ? static_cast<int32_t>(side) : 0;
    SetText(row.Note, TrimmedField(l.ResultText));
    SetText(row.OrderNumber, TrimmedField(l.OrderNumber));
    row.Index = index;
    return row;
}

}  // namespace

CCloseoutOfflnOrdHelperFO::CCloseoutOfflnOrdHelperFO(COrderEntryLink* link)
    : m_pLink(link != nullptr ? link : GetOrderEntryLink()) {}

CCloseoutOfflnOrdHelperFO::~CCloseoutOfflnOrdHelperFO() = default;

CMarketSession& CCloseoutOfflnOrdHelperFO::Session() const { return Link()->Session(kCd); }

CKorvexDB* CCloseoutOfflnOrdHelperFO::Db() const { return Link() != nullptr ? Link()->Db() : nullptr; }

std::string CCloseoutOfflnOrdHelperFO::MemberId() const {
    return std::string(Session().m_MemberId, strnlen(Session().m_MemberId, sizeof Session().m_MemberId));
}

offline::COfflnFileWriter& CCloseoutOfflnOrdHelperFO::Writer() const {
    return m_pWriter != nullptr ? *m_pWriter : offline::DefaultFileWriter();
}

CLOSEOUT_OFFLN_DISPLAY CCloseoutOfflnOrdHelperFO::AddOrder(ORDER_INFO o, int position) {
    CLOSEOUT_OFFLN_DISPLAY row{};
    if (position != -1 && !IsAt(m_Orders, position)) return row;
    CLOSEOUT_OFF_LINE_ORDER_FO line;
    offline::BlankLine(line);
    if (position == -1)
        PutSlot(line.RecordTag, kNewRecordTag);
    else
        std::memcpy(line.RecordTag, m_Orders[position].RecordTag, sizeof line.RecordTag);
    const int16_t book = o.book_type;
    if (book == 1 || book == 2) PutSlot(line.BookType, std::to_string(book));
    if (book == 3 || book == 10) PutSlot(line.BookType, "3");
    PutSlot(line.BrokerId, FieldText(o.participant));
    PutSlot(line.AccountNo, FieldText(o.account));
    PutSlot(line.PanId, FieldText(o.pan));
    if (o.side == 1 || o.side == 2) PutSlot(line.BuySell, std::to_string(o.side));
    const std::string instrument = FieldText(o.instrument_name);
    const bool futures = IsFutures(instrument);
    PutSlot(line.InstrumentName, instrument);
    PutSlot(line.Symbol, FieldText(o.symbol));
    PutSlot(line.ExpiryDate, FieldText(o.expiry_date));
    if (!futures) {
        PutSlot(line.StrikePrice, FieldText(o.strike_price));
        PutSlot(line.OptionType, FieldText(o.option_type));
    }
    PutSlot(line.Quantity, FieldText(o.quantity));
    const std::string price = FieldText(o.price);
    const bool market = EqualsNoCase(price, StringText(kTextMarket));
    PutSlot(line.Price, market ? kMarketCode : price);
    // The order's term (1 DAY, 2 IOC, 3 GTC, 4 GTD, 5 GTDAYS) as the line's instruction.
    static constexpr int kInstructionOfTerm[] = {0, 1, 5, 2, 4, 3};
    if (o.validity >= validity::kDay && o.validity <= validity::kGoodTillDays)
        PutSlot(line.Instruction, std::to_string(kInstructionOfTerm[o.validity]));
    if (o.pro_client == 1 || o.pro_client == 2) PutSlot(line.ProCli, std::to_string(o.pro_client));
    // The edit page keeps 0 for a box left unchecked: the file says "not set".
    PutSlot(line.ColFlag, o.collateral_kind == 0 ? std::string(kColNotSet) : std::to_string(o.collateral_kind));
    PutSlot(line.Remark, FieldText(o.remarks));

    if (position == -1) {
        m_Orders.push_back(line);
        position = static_cast<int>(m_Orders.size()) - 1;
    } else {
        m_Orders[position] = line;
    }
    SetText(row.InstrumentName, instrument);
    SetText(row.Symbol, FieldText(o.symbol));
    SetText(row.ExpiryDate, FieldText(o.expiry_date));
    if (futures) {
        std::memset(row.StrikePrice, ' ', sizeof row.StrikePrice - 1);
        std::memset(row.OptionType, ' ', sizeof row.OptionType - 1);
    } else {
        SetText(row.StrikePrice, FieldText(o.strike_price));
        SetText(row.OptionType, FieldText(o.option_type));
    }
    SetText(row.Quantity, FieldText(o.quantity));
    SetText(row.Price, market ? kMarketCode : price);
    SetText(row.Note, FieldText(o.remarks));
    row.BuySell = o.side == 1 || o.side == 2 ? o.side : 0;
    SetText(row.BrokerId, FieldText(o.participant));
    SetText(row.PanId, FieldText(o.pan));
    if (o.pro_client != 1) SetText(row.AccountNo, FieldText(o.account));
    row.Index = position;
    return row;
}

int CCloseoutOfflnOrdHelperFO::GetOrder(int position, ORDER_INFO& out) {
    out = ORDER_INFO{};
    if (!IsAt(m_Orders, position)) return 0;
    RecordToOrderInfo(m_Orders[position], out);
    return 1;
}

int CCloseoutOfflnOrdHelperFO::DeleteOrder(int position) {
    if (!IsAt(m_Orders, position)) return -1;
    m_Orders.erase(m_Orders.begin() + position);
    return 0;
}

void CCloseoutOfflnOrdHelperFO::RemoveAllOrders() { m_Orders.clear(); }

bool CCloseoutOfflnOrdHelperFO::IsPlaced(int position) const {
    return IsAt(m_Orders, position) &&
           offline::HoldsPlacedResult(m_Orders[position].OrderNumber, m_Orders[position].ResultText);
}

const CLOSEOUT_OFF_LINE_ORDER_FO* CCloseoutOfflnOrdHelperFO::Line(int position) const {
    return IsAt(m_Orders, position) ? &m_Orders[position] : nullptr;
}

void CCloseoutOfflnOrdHelperFO::RecordToOrderInfo(const CLOSEOUT_OFF_LINE_ORDER_FO& r, ORDER_INFO& o) {
    o = ORDER_INFO{};
    o.operation = 5;
    SetText(o.instrument_name, TrimmedField(r.InstrumentName));
    SetText(o.symbol, TrimmedField(r.Symbol));
    SetText(o.series, "XX");
    SetText(o.expiry_date, TrimmedField(r.ExpiryDate));
    const std::string strike = TrimmedField(r.StrikePrice);
    SetText(o.strike_price, strike.empty() ? "-1" : strike);
    const std::string optionType = TrimmedField(r.OptionType);
    SetText(o.option_type, optionType.empty() ? "XX" : optionType);
    SetText(o.quantity, TrimmedField(r.Quantity));
    const std::string price = TrimmedField(r.Price);
    SetText(o.price, EqualsNoCase(price, kMarketCode) ? std::string(StringText(kTextMarket)) : price);
    SetText(o.account, SlotTextNoBlanks(r.AccountNo, sizeof r.AccountNo));
    SetText(o.participant, TrimmedField(r.BrokerId));
    SetText(o.pan, TrimmedField(r.PanId));
    SetText(o.disclosed_quantity, StringText(kTextDisclosed));
    SetText(o.min_fill_quantity, std::string(10, ' '));
    SetText(o.trigger_price, std::string(12, ' '));
    o.open_close = 'O';
    o.order_letter = 'U';
    SetText(o.remarks, TrimmedField(r.Remark));
    o.side = COfflnOrdHelper::ParseNumericField(r.BuySell) == 1 ? 1 : 2;
    const int64_t book = COfflnOrdHelper::ParseNumericField(r.BookType);
    o.book_type = book == 1 || book == 2 ? static_cast<int16_t>(book) : 0;
    const int64_t proCli = COfflnOrdHelper::ParseNumericField(r.ProCli);
    o.pro_client = proCli == 1 || proCli == 2 ? static_cast<int16_t>(proCli) : 0;
    // The line's instruction (1 DAY, 2 GTC, 3 GTDAYS, 4 GTD, 5 IOC) as the order's term.
    static constexpr int16_t kTermOfInstruction[] = {0, 1, 3, 5, 4, 2};
    const int64_t instruction = COfflnOrdHelper::ParseNumericField(r.Instruction);
    o.validity = instruction >= 1 && instruction <= 5 ? kTermOfInstruction[instruction] : 0;
    const int64_t col = COfflnOrdHelper::ParseNumericField(r.ColFlag);
    o.collateral_kind = col == 2 ? 0 : static_cast<int16_t>(col);
    o.trigger_kind = -1;
    o.fill_condition = 0;
}

// ---- Files --------------------------------------------------------------------------

int CCloseoutOfflnOrdHelperFO::LoadOrderFile(const std::string& path, std::vector<CLOSEOUT_OFFLN_DISPLAY>& rows) {
    platform::CrtFilePtr file(platform::OpenFile(path, platform::kFileRead | platform::kFileText));
    if (!file) return kOfflnCannotOpen;
    std::string text;
    for (int index = 0; offline::ReadFileLine(file.get(), text); ++index) {
        CLOSEOUT_OFF_LINE_ORDER_FO line;
        offline::ParseLine(text, line);
        UpperSlot(line.BrokerId);
        UpperSlot(line.AccountNo);
        UpperSlot(line.PanId);
        UpperSlot(line.InstrumentName);
        UpperSlot(line.Symbol);
        UpperSlot(line.ExpiryDate);
        UpperSlot(line.OptionType);
        UpperSlot(line.Price);
        KeepOnlyPlacedResults(line);
        if (!ContractExists(line)) {
            m_Orders.clear();
            rows.clear();
            return kOfflnUnknownContract;
        }
        m_Orders.push_back(line);
        rows.push_back(RowOf(line, index));
    }
    return kOfflnOk;
}

int CCloseoutOfflnOrdHelperFO::SaveOrderFile(const std::string& path) {
    std::string bytes;
    bytes.reserve(m_Orders.size() * sizeof(CLOSEOUT_OFF_LINE_ORDER_FO));
    for (const CLOSEOUT_OFF_LINE_ORDER_FO& line : m_Orders)
        bytes.append(reinterpret_cast<const char*>(&line), sizeof line);
    if (!offline::ReplaceFileWhole(path, bytes, true, Writer())) return kOfflnCannotOpen;
    m_FileName = path;
    return kOfflnOk;
}
