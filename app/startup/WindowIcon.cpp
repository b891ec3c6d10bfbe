// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowIcon.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <map>

namespace {

// The pictures <application id>-<size>.png under :/icons, by size. (A
// name filter would bring in the regular-expression engine, and its memory.)
std::map<int, QString> IconFiles()
{
    std::map<int, QString> files;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& file : folder.entryList(QDir::Files, QDir::NoSort)) {
        if (!file.endsWith(QLatin1String(".png")))
            continue;
        bool number = false;
        const int size = file.sliced(file.lastIndexOf(QLatin1Char('-')) + 1).chopped(4).toInt(&number);
        if (number)
            files.emplace(size, folder.filePath(file));
    }
    return files;
}

// An icon that reads its picture of a size from the resources when asked,
// and keeps none: Qt's own engine reads every picture as it is added.
class ResourceIconEngine : public QIconEngine {
public:
    explicit ResourceIconEngine(std::map<int, QString> files) : files_(std::move(files)) {}

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& [side, file] : files_)
            sizes.append(QSize(side, side));
        return sizes;
    }

    // The picture of the size asked for, or of the next larger (the largest)
    // scaled down.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (files_.empty())
            return {};
        const int side = std::max(size.width(), size.height());
        const auto at = files_.lower_bound(side);
        // Read as an image: a pixmap read from a file stays in Qt's pixmap
        // cache.
        const QPixmap picture = QPixmap::fromImage(QImage(at == files_.end() ? files_.rbegin()->second : at->second));
        if (picture.size() == size)
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new ResourceIconEngine(files_); }

private:
    std::map<int, QString> files_;
};

// Waits for a window's first paint, then gives the application its icon
// once that frame is on the screen.
class FirstFrameWatcher : public QObject {
public:
    explicit FirstFrameWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(ApplicationIcon());
                    // The pictures are on their way to the window system:
                    // the memory they took goes back to it too.
                    malloc_trim(0);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

QIcon ApplicationIcon()
{
    return QIcon(new ResourceIconEngine(IconFiles()));
}

void SetIconAfterFirstFrame(QWidget* window)
{
    new FirstFrameWatcher(window);
}
