// SPDX-License-Identifier: GPL-3.0-or-later
#include "TForm1.h"

#include "AltAfterShortcut.h"
#include "CellPanel.h"
#include "FocusRingWatcher.h"
#include "LateAltInMenu.h"
#include "app/ApplicationTitle.h"
#include "app/Guarded.h"
#include "app/WindowGeometry.h"
#include "app/accessibility/AtSpiEvents.h"
#include "app/accessibility/CellDescription.h"
#include "app/accessibility/MenuFocusNews.h"
#include "app/boxes/BoxOwner.h"
#include "app/boxes/HeldKeys.h"
#include "app/boxes/LockWaitBox.h"
#include "app/boxes/TextInputBox.h"
#include "leaderboard/Leaderboard.h"
#include "leaderboard/LeaderboardText.h"
#include "leaderboard/ProfileFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <ctime>

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    Form1 = this;
    SetBoxOwner(this);
    setWindowTitle(ApplicationTitle);
    setBackgroundRole(QPalette::Button);

    MainMenu1 = menuBar();
    N2 = MainMenu1->addMenu(QStringLiteral("程式(&F)"));
    I1 = N2->addAction(QStringLiteral("關於(&I)"));
    N3 = N2->addAction(QStringLiteral("結束(&E)"));
    HoldFocusNewsAsMenuCloses(N2);
    IgnoreLateAltInMenu(N2);
    N1 = MainMenu1->addAction(QStringLiteral("新遊戲(&N)"));
    W1 = MainMenu1->addAction(QStringLiteral("排行榜(&W)"));
    HoldFocusNewsAsMenuBarItemActs(MainMenu1);
    Bind(I1, &TForm1::I1Click);
    Bind(N3, &TForm1::N3Click);
    Bind(N1, &TForm1::N1Click);
    Bind(W1, &TForm1::W1Click);
    // The keys every desktop program has, besides the menu's own; the menu's
    // texts stay as they are.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this), &QShortcut::activated, N1, &QAction::trigger);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, N3, &QAction::trigger);

    tt1 = new QTimer(this);
    tt1->setInterval(1000);
    tt1->setTimerType(Qt::PreciseTimer);
    connect(tt1, &QTimer::timeout, this, [this] { Guarded([this] { tt1Timer(tt1); }); });

    // The grid keeps its place at the top left; scroll bars reach it when the
    // window is smaller.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller->setBackgroundRole(QPalette::Button);
    scroller->setFocusPolicy(Qt::NoFocus);  // the keyboard's place is on the cells
    grid_ = new QWidget;
    grid_->setFixedSize(BoardSide * CellSize, BoardSide * CellSize);
    QFont cellFont = font();
    cellFont.setPixelSize(11);
    grid_->setFont(cellFont);
    scroller->setWidget(grid_);
    setCentralWidget(scroller);
    new FocusRingWatcher(this, [this](bool shown) { ShowFocusRing(shown); });
    new AltAfterShortcut(this);
    new HeldKeys(this);  // last: it sees every key first
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Bind(QAction* item, void (TForm1::*handler)(QObject*))
{
    connect(item, &QAction::triggered, this, [this, item, handler] { Guarded([&] { (this->*handler)(item); }); });
}

