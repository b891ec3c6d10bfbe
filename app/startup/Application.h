// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sets the application up before its window is made: its title, its id on the
// desktop, a font that draws Chinese in Traditional shapes, and the cells'
// side for screen readers. The icon comes after the window's first frame
// (SetIconAfterFirstFrame).
void SetUpApplication();
