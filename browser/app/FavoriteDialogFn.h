#pragma once
// How the file commands and the side pane run the favourite dialog, which tests replace.
#include <functional>
#include <string>

// Whether a folder is a favourite already: the dialog then stays open on OK with a note.
using IsFavoriteFn = std::function<bool(const std::wstring& folder)>;
// Runs the dialog on the folder, name and icon given, which OK changes; false when cancelled.
using FavoriteDialogFn = std::function<bool(std::wstring& folder, std::wstring& name, int& icon, const IsFavoriteFn& isFavorite)>;
