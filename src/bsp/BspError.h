// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A compiled map that cannot be read or written. The message is the text
// shown to the user.
class CBspError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
