// The desktop entry, its icon and the MIME types as installed: the entry
// starts the program on a file, names an icon that exists and a type the
// MIME file defines; the MIME file gives archives and ROP tables their globs.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>

namespace tintora::qt::testing {
namespace {

// The build must define TINTORA_DESKTOP_DIR as a string literal; QStringLiteral can't take a value
// known only at run time.
const QString kFolder = QStringLiteral(TINTORA_DESKTOP_DIR);

// All groups of the file end up in one flat map, so a key that a later group repeats replaces the
// earlier value.
QMap<QString, QString> DesktopEntry() {
  QFile file(kFolder + QStringLiteral("/tintora.desktop"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QMap<QString, QString> keys;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
  for (const QString& line : lines) {
    // Only the first = splits the line, so a value may hold more of them. Lines without one give
    // -1 and, like those that begin with one, are skipped; that covers blank lines and the group
    // header.
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
  }
  return keys;
}

// MIME type -> its glob patterns, from the shared-mime-info file.
QMap<QString, QStringList> MimeGlobs() {
  QFile file(kFolder + QStringLiteral("/tintora.xml"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QMap<QString, QStringList> globs;
  // Holds the type of the mime-type element read last, so that a glob inside it is filed under
  // that type. A type without globs gets no key, so contains() on the result also proves that it
  // has one.
  QString type;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type")
      type = xml.attributes().value(QStringLiteral("type")).toString();
    if (xml.name() == u"glob")
      globs[type] << xml.attributes().value(QStringLiteral("pattern")).toString();
  }
  // atEnd() also turns true on a parse error, so the loop above may stop early; this tells that
  // apart from a complete read.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return globs;
}

TEST(DesktopEntry, StartsTheProgramOnAFileWithItsOwnIconAndTheArchiveType) {
  const QMap<QString, QString> entry = DesktopEntry();
  EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("tintora %f"));
  EXPECT_TRUE(
      QFile::exists(kFolder + u'/' + entry.value(QStringLiteral("Icon")) + QStringLiteral(".svg")));
  const QStringList types = entry.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
  EXPECT_TRUE(types.contains(QStringLiteral("application/x-kelvo-dar")));
  EXPECT_TRUE(MimeGlobs().contains(QStringLiteral("application/x-kelvo-dar")));
}

TEST(DesktopEntry, MimeTypesGlobArchivesAndRopTables) {
  const QMap<QString, QStringList> globs = MimeGlobs();
  EXPECT_EQ(globs.value(QStringLiteral("application/x-kelvo-dar")),
            QStringList{QStringLiteral("*.DAR")});
  EXPECT_EQ(globs.value(QStringLiteral("application/x-kelvo-rop")),
            QStringList{QStringLiteral("*.ROP")});
}

TEST(DesktopEntry, TheIconIsAWellFormedSvg) {
  QFile file(kFolder + QStringLiteral("/tintora.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  ASSERT_TRUE(xml.readNextStartElement());
  EXPECT_EQ(xml.name(), u"svg");
  while (!xml.atEnd()) xml.readNext();
  // Reading on past the root's start tag is what brings up errors deeper in the file.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

}  // namespace
}  // namespace tintora::qt::testing
