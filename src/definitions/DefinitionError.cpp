// SPDX-License-Identifier: GPL-3.0-or-later
#include "definitions/DefinitionError.h"

std::string CDefinitionError::ToString() const
{
    return m_place.m_strFile + ":" + std::to_string(m_place.m_nLine) + ":" + std::to_string(m_place.m_nColumn) +
           ": error: " + m_strMessage;
}
