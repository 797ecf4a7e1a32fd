#include "application.h"

#include "caption_in_border_style.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace ui {
namespace {

// The texts are Simplified Chinese, and the platform's font is no help with
// them: where it is a CJK face it is the locale's, whose glyph forms differ
// in Traditional Chinese, Japanese and Korean locales (the full-width colon
// sits centred), and where it is not, Qt falls back by locale. The one face
// draws the Latin letters and digits too, as it does in zh_CN, where it is
// the platform's font; no second face need be looked up and loaded.
void preferSimplifiedChineseFace(QApplication& app)
{
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    app.setFont(font);
}

} // namespace

void prepareApplication(QApplication& app)
{
    // The name the menu entry is installed under, so that desktops match the
    // window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    app.setStyle(new CaptionInBorderStyle);
    preferSimplifiedChineseFace(app);
}

void translateQtTexts()
{
    static bool loaded = false;
    if (std::exchange(loaded, true))
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace ui
