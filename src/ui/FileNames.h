// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <string>

// File names are the bytes the file system holds, not entity text. They
// are read as UTF-8, as the system names them; a byte that is not part of
// valid UTF-8 (a name made under another encoding, "caf\xE9.ent") is kept
// as the lone surrogate U+DC00 + byte and written back as that byte, so
// that any name the user gives also opens. Entity text keeps to Latin-1
// (Latin1.h).
namespace file_names_detail
{
// The length of the valid UTF-8 sequence at i, or 0.
inline std::size_t SequenceAt(const std::string& str, std::size_t i)
{
    const auto Byte = [&](std::size_t n) { return n < str.size() ? static_cast<unsigned char>(str[n]) : 0u; };
    const unsigned c = Byte(i);
    const auto Cont = [&](std::size_t n, unsigned nLow, unsigned nHigh) {
        return Byte(i + n) >= nLow && Byte(i + n) <= nHigh;
    };
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return Cont(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF)
    {
        const unsigned nLow = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned nHigh = c == 0xED ? 0x9F : 0xBF;
        return Cont(1, nLow, nHigh) && Cont(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4)
    {
        const unsigned nLow = c == 0xF0 ? 0x90 : 0x80;
        const unsigned nHigh = c == 0xF4 ? 0x8F : 0xBF;
        return Cont(1, nLow, nHigh) && Cont(2, 0x80, 0xBF) && Cont(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}
} // namespace file_names_detail

inline QString FromStdPath(const std::string& strPath)
{
    QString str;
    str.reserve(static_cast<qsizetype>(strPath.size()));
    for (std::size_t i = 0; i < strPath.size();)
    {
        const std::size_t n = file_names_detail::SequenceAt(strPath, i);
        if (n == 0)
        {
            str += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(strPath[i])));
            ++i;
            continue;
        }
        str += QString::fromUtf8(strPath.data() + i, static_cast<qsizetype>(n));
        i += n;
    }
    return str;
}

inline std::string ToStdPath(const QString& strPath)
{
    std::string str;
    str.reserve(static_cast<std::size_t>(strPath.size()));
    for (qsizetype i = 0; i < strPath.size(); ++i)
    {
        const char16_t c = strPath[i].unicode();
        const bool bPair = QChar::isHighSurrogate(c) && i + 1 < strPath.size() && strPath[i + 1].isLowSurrogate();
        if (!bPair && c >= 0xDC80 && c <= 0xDCFF)
        {
            str += static_cast<char>(c - 0xDC00);
            continue;
        }
        const QByteArray a = strPath.mid(i, bPair ? 2 : 1).toUtf8();
        str.append(a.constData(), static_cast<std::size_t>(a.size()));
        i += bPair ? 1 : 0;
    }
    return str;
}
