/*
 * Implements the combiner's settings bars: a shared base that keeps one CombineSettings record,
 * read from a profile when built and written back when destroyed, and the grid bar that edits that
 * record. Each control handler builds a new record through a settings rule (With…, Step…,
 * FitCellsToCanvas) and stores it. It then shows the record in the controls with m_quiet set, so
 * the controls' own change notifications are ignored. Depending on the control, it runs a full or
 * light pass through RunBarLayout and copies the record into every peer through TakeSettings.
 * Typed boxes change the record on each keystroke but lay out only when the box settles; buttons
 * lay out at once unless a long press is held; the margin slider lays out on release.
 */
#include "DialogBarCombine.h"
#include <algorithm>
#include "CombineBarsIds.h"
#include "CombineLayout.h"
#include "CombineView.h"
#include "DlgCanvasSize.h"
#include "DlgControls.h"
#include "PagesManage.h"
#include "SplitBarIds.h"
#include "ZVUILibApp.h"

namespace {

// Profile section that CAppCombineProfile reads and writes every key under.
const wchar_t kSection[] = L"Combine";

struct Caption {
    int id;
    const wchar_t* text;
};
// Caption texts are written, translated, by UpdateTexts each time it runs.
const Caption kCaptions[] = {
    {IDC_COMBINE_MARGIN_LABEL, L"Outer Margin"}, {IDC_COMBINE_ROWS_LABEL, L"Rows"},
    {IDC_COMBINE_COLUMNS_LABEL, L"Columns"},     {IDC_COMBINE_CELL_WIDTH_LABEL, L"Cell width"},
    {IDC_COMBINE_CELL_HEIGHT_LABEL, L"Cell height"}, {IDC_COMBINE_ROTATE, L"Rotate 90\u00B0"},
};
// The entry order is the combo index that ShowPresetLists and OnSizeModeChange compare with the
// kSize… constants, so the list must stay in step with them.
const wchar_t* const kSizeModes[] = {L"Set the reference size", L"Set to first photo size", L"Set to big photo size",
                                     L"Set to small photo size", L"Fixed size canvas"};
// Shown untranslated; the selected index goes to WithCellPreset.
const wchar_t* const kCellPresets[] = {L"320\u00D7240", L"400\u00D7240", L"640\u00D7480", L"720\u00D7405", L"800\u00D7480"};
// The plain pixel sizes stay as they are; the paper names and the custom entry are translated.
const struct {
    const wchar_t* text;
    bool translated;
} kCanvasPresets[] = {{L"1280 \u00D7 720", false}, {L"1600 \u00D7 900", false}, {L"1920 \u00D7 1080", false},
                      {L"A4,Landscape", true},     {L"A4,Portrait", true},    {L"B5,Landscape", true},
                      {L"B5,Portrait", true},      {L"Custom canvas size", true}};

// Pairs a button's control id with a bitmap resource; OnInitDialog loads each pair into its
// button.
struct ButtonPicture {
    int control;
    UINT picture;
};
const ButtonPicture kButtonPictures[] = {
    {IDC_COMBINE_ROWS_PLUS, IDB_COMBINE_PLUS},    {IDC_COMBINE_ROWS_MINUS, IDB_COMBINE_MINUS},
    {IDC_COMBINE_COLUMNS_PLUS, IDB_COMBINE_PLUS}, {IDC_COMBINE_COLUMNS_MINUS, IDB_COMBINE_MINUS},
    {IDC_COMBINE_GRID2, IDB_SPLIT_GRID2},         {IDC_COMBINE_GRID3, IDB_SPLIT_GRID3},
    {IDC_COMBINE_GRID4, IDB_SPLIT_GRID4},
};

// The largest side of a square canvas the budget allows.
int LargestSquareSide(int64_t budget)
{
    // Counts up from 1 while the next square still fits, so it runs about the square root of the
    // budget times: a budget of 10 gives 3 (4×4 = 16 is over), and any budget below 4 gives 1.
    int64_t side = 1;
    while ((side + 1) * (side + 1) <= budget)
        ++side;
    return int(side);
}

} // namespace

