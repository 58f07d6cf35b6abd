#pragma once
// The arithmetic of the page view: where a page lies in the window, where a free picture goes on
// a free scene, the random-placement settings as read from the profile, and which layer commands
// apply to the current layer. Pure functions: the view and its tests call them alike.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <vector>

class CLayeredManage;

// The page in the window: the zoom that fits it (at most 1) and, per axis, the offset that
// centres it or 0 with a scroll bar when it fills the axis.
struct PageFit {
    float zoom = 1.0f;
    int offsetX = 0, offsetY = 0;
    bool scrollX = false, scrollY = false;
};
PageFit FitPageToClient(SIZE page, const RECT& client);

// The free pictures' random placement settings (sizes in pixels, angles in degrees). The profile
// section "Page" keeps all but the last three.
struct RandomPlacement {
    int32_t sizeMin = 300;
    int32_t sizeMax = 400;
    int32_t angleMin = 0;
    int32_t angleMax = 0;
    int32_t columns = 3;
    int32_t rows = 2;
    int32_t unit = 0;          // 1 pixel, 0 percent
    bool unordered = false;    // placement mode: false grid, true unordered
    bool outline = false;      // random outline styles
};
// Hand-edited values made usable: columns and rows 1 to 6, sizes at least 1, angles 0 to 720,
// each minimum at most its maximum.
RandomPlacement ClampPlacement(RandomPlacement p);

class PlacementProfile {
public:
    virtual ~PlacementProfile() = default;
    virtual int GetInt(const wchar_t* key, int defaultValue) = 0;
    virtual void WriteInt(const wchar_t* key, int value) = 0;
};
RandomPlacement LoadPlacement(PlacementProfile& profile);
void SavePlacement(const RandomPlacement& p, PlacementProfile& profile);

// A number in [low, high]; low when high <= low.
typedef std::function<int(int low, int high)> RandomSource;
// The editor's generator.
RandomSource DefaultRandomSource();

// A free picture's size, turn and outline width, and its place in the window.
struct FreePicturePlace {
    int32_t width = 0, height = 0;   // page pixels
    int32_t angleDegrees = 0;
    int32_t outlineWidth = 0;        // outlinePercent of the smaller side
    float x = 0, y = 0;              // window coordinates of the unturned top left
};
struct PageOnScreen {
    SIZE page = {0, 0};   // page pixels
    float zoom = 1.0f;
    int offsetX = 0, offsetY = 0;
};
// cell: the picture's position among the free pictures (the grid wraps after columns x rows);
// unordered settings place it anywhere on the page. A picture never leaves the page's top left
// corner, and one that fits stays within the page.
// kept: the boxes (page pixels) of pictures nothing is laid over, the locked ones; the picture
// goes to the free place nearest to where it would lie, smaller when no place holds it whole.
FreePicturePlace PlaceFreePicture(SIZE picture, const PageOnScreen& page, const RandomPlacement& settings, int cell,
                                  int outlinePercent, const RandomSource& random, const std::vector<RECT>& kept = {});
// Moves a placed picture, turned by its angle, off the kept boxes as PlaceFreePicture does. False
// when no place on the page holds it even at the smallest size (the page is covered).
bool PlaceOffKeptBoxes(FreePicturePlace& place, const PageOnScreen& page, const std::vector<RECT>& kept);

// The layer commands' state on the page: enabled and checked.
struct PageCommandState {
    bool enabled = false;
    bool checked = false;
};
PageCommandState PageLayerCommandState(UINT id, CLayeredManage& layers);

// The page view's layer commands.
const UINT ID_PAGE_LAYER_DUPLICATE = 32995;
const UINT ID_PAGE_LAYER_DELETE = 32996;
const UINT ID_PAGE_LAYER_FRONT = 32997;
const UINT ID_PAGE_LAYER_BACK = 32998;
const UINT ID_PAGE_LAYER_LOCKED = 33096;
const UINT ID_PAGE_LAYER_OPTIONS = 33098;
const UINT ID_PAGE_LAYER_SHADOW = 33166;
const UINT ID_PAGE_LAYER_OUTLINE = 33179;
const UINT ID_PAGE_LAYER_TEXT = 33204;
