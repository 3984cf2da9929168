// "VRANCD Charts": the modeless security chart dialog of the chart thread
// (slot 6). It asks the chart data server for one contract's Day or
// Historical records, keeps them for redrawing when only the interval or the
// chart settings change, and keeps its settings from one opening to the
// next. Closing only hides it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "charts/CChartClient.h"
#include "charts/CSecChartLayout.h"
#include "charts/ChartData.h"
#include "charts/ChartInput.h"
#include "charts/ChartSeries.h"
#include "platform/chart/HotSpots.h"
#include "common/ContractSelection.h"
#include "platform/framework/CDialog.h"

namespace platform::chart {
class ChartView;
}

class CSecGraph : public CDialog, public CChartClientOwner {
public:
    enum { IDD = 211 };
    enum : int {
        kInstrument = charts::kFieldInstrument,
        kSymbol = charts::kFieldSymbol,
        kExpiry = charts::kFieldExpiry,
        kStrike = charts::kFieldStrike,
        kOptionType = 1044,
        kStatus = 1051,
        kRequest = 1196,
        kExit = 1048,
        kChartType = 1170,
        kChartTypeLabel = 1171,
        kPriceBandLabel = 1172,
        kPriceBand = 1173,
        kVolumeBars = 1200,
        kOpenInterest = 1175,
        kTrendLine = 1174,
        kFibonacci = 1214,
        kAverageType1 = 1176,
        kAverageType2 = 1177,
        kAverageType3 = 1178,
        kPeriod1 = 1179,
        kPeriod2 = 1180,
        kPeriod3 = 1181,
        kAverage1 = 1169,
        kAverage2 = 1184,
        kAverage3 = 1168,
        kUpperIndicator = 1182,
        kLowerIndicator = 1183,
        kZoomIn = 1035,
        kZoomOut = 1186,
        kPointer = 1187,
        kDay = 1166,
        kHistorical = 1167,
        kDataTypeGroup = 1215,
        kStart = charts::kFieldStart,
        kEnd = charts::kFieldEnd,
        kStartLabel = 1212,
        kEndLabel = 1213,
        kScrollBar = 1199,
        kViewer = 1201,
    };
    static constexpr UINT_PTR kRequestTimer = 1;
    static constexpr UINT kRequestTimeoutMs = 20000;
    static constexpr int kChartThread = 6;
    static constexpr int kObjectSlot = 27;

    CSecGraph();
    ~CSecGraph() override;
    static void RegisterTemplate();
    // The modeless creator of kind 67 on the chart thread: made hidden.
    static CSecGraph* CreateHidden();
    // The menu command (main thread): has the chart thread make the dialog
    // when there is none, then shows it unless it is shown already.
    static void Open();
    // The dialog's window, for other threads (null before it is made).
    static HWND Handle() { return s_hDialog.load(); }

    // ---- Protocol operations (the client calls the first ones) ----------------
    void SendRequest() override;
    void OnRead() override;
    void EnableControls(bool enable) override;
    void SetStatus(const std::string& text) override;
    void ShowBox(const std::string& text) override;
    void PrepareRequest();
    int32_t LookupContractToken() const;
    std::string BuildHistoricalKey() const;
    std::string BuildContractText(int mode) const;
    int ReceiveBlock();
    int ReceiveRemainder();
    void ProcessReplyBlock();
    void SelectSocketEvents(long events);
    void ResetData();
    void ClearData();
    void OnDataArrived();
    // Convert the records of the interval (and of the visible part of a
    // zoomed view) when the series are marked for it, then draw the chart
    // on the viewer; answer the points drawn.
    int DrawDayChart(bool fromViewPort);
    int DrawHistoricalChart(bool fromViewPort);

    // ---- The chart's decorations -------------------------------------------------
    // "RSI", "MACD", "FStoch", "SStoch" as a pane of the height; null for others.
    static platform::chart::Pane* AddIndicator(charts::CSecChartLayout& chart, const std::string& code, int height);
    // "SMA", "EMA", "WMA" when 1 < period < the points; whether one was drawn.
    static bool AddMovingAverage(charts::CSecChartLayout& chart, const std::string& type, int period,
                                 platform::chart::Colour colour);
    // The trend of the first count points, in front, without tool tips; width
    // 0 draws nothing and takes no legend key. Answers its slope.
    static double AddTrendLine(charts::CSecChartLayout& chart, const platform::chart::Series& price, int count,
                               int width, platform::chart::Colour colour);
    // The seven retracement levels of the first count points, from the
    // maximum down (rising) or the minimum up; none for a flat series.
    // Answers the levels drawn.
    static int AddFibonacci(charts::CSecChartLayout& chart, const platform::chart::Series& price, int count,
                            bool rising);
    static void AddFibonacciLevel(charts::CSecChartLayout& chart, double level, platform::chart::Colour colour,
                                  double ratio);
    // The tool tip of a hot spot: "symbol - date value" for lines and bars,
    // "symbol Op:.., Hi:.., Lo:.., Cl:.." for candles and HLOC, with decimals
    // 1 to 7 as given and 2 for any other.
    static std::string TooltipText(const platform::chart::HotSpotPoint& p, const std::string& symbol, int decimals,
                                   bool intraday);
    static platform::chart::HotSpotText TooltipFormat(const std::string& symbol, int decimals, bool intraday);
    void Show();

