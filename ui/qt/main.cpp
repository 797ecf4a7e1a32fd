/*
 * Sets the window system before QApplication reads it, then shows the window and runs.
 */
#include "application.h"
#include "main_window.h"
#include "platform_choice.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ui::choosePlatform(argc, argv);
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    ui::MainWindow window;
    window.show();
    return app.exec();
}
