// The form's controls as data: one row per control, in creation order (a
// later control lies above an earlier one), places relative to the parent.
#pragma once

#include <QStyle>
#include <optional>
#include <span>

#include "app/form1_view.h"

namespace tintora::qt {

enum class ControlKind {
  ToolBar,
  ToolButton,
  Label,
  Edit,
  UpDown,
  CheckBox,
  Button,
  ComboBox,
  TrackBar,
  PageControl,
  TabSheet,
  Bevel,
  Picture,
  Swatch,
};

struct Range {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
};

struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* parent = nullptr;  // the form's client area when null
  Place place{};                 // a label sizes itself to its text
  const char* text = "";
  const char* hint = nullptr;   // shown as a tool tip
  const char* buddy = nullptr;  // an up-down's edit or combo box
  Range range{};                // up-downs and the track bar
  int ticks = 0;                // the track bar's tick step
  int lines = 8;                // a combo box's dropped-down lines
  std::optional<QStyle::StandardPixmap> icon{};
  bool disabled = false;
  bool hidden = false;
};

std::span<const ControlRow> ControlTable();

}  // namespace tintora::qt
