// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name of the label that shows a message box's text: Qt's own label's,
// and a WrappingLabel's that takes its place. To a screen reader the text is
// the box's description, and such a label has no name (BoxTextAccessible).
inline constexpr char BoxTextLabelName[] = "qt_msgbox_label";
