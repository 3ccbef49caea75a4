// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/teamfortress/PlayerEffectsPage.h"

#include "props/NumberEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace
{
// Edits what the affected players receive and, for goal items, what carrying the item does. The
// constructor makes the widgets, fills four groups of amounts from tables and binds the fields in
// store order, which differs from the order on screen. The armour kind has its own load and store
// functions, because one number is shown as a check box and three radio buttons; m_nQuality,
// m_nColour and m_dArmorType carry its state between them. AdaptToSheetKind changes texts and
// visibility for the kind of entity, and ApplyEnableRules follows the Quality box.
constexpr double kArmourTypes[] = {0.3, 0.6, 0.8}; // Green, Yellow, Red

// One line of an amount group. The key does double duty: it travels with the number box out of the
// layout code and is what the binding loop later searches for. Each table of these needs exactly
// four rows, because fnAmounts takes a reference to an array of four and any other size does not
// compile.
struct CAmount
{
    const char* m_pszLabel;
    const char* m_pszKey;
    const char* m_pszHelp;
};

// Groups of signed amounts (power-ups are seconds, 0 to 300).
const CAmount kAmmo[] = {
    {"shells added", "ammo_shells", "Shells given (or, negative, taken)."},
    {"nails added", "ammo_nails", "Nails given (or, negative, taken)."},
    {"rockets added", "ammo_rockets", "Rockets given (or, negative, taken)."},
    {"cells added", "ammo_cells", "Cells given (or, negative, taken)."},
};
// Rows are in screen order, medikits before detpacks; the store order has these two the other way
// round.
const CAmount kTfAmmo[] = {
    {"medikits added", "ammo_medikit", "Medikit charges given to medics (or taken)."},
    {"detpacks added", "ammo_detpack", "Detpacks given to demolitions men (or taken)."},
    {"Type 1 grenades added", "no_grenades_1", "Grenades of the class's first kind given (or taken)."},
    {"Type 2 grenades added", "no_grenades_2", "Grenades of the class's second kind given (or taken)."},
};
const CAmount kStats[] = {
    {"health added", "health", "Health given; negative hurts, enough of it kills."},
    {"frags added", "frags", "Frags added to the players' own scores."},
    {"lives added", "lives", "Lives given, where the detection entity limits lives."},
    {"team score added", "count", "Points added to the score of the players' team, once per activation."},
};
// The one group whose boxes are made unsigned and bound with a range, 0 to 300.
const CAmount kPowerUps[] = {
    {"seconds of Invisibility", "invisible_finished", "Seconds of the ring of shadows."},
    {"seconds of Invincibility", "invincible_finished", "Seconds of the pentagram of protection."},
    {"seconds of Quad Damage", "super_damage_finished", "Seconds of quad damage."},
    {"seconds of Radsuit", "radsuit_finished", "Seconds of the environment suit: slime and lava do not hurt."},
};
} // namespace

