// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QTextDocument;

// A label of plain text whose lines break between words where they can, and
// anywhere where a word is wider than the label, so that a long name without
// blanks wraps instead of running off. Its text is the text as given: a
// screen reader or a copy gets nothing that was not in it.
class WrappingLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappingLabel(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text laid out in lines of the given width.
    void Lay(QTextDocument& document, int width) const;
};
