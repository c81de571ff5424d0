// The images' sheet choices as the Qt tool keeps them between runs, beside
// the recent files (key "sheetChoices": each absolute path to
// "width,height,kind,index", kind 0 none, 1 palette index, 2 bottom-right
// pixel, 3 alpha).
#pragma once

#include <map>
#include <string>

#include "app/sheet_choice.h"

namespace tintora::qt {

std::map<std::string, SheetChoice> LoadSheetChoices();
void SaveSheetChoices(const std::map<std::string, SheetChoice>& choices);

}  // namespace tintora::qt
