// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "definitions/ClassDefinition.h"
#include "definitions/DefinitionError.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The classes of one or more definition files, with the faults found in
// them. A class read again (a later file, a mod over its game) replaces
// the earlier one in place. After Resolve every entity class also has
// its full key list: its bases' keys first, in the order they are named,
// then its own.
class CEntityDefinitions
{
public:
    // Adds or replaces a class by name.
    void AddClass(CClassDefinition&& classDef);
    void AddError(CDefinitionError error) { m_aErrors.push_back(std::move(error)); }
    void AddSource(std::string strName) { m_aSources.push_back(std::move(strName)); }
    // The number of the source of that name, the latest one added; the name is added when none has it.
    std::size_t SourceNumber(const std::string& strName);
    // The file, line and column of a class.
    CSourcePlace PlaceOf(const CClassDefinition& classDef) const;
    // Takes the classes, errors and sources of other; its classes replace ours by name.
    void Merge(CEntityDefinitions other);

    // Checks every class's bases: a base nobody defines, or a class that is
    // its own base, is an error at the class. The key lists are worked out
    // when first asked for.
    void Resolve();

    // A class of any kind, base classes included; null when none has the name (compared exactly).
    const CClassDefinition* FindClass(std::string_view strName) const;
    // A point, solid or named class; null for a base class or an unknown name.
    const CClassDefinition* FindEntityClass(std::string_view strName) const;
    // The keys of a class after Resolve, in the order a sheet shows them; empty for an unknown name.
    const std::vector<CKeyDefinition>& GetKeys(std::string_view strName) const;
    // The key of a class by name; null when the class does not take it.
    const CKeyDefinition* FindKey(std::string_view strClass, std::string_view strKey) const;

    const std::vector<CClassDefinition>& GetClasses() const { return m_aClasses; }
    // The point, solid and named classes in file order.
    std::vector<const CClassDefinition*> GetEntityClasses() const;
    std::size_t CountClasses(EClassKind nKind) const;
    const std::vector<CDefinitionError>& GetErrors() const { return m_aErrors; }
    // The files read, in order; empty for the built-in lists.
    const std::vector<std::string>& GetSources() const { return m_aSources; }
    bool IsEmpty() const { return m_aClasses.empty(); }

private:
    void CheckBases(std::size_t nIndex, std::vector<int>& aState);
    // The index of the class of that name; none when no class has it.
    std::optional<std::size_t> IndexOf(std::string_view strName) const;
    // Puts the class at nIndex into the table of names, which grows first when half full.
    void IndexClass(std::size_t nIndex);
    const std::vector<CKeyDefinition>& KeysOf(std::size_t nIndex) const;

    std::vector<CClassDefinition> m_aClasses;
    // Class indices by name, open addressing (0: a free slot, else index + 1): no allocation per class, and
    // a name is looked up as the view it is given.
    std::vector<std::size_t> m_aSlots;
    // Full key lists by class index, worked out on first use; sized by Resolve.
    mutable std::vector<std::optional<std::vector<CKeyDefinition>>> m_aResolved;
    mutable std::vector<bool> m_aResolving;
    std::vector<CDefinitionError> m_aErrors;
    std::vector<std::string> m_aSources;
};
