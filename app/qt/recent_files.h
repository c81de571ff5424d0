// The recent files as the Qt tool keeps them between runs (QSettings of
// organisation "Kelvo", application "Tintora", key "recentFiles"), and as
// ファイル（F） lists them.
#pragma once

#include <string>
#include <vector>

#include "app/qt/form_menu.h"

namespace tintora::qt {

std::vector<std::string> LoadRecentFiles();
void SaveRecentFiles(const std::vector<std::string>& fileNames);

// Item i shows file i by its name first, then its folder: "name - folder(&i+1)";
// items beyond the list, and the separator after them when the list is
// empty, are hidden.
void ListRecentFiles(const Form1Menu& menu, const std::vector<std::string>& fileNames);

}  // namespace tintora::qt
