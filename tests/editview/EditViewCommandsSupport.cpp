/*
 * Test helpers for the edit view tests: single-colour pictures, layer comparisons and a driver for
 * modal dialogs. ActOnDialog stores a one-shot action and starts a 30 ms thread timer. Each Tick
 * looks for a visible, enabled dialog-class window on this thread; once it finds one, it stops the
 * timer, counts the run and calls the action, so each arming acts at most once. SetUp builds the
 * 600 x 400 view with the counting host installed, and TearDown stops the driver before removing
 * the host and destroying the window.
 */
#include "EditViewCommandsTest.h"
#include "SameLayer.h"
#include "WindowTestApp.h"

namespace editviewtest {

namespace {

// The pending action, empty once Tick has taken it, so no later tick can run it a second time.
std::function<void(HWND)> g_act;
UINT_PTR g_timer = 0;
int g_acted = 0;

// "#32770" is the system class of dialog boxes and message boxes; returning FALSE ends the
// enumeration at the first match.
BOOL CALLBACK FindShownDialog(HWND wnd, LPARAM found)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(wnd, cls, 16);
    if (::IsWindowVisible(wnd) && ::IsWindowEnabled(wnd) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = wnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !g_act)
        return;
    // The timer stops before the action runs, so a tick arriving during the action's own message
    // handling cannot act again.
    StopActing();
    ++g_acted;
    // The action is moved out before the call, so an action that re-arms through ActOnDialog keeps
    // the new action rather than losing it.
    std::function<void(HWND)> act;
    act.swap(g_act);
    act(dialog);
}

} // namespace

CZVImage Plain(long width, long height, COLORREF colour)
{
    CZVImage p;
    p.Create(width, height, 24);
    p.SetRectColor(RECT{0, 0, width, height}, CxImage::RGBtoRGBQUAD(colour));
    return p;
}

bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    return layertest::SameLayerPicture(a, b);
}

void ActOnDialog(std::function<void(HWND)> act)
{
    StopActing();
    g_act = std::move(act);
    g_acted = 0;
    // A windowless thread timer's WM_TIMER is dispatched by any message loop on this thread,
    // including a dialog's modal loop; that is how Tick runs while the view is blocked.
    g_timer = ::SetTimer(nullptr, 0, 30, Tick);
}

int DialogsActedOn()
{
    return g_acted;
}

void StopActing()
{
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_timer = 0;
}

void AnswerBox(int button)
{
    // Posting instead of sending lets the message box take the click from its own loop after Tick
    // returns.
    ActOnDialog([button](HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); });
}

void Type(HWND dialog, int id, const wchar_t* text)
{
    ::SetDlgItemTextW(dialog, id, text);
}

void Click(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void EditViewTest::SetUp()
{
    SetEditorHost(&host);
    ASSERT_TRUE(view.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400, nullptr, nullptr));
    view.UpdateClientRect();
    ASSERT_TRUE(view.doc.OpenImage(Plain(400, 300, RGB(255, 255, 255))));
    view.doc.zoom = 1.0f;
    view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    view.Recompose();
    // Zeroed after setup, so tests count only the refreshes their own steps cause.
    host.refreshes = 0;
}

void EditViewTest::TearDown()
{
    // The timer is killed before the host and window go, so no tick acts on a destroyed view.
    StopActing();
    SetEditorHost(nullptr);
    view.DestroyWindow();
    PumpPending();
}

int EditViewTest::AddLayer(long width, long height, int x, int y, COLORREF colour)
{
    CLayerDocument& doc = view.doc;
    EXPECT_TRUE(doc.AddImageLayer(Plain(width, height, colour), FALSE));
    CLayerInfo* layer = doc.layers.GetCurrentLayer();
    // Picture pixels are scaled by zoom and offset by the canvas corner: x = 10 at zoom 1 with
    // canvas left 100 gives 110.
    layer->location = ZVPOINTF{doc.canvasRect.left + x * doc.zoom, doc.canvasRect.top + y * doc.zoom};
    doc.UpdateLayerOrigin(layer);
    return layer->id;
}

void ExpectSameLayers(const CLayeredManage& actual, const CLayeredManage& expected, const std::string& where)
{
    // An ASSERT here returns before the loop can index past the end of the shorter list.
    ASSERT_EQ(actual.layers.size(), expected.layers.size()) << where;
    for (size_t i = 0; i < actual.layers.size(); ++i)
        layertest::ExpectSameLayer(actual.layers[i], expected.layers[i], where + ", layer " + std::to_string(i));
}

} // namespace editviewtest