int CAppCombineProfile::GetInt(const wchar_t* key, int defaultValue)
{
    // Without an application object the default is returned, and WriteInt drops the value.
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(kSection, key, defaultValue)) : defaultValue;
}

void CAppCombineProfile::WriteInt(const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSection, key, value);
}

// A flat picture button that shows its picture on the bar.
void SetCombineButtonPicture(CWnd& bar, int control, UINT picture)
{
    // One 16×16 image is extracted as the icon; if the bitmap fails to load, the button keeps what
    // it had.
    CBCGPToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    CWnd* item = bar.GetDlgItem(control);
    // FromHandlePermanent finds only a control that is already attached to an MFC object (as
    // DDX_Control does), so a control that was never subclassed gets no picture.
    auto* button = item ? DYNAMIC_DOWNCAST(CBCGPButton, CWnd::FromHandlePermanent(item->GetSafeHwnd())) : nullptr;
    if (button && images.Load(picture))
        button->SetImage(images.ExtractIcon(0), TRUE);
}

static COLORREF OutlineOf(const CombineSettings& s)
{
    // RGBQUAD stores blue, green, red, while RGB packs them into a COLORREF in its own order.
    return RGB(s.outlineColour.rgbRed, s.outlineColour.rgbGreen, s.outlineColour.rgbBlue);
}

bool RunBarLayout(ICombineBarHost* host, CombineSettings& settings, COLORREF outlineColour, bool full)
{
    // Without a host or a view, playback is not stopped and no pass runs: the result is false and
    // the record is untouched.
    CCombineView* view = host ? host->CombineView() : nullptr;
    if (view)
        host->StopPlayback();
    // The record is passed by reference, so the pass can change it; callers sync peers only after
    // it returns.
    return view && RunCombineLayout(settings, outlineColour, host->CombineModel(), *view, full);
}

IMPLEMENT_DYNAMIC(CCombineSettingsBar, CZVDialogBar)

BEGIN_MESSAGE_MAP(CCombineSettingsBar, CZVDialogBar)
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnValueSettled)
END_MESSAGE_MAP()

CCombineSettingsBar::CCombineSettingsBar(CombineProfile* profile) : m_profile(profile ? profile : &m_appProfile)
{
    // The record is valid before any window exists; ShowSettings returns early until m_hWnd is
    // set, and OnInitDialog shows it later.
    LoadSettings();
}

CCombineSettingsBar::~CCombineSettingsBar()
{
    // Saves whatever the record holds at that moment, including values a peer handed over through
    // TakeSettings.
    SaveSettings();
}

void CCombineSettingsBar::LoadSettings()
{
    m_settings = LoadCombineSettings(*m_profile);
}

void CCombineSettingsBar::SaveSettings()
{
    SaveCombineSettings(m_settings, *m_profile);
}

void CCombineSettingsBar::TakeSettings(const CombineSettings& settings)
{
    // Does not call SyncPeers, so bars that list each other as peers hand a record on only one hop
    // instead of bouncing it back and forth.
    m_settings = settings;
    ShowSettings();
}

void CCombineSettingsBar::SyncPeers()
{
    // Each peer receives the whole record by const reference; the pointers are not owned and must
    // outlive this bar's use of them.
    for (ICombineSettingsBar* peer : m_peers)
        peer->TakeSettings(m_settings);
}

COLORREF CCombineSettingsBar::OutlineColour()
{
    return OutlineOf(m_settings);
}

bool CCombineSettingsBar::ApplyLayout()
{
    // The counter moves only on a successful pass, and peers are synced after it because the pass
    // may have changed the record.
    if (!RunBarLayout(m_host, m_settings, OutlineColour(), true))
        return false;
    ++m_fullPasses;
    SyncPeers();
    return true;
}

bool CCombineSettingsBar::RefreshLayout()
{
    // No sync here; Released syncs after the light pass.
    if (!RunBarLayout(m_host, m_settings, OutlineColour(), false))
        return false;
    ++m_lightPasses;
    return true;
}

