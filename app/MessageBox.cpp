#include "MessageBox.h"

#include "Boxes.h"

void MessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);  // sets the box's size for its text
    CentreOnScreen(this);
}
