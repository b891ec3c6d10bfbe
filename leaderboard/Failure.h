// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

// The program's own failures. Each ends the handler it happens in; its message
// is shown in the standard error box.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
