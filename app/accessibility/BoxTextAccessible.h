// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Gives the label that shows a message box's text (BoxTextLabelName) no name
// to a screen reader, as that text reaches it as the box's description.
//
// The label is the box's buddy, so that Orca takes it for no loose label,
// which it would read as well. But Qt 6.11 tells AT-SPI which labels which
// the right way round, so that the label is the box's own, and Orca 51 read
// its name before the description; Qt 6.8 and before tell it the wrong way
// round (the label labelled by the box), and Orca 43 and 48 read the
// description alone. With no name, the label says nothing either way.
void InstallBoxTextAccessibility();