void CCombineSettingsBar::ShowNumbers(std::initializer_list<NumberBox> boxes)
{
    for (const NumberBox& n : boxes) {
        // A box the user is still typing in keeps what was typed until its own settle, whatever
        // other box or bar settles meanwhile: a value put in now (the typed one cut to its range,
        // or one in an emptied box) would take the next keys' place or sit before them (54 and
        // 30 typed after it made 200, then 0; 20 and a typed 2 made 220). The settle shows the
        // value in force.
        if (StillTyping(n.id))
            continue;
        // A focused box that already reads the value is left as it is, so its caret and selection
        // do not jump.
        if (Emptied(n.id) || ReadNumber(n.id) != n.value || GetFocus() != GetDlgItem(n.id))
            SetDlgItemInt(n.id, UINT(n.value), FALSE);
    }
}

bool CCombineSettingsBar::Emptied(int id) const
{
    // A missing control counts as not emptied.
    const CWnd* box = GetDlgItem(id);
    return box && box->GetWindowTextLength() == 0;
}

bool CCombineSettingsBar::StillTyping(int id) const
{
    const CWnd* box = GetDlgItem(id);
    // Only a box attached to a CKQNumEdit can report a pending settle; any other control counts as
    // not typing.
    const auto* edit = box ? DYNAMIC_DOWNCAST(CKQNumEdit, CWnd::FromHandlePermanent(box->m_hWnd)) : nullptr;
    return edit && edit->IsSettling();
}

int CCombineSettingsBar::ReadNumber(int id) const
{
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(id, &ok, FALSE);
    // Text that is not an unsigned number reads as 0; larger values are capped, so 4294967295
    // reads as 2147483647.
    return ok ? int(std::min<UINT>(value, INT32_MAX)) : 0;
}

void CCombineSettingsBar::Edited(const CombineSettings& next)
{
    // No layout here; the pass runs when the box settles (OnValueSettled).
    m_settings = next;
    ShowSettings();
    SyncPeers();
}

void CCombineSettingsBar::Released(const CombineSettings& next, bool full)
{
    m_settings = next;
    // The controls show the value the rule allowed before the pass runs.
    ShowSettings();
    if (full)
        ApplyLayout();
    else
        RefreshLayout();
    SyncPeers();
}

LRESULT CCombineSettingsBar::OnValueSettled(WPARAM, LPARAM)
{
    // A box left empty shows the value in force again.
    ShowSettings();
    // A full pass, which also syncs the peers.
    ApplyLayout();
    return 0;
}

IMPLEMENT_DYNAMIC(CDialogBarCombine, CCombineSettingsBar)

BEGIN_MESSAGE_MAP(CDialogBarCombine, CCombineSettingsBar)
    ON_EN_CHANGE(IDC_COMBINE_MARGIN, OnMarginChange)
    ON_EN_CHANGE(IDC_COMBINE_ROWS, OnRowsChange)
    ON_EN_CHANGE(IDC_COMBINE_COLUMNS, OnColumnsChange)
    ON_EN_CHANGE(IDC_COMBINE_CELL_WIDTH, OnCellWidthChange)
    ON_EN_CHANGE(IDC_COMBINE_CELL_HEIGHT, OnCellHeightChange)
    ON_BN_CLICKED(IDC_COMBINE_ROWS_PLUS, OnRowsPlus)
    ON_BN_CLICKED(IDC_COMBINE_ROWS_MINUS, OnRowsMinus)
    ON_BN_CLICKED(IDC_COMBINE_COLUMNS_PLUS, OnColumnsPlus)
    ON_BN_CLICKED(IDC_COMBINE_COLUMNS_MINUS, OnColumnsMinus)
    ON_BN_CLICKED(IDC_COMBINE_GRID2, OnGrid2)
    ON_BN_CLICKED(IDC_COMBINE_GRID3, OnGrid3)
    ON_BN_CLICKED(IDC_COMBINE_GRID4, OnGrid4)
    ON_BN_CLICKED(IDC_COMBINE_ROTATE, OnRotate)
    ON_CBN_SELCHANGE(IDC_COMBINE_SIZE_MODE, OnSizeModeChange)
    ON_CBN_SELCHANGE(IDC_COMBINE_CANVAS_PRESET, OnCanvasPresetChange)
    ON_CBN_SELCHANGE(IDC_COMBINE_CELL_PRESET, OnCellPresetChange)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_COMBINE_MARGIN_SLIDER, OnMarginReleased)
    ON_MESSAGE(WM_KQ_LONGPRESS_DOWN, OnLongPressDown)
    ON_MESSAGE(WM_KQ_LONGPRESS_UP, OnLongPressUp)