void TForm1::FormCreate(QObject*)
{
    Random.Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    // Made row by row, so that a screen reader meets the cells in reading
    // order; Cells stays indexed by CellIndex.
    for (int row = 0; row < BoardSide; ++row) {
        for (int column = 0; column < BoardSide; ++column) {
            auto* cell = new CellPanel(grid_, CellIndex(column, row));
            Cells[CellIndex(column, row)] = cell;
            cell->resize(CellSize, CellSize);
            cell->move(column * cell->width(), row * cell->height());
            cell->Display(Board.Cells[CellIndex(column, row)], DescribeCell(Board, CellIndex(column, row)));
            cell->show();
            connect(cell, &CellPanel::clicked, this, [this, cell] { Guarded([&] { CellClick(cell); }); });
            connect(cell, &CellPanel::pressed, this,
                    [this, cell](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
                        Guarded([&] { CellMouseDown(cell, button, shift, at.x(), at.y()); });
                    });
            connect(cell, &CellPanel::flagRequested, this,
                    [this, cell] { Guarded([&] { FlagCell(Board, *this, cell->Tag()); }); });
            connect(cell, &CellPanel::focusMoveRequested, this, &TForm1::FocusCell);
            connect(cell, &CellPanel::statusRequested, this,
                    [this, cell] { Announce(cell, QString::fromStdString(StatusText(Board))); });
            connect(cell, &CellPanel::neighbourhoodRequested, this,
                    [this, cell] { Announce(cell, DescribeNeighbourhood(Board, cell->Tag())); });
        }
    }
    // The client area holds the whole grid below the menu bar, whatever the
    // frame around it takes; it is wider where the desktop's font needs more
    // room for the menu's three titles or for the caption in the title bar,
    // the grid staying at the top left.
    const int gridWidth = BoardSide * Cells[0]->width();
    // The width is that of the widest caption a game can have, so that the
    // window keeps its size from game to game.
    const QString widestCaption = QString::fromStdString(MineCountCaption(MostMines));
    resize(std::max({gridWidth, MainMenu1->sizeHint().width(), TitleBarWidth(this, widestCaption)}),
           BoardSide * Cells[0]->height() + MainMenu1->sizeHint().height());
    EnsureLeaderboardFile();
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose)
{
    for (CellPanel*& cell : Cells) {
        delete cell;
        cell = nullptr;
    }
    CanClose = true;
}

void TForm1::ShowFocusRing(bool shown)
{
    for (CellPanel* cell : Cells) {
        if (cell)
            cell->ShowFocusRing(shown);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    event->setAccepted(canClose);
}

void TForm1::ShowCentred()
{
    CentreOnScreen(this);
    FocusCell(0);
    show();
}

void TForm1::FocusCell(int index)
{
    if (Cells[index])
        Cells[index]->setFocus(Qt::OtherFocusReason);
}

void TForm1::N3Click(QObject*)
{
    close();
}

void TForm1::N1Click(QObject*)
{
    // A screen reader hears the focused cell covered again, if it was not,
    // and then, cutting that short, that a game began, its mines, and the
    // cell with the focus.
    NewGame(Board, *this, [this] { return Random.Next(); });
    if (Cells[0])
        Cells[0]->FocusIntroduced(QStringLiteral("新遊戲，數量 %1").arg(Board.MineCount));
}

void TForm1::I1Click(QObject*)
{
    ShowMessageBox(QStringLiteral("Pelmora 踩地雷，Pelmora 開發團隊製作"));
}

void TForm1::tt1Timer(QObject*)
{
    ClockTick(Board);
}

void TForm1::W1Click(QObject*)
{
    ShowMessage(LeaderboardText(ReadLeaderboard(ProfileFile(LeaderboardFilePath()))));
}

void TForm1::CellClick(QObject* Sender)
{
    if (const auto* cell = qobject_cast<CellPanel*>(Sender))
        RevealCell(Board, *this, cell->Tag());
}

void TForm1::CellMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    const auto* cell = qobject_cast<CellPanel*>(Sender);
    if (cell && Button == Qt::RightButton)
        FlagCell(Board, *this, cell->Tag());
}

void TForm1::ShowMessage(const std::string& text)
{
    ShowMessageBox(QString::fromStdString(text));
}

void TForm1::RecordWin(int seconds)
{
    if (!RecordWinningTime(seconds, &TextInputBox::Ask, &WaitForOtherCopy))
        ShowMessageBox(QStringLiteral("排行榜一直被另一個 Pelmora 使用，這局的成績沒有記錄。"));
}

void TForm1::StartClock()
{
    if (!tt1->isActive())
        tt1->start();
}

void TForm1::StopClock()
{
    tt1->stop();
}

// The caption carries the mine count: the window grows where the title bar
// would cut it, the grid staying at the top left.
void TForm1::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
    WidenForTitle(this);
}

void TForm1::CellChanged(int index)
{
    if (Cells[index])
        Cells[index]->Display(Board.Cells[index], DescribeCell(Board, index));
}
