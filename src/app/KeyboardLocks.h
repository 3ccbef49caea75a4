// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The keyboard's Caps Lock, Num Lock and Scroll Lock state, where the
// platform tells it (an X11 display); nothing elsewhere.
struct CKeyboardLocks
{
    bool m_bCaps = false;
    bool m_bNum = false;
    bool m_bScroll = false;

    static std::optional<CKeyboardLocks> Query();
};
