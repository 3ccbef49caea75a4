// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// What the model's texts share with a string, from the two things each
// gives: View() and appending a string_view with +=. It holds nothing, so
// that a text is no larger for it.
template <class Derived>
class CTextLike
{
public:
    Derived& operator=(const std::string& str) { return Self() = std::string_view(str); }
    Derived& operator=(const char* psz) { return Self() = std::string_view(psz); }
    Derived& operator+=(char c) { return Self() += std::string_view(&c, 1); }

    operator std::string_view() const { return Self().View(); }
    operator std::string() const { return std::string(Self().View()); }
    std::string str() const { return std::string(Self().View()); }

    friend bool operator==(const Derived& a, const Derived& b) { return a.View() == b.View(); }
    friend bool operator==(const Derived& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const Derived& a, const std::string& b) { return a.View() == b; }
    friend bool operator==(const Derived& a, const char* b) { return a.View() == b; }
    friend std::string operator+(std::string str, const Derived& text) { return str.append(text.View()); }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
};