    // ---- What tests and the program read --------------------------------------
    const charts::CChartStore& Store() const { return m_Store; }
    std::string StatusText() const { return Text(kStatus); }
    int DataKind() const { return m_nDataKind; }
    int DrawnCount() const { return m_nDrawn; }
    const charts::CHART_SERIES& DrawnSeries() const { return m_Series; }
    bool TrendUp() const { return m_bTrendUp; }
    // The main pane's height and the left margin of the chart drawn last.
    int MainHeight() const { return m_nMainHeight; }
    int LeftMargin() const { return m_nLeftMargin; }
    bool IsRequestPending() const { return m_bTimerRunning; }
    CChartClient& Client() { return m_Client; }
    // Where "today" ("DDMMMYYYY") and the contract to preset come from; the
    // host clock and the current contract source unless a test sets them.
    void SetTodaySource(std::function<std::string()> today) { m_Today = std::move(today); }
    void SetSelectionSource(std::function<int(CONTRACT_SELECTION&)> source) { m_Selection = std::move(source); }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnClose();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnRequest();
    afx_msg void OnDay();
    afx_msg void OnHistorical();
    afx_msg void OnExit();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnPointer();
    afx_msg void OnInstrumentChange();
    afx_msg void OnStartEdit();
    afx_msg void OnEndEdit();
    afx_msg void OnExpiryEdit();
    afx_msg void OnSettingChange();
    afx_msg void OnViewPortChanged();
    afx_msg void OnChartMouseMove();
    DECLARE_MESSAGE_MAP()

private:
    // What is kept from one opening to the next.
    struct SAVED_SETTINGS {
        int firstOpening = 1;
        int dataKind = CHART_REQ_DAY;
        std::array<int, 7> checks{};  // 1200, 1175, 1174, 1214, 1169, 1184, 1168
        std::array<std::string, 7> lists{"Trade Price", "None", "None", "None", "Simple", "Simple", "Simple"};
        std::array<std::string, 3> periods{};
    };

    void CloseDialog();
    void MarkShown();
    void SaveSettings();
    void RestoreSettings();
    void FillInstruments();
    void FillKindLists(int kind, bool keepTexts);
    void SetIntervalDefaults(int kind);
    void ApplyPeriodEnabling();
    void PresetContract();
    void OnIntervalEdit(int id);
    void ApplyTyping(int id, charts::TYPED_TEXT (*rule)(const std::string&, int));
    // Runs the request's checks: true when the server must be asked.
    bool DecideRequest();
    bool DecideDayRequest();
    bool DecideHistoricalRequest();
    void FailField(const charts::FIELD_FAULT& fault, bool resetData);
    void Redraw(bool fromViewPort);
    // Bounds in 64 bits: a day's end past a record's time may not fit 32.
    void RebuildSeries(bool fromViewPort, int64_t low, int64_t high);
    void BuildChart();
    std::string SelectedCode(int id) const;
    // The zoom buttons' interval check: false (with its message, no zooming
    // and the scroll bar off) when the fields name no interval.
    bool CheckZoomInterval();
    bool IntervalChanged() const;
    void StopTimer();
    void ResetScrollAndViewPort();
    platform::chart::ChartView* Viewer() const;
    charts::CHART_CONTRACT Contract() const;
    std::string TodayText() const;
    int ContractCode() const;
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    void Enable(int id, bool on);
    bool Checked(int id) const;
    void Check(int id, bool on);
    void FillList(int id, const std::vector<std::pair<const char*, const char*>>& entries, const std::string& wanted);
    std::string SelectedText(int id) const;

    static std::atomic<HWND> s_hDialog;

    CChartClient m_Client;
    charts::CChartStore m_Store;
    int m_nDataKind = CHART_REQ_DAY;
    uint8_t m_Block[kChartBlockSize] = {};
    int m_nBlockFilled = 0;  // bytes of a partly read block
    bool m_bTimerRunning = false;
    // The request's contract.
    int32_t m_nToken = 0;
    std::string m_Key;
    std::string m_HeldText;  // the mode-0 text of the records held
    std::string m_SymbolText;
    std::string m_Caption;
    int m_nDecimals = 4;
    // The interval drawn last.
    int m_nDrawnStart = -1;  // Day: minutes of the day
    int m_nDrawnEnd = -1;
    int32_t m_nDrawnStartDate = 0;  // Historical: exchange times of 14:30
    int32_t m_nDrawnEndDate = 0;
    int32_t m_nAskedStartDate = 0;
    int32_t m_nAskedEndDate = 0;
    int m_nLastRecordMinutes = -1;  // the last Day record's hour and minute
    std::array<std::string, 3> m_DrawnPeriods;
    int m_nDrawn = 0;
    int m_nFiltered = 0;
    int m_nFirst = 0;
    bool m_bRebuild = true;
    bool m_bFindFirst = true;
    bool m_bImageMapAllowed = true;
    bool m_bImageMapWanted = false;
    bool m_bTrendUp = true;
    charts::CHART_SERIES m_Series;
    int m_nMainHeight = 0;
    int m_nLeftMargin = 0;
    double m_dDayZoomLimit = 60.0;
    double m_dHistoricalZoomLimit = 259200.0;
    bool m_bEditing = false;
    SAVED_SETTINGS m_Saved;
    std::function<std::string()> m_Today;
    std::function<int(CONTRACT_SELECTION&)> m_Selection;
};
