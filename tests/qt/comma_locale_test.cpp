// Run where the user's locale writes numbers with a decimal comma: the
// window reads and writes sizes in that form.

#include "modal_box_watcher.h"

#include "ui/qt/main_window.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

class CommaLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void sizesUseTheLocalesDecimalComma()
    {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        ModalBoxWatcher boxes;
        ui::MainWindow window;
        window.findChild<QRadioButton*>("Option1")->setChecked(true);
        auto* text2 = window.findChild<QLineEdit*>("Text2");
        QTest::keyClicks(text2, "1,3");
        QTest::keyClick(text2, Qt::Key_Return);
        QCOMPARE(boxes.boxesSeen(), 0);
        QCOMPARE(window.findChild<QLineEdit*>("Text1")->text(), QStringLiteral("1332,4"));
    }
};

QTEST_MAIN(CommaLocaleTest)
#include "comma_locale_test.moc"
