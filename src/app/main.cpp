#include "app/Application.h"
#include "ui/Skin.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Skin::Apply(app);
    return RunApplication(app);
}
