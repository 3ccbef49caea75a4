// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntityLabel.h"

#include "model/Entity.h"
#include "model/FieldKeys.h"

namespace
{
// Builds the text that names an entity on screen. Of takes the name from NameOf and, for an entity
// without a netname, adds a detail found through ValueOf and cut by Shortened; Text joins the two.
constexpr std::string_view kTargetname = "targetname";

// A value of any size costs the label no more than its first characters.
std::string Shortened(std::string_view str)
{
    if (str.size() <= CEntityLabel::kMaxDetail)
        return std::string(str);
    return std::string(str.substr(0, CEntityLabel::kMaxDetail)) + "...";
}

std::string_view ValueOf(const CEntity& entity, std::string_view strKey)
{
    const CField* pField = entity.GetFields().Lookup(strKey);
    return pField ? pField->m_strValue.View() : std::string_view();
}
} // namespace

std::string_view CEntityLabel::NameOf(const CEntity& entity)
{
    return entity.GetNetname().empty() ? entity.GetClassname().View() : entity.GetNetname().View();
}

CEntityLabel CEntityLabel::Of(const CEntity& entity)
{
    CEntityLabel label;
    // A view of the entity's own text, so the label must not outlive the entity or a change of its
    // name.
    label.m_strName = NameOf(entity);
    if (!entity.GetNetname().empty())
        return label;
    // An empty targetname counts as none. A "light" without one, at origin "0 0 64", then reads
    // "light (0 0 64)".
    if (const std::string_view strTarget = ValueOf(entity, kTargetname); !strTarget.empty())
        label.m_strDetail = Shortened(strTarget);
    else if (const std::string_view strOrigin = ValueOf(entity, kOrigin); !strOrigin.empty())
        label.m_strDetail = "(" + Shortened(strOrigin) + ")";
    return label;
}

std::string CEntityLabel::Text() const
{
    if (m_strDetail.empty())
        return std::string(m_strName);
    return std::string(m_strName) + " " + m_strDetail;
}
