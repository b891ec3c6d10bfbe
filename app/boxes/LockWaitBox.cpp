// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockWaitBox.h"

#include "BoxOpen.h"
#include "app/ApplicationTitle.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Blocks the caller in nested event loops while a timer polls `tryAgain`, first with nothing
// shown, then with a modal box whose dialog result becomes the answer. A lock obtained in the
// first stage returns before the box is made, so a short wait puts nothing on the screen.
constexpr int TryEveryMilliseconds = 50;
constexpr int QuietMilliseconds = 500;

}  // namespace

LockWaitBox::LockWaitBox()
{
    setWindowTitle(ApplicationTitle);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(QStringLiteral("另一個 Pelmora 正在寫入排行榜，請稍候…"));
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &LockWaitBox::reject);
    layout->addWidget(buttons);
}

bool WaitForOtherCopy(const std::function<bool()>& tryAgain)
{
    // The quiet wait before the box counts as a box open too: the window
    // takes no command while the win waits to be written.
    const BoxOpen open;
    {
        QEventLoop quiet;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &quiet, [&] {
            if (tryAgain())
                quiet.exit(1);
        });
        // Exit code 0 means the half second ran out: at one poll every 50 ms, about ten tries fail
        // before the box is made.
        QTimer::singleShot(QuietMilliseconds, &quiet, [&] { quiet.exit(0); });
        poll.start(TryEveryMilliseconds);
        if (quiet.exec(QEventLoop::ExcludeUserInputEvents) == 1)
            return true;
    }
    const auto box = MakeBox<LockWaitBox>();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, box.get(), [&] {
        if (tryAgain())
            box->accept();
    });
    poll.start(TryEveryMilliseconds);
    // Accepted comes only from the poll above, since the box's one button and Esc both reject.
    return box->exec() == QDialog::Accepted;
}
