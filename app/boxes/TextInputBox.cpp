// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextInputBox.h"


#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for one line of text and checks it before the box may close. `Ask` makes the box and runs
// it; OK leads to `accept`, which keeps the box running as long as the question's check returns a
// message. Cancel goes to `reject` and skips that check.
TextInputBox::TextInputBox(TextQuestion question) : question_(std::move(question))
{
    setWindowTitle(QString::fromStdString(question_.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(question_.prompt)));
    field_ = new QLineEdit(QString::fromStdString(question_.initial));
    // Zero leaves Qt's own limit in place. The limit comes before selectAll, because cutting a
    // longer initial text would drop the selection.
    if (question_.maxLength != 0)
        field_->setMaxLength(static_cast<int>(question_.maxLength));
    field_->setAccessibleName(QString::fromStdString(question_.prompt).trimmed());
    field_->selectAll();
    layout->addWidget(field_);
    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c00000"));
    problem_->hide();
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TextInputBox::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TextInputBox::reject);
    layout->addWidget(buttons);
}

void TextInputBox::accept()
{
    // A question without a check takes any text; an empty message means no problem.
    const std::string problem = question_.problem ? question_.problem(field_->text().toStdString()) : "";
    if (!problem.empty()) {
        problem_->setText(QString::fromStdString(problem));
        problem_->show();
        field_->setFocus();
        return;
    }
    QDialog::accept();
}

std::string TextInputBox::Ask(const TextQuestion& question)
{
    const auto box = MakeBox<TextInputBox>(question);
    if (box->exec() == QDialog::Accepted)
        return box->field_->text().toStdString();
    // The caller's own text, whole even where maxLength cut it in the field.
    return question.initial;
}
