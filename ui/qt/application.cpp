#include "application.h"

#include "caption_in_border_style.h"

#include <QApplication>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

// Qt's own texts, such as the message box's OK button, from the
// translations Qt ships.
void translateQtTexts(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

// The texts are Simplified Chinese: where the platform's font lacks their
// characters, Qt would fall back by the user's locale, to a Japanese or
// Korean face outside Chinese locales, so the Simplified Chinese face comes
// next.
void preferSimplifiedChineseFace()
{
    QFont font = QApplication::font();
    font.setFamilies({QFontInfo(font).family(), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
}

} // namespace

void prepareApplication(QApplication& app)
{
    // The name the menu entry is installed under, so that desktops match the
    // window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    translateQtTexts(app);
    QApplication::setStyle(new CaptionInBorderStyle);
    preferSimplifiedChineseFace();
}

} // namespace ui
