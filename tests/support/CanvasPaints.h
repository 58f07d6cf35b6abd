#pragma once
// What the layered views painted while a CanvasPaints is held, in order, each with what the paint
// showed: for the checks that a window about to hold a picture shows it or its loading state,
// never an empty canvas nor the picture of another window, and at its place from the first paint
// (never a smaller window with the picture before around it). A test may add what a frame showed
// in front when it appeared (a frame shown with no picture window adds a null view).
#include <windows.h>
#include <string>
#include <vector>
#include "LayeredViewWnd.h"

namespace testsupport {

class CanvasPaints {
public:
    using Shown = CLayeredViewWnd::Shown;
    struct Paint {
        HWND view;
        Shown shown;
        RECT where;   // the view's window on the screen as it painted (empty: not a paint)
    };

    CanvasPaints()
    {
        s_held = this;
        CLayeredViewWnd::paintWatch = Record;
    }
    ~CanvasPaints()
    {
        CLayeredViewWnd::paintWatch = nullptr;
        s_held = nullptr;
    }
    CanvasPaints(const CanvasPaints&) = delete;
    CanvasPaints& operator=(const CanvasPaints&) = delete;

    // What a frame showed as it appeared: where its window will be when it first paints is
    // not known yet (a frame being shown is laid out after it is told).
    void Add(HWND view, Shown shown) { paints.push_back({view, shown, RECT{}}); }

    // Empty when `view` showed its picture and everything before its first paint of it was
    // `view` in the loading state, each paint with the view's window where it is now (its place
    // once the picture is in); else what was seen instead.
    std::string FaultBeforePicture(HWND view) const
    {
        RECT now = {};
        if (view)
            ::GetWindowRect(view, &now);
        for (size_t i = 0; i < paints.size(); ++i) {
            const Paint& p = paints[i];
            if (p.view == view && !::IsRectEmpty(&p.where) && !::EqualRect(&p.where, &now))
                return "record " + std::to_string(i) + ": the window showing " + Name(p.shown) + " at " + Size(p.where) +
                       ", not at its place " + Size(now);
            if (p.view == view && p.shown == Shown::Picture)
                return {};
            if (p.view != view)
                return "record " + std::to_string(i) + ": " + (p.view ? "another picture's window" : "no picture window") +
                       " in front, showing " + Name(p.shown);
            if (p.shown != Shown::Loading)
                return "record " + std::to_string(i) + ": the window showing " + Name(p.shown);
        }
        return "the picture never painted (" + std::to_string(paints.size()) + " records)";
    }

    // Whether `view` painted its loading state (a paint, not only a frame appearing) before its
    // picture: a window shown unpainted while the picture is made ready shows nothing at all.
    bool LoadingPaintedFirst(HWND view) const
    {
        for (const Paint& p : paints) {
            if (p.view != view || ::IsRectEmpty(&p.where))
                continue;
            if (p.shown == Shown::Loading)
                return true;
            if (p.shown == Shown::Picture)
                return false;
        }
        return false;
    }

    bool PicturePainted(HWND view) const
    {
        for (const Paint& p : paints)
            if (p.view == view && p.shown == Shown::Picture)
                return true;
        return false;
    }

    std::vector<Paint> paints;

private:
    static std::string Size(const RECT& r)
    {
        return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + " (" + std::to_string(r.left) +
               "," + std::to_string(r.top) + ")";
    }
    static const char* Name(Shown shown)
    {
        return shown == Shown::Empty ? "an empty canvas" : shown == Shown::Loading ? "the loading state" : "a picture";
    }
    static void Record(CLayeredViewWnd& view, Shown shown)
    {
        if (!s_held)
            return;
        RECT where = {};
        ::GetWindowRect(view.m_hWnd, &where);
        s_held->paints.push_back({view.m_hWnd, shown, where});
    }
    static inline CanvasPaints* s_held = nullptr;
};

} // namespace testsupport
