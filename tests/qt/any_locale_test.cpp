// Run under many locales (see CMakeLists.txt): the window reads as Simplified
// Chinese whatever the user's locale, in the Simplified Chinese glyph forms,
// and so does Qt's own OK button in its message box.

#include "control_names.h"
#include "modal_box_watcher.h"

#include "ui/controls.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

// The faces that draw the non-ASCII characters of a text in the given font.
QStringList facesDrawing(QString text, const QFont& font)
{
    text.removeIf([](QChar ch) { return ch.unicode() < 0x80; });
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    faces.removeDuplicates();
    return faces;
}

const QStringList simplifiedChineseOnly{QStringLiteral("Noto Sans CJK SC")};

} // namespace

class AnyLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qInfo("locale %s", qPrintable(QLocale::system().name()));
        ui::prepareApplication(*qApp);
        window_ = std::make_unique<ui::MainWindow>();
    }

    void chineseTextsAreDrawnInTheSimplifiedChineseFace_data()
    {
        QTest::addColumn<QString>("name");
        for (const ui::Control& c : ui::controls) {
            const QString text = fromUtf8(c.text);
            if (std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x80; }))
                QTest::newRow(c.name.data()) << fromUtf8(c.name);
        }
    }

    void chineseTextsAreDrawnInTheSimplifiedChineseFace()
    {
        QFETCH(QString, name);
        auto* w = window_->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(facesDrawing(shownText(*w), w->font()), simplifiedChineseOnly);
    }

    // Most runs show no box, so Qt's translation waits for the first one.
    void errorBoxSaysOkInSimplifiedChinese()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));
        ModalBoxWatcher boxes;
        auto* text2 = window_->findChild<QLineEdit*>("Text2");
        QTest::keyClicks(text2, "abc");
        QTest::keyClick(text2, Qt::Key_Return);
        QCOMPARE(boxes.boxesSeen(), 1);
        QCOMPARE(boxes.lastBox().buttonTexts, QStringList{QStringLiteral("确定")});
        QCOMPARE(facesDrawing(boxes.lastBox().title + boxes.lastBox().text, boxes.lastBox().font),
                 simplifiedChineseOnly);
    }

    void cleanupTestCase() { window_.reset(); }

private:
    std::unique_ptr<ui::MainWindow> window_;
};

QTEST_MAIN(AnyLocaleTest)
#include "any_locale_test.moc"
