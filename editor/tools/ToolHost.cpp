/*
 * Keeps a process-wide registry of frame classes, each with a kind, a view getter and hooks.
 * FindToolHost tests the frame against every entry with IsKindOf and keeps the most derived match.
 * It copies that entry's kind and hooks into a CToolHost, calling the getters once for the view
 * and the canvas. CToolHost's methods then apply the per-kind rules: which layer an effect takes,
 * whether the selection applies, and how the canvas is refitted.
 */
#include "ToolHost.h"
#include <vector>
#include "LayerInfo.h"
#include "PicEditView.h"

namespace {

struct ToolHostEntry {
    CRuntimeClass* frameClass;
    ToolHostKind kind;
    ToolHostViewGetter view;
    ToolHostHooks hooks;
};

std::vector<ToolHostEntry>& Entries()
{
    // A function-local static exists before the first registration, whatever order the start-up
    // code runs in.
    static std::vector<ToolHostEntry> entries;
    return entries;
}

// Counts the steps up the base-class chain until no getter remains: a class two derivations above
// a root gives 2.
int ClassDepth(const CRuntimeClass* c)
{
    int depth = 0;
    while (c && c->m_pfnGetBaseClass) {
        c = c->m_pfnGetBaseClass();
        ++depth;
    }
    return depth;
}

} // namespace

void RegisterToolHostFrame(CRuntimeClass* frameClass, ToolHostKind kind, ToolHostViewGetter view, ToolHostHooks hooks)
{
    if (!frameClass)
        return;
    // Removing first keeps at most one entry per class.
    UnregisterToolHostFrame(frameClass);
    Entries().push_back({frameClass, kind, std::move(view), std::move(hooks)});
}

void UnregisterToolHostFrame(CRuntimeClass* frameClass)
{
    std::vector<ToolHostEntry>& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->frameClass == frameClass) {
            entries.erase(it);
            return;
        }
    }
}

bool FindToolHost(CToolHost& host, CWnd* frame)
{
    // Reset first, so a failed lookup leaves an empty host.
    host = CToolHost();
    if (!frame)
        frame = AfxGetMainWnd();
    if (!frame)
        return false;
    // A mode frame may derive from another one: the deepest class that matches decides.
    const ToolHostEntry* best = nullptr;
    int bestDepth = -1;
    for (const ToolHostEntry& entry : Entries()) {
        if (!frame->IsKindOf(entry.frameClass))
            continue;
        const int depth = ClassDepth(entry.frameClass);
        // The comparison is strict, so among equally deep matches the earliest registered entry
        // wins.
        if (depth > bestDepth) {
            best = &entry;
            bestDepth = depth;
        }
    }
    if (!best)
        return false;
    host.frame = frame;
    host.kind = best->kind;
    // A null getter leaves the view null, and the canvas hook then decides.
    host.view = best->view ? best->view(frame) : nullptr;
    host.hooks = best->hooks;
    if (host.view)
        host.canvas = host.view;
    else if (host.hooks.canvas)
        host.canvas = host.hooks.canvas(frame);
    return true;
}

bool CToolHost::HasView() const
{
    // A pointer alone is not enough: the view's window may already be destroyed.
    return view && ::IsWindow(view->m_hWnd);
}

bool CToolHost::HasCanvas() const
{
    return canvas && ::IsWindow(canvas->m_hWnd);
}

bool CToolHost::WorksOnLayerZero() const
{
    return kind == ToolHostKind::Cosmetics || kind == ToolHostKind::EffectStudio || kind == ToolHostKind::Splitter;
}

CLayerInfo* CToolHost::TargetLayer() const
{
    if (!view)
        return nullptr;
    return WorksOnLayerZero() ? view->doc.layers.GetLayer(0) : view->doc.layers.GetCurrentLayer();
}

void CToolHost::TakeLayerZero() const
{
    if (view && WorksOnLayerZero())
        view->doc.layers.currentId = 0;
}

bool CToolHost::AppliesSelection() const
{
    return kind != ToolHostKind::Splitter;
}

void CToolHost::RefitCanvas() const
{
    if (!view)
        return;
    // The splitter refits through its document instead of its view.
    if (kind == ToolHostKind::Splitter)
        view->doc.RefitCanvas();
    else
        view->RefitCanvas();
}
