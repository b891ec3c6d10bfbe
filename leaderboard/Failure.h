// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// The program's own failures. Each ends the handler it happens in; its message
// is shown in the standard error box.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Unable to write to <path>", and ": <why>" after it where a cause is given.
inline Failure CannotWrite(const std::string& path, const std::string& why = {})
{
    return Failure("Unable to write to " + path + (why.empty() ? "" : ": " + why));
}

// "Unable to read <path>", and ": <why>" after it where a cause is given.
inline Failure CannotRead(const std::string& path, const std::string& why = {})
{
    return Failure("Unable to read " + path + (why.empty() ? "" : ": " + why));
}
