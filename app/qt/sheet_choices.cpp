/*
 * Packs the map of sheet choices into a single settings value and unpacks it again, checking each
 * entry on the way in. An entry that fails to parse is missing from the loaded map, so saving that
 * map drops it from the settings as well.
 */
#include "app/qt/sheet_choices.h"

#include <QSettings>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace tintora::qt {
namespace {

const QString kKey = QStringLiteral("sheetChoices");

QSettings Settings() { return QSettings(QStringLiteral("Kelvo"), QStringLiteral("Tintora")); }

// Anything else a hand-edited file holds is dropped.
std::optional<SheetChoice> ParseChoice(const QString& text) {
  const QStringList fields = text.split(u',');
  if (fields.size() != 4) return std::nullopt;
  int numbers[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    numbers[i] = fields[i].toInt(&ok);
    if (!ok || numbers[i] < 0) return std::nullopt;
  }
  // Negatives are already gone, so these upper bounds make the cast below yield a real
  // TransparentColour: "32,32,1,255" is kept and "32,32,1,256" is dropped.
  if (numbers[2] > static_cast<int>(TransparentColour::Alpha) || numbers[3] > 255) return std::nullopt;
  return SheetChoice{numbers[0], numbers[1], static_cast<TransparentColour>(numbers[2]), numbers[3]};
}

}  // namespace

std::map<std::string, SheetChoice> LoadSheetChoices() {
  std::map<std::string, SheetChoice> choices;
  const QVariantMap saved = Settings().value(kKey).toMap();
  for (auto entry = saved.begin(); entry != saved.end(); ++entry) {
    if (const std::optional<SheetChoice> choice = ParseChoice(entry.value().toString())) {
      choices[entry.key().toStdString()] = *choice;
    }
  }
  return choices;
}

void SaveSheetChoices(const std::map<std::string, SheetChoice>& choices) {
  QVariantMap saved;
  for (const auto& [path, choice] : choices) {
    // The paths are keys inside one map value, not QSettings keys, where a slash would start a
    // group.
    saved[QString::fromStdString(path)] = QStringLiteral("%1,%2,%3,%4")
                                              .arg(choice.cellWidth)
                                              .arg(choice.cellHeight)
                                              .arg(static_cast<int>(choice.transparent))
                                              .arg(choice.index);
  }
  Settings().setValue(kKey, saved);
}

}  // namespace tintora::qt
