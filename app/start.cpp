#include "app/start.h"

#include <QApplication>
#include <QMainWindow>

int runApplication(QApplication& app) {
    QMainWindow window;
    window.setWindowTitle("PLANOVEXpro");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
