// Run as a user in a Simplified Chinese locale: the texts Qt supplies
// itself, such as the message box's button, are Chinese too.

#include "modal_box_watcher.h"

#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

#include <QLineEdit>
#include <QTest>

class ChineseLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxButtonIsInChinese()
    {
        QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
        ui::prepareApplication(*qApp);
        ModalBoxWatcher boxes;
        ui::MainWindow window;
        auto* text2 = window.findChild<QLineEdit*>("Text2");
        QTest::keyClicks(text2, "abc");
        QTest::keyClick(text2, Qt::Key_Return);
        QCOMPARE(boxes.boxesSeen(), 1);
        QCOMPARE(boxes.lastBox().buttonTexts, QStringList{QStringLiteral("确定")});
    }
};

QTEST_MAIN(ChineseLocaleTest)
#include "chinese_locale_test.moc"
