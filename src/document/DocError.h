// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Why a file operation of the document failed.
enum class EDocError
{
    CannotOpen,
    CannotRead,
    Unsupported, // not a kind of file the operation takes
    CompiledMapUnloadable,
    CannotWrite,
    Declined, // the user said No to a question on the way; no text
};

// A failure with the exact text to show the user.
struct CDocError
{
    EDocError m_nKind;
    std::string m_strMessage;
};

// Nothing on success.
using CDocResult = std::optional<CDocError>;
