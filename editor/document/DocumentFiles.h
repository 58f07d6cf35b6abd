#pragma once
// The document's files and memory: the filters of the open and save dialogs, the save type a
// file name picks, and how many undo steps a picture keeps.
#include <windows.h>
#include <cstdint>
#include "TString.h"

typedef ALT::TString<wchar_t, 0, 8> EditorText;

// The filters of the open and save dialogs, translated each time (the language may change while
// the program runs).
EditorText GetOpenFileFilter();
EditorText GetSaveFileFilter();
// The 1-based entry of the save filter that the name's extension picks (no dot needed); 0 for
// none, a null name or one of fewer than three characters.
int GetSaveTypeFromFileName(const wchar_t* name);

// Undo steps a picture of that many pixels keeps; a negative count counts as small.
int GetHistoryLimit(int64_t pixels);
// Whether the machine has less than 2 GB of physical memory.
bool IsLowMemorySystem();
