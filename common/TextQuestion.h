// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// A question for the modal text-input box. Texts are UTF-8.
struct TextQuestion {
    std::string caption;
    std::string prompt;
    std::string initial;
    std::size_t maxLength = 0;  // in characters; 0 for as many as the field takes
    // What is wrong with an answer, to be shown in the box while the player
    // corrects it; empty when the answer can be taken.
    std::function<std::string(const std::string& answer)> problem;
};

// Asks a text; "OK" gives the field's text, "Cancel" and closing the box give
// the initial text.
using AskText = std::function<std::string(const TextQuestion&)>;
