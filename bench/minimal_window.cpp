// The least a Qt program does to show a window with Chinese text: the
// yardstick for the real program's start-up time and memory.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("计算结果："));
    label.show();
    return app.exec();
}
