/*
 * Picks the form's family by trying preferred names in order, then searching the installed
 * Japanese fonts, and sets the size in pixels so that text keeps its proportion to the controls'
 * pixel places.
 */
#include "app/qt/form_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace tintora::qt {
namespace {

QString FamilyOfForm() {
  const QStringList preferred{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                              QStringLiteral("IPAPGothic")};
  for (const QString& family : preferred) {
    if (QFontDatabase::hasFamily(family)) return family;
  }
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    const bool gothic =
        family.contains(QStringLiteral("Gothic")) || family.contains(QStringLiteral("ゴシック"));
    if (gothic && !QFontDatabase::isFixedPitch(family)) return family;
  }
  // An empty name tells FormFont to keep the application's default family.
  return {};
}

}  // namespace

QFont FormFont() {
  QFont font;
  const QString family = FamilyOfForm();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(12);
  return font;
}

}  // namespace tintora::qt
