/*
 * Builds the Qt application first, then sets it up, shows the form and runs the event loop.
 */
#include "Application.h"
#include "Boxes.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Guarded([] {
        SetUpApplication();
        TForm1 form;
        Guarded([&] { form.FormCreate(&form); });
        form.ShowCentred();
        QApplication::exec();
    });
    return 0;
}
