// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "definitions/KeyDefinition.h"
#include "props/PropPage.h"

#include <functional>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CEntity;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// "Properties": one row per key the entity's class takes in the
// definitions in force, in the definitions' order with inherited keys,
// each with the control its type asks for. A row writes only once the
// user changed its control: looking stores nothing, a default shown in an
// empty control is never written, and a value the control cannot show
// (a choice not in the list, bits without a name, text in a number box)
// is shown as it is and kept byte for byte until its control changes.
// Keys the class does not take are listed read-only under "Other keys".
class CPropertiesPage : public CPropPage
{
    Q_OBJECT

public:
    explicit CPropertiesPage(CTavikDoc& doc, QWidget* pParent = nullptr);
    ~CPropertiesPage() override;

    void ReadEntity() override;
    void WriteEntity() override;
    bool EditsKey(std::string_view strKey) const override;
    bool FocusKey(std::string_view strKey) override;

    // Whether the definitions in force give the class keys to show: only
    // then does a sheet carry this page.
    static bool ServesClass(std::string_view strClassname);
    // What "Go to" does with the name in a target box: the editor selects
    // the entity it names. Unset, the buttons do nothing.
    using FnGoTo = std::function<void(const std::string& strKey, const std::string& strValue)>;
    static void SetGoToHandler(FnGoTo fnGoTo);

    // The control of a key, or null.
    QWidget* GetControl(std::string_view strKey) const;

private:
    struct CRow;

    void Build(const std::string& strClassname);
    void AddRow(const CKeyDefinition& key, QWidget* pParent, class QFormLayout* pForm);
    // aOthers: the entities edited along with the bound one.
    void LoadRow(CRow& row, const std::vector<const CEntity*>& aOthers);
    void StoreRow(CRow& row);
    // What a row writes into an entity that holds strOwn (none: the key is absent); empty: no key.
    static std::string NewValue(const CRow& row, const std::optional<std::string>& strOwn);
    // The other selected entities of the bound entity's class, as the sheet gives them.
    std::vector<std::size_t> CompanionIndices() const;
    // The rows changed, into the bound entity and those: one edit of the document.
    void StoreShared(const std::vector<std::size_t>& aOthers);
    void FillOtherKeys();
    void OnTouched(CRow& row);
    // A colour key's button shows the colour its text means.
    void ShowSwatch(CRow& row);
    void OnPickColour(CRow& row);

    std::string m_strBuiltFor; // the classname the rows were built for
    unsigned m_nBuiltGeneration = 0;
    QVBoxLayout* m_pLayout;
    QWidget* m_pContent = nullptr;
    QLabel* m_pDescription = nullptr;
    QLabel* m_pShared = nullptr; // says that several entities are edited
    QGroupBox* m_pOtherKeys = nullptr;
    std::vector<std::unique_ptr<CRow>> m_aRows;
    bool m_bLoading = false;
};
