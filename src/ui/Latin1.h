// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Quake text is 8 bits a character: every conversion between the model's
// strings and Qt's goes through Latin-1, which maps bytes 1..255 one to one.
inline QString ToQString(std::string_view str)
{
    return QString::fromLatin1(str.data(), static_cast<qsizetype>(str.size()));
}

// Characters above U+00FF cannot come from a file; they are replaced by
// '?' rather than silently re-encoded.
inline std::string ToStdString(const QString& str)
{
    const QByteArray a = str.toLatin1();
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