CPlayerEffectsPage::CPlayerEffectsPage(CTavikDoc& doc, QWidget* pParent)
    : CTeamFortressPage(doc, QStringLiteral("Player Effects"), pParent)
{
    CNumberEdit* pArmor = NumberBox(QStringLiteral("Armour points given (or, negative, taken)."), true);
    m_pQuality = Check(QStringLiteral("Quality"),
                       QStringLiteral("Sets the kind of armour the players wear: green absorbs 30% of damage, "
                                      "yellow 60%, red 80%. Unchecked, their armour kind stays."));
    static const char* const kColours[] = {"Green", "Yellow", "Red"};
    // The position of a button is also its index into kArmourTypes, so the names, the buttons and
    // the values must keep the same order: 0 is green and 0.3, 2 is red and 0.8.
    for (int i = 0; i < 3; ++i)
        m_apColour[i] = Radio(QLatin1String(kColours[i]), m_pQuality->whatsThis());
    static const char* const kProtection[] = {"Bullets", "Nails", "Explosions", "Electricity", "Fire"};
    QCheckBox* apProtection[5];
    for (int i = 0; i < 5; ++i)
    {
        apProtection[i] =
            Check(QLatin1String(kProtection[i]), QStringLiteral("The armour then protects especially well against %1.")
                                                     .arg(QString::fromLatin1(kProtection[i]).toLower()));
    }
    // These texts fit goal items; AdaptToSheetKind replaces them for the other kinds, where the
    // same box undisguises spies.
    m_pSpy = Check(QStringLiteral("Spy can't go undercover"),
                   QStringLiteral("A spy carrying the item cannot disguise himself, and loses his disguise when he "
                                  "picks it up."));
    m_pHalfSpeed = Check(QStringLiteral("Moves at half speed"),
                         QStringLiteral("The carrier runs at half speed while he has the item."));
    m_pGlows = Check(QStringLiteral("Glows"), QStringLiteral("The carrier glows while he has the item, so that "
                                                             "everyone sees him coming."));
    m_pSilver = Check(QStringLiteral("Silver Key"),
                      QStringLiteral("The carrier's status bar shows the silver key while he has the item."));
    m_pGold = Check(QStringLiteral("Gold Key"),
                    QStringLiteral("The carrier's status bar shows the gold key while he has the item."));

    auto* pPage = Grid(this);
    int nGroup = 0;
    // Builds one titled group and returns its pairs of key and number box, so that binding can
    // wait until the store order is known. The running nGroup places the groups two to a row: the
    // third call has nGroup 2 and lands in row 1, column 0. The order of the calls below therefore
    // decides the layout.
    const auto fnAmounts = [&](const char* pszTitle, const CAmount(&aRows)[4], bool bSigned) {
        QGroupBox* pGroup = Group(QLatin1String(pszTitle));
        QGridLayout* pGrid = Grid(pGroup);
        std::vector<std::pair<const char*, CNumberEdit*>> aEdits;
        for (int i = 0; i < 4; ++i)
        {
            CNumberEdit* pEdit = NumberBox(QLatin1String(aRows[i].m_pszHelp), bSigned);
            pGrid->addWidget(pEdit, i, 0);
            pGrid->addWidget(Label(QLatin1String(aRows[i].m_pszLabel), pEdit), i, 1);
            aEdits.emplace_back(aRows[i].m_pszKey, pEdit);
        }
        pPage->addWidget(pGroup, nGroup / 2, nGroup % 2);
        ++nGroup;
        return aEdits;
    };
    const auto aAmmo = fnAmounts("Ammo", kAmmo, true);
    const auto aTfAmmo = fnAmounts("Team Fortress Specific Ammo", kTfAmmo, true);
    const auto aStats = fnAmounts("Stats", kStats, true);
    const auto aPowerUps = fnAmounts("Power Ups", kPowerUps, false);

    // The table, in store order.
    CFieldBinding& activation = Flags("goal_activation").ZeroKept([this] { return IsItem(); });
    CFieldBinding& items = Flags("items");
    CFieldBinding& result = Flags("goal_result");
    // Passed as a function rather than a value, so the condition can follow the kind of entity
    // instead of being fixed while the page is built.
    const auto fnItem = [this] { return IsItem(); };
    Bit(m_pGlows, activation, 0).When(fnItem);
    Bit(m_pHalfSpeed, activation, 1).When(fnItem);
    Bit(m_pSilver, items, 17).When(fnItem);
    Bit(m_pGold, items, 18).When(fnItem);
    // Bound without the item condition, unlike the four above, because this box is shown and has a
    // meaning for every kind of entity.
    Bit(m_pSpy, result, 4);
    CFieldBinding& armorClass = Flags("armorclass");
    for (int i = 0; i < 5; ++i)
        Bit(apProtection[i], armorClass, i);
    // The armour kind: only the three colours are shown; another value
    // stays as it is until a colour is chosen or Quality unchecked.
    const std::size_t nQuality = DataExchange().CheckBox(m_pQuality, m_nQuality);
    // m_nColour is the index of the chosen button; the load function below sets it to -1 when no
    // colour fits.
    const std::size_t nColour = DataExchange().RadioGroup({m_apColour[0], m_apColour[1], m_apColour[2]}, m_nColour);
    // Two controls feed this one field. The row is made without functions because both need its
    // address, which does not exist before the call returns. They hold that pointer by value, so
    // the row must not move while they can still run.
    CFieldBinding* pArmourRow = &Custom({nQuality, nColour}, nullptr, nullptr).Keys({"armortype"});
    pArmourRow->m_fnStore = [this, pArmourRow](CPropPage& page) {
        // With Quality on and colour 2 this stores 0.8. With Quality off, or with no colour and
        // nothing kept, the last loaded number is passed on with the Quality state as the last
        // argument. The remaining case, Quality on, no colour and a kept value, writes nothing,
        // which is what preserves an unusual number.
        if (m_nQuality && m_nColour >= 0)
            page.SetFloatField("armortype", kArmourTypes[m_nColour], true);
        else if (!m_nQuality || !pArmourRow->IsKept())
            page.SetFloatField("armortype", m_dArmorType, m_nQuality != 0);
    };
    pArmourRow->m_fnLoad = [this, pArmourRow](CPropPage& page) {
        std::string strRaw;
        // The result of the read decides the check box, while the number itself lands in
        // m_dArmorType for the comparison below and for a later store.
        m_nQuality = page.GetFloatField("armortype", m_dArmorType) ? 1 : 0;
        if (!m_nQuality)
            return; // the colour keeps its previous state
        page.GetStringField("armortype", strRaw);
        // Cleared before the search, so a colour left from an earlier load cannot pass for a
        // match.
        m_nColour = -1;
        for (int i = 0; i < 3; ++i)
        {
            // The comparison is exact: 0.6 selects yellow, while 0.5 or 0.61 selects nothing and
            // is kept as loaded.
            if (m_dArmorType == kArmourTypes[i])
                m_nColour = i;
        }
        // The raw text is handed over, not the parsed number, so the way the value was written is
        // not lost.
        if (m_nColour < 0)
            pArmourRow->KeepLoaded(strRaw);
    };
    pArmourRow->m_aButtons = {m_apColour[0], m_apColour[1], m_apColour[2]};
    // The three flag fields were declared early so that bits could be attached to them; their
    // place in the store order is here, between the armour kind and the armour points.
    StoreHere(activation);
    StoreHere(items);
    StoreHere(result);
    Number(pArmor, "armorvalue");
    StoreHere(armorClass);
    // Holds all sixteen keys of the four tables. A key added to a table but not here gives a box
    // that is shown and never bound.
    static const char* const kStoreOrder[] = {"count",
                                              "frags",
                                              "health",
                                              "lives",
                                              "ammo_shells",
                                              "ammo_nails",
                                              "ammo_rockets",
                                              "ammo_cells",
                                              "ammo_detpack",
                                              "ammo_medikit",
                                              "no_grenades_1",
                                              "no_grenades_2",
                                              "invincible_finished",
                                              "invisible_finished",
                                              "super_damage_finished",
                                              "radsuit_finished"};
    for (const char* pszKey : kStoreOrder)
    {
        // Pointers avoid copying the vectors, and they also tell the groups apart in the range
        // test below.
        for (const auto* pGroup : {&aAmmo, &aTfAmmo, &aStats, &aPowerUps})
        {
            for (const auto& [pszBoxKey, pEdit] : *pGroup)
            {
                if (std::string_view(pszBoxKey) == pszKey)
                {
                    if (pGroup == &aPowerUps)
                        Number(pEdit, pszKey, 0, 300);
                    else
                        Number(pEdit, pszKey);
                }
            }
        }
    }

    // The rest of the layout: armour on the left, the carrier on the right.
    QGroupBox* pArmorGroup = Group(QStringLiteral("Armor"));
    QGridLayout* pArmorGrid = Grid(pArmorGroup);
    pArmorGrid->addWidget(pArmor, 0, 0);
    pArmorGrid->addWidget(Label(QStringLiteral("% armor added"), pArmor), 0, 1);
    QGroupBox* pQualityFrame = Group(QString());
    QGridLayout* pQualityGrid = Grid(pQualityFrame);
    pQualityGrid->addWidget(m_pQuality, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i)
        pQualityGrid->addWidget(m_apColour[i], 1, i);
    pArmorGrid->addWidget(pQualityFrame, 1, 0, 1, 2);
    pPage->addWidget(pArmorGroup, 2, 0);

    QGroupBox* pProtection = Group(QStringLiteral("Change protection to:"));
    QGridLayout* pProtGrid = Grid(pProtection);
    // Fills the first column with three boxes and goes on in the second: i = 4, "Fire", goes to
    // row 1, column 1.
    for (int i = 0; i < 5; ++i)
        pProtGrid->addWidget(apProtection[i], i % 3, i / 3);
    pProtGrid->setVerticalSpacing(0);
    pPage->addWidget(pProtection, 2, 1);

    m_pCarrier = Group(QStringLiteral("Carrier Modifications"));
    QGridLayout* pCarrierGrid = Grid(m_pCarrier);
    pCarrierGrid->addWidget(m_pSpy, 0, 0);
    pCarrierGrid->addWidget(m_pHalfSpeed, 1, 0);
    pCarrierGrid->addWidget(m_pGlows, 1, 1);
    pPage->addWidget(m_pCarrier, 3, 0);
    m_pIcons = Group(QStringLiteral("Light console icons:"));
    QGridLayout* pIconGrid = Grid(m_pIcons);
    pIconGrid->addWidget(m_pSilver, 0, 0);
    pIconGrid->addWidget(m_pGold, 0, 1);
    pPage->addWidget(m_pIcons, 3, 1);
    pPage->setRowStretch(4, 1);
    // Matches the initial m_nColour of 1. Loading an entity without an armour kind leaves the
    // colour alone, so yellow is what a user first finds on checking Quality.
    m_apColour[1]->setChecked(true);
}

// Shows or hides the widgets that only make sense for a carried item, and rewords the rest. The
// spy box and its frame stay visible for every kind, so their title, text and help must change
// together. Both branches set everything, so the page can be adapted repeatedly in any order.
void CPlayerEffectsPage::AdaptToSheetKind()
{
    const bool bItem = IsItem();
    Show({m_pGlows, m_pHalfSpeed, m_pSilver, m_pGold, m_pIcons}, bItem);
    m_pCarrier->setTitle(bItem ? QStringLiteral("Carrier Modifications")
                               : QStringLiteral("Affected Player(s) Modifications"));
    m_pSpy->setText(bItem ? QStringLiteral("Spy can't go undercover") : QStringLiteral("Undisguise Spy"));
    m_pSpy->setWhatsThis(bItem ? QStringLiteral("A spy carrying the item cannot disguise himself, and loses his "
                                                "disguise when he picks it up.")
                               : QStringLiteral("A disguised spy among the players affected loses his disguise."));
}

void CPlayerEffectsPage::ApplyEnableRules()
{
    // Only the enabled state changes. The chosen colour stays checked, so switching Quality off
    // and on again brings it back.
    for (QRadioButton* p : m_apColour)
        p->setEnabled(m_pQuality->isChecked());
}