END_MESSAGE_MAP()

void CDialogBarCombine::DoDataExchange(CDataExchange* pDX)
{
    CZVDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBINE_MARGIN, m_editMargin);
    DDX_Control(pDX, IDC_COMBINE_ROWS, m_editRows);
    DDX_Control(pDX, IDC_COMBINE_COLUMNS, m_editColumns);
    DDX_Control(pDX, IDC_COMBINE_CELL_WIDTH, m_editWidth);
    DDX_Control(pDX, IDC_COMBINE_CELL_HEIGHT, m_editHeight);
    DDX_Control(pDX, IDC_COMBINE_ROWS_PLUS, m_btnRowsPlus);
    DDX_Control(pDX, IDC_COMBINE_ROWS_MINUS, m_btnRowsMinus);
    DDX_Control(pDX, IDC_COMBINE_COLUMNS_PLUS, m_btnColumnsPlus);
    DDX_Control(pDX, IDC_COMBINE_COLUMNS_MINUS, m_btnColumnsMinus);
    DDX_Control(pDX, IDC_COMBINE_GRID2, m_btnGrid2);
    DDX_Control(pDX, IDC_COMBINE_GRID3, m_btnGrid3);
    DDX_Control(pDX, IDC_COMBINE_GRID4, m_btnGrid4);
    DDX_Control(pDX, IDC_COMBINE_ROTATE, m_btnRotate);
    DDX_Control(pDX, IDC_COMBINE_SIZE_MODE, m_comboSizeMode);
    DDX_Control(pDX, IDC_COMBINE_CELL_PRESET, m_comboCellPreset);
    DDX_Control(pDX, IDC_COMBINE_CANVAS_PRESET, m_comboCanvasPreset);
    DDX_Control(pDX, IDC_COMBINE_MARGIN_SLIDER, m_sliderMargin);
}

BOOL CDialogBarCombine::OnInitDialog()
{
    // Quiet before the controls are created and filled, so the change notifications they send
    // during setup leave the record alone.
    m_quiet = true;
    CZVDialogBar::OnInitDialog();
    UpdateData(FALSE);
    EnableVisualManagerStyle(TRUE);
    for (const ButtonPicture& b : kButtonPictures)
        SetCombineButtonPicture(*this, b.control, b.picture);
    UpdateTexts();
    for (CKQNumEdit* edit : {&m_editMargin, &m_editRows, &m_editColumns, &m_editWidth, &m_editHeight})
        edit->m_bNotifyParent = TRUE;
    // Rows and columns are never below 1, so no cell size divides by 0; their tops follow the
    // budget (ShowSettings).
    m_editMargin.SetMinMax(0, m_settings.marginLimit);
    m_sliderMargin.SetRange(0, m_settings.marginLimit, TRUE);
    // The record passes through Recalculated once, before its first show.
    m_settings = Recalculated(m_settings);
    // Runs after UpdateTexts has filled the size mode list, because it reads that list's
    // selection.
    ShowPresetLists();
    ShowSettings();
    m_quiet = false;
    return TRUE;
}

