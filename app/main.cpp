#include "Boxes.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Guarded([] {
        QApplication::setApplicationName(ApplicationTitle);
        // Noto's Traditional Chinese family first, or the fallback may draw
        // the Japanese shapes of the same characters.
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans TC"),
                          QStringLiteral("AR PL UMing TW"), font.family()});
        QApplication::setFont(font);

        TForm1 form;
        Guarded([&] { form.FormCreate(&form); });
        form.ShowCentred();
        QApplication::exec();
    });
    return 0;
}
