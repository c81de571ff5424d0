// Qt's own Japanese texts (the file dialogs, the message boxes' buttons,
// the edits' context menus), so that nothing in the tool reads English. The
// tool's own texts are Japanese whatever the locale, so Qt's follow them
// rather than the locale.
#pragma once

class QCoreApplication;
class QTranslator;

namespace tintora::qt {

// Installs Qt's Japanese translation from Qt's translations folder into the
// application, which owns it; null when it is not installed, and Qt's texts
// stay English.
QTranslator* InstallJapaneseTranslation(QCoreApplication& application);

}  // namespace tintora::qt
