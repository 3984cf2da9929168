// The market by aggregate window's report: the inputs as header lines and
// the two grids side by side, for the clipboard and an export file.
#include <cstdio>

#include "depth/CMBA.h"
#include "depth/CMBAWnd.h"
#include "depth/DepthReport.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "ui/CGridCtrl.h"
#include "ui/ListExport.h"

namespace {

const std::string kPad47(47, ' ');

}  // namespace

std::vector<std::string> CMBAWnd::BuildReportHeader() {
    auto part = [](const char* label, const std::string& text) { return std::string(label) + text + "\t"; };
    std::vector<std::string> lines;
    lines.push_back(part("Instrument: ", CtrlText(kInstrument).substr(0, 19)) +
                    part("Symbol: ", CtrlText(kSymbol).substr(0, 19)) + part("Expiry: ", CtrlText(kExpiry).substr(0, 19)) +
                    part("Strike: ", CtrlText(kStrike).substr(0, 19)) +
                    part("Opt. Type: ", CtrlText(kOptionType).substr(0, 19)));
    std::string view = part("MBA View: ", CtrlText(kViews));
    const int v = static_cast<int>(GetCtrlListData(kViews));
    if (v >= CMBA::kUserCumValue && v <= CMBA::kUserWap) {
        view += part("Type: ", CtrlText(kSide));
        if (v == CMBA::kUserCumValue) view += part("Cum Value: ", CtrlText(kCumValue));
        if (v == CMBA::kUserCumQty) view += part("Cum Qty: ", CtrlText(kCumQty));
        if (v == CMBA::kUserWap) view += part("WAP: ", CtrlText(kWap));
    }
    lines.push_back(view);
    lines.push_back("Mid Price: " + LabelText(kLabelMidValue));
    return lines;
}

namespace {
// Title; each header line after an empty line; the grid pairs; an empty line; the end.
std::vector<std::string> Report(const std::string& title, const std::string& end, const std::vector<std::string>& header,
                                CGridCtrl& buy, CGridCtrl& sell, const std::string& cell, const std::string& pair) {
    std::vector<std::string> out{title};
    for (const std::string& h : header) {
        out.emplace_back();
        out.push_back(h);
    }
    depth::PairBlock(depth::GridLines(buy, true, cell), depth::GridLines(sell, true, cell), "", " " + pair, 1, out);
    out.emplace_back();
    out.push_back(end);
    return out;
}
}  // namespace

std::vector<std::string> CMBAWnd::CopyLines() {
    if (!m_pBuy) return {};
    return Report(kPad47 + "MARKET  BY  AGGREGATE REPORT", kPad47 + "End of MARKET  BY  AGGREGATE  REPORT",
                  BuildReportHeader(), *m_pBuy, *m_pSell, "\t ", "\t ");
}

std::vector<std::string> CMBAWnd::ExportLines(const std::string& path) {
    if (!m_pBuy) return {};
    const bool txt = depth::EndsWithTxt(path);
    return Report(kPad47 + "MARKET  BY  AGGREGATE  REPORT", kPad47 + "End of MARKET  BY  AGGREGATE REPORT",
                  BuildReportHeader(), *m_pBuy, *m_pSell, txt ? "       " : "      ,",
                  txt ? "      |      " : "      ,");
}

void CMBAWnd::CopyToClipboard() { platform::display::SetClipboardText(depth::JoinCrLf(CopyLines()), m_hWnd); }

bool CMBAWnd::WriteExport(const std::string& path) {
    return ui::WriteLines(path, ExportLines(path), ui::LineEnd::kCrLf);
}

void CMBAWnd::ExportData() {
    // A file that cannot be made is not reported (the export simply does not happen).
    depth::ExportThroughDialog("MBADataExport", false, [this](const std::string& path) { return WriteExport(path); });
}
