// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ClassnameList.h"

// Keeps the ordered vector and the lookup set in step; a repeated name lengthens only the vector.
void CClassnameList::Add(std::string_view strName)
{
    m_aNames.emplace_back(strName);
    m_setNames.emplace(strName);
}

bool CClassnameList::Contains(std::string_view strName) const
{
    return m_setNames.find(strName) != m_setNames.end();
}
