#include "app/start.h"

#include <QApplication>

#include "shell/startup.h"

int runApplication(QApplication& app) {
    return APPSTART(app);
}
