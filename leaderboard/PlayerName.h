// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TextQuestion.h"

#include <string>
#include <string_view>
#include <system_error>

// The question for the winner's name.
TextQuestion NameQuestion();

// A typed name (UTF-8) made ready for bomb.ini: without the blanks around it,
// which would not read back, and in Big5; or what keeps it out of the file.
struct EncodedName {
    std::string big5;  // the bytes to store, when there is no problem
    // A line break, a control character or a character Big5 cannot hold,
    // said to the player; empty when there is none.
    std::string problem;
    // The Big5 converter could not be had or failed: a fault of the system,
    // not of the name (its problem stays empty).
    std::error_code converterError;
};
EncodedName EncodeName(std::string_view typed);