void CDialogBarCombine::UpdateTexts()
{
    // May be called before the window exists; it then does nothing.
    if (!m_hWnd)
        return;
    // The previous quiet state is restored at the end, so a call from OnInitDialog, which is
    // already quiet, stays quiet.
    const bool quiet = m_quiet;
    m_quiet = true;
    for (const Caption& c : kCaptions)
        SetDlgItemText(c.id, TranslateString(c.text));
    // Refilling keeps the selected index (after a language change the same entry stays chosen); no
    // selection (-1) becomes entry 0.
    const auto fill = [](CBCGPComboBox& list, auto&& items) {
        const int kept = std::max(0, list.GetCurSel());
        list.ResetContent();
        for (const auto& item : items)
            list.AddString(item);
        list.SetCurSel(kept);
    };
    std::vector<CString> modes, cells, canvases;
    for (const wchar_t* mode : kSizeModes)
        modes.push_back(TranslateString(mode));
    for (const wchar_t* cell : kCellPresets)
        cells.push_back(cell);
    for (const auto& canvas : kCanvasPresets)
        canvases.push_back(canvas.translated ? CString(TranslateString(canvas.text)) : CString(canvas.text));
    fill(m_comboSizeMode, modes);
    fill(m_comboCellPreset, cells);
    fill(m_comboCanvasPreset, canvases);
    // The size text is rebuilt into the record, so ShowSettings and the peers show the same text.
    m_settings.sizeText = CanvasSizeText(m_settings);
    SetDlgItemText(IDC_COMBINE_SIZE_TEXT, m_settings.sizeText.c_str());
    KQSetCtrlWidth(this);
    m_quiet = quiet;
}

void CDialogBarCombine::ShowPresetLists()
{
    const bool fixed = m_settings.fixedCanvas != 0;
    // A size mode list with no selection (-1) also counts as a reference mode.
    const bool reference = m_comboSizeMode.GetCurSel() <= kSizeReference;
    // The canvas presets show only for a fixed canvas; the cell presets show only for a free
    // canvas in a reference mode. Example: fixed canvas → canvas list only; free canvas on "Set to
    // first photo size" → neither list.
    m_comboCanvasPreset.ShowWindow(fixed ? SW_SHOW : SW_HIDE);
    m_comboCellPreset.ShowWindow(!fixed && reference ? SW_SHOW : SW_HIDE);
}

int CDialogBarCombine::CanvasPreset() const
{
    // With no selection, preset 0 is passed to the rules.
    return std::max(0, m_comboCanvasPreset.GetCurSel());
}

void CDialogBarCombine::ShowSettings()
{
    if (!m_hWnd)
        return;
    const bool quiet = m_quiet;
    m_quiet = true;
    ShowNumbers({{IDC_COMBINE_MARGIN, m_settings.margin},
                 {IDC_COMBINE_ROWS, m_settings.rows},
                 {IDC_COMBINE_COLUMNS, m_settings.columns},
                 {IDC_COMBINE_CELL_WIDTH, m_settings.cellWidth},
                 {IDC_COMBINE_CELL_HEIGHT, m_settings.cellHeight}});
    // Setting the slider's position sends no capture release, so OnMarginReleased does not run
    // from here.
    m_sliderMargin.SetPos(m_settings.margin);
    SetDlgItemText(IDC_COMBINE_SIZE_TEXT, m_settings.sizeText.c_str());
    // The counts the budget allows with the other count as it is.
    const int32_t limit = std::max(1, m_settings.cellLimit);
    // Example: a cellLimit of 12 with 5 columns gives rows a top of 12 / 5 = 2. A count or limit
    // of 0 counts as 1, so the top is never below 1.
    m_editRows.SetMinMax(1, std::max(1, limit / std::max(1, m_settings.columns)));
    m_editColumns.SetMinMax(1, std::max(1, limit / std::max(1, m_settings.rows)));
    m_quiet = quiet;
}

void CDialogBarCombine::Stepped(const CombineSettings& next)
{
    // A button that changes nothing (a count at its limit, the grid already chosen) lays
    // nothing out.
    const CombineSettings& s = m_settings;
    // Only the size and count fields are compared; any other field that differs still counts as
    // the same.
    const bool same = next.rows == s.rows && next.columns == s.columns && next.cellWidth == s.cellWidth &&
                      next.cellHeight == s.cellHeight && next.margin == s.margin && next.canvasWidth == s.canvasWidth &&
                      next.canvasHeight == s.canvasHeight;
    m_settings = next;
    ShowSettings();
    // applyImmediately is 0 while a long press is held (OnLongPressDown), so repeated steps during
    // the hold are only shown.
    if (!same && m_settings.applyImmediately)
        ApplyLayout();
    // Peers are synced even when nothing changed or no pass ran.
    SyncPeers();
}

