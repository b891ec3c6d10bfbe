// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "NoDisplayGuard.h"
#include "TeardownLimit.h"
#include "WindowIcon.h"
#include "app/Guarded.h"
#include "app/window/TForm1.h"

#include <hb.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    // Qt shapes every text in HarfBuzz's default language, which HarfBuzz
    // takes once from the C library's locale at its first use. Under a
    // Japanese (or Korean, or Simplified Chinese) locale the CJK font then
    // picks that language's forms of the same characters. Taken now, before
    // Qt sets the locale from the environment, it is the neutral "C", and the
    // Traditional Chinese font draws its own forms; the locale itself, which
    // input methods go by, stays the player's.
    hb_language_get_default();
    std::optional<NoDisplayGuard> noDisplay(std::in_place);
    QApplication application(argc, argv);
    noDisplay.reset();
    Guarded([] {
        SetUpApplication();
        TForm1 form;
        Guarded([&] { form.FormCreate(&form); });
        SetIconAfterFirstFrame(&form);
        form.ShowCentred();
        QApplication::exec();
    });
    // The window has closed and the game is saved: Qt's teardown is all that
    // is left, and the player has quit.
    LimitTeardown(0, std::chrono::seconds(10));
    return 0;
}
