#pragma once
// What the layered views painted while a CanvasPaints is held, in order, each with what the paint
// showed: for the checks that a window about to hold a picture shows it or its loading state,
// never an empty canvas nor the picture of another window. A test may add what a frame showed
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

    void Add(HWND view, Shown shown) { paints.push_back({view, shown}); }

    // Empty when `view` showed its picture and everything before its first paint of it was
    // `view` in the loading state; else what was seen instead.
    std::string FaultBeforePicture(HWND view) const
    {
        for (size_t i = 0; i < paints.size(); ++i) {
            const Paint& p = paints[i];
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

    std::vector<Paint> paints;

private:
    static const char* Name(Shown shown)
    {
        return shown == Shown::Empty ? "an empty canvas" : shown == Shown::Loading ? "the loading state" : "a picture";
    }
    static void Record(CLayeredViewWnd& view, Shown shown)
    {
        if (s_held)
            s_held->Add(view.m_hWnd, shown);
    }
    static inline CanvasPaints* s_held = nullptr;
};

} // namespace testsupport