void CDialogBarCombine::OnMarginChange()
{
    // An emptied box changes nothing; the margin goes through FitCellsToCanvas so that, on a fixed
    // canvas, the cells give way.
    if (!m_quiet && !Emptied(IDC_COMBINE_MARGIN))
        Edited(FitCellsToCanvas(WithMargin(m_settings, ReadNumber(IDC_COMBINE_MARGIN)), CanvasPreset()));
}

void CDialogBarCombine::OnRowsChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_ROWS))
        Edited(FitCellsToCanvas(WithRows(m_settings, ReadNumber(IDC_COMBINE_ROWS)), CanvasPreset()));
}

void CDialogBarCombine::OnColumnsChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_COLUMNS))
        Edited(FitCellsToCanvas(WithColumns(m_settings, ReadNumber(IDC_COMBINE_COLUMNS)), CanvasPreset()));
}

void CDialogBarCombine::OnCellWidthChange()
{
    // Cell width and height are not fitted to the canvas, unlike margin, rows and columns.
    if (!m_quiet && !Emptied(IDC_COMBINE_CELL_WIDTH))
        Edited(WithCellWidth(m_settings, ReadNumber(IDC_COMBINE_CELL_WIDTH)));
}

void CDialogBarCombine::OnCellHeightChange()
{
    if (!m_quiet && !Emptied(IDC_COMBINE_CELL_HEIGHT))
        Edited(WithCellHeight(m_settings, ReadNumber(IDC_COMBINE_CELL_HEIGHT)));
}

void CDialogBarCombine::OnRowsPlus()
{
    Stepped(StepRows(m_settings, 1, CanvasPreset()));
}

void CDialogBarCombine::OnRowsMinus()
{
    Stepped(StepRows(m_settings, -1, CanvasPreset()));
}

void CDialogBarCombine::OnColumnsPlus()
{
    Stepped(StepColumns(m_settings, 1, CanvasPreset()));
}

void CDialogBarCombine::OnColumnsMinus()
{
    Stepped(StepColumns(m_settings, -1, CanvasPreset()));
}

void CDialogBarCombine::OnGrid2()
{
    // The grid size (2, 3 or 4) goes to WithGrid with the current canvas preset.
    Stepped(WithGrid(m_settings, 2, CanvasPreset()));
}

void CDialogBarCombine::OnGrid3()
{
    Stepped(WithGrid(m_settings, 3, CanvasPreset()));
}

void CDialogBarCombine::OnGrid4()
{
    Stepped(WithGrid(m_settings, 4, CanvasPreset()));
}

LRESULT CDialogBarCombine::OnLongPressDown(WPARAM, LPARAM)
{
    ShowSettings();
    // The hold's repeated steps are then only shown; since applyImmediately is part of the record,
    // the steps' SyncPeers copies the 0 into the other bars as well.
    m_settings.applyImmediately = 0;
    return 0;
}

LRESULT CDialogBarCombine::OnLongPressUp(WPARAM, LPARAM)
{
    ShowSettings();
    // The click that follows the release lays out the value the hold reached, once.
    m_settings.applyImmediately = 1;
    return 0;
}

void CDialogBarCombine::OnMarginReleased(NMHDR*, LRESULT* pResult)
{
    // A fixed canvas keeps its size: the cells give way to the margin, and cells of another
    // size need their pictures rendered again.
    const CombineSettings next = FitCellsToCanvas(WithMargin(m_settings, m_sliderMargin.GetPos()), CanvasPreset());
    // The pass is full only when the cell size changed: on a free canvas the same cells just move,
    // so a light pass is enough.
    Released(next, next.cellWidth != m_settings.cellWidth || next.cellHeight != m_settings.cellHeight);
    *pResult = 0;
}

