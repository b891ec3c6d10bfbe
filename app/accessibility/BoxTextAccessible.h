// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives the label that shows a message box's text (BoxTextLabelName) no name
// to a screen reader, as that text reaches it as the box's description.
//
// The label is the box's buddy, so that Orca takes it for no loose label,
// which it would read as well. Qt 6.11 also makes it the box's own label to
// AT-SPI, where Qt 6.8 and before did not, and Orca 51 read its name before
// the description; with no name, the label says nothing under any Qt.
void InstallBoxTextAccessibility();
