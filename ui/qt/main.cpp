#include "application.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::MainWindow window;
    window.show();
    return app.exec();
}