void CDialogBarCombine::OnSizeModeChange()
{
    const int mode = m_comboSizeMode.GetCurSel();
    // Quiet is checked so that refills during UpdateTexts and OnInitDialog do not apply a mode.
    if (mode < 0 || m_quiet)
        return;
    SIZE picture = {0, 0};
    // Only the picture modes take a picture size; any other mode, no host, or an empty picture
    // list passes {0, 0}. Example: widths 800, 1200, 1200 → the widest picks index 1 (a strict >
    // keeps the first 1200), and the narrowest picks 800.
    if (m_host && mode >= kSizeFirstPicture && mode <= kSizeNarrowestPicture) {
        const std::vector<SIZE> sizes = m_host->PictureSizes();
        for (size_t i = 0; i < sizes.size(); ++i) {
            // The first one wins a tie.
            if (i == 0 || (mode == kSizeWidestPicture && sizes[i].cx > picture.cx) ||
                (mode == kSizeNarrowestPicture && sizes[i].cx < picture.cx))
                picture = sizes[i];
            if (mode == kSizeFirstPicture)
                break;
        }
    }
    // No cell preset selected counts as preset 0.
    m_settings = WithSizeMode(m_settings, mode, std::max(0, m_comboCellPreset.GetCurSel()), CanvasPreset(), picture);
    // List visibility follows the new mode before the record is shown.
    ShowPresetLists();
    ShowSettings();
    // A full pass runs for every mode choice, even one that matches the current mode.
    ApplyLayout();
    SyncPeers();
}

void CDialogBarCombine::OnCellPresetChange()
{
    const int preset = m_comboCellPreset.GetCurSel();
    if (preset < 0 || m_quiet)
        return;
    Stepped(WithCellPreset(m_settings, preset));
}

void CDialogBarCombine::OnCanvasPresetChange()
{
    const int preset = m_comboCanvasPreset.GetCurSel();
    if (preset < 0 || m_quiet)
        return;
    if (preset != kCanvasCustom) {
        // A plain preset goes through Stepped, which lays out only if the canvas or cells changed.
        Stepped(WithCanvasPreset(m_settings, preset));
        return;
    }
    CDlgCanvasSize dialog(this);
    // Cancel leaves the record unchanged; the list still shows the custom entry.
    if (dialog.DoModal() != IDOK)
        return;
    const CDlgCanvasSize::Canvas canvas = dialog.GetCanvas();
    // Per centimetre is turned into per inch: 118.11 per cm gives about 300 per inch.
    const double perInch = dialog.m_nResolutionUnit == newpicture::RES_PER_CM ? dialog.m_dResolution * 2.54
                                                                                : dialog.m_dResolution;
    CombineSettings next = m_settings;
    // The canvas in whole pixels as the dialog rounded them; over the budget or the side cap
    // nothing changes and the user is told the largest size.
    if (int64_t(canvas.width) * canvas.height > m_settings.pixelBudget ||
        !ApplyCustomCanvas(next, canvas.width, canvas.height, kUnitPixels, perInch, false)) {
        CString note;
        // The note names the largest square within the budget: a budget of 100000000 gives 10000 ×
        // 10000.
        const int side = LargestSquareSide(m_settings.pixelBudget);
        note.Format(TranslateString(L"The canvas is too large. The largest canvas is %d\u00D7%d pixels."), side, side);
        BCGPMessageBox(note, MB_OK | MB_ICONWARNING);
        return;
    }
    // The view gets the dialog's colour at the grid's canvas size before the record is stored and
    // laid out; with no view, only the record changes.
    if (CCombineView* view = m_host ? m_host->CombineView() : nullptr) {
        const CombineCanvas grid = CanvasOf(next);
        view->SetCanvasColor(canvas.colour, long(grid.width), long(grid.height));
    }
    m_settings = next;
    ShowSettings();
    ApplyLayout();
    SyncPeers();
}

void CDialogBarCombine::OnRotate()
{
    // Rotation goes through Stepped, so it lays out only if a size or count actually changed.
    Stepped(Rotated(m_settings));
}
