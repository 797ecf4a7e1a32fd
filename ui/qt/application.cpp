#include "application.h"

#include "caption_in_border_style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QRawFont>
#include <QStringList>
#include <QTranslator>

#include <utility>

namespace ui {
namespace {

// The texts are Simplified Chinese. The platform's font draws the Latin
// letters and digits, unless it has Chinese characters itself: in Traditional
// Chinese, Japanese and Korean locales it is that locale's CJK face, whose
// glyph forms differ (its full-width colon sits centred). Characters a face
// lacks go to the next family, ahead of Qt's own fallback by locale.
void preferSimplifiedChineseFace(QApplication& app)
{
    QFont font = app.font();
    const QRawFont platformFace = QRawFont::fromFont(font);
    QStringList families{QStringLiteral("Noto Sans CJK SC")};
    if (!platformFace.supportsCharacter(U'计'))
        families.prepend(platformFace.familyName());
    font.setFamilies(families);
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
