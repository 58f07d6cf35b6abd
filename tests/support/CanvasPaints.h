#pragma once
// What the layered views painted while a CanvasPaints is held, in order, each with what the paint
// showed: for the checks that a window about to hold a picture shows it or its loading state,
// never an empty canvas nor the picture of another window, and at its place from the first paint
// (never a smaller window with the picture before around it). A test may add what a frame showed
// in front when it appeared (a frame shown with no picture window adds a null view). Each record
// keeps the size of the picture shown, so that a window that keeps its place and takes another
// picture (a mode frame's one view) is not taken to show the new picture while it shows the old.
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
        SIZE picture;   // the size of the picture the view held (empty: none)
    };

    // The size of the picture the view holds; empty without one.
    static SIZE PictureOf(const CLayeredViewWnd& view)
    {
        if (view.doc.layers.layers.empty())
            return SIZE{};
        return SIZE{long(view.doc.docWidth), long(view.doc.docHeight)};
    }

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
    void Add(HWND view, Shown shown, SIZE picture = {}) { paints.push_back({view, shown, RECT{}, picture}); }

    // Only what showed in the frame: the paints of other frames' views (a giver's, as it hides)
    // are left out; what a frame showed as it appeared is kept.
    void KeepOnly(HWND frame)
    {
        std::vector<Paint> kept;
        for (const Paint& p : paints)
            if (::IsRectEmpty(&p.where) || (p.view && ::IsChild(frame, p.view)))
                kept.push_back(p);
        paints = std::move(kept);
    }

    // Empty when `view` showed its picture and everything before its first paint of it was
    // `view` in the loading state, each paint with the view's window where it is now (its place
    // once the picture is in); else what was seen instead. With the picture's size given, the
    // view showing a picture of another size shows the picture before.
    std::string FaultBeforePicture(HWND view, SIZE picture = {}) const
    {
        RECT now = {};
        if (view)
            ::GetWindowRect(view, &now);
        for (size_t i = 0; i < paints.size(); ++i) {
            const Paint& p = paints[i];
            if (p.view == view && !::IsRectEmpty(&p.where) && !::EqualRect(&p.where, &now))
                return "record " + std::to_string(i) + ": the window showing " + Name(p.shown) + " at " + Size(p.where) +
                       ", not at its place " + Size(now);
            if (p.view == view && p.shown == Shown::Picture && !IsPicture(p, picture))
                return "record " + std::to_string(i) + ": the window showing the picture before (" + Size(p.picture) +
                       "), not the one handed in (" + Size(picture) + ")";
            if (p.view == view && p.shown == Shown::Picture)
                return {};
            if (p.view != view)
                return "record " + std::to_string(i) + ": " + (p.view ? "another picture's window" : "no picture window") +
                       " in front, showing " + Name(p.shown);
            if (p.shown != Shown::Loading)
                return "record " + std::to_string(i) + (::IsRectEmpty(&p.where) ? " (as its frame appeared)" : " (a paint)") +
                       ": the window showing " + Name(p.shown);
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

    bool PicturePainted(HWND view, SIZE picture = {}) const
    {
        for (const Paint& p : paints)
            if (p.view == view && p.shown == Shown::Picture && IsPicture(p, picture))
                return true;
        return false;
    }

    std::vector<Paint> paints;

private:
    static bool IsPicture(const Paint& p, SIZE picture)
    {
        return picture.cx <= 0 || (p.picture.cx == picture.cx && p.picture.cy == picture.cy);
    }
    static std::string Size(SIZE s) { return std::to_string(s.cx) + "x" + std::to_string(s.cy); }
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
        s_held->paints.push_back({view.m_hWnd, shown, where, PictureOf(view)});
    }
    static inline CanvasPaints* s_held = nullptr;
};

} // namespace testsupport
