// The "Index Graph" dialog: today's recorded values of the selected index
// against time between two picked times, with the previous close as a
// reference line, a series list with colour swatches, drag zooming, value
// tool tips, a popup menu and the per-user "INDEXGRAPH" settings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/CGraph.h"
#include "charts/IndexGraphSettings.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommCtrls.h"
#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/ImageList.h"

// The dialog's five colours, in the colour scheme's order.
struct COLOR_INDEX_GRAPH {
    COLORREF panelBack = 0x000000;
    COLORREF graphArea = 0xC8C8C8;
    COLORREF axisLine = 0x000000;
    COLORREF axisText = 0x000000;
    COLORREF labelText = 0xFFFFFF;
};
static_assert(sizeof(COLOR_INDEX_GRAPH) == 20);

// One index of the dialog.
struct SERIES {
    int16_t position = 0;  // in the list; also the graph slot
    std::string name;
    COLORREF colour = 0;
    float reference = 0.0f;
};

// Where the dialog reads indices and their values; the local database unless
// a test puts its own in.
class CIndexGraphData {
public:
    virtual ~CIndexGraphData() = default;
    // Index name to previous close (hundredths).
    virtual int GetAllIndexTokens(std::map<std::string, int32_t>& closes, int32_t* count);
    // Every recorded value of an index (index units, seconds since 1970).
    virtual int GetIndexValues(const char* name, std::vector<GRAPHPOINT>& points, int32_t* count);
};

class CIndexGraph : public CDialog {
public:
    enum { IDD = 156 };
    enum : int {
        kStartLabel = 1036,
        kStartPicker = 999,
        kEndLabel = 1037,
        kEndPicker = 998,
        kSeriesLabel = 1035,
        kSeriesList = 1046,
        kExit = 1104,
    };
    enum : UINT {
        kCmdEnter = 1,
        kCmdSystemConfig = 100,
        kCmdControls = 107,
        kCmdCaption = 109,
        kCmdOpacity = 110,
        kCmdPicture = 111,
    };
    static constexpr int kPanelWidth = 115;
    static constexpr int kPanelInset = 110;
    static constexpr int kNarrowMargin = 50;
    static constexpr int kSeriesColours = 99;
    static constexpr int kDefaultColours = 20;
    static constexpr COLORREF kSwatchMask = 0xB0EA00;
    static constexpr COLORREF kRubberBand = 0xD0CCCA;
    static constexpr int kSwatchWidth = 10;
    static constexpr int kSwatchHeight = 12;

    explicit CIndexGraph(CIndexGraphData* data = nullptr);
    ~CIndexGraph() override;
    static void RegisterTemplate();
    // The open dialog (window kind 13 entry 0), or null.
    static CIndexGraph* GetOpen();

    COLOR_INDEX_GRAPH& Colours() { return m_Colours; }
    charts::CGraph* Graph() { return m_Graph.get(); }
    const std::map<std::string, SERIES>& Shown() const { return m_Shown; }
    int64_t From() const { return m_From; }
    int64_t To() const { return m_To; }
    int Opacity() const { return m_Opacity; }
    bool ControlsShown() const { return m_Controls != 0; }
    bool Fits() const { return m_Fit != 0; }
    int16_t RightMargin() const;
    const std::string& Picture() const { return m_Picture; }
    COLORREF SeriesColour(int entry) const { return m_SeriesColours[entry]; }
    const std::string& TipText() const { return m_TipText; }
    int PaintCount() const { return m_PaintCount; }
    bool TipActive() const { return m_TipActive; }
    CImageList* Swatches() { return m_Images.get(); }
    // The settings text as OnDestroy writes it.
    std::string BuildSettings() const;
    // The picture as last read (null when none or refused).
    const platform::gfx::MemorySurface* Bitmap() const { return m_Bitmap.get(); }

    // Reads a picture file: the whole file, "BM", its size field equal to its
    // size, and a header whose offsets and sizes lie inside it. Null otherwise.
    static std::shared_ptr<platform::gfx::MemorySurface> LoadBitmapFile(const std::string& path);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;

    afx_msg LRESULT OnViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSeriesClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSeriesDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnTimeChange(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnColoursChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpacityChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnExit();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SeriesClicked();
    void FillSeriesList();
    void AddSeriesItem(const SERIES& s);
    void InitGraph();
    void LoadSeries(const SERIES& s);
    void RefreshGraph();
    void LayoutControls();
    void ShowControls(bool show);
    void FillGraphArea(CDC& dc, const RECT& area);
    void DrawPicture(CDC& dc, const RECT& area);
    // The press position to the release position; false when the drag was
    // given up (capture lost or Esc).
    bool TrackRubberBand(CPoint press, CPoint& release);
    void ZoomTo(CPoint release);
    bool IsColourUsed(COLORREF colour) const;
    bool RestoreSettings();
    void ApplySettings();
    void BuildPopupMenu();
    void ToggleCaption();
    void ChoosePicture();
    bool HasCaption() const;
    void SetPickers(int64_t from, int64_t to);
    int64_t ReadPicker(int id) const;
    std::unique_ptr<CBitmap> MakeSwatch(COLORREF colour) const;
    int SelectedItem() const;
    CListCtrl* List() const;

    CIndexGraphData* m_Data;
    std::unique_ptr<CIndexGraphData> m_OwnData;
    COLOR_INDEX_GRAPH m_Colours;
    COLORREF m_SeriesColours[kSeriesColours];
    std::map<std::string, SERIES> m_Shown;
    std::unique_ptr<CImageList> m_Images;
    std::unique_ptr<charts::CGraph> m_Graph;
    std::unique_ptr<CDateTimeCtrl> m_StartPicker;
    std::unique_ptr<CDateTimeCtrl> m_EndPicker;
    int64_t m_From = 0;
    int64_t m_To = 0;
    bool m_Zoomed = false;
    bool m_FirstZoom = true;
    bool m_HasSaved = false;
    int64_t m_SavedFrom = 0;
    int64_t m_SavedTo = 0;
    CPoint m_Press{0, 0};
    int m_Controls = 1;
    int m_Fit = 1;
    std::string m_Picture;
    std::string m_LoadedPicture;
    std::shared_ptr<platform::gfx::MemorySurface> m_Bitmap;
    std::string m_RefusedPicture;  // logged once per path
    int m_Opacity = 200;
    std::unique_ptr<CToolTipCtrl> m_ToolTip;
    std::string m_TipText;
    bool m_TipActive = false;
    int m_PaintCount = 0;
    CMenu m_Menu;
    bool m_MenuBuilt = false;
    charts::INDEXGRAPH_SETTINGS m_Saved;
    bool m_HasSettings = false;
    CBrush m_Hollow;
    CBrush m_LabelBrush;
    COLORREF m_LabelBrushColour = 0;
    mutable CListCtrl m_List;
};

// Creates the dialog on first use (no parent), shows it and asks it to plot
// the named index: what the index window does. Null when it cannot be made.
CIndexGraph* ShowIndexGraph(const std::string& indexName);
