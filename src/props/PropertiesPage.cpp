// SPDX-License-Identifier: GPL-3.0-or-later
#include "props/PropertiesPage.h"

#include "definitions/DefinitionsInForce.h"
#include "document/TavikDoc.h"
#include "model/Entity.h"
#include "model/EntityList.h"
#include "props/ChoiceBox.h"
#include "props/NumberEdit.h"
#include "props/PropSheet.h"
#include "ui/ColouredTyping.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/QuakeText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace
{
// One handler for all pages, empty until SetGoToHandler fills it; the function-local static is
// made at its first use.
CPropertiesPage::FnGoTo& GoToHandler()
{
    static CPropertiesPage::FnGoTo s_fn;
    return s_fn;
}

// A value text that is exactly a decimal integer, as a flags box can show it.
std::optional<long long> WholeNumber(std::string_view str)
{
    long long n = 0;
    const char* pEnd = str.data() + str.size();
    if (str.empty())
        return std::nullopt;
    // from_chars takes neither leading blanks nor a plus sign and stops at the first character it
    // can't use. So "12" gives 12, while "+12", " 12" and "12a" give none, as does a number too
    // large for long long.
    const auto [p, ec] = std::from_chars(str.data(), pEnd, n);
    if (ec != std::errc() || p != pEnd)
        return std::nullopt;
    return n;
}

bool IsFloatText(std::string_view str)
{
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    return re.match(ToQString(str)).hasMatch();
}

QString ToolTipOf(const CKeyDefinition& key)
{
    QString str = ToQString(key.m_strName);
    if (!key.m_strLongDescription.empty())
        str += QStringLiteral("\n") + ToQString(key.m_strLongDescription);
    if (!key.m_strDefault.empty())
        str += QStringLiteral("\nDefault: ") + ToQString(key.m_strDefault);
    return str;
}

QString FirstLine(const std::string& str)
{
    // Trimmed before the search, so leading blank lines don't leave an empty result.
    const QString s = ToQString(str).trimmed();
    const qsizetype n = s.indexOf(QLatin1Char('\n'));
    return n < 0 ? s : s.left(n).trimmed();
}

// The colour a value means: three numbers, 0 to 255 or (bOne) 0 to 1,
// and whatever follows them (a brightness); none when it is no such
// colour.
struct CColourText
{
    QColor m_colour;
    QStringList m_aRest;
};

std::optional<CColourText> ParseColour(const QString& strText, bool bOne)
{
    // Runs of spaces count as one separator, so "255  0 0 200" gives three parts and the rest
    // "200".
    const QStringList a = strText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() < 3)
        return std::nullopt;
    int aPart[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        bool bOk = false;
        const double d = a[i].toDouble(&bOk);
        // The IsFloatText test matters beside the range: a NaN compares false with both bounds and
        // would pass them.
        if (!bOk || !IsFloatText(ToStdString(a[i])) || d < 0.0 || d > (bOne ? 1.0 : 255.0))
            return std::nullopt;
        // Both scales end as 0 to 255. With bOne, 0.5 becomes 127.5 and rounds to 128.
        aPart[i] = static_cast<int>(std::lround(bOne ? d * 255.0 : d));
    }
    return CColourText{QColor(aPart[0], aPart[1], aPart[2]), a.mid(3)};
}

QString FormatColour(const QColor& colour, bool bOne)
{
    if (!bOne)
        return QStringLiteral("%1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    // Three significant digits are enough to come back to the same byte: 128 is written as 0.502,
    // and 0.502 * 255 rounds to 128. The smallest step, 1/255, is written as 0.00392, still
    // without an exponent.
    return QStringLiteral("%1 %2 %3")
        .arg(colour.redF(), 0, 'g', 3)
        .arg(colour.greenF(), 0, 'g', 3)
        .arg(colour.blueF(), 0, 'g', 3);
}

// The swatch: the colour, or a crossed-out box for a value that is none.
QIcon SwatchIcon(const std::optional<QColor>& colour, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's size, so the
    // rectangle is shrunk to keep the right and bottom edges inside the pixmap.
    const QRect rc = pixmap.rect().adjusted(0, 0, -1, -1);
    if (colour)
        painter.fillRect(rc, *colour);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(rc);
    if (!colour)
        painter.drawLine(rc.bottomLeft(), rc.topRight());
    return QIcon(pixmap);
}

const char* const kSeveralValues = "(several values)";
// The property of a flag's box that keeps its own tool tip.
const char* const kFlagTip = "flagTip";

// The bits of a flags value, as the game reads it.
long long FlagBits(const std::string& str)
{
    // An exact whole number is taken at the full width of long long; other text falls back on
    // ParseInt.
    return WholeNumber(str).value_or(CPropPage::ParseInt(str));
}

// A text from a definition file on a label or button, where "&" would
// mark a shortcut and vanish.
QString Shown(const QString& str)
{
    QString s = str;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

// One key of the class with the controls made for it. AddRow sets exactly one of m_pEdit, m_pCombo
// and m_pFlagGroup, and the other methods choose their path by which one it is. The widgets belong
// to their Qt parents, not to the row. Signal handlers hold a reference to the row, so it must
// keep its address: m_aRows stores pointers, and growing it moves no row.
struct CPropertiesPage::CRow
{
    // A copy, so the row keeps to the definition it was built from until ReadEntity notices a new
    // generation.
    CKeyDefinition m_key;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QComboBox* m_pCombo = nullptr;
    QGroupBox* m_pFlagGroup = nullptr;
    QToolButton* m_pSwatch = nullptr; // a colour key's button
    // Each box with the value of its option, never 0.
    std::vector<std::pair<QCheckBox*, long long>> m_aFlags;
    // The tip without remarks: LoadRow adds its remark to this text, and StoreShared puts this
    // text back.
    QString m_strToolTip;
    QString m_strPlaceholder; // the default, greyed in an empty control
    // What the entity held when the row loaded: written back untouched.
    std::optional<std::string> m_strLoaded;
    // The entities edited together hold different values of the key (of
    // some bit, for flags): the control shows that until it is changed.
    bool m_bMixed = false;
    // Set by OnTouched and cleared by loading or storing. Only touched rows are written, so merely
    // showing a value the control can't represent doesn't change it.
    bool m_bTouched = false;
};

// Leaves the page empty: which controls it needs depends on the class, so ReadEntity has Build
// make them at the first load.
CPropertiesPage::CPropertiesPage(CTavikDoc& doc, QWidget* pParent)
    : CPropPage(doc, QStringLiteral("Properties"), pParent), m_pLayout(new QVBoxLayout(this))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
}

// Defined here because destroying the rows needs the complete CRow, which only this file has.
CPropertiesPage::~CPropertiesPage() = default;

// A class that is defined but has no keys gets no tab. CPropSheet asks this before it adds or
// removes the Properties page.
bool CPropertiesPage::ServesClass(std::string_view strClassname)
{
    const CEntityDefinitions& defs = DefinitionsInForce();
    return defs.FindEntityClass(strClassname) && !defs.GetKeys(strClassname).empty();
}

void CPropertiesPage::SetGoToHandler(FnGoTo fnGoTo)
{
    GoToHandler() = std::move(fnGoTo);
}

// Gives the control that holds the value, not the label or a button beside it. Should two rows
// share a name, the first counts; a key without a row gives null.
QWidget* CPropertiesPage::GetControl(std::string_view strKey) const
{
    for (const auto& pRow : m_aRows)
    {
        if (pRow->m_key.m_strName == strKey)
        {
            if (pRow->m_pEdit)
                return pRow->m_pEdit;
            if (pRow->m_pCombo)
                return pRow->m_pCombo;
            return pRow->m_pFlagGroup;
        }
    }
    return nullptr;
}

// Answers from the rows that exist now, so until the first ReadEntity has built them no key is
// edited here.
bool CPropertiesPage::EditsKey(std::string_view strKey) const
{
    return GetControl(strKey) != nullptr;
}

bool CPropertiesPage::FocusKey(std::string_view strKey)
{
    QWidget* pControl = GetControl(strKey);
    // A set of flags takes the focus on its first box.
    if (pControl && !(pControl->focusPolicy() & Qt::TabFocus))
    {
        // A plain group box takes no focus itself. Its children are found in the order they were
        // made, so the first option's box comes first.
        const QList<QWidget*> aChildren = pControl->findChildren<QWidget*>();
        const auto it = std::find_if(aChildren.begin(), aChildren.end(),
                                     [](const QWidget* p) { return p->focusPolicy() & Qt::TabFocus; });
        pControl = it != aChildren.end() ? *it : nullptr;
    }
    // A group left without boxes ends here too, and the sheet then gives the focus to the page.
    if (!pControl || !pControl->isEnabled())
        return false;
    pControl->setFocus(Qt::OtherFocusReason);
    return true;
}

// Replaces the whole content of the page. It makes the controls only; their values come from
// LoadRow, which ReadEntity runs straight afterwards.
void CPropertiesPage::Build(const std::string& strClassname)
{
    // The rows go together with the widgets they point to. m_pContent is the scroll area that owns
    // everything below it, and is null the first time.
    m_aRows.clear();
    delete m_pContent;
    // The class name and the generation together tell ReadEntity whether these rows still fit.
    m_strBuiltFor = strClassname;
    m_nBuiltGeneration = DefinitionsGeneration();

    auto* pScroll = new QScrollArea(this);
    pScroll->setWidgetResizable(true);
    pScroll->setFrameShape(QFrame::NoFrame);
    m_pContent = pScroll;
    auto* pInner = new QWidget(pScroll);
    // In the scroll area before the rows exist, so that their tab order is the order they are made in.
    pScroll->setWidget(pInner);
    auto* pLayout = new QVBoxLayout(pInner);
    const CEntityDefinitions& defs = DefinitionsInForce();
    const CClassDefinition* pClass = defs.FindEntityClass(strClassname);
    m_pDescription = new QLabel(pInner);
    m_pDescription->setWordWrap(true);
    // Without a definition the description stays empty; the page can still list the entity's
    // fields under "Other keys".
    if (pClass)
    {
        m_pDescription->setText(FirstLine(pClass->m_strDescription));
        m_pDescription->setToolTip(ToQString(pClass->m_strDescription));
    }
    pLayout->addWidget(m_pDescription);
    m_pShared = new QLabel(pInner);
    m_pShared->setWordWrap(true);
    // Hidden until ReadEntity finds other entities edited along with this one.
    m_pShared->setVisible(false);
    pLayout->addWidget(m_pShared);

    // The group's title names the controls in page scripts: "Properties/KEY".
    auto* pGroup = new QGroupBox(QStringLiteral("Properties"), pInner);
    pGroup->setFlat(true);
    auto* pForm = new QFormLayout(pGroup);
    pForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const CKeyDefinition& key : defs.GetKeys(strClassname))
        AddRow(key, pGroup, pForm);
    pLayout->addWidget(pGroup);
    // Tab order, and so page scripts, follow the rows: a key's controls, its buttons, then the next key.
    QWidget* pPrevious = nullptr;
    for (const auto& pRow : m_aRows)
    {
        std::vector<QWidget*> aControls;
        if (pRow->m_pFlagGroup)
            for (const auto& flag : pRow->m_aFlags)
                aControls.push_back(flag.first);
        else
        {
            QWidget* pControl = GetControl(pRow->m_key.m_strName);
            aControls.push_back(pControl);
            // A colour or target edit sits in a box of its own, whose direct buttons are its
            // swatch or "Go to". Looking at direct children only keeps the flag boxes, which lie
            // deeper in their group, out of another row's chain.
            for (QWidget* pButton :
                 pControl->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                aControls.push_back(pButton);
        }
        for (QWidget* p : aControls)
        {
            // setTabOrder links just two widgets, so pPrevious is carried over from row to row to
            // make one chain.
            if (pPrevious)
                QWidget::setTabOrder(pPrevious, p);
            pPrevious = p;
        }
    }

    m_pOtherKeys = new QGroupBox(QStringLiteral("Other keys"), pInner);
    m_pOtherKeys->setFlat(true);
    m_pOtherKeys->setToolTip(QStringLiteral("Keys the entity has that its class does not define; the Fields tab "
                                            "edits them."));
    // Not kept in a variable: FillOtherKeys gets it back through layout() and casts it to
    // QFormLayout.
    new QFormLayout(m_pOtherKeys);
    pLayout->addWidget(m_pOtherKeys);
    // Takes up the spare height, so that the rows stay at the top.
    pLayout->addStretch(1);
    m_pLayout->addWidget(pScroll);
}

void CPropertiesPage::AddRow(const CKeyDefinition& key, QWidget* pParent, QFormLayout* pForm)
{
    // Allocated before any control, because the handlers connected below capture the row by
    // reference. Moving the pointer into m_aRows at the end leaves the row where it is.
    auto pRow = std::make_unique<CRow>();
    CRow& row = *pRow;
    row.m_key = key;
    row.m_strToolTip = ToolTipOf(key);
    const QString strName = ToQString(key.m_strName);
    // A key without a description is labelled with its name.
    const QString strLabel = Shown(key.m_strDescription.empty() ? strName : FirstLine(key.m_strDescription));
    const QString strDefault = ToQString(key.m_strDefault);
    QWidget* pField = nullptr;
    switch (key.m_nType)
    {
    case KEY_CHOICES:
    {
        row.m_pCombo = new CChoiceBox(pParent);
        for (const CKeyOption& option : key.m_aOptions)
            row.m_pCombo->addItem(ToQString(option.m_strText), ToQString(option.m_strValue));
        // The default is an option's value, while the list shows option texts, so it is
        // translated. A default that matches no option is shown as it is written.
        const CKeyOption* pDefault = key.FindOption(key.m_strDefault);
        row.m_strPlaceholder = pDefault ? ToQString(pDefault->m_strText) : strDefault;
        row.m_pCombo->setPlaceholderText(row.m_strPlaceholder);
        // activated comes only from a user's choice, not from setCurrentIndex in LoadRow. The
        // clicked and textEdited signals used for the other controls likewise leave out changes
        // made by code.
        connect(row.m_pCombo, &QComboBox::activated, this, [this, &row] { OnTouched(row); });
        pField = row.m_pCombo;
        break;
    }
    case KEY_FLAGS:
    {
        row.m_pFlagGroup = new QGroupBox(QStringLiteral("Flags"), pParent);
        auto* pFlagLayout = new QVBoxLayout(row.m_pFlagGroup);
        for (const CKeyOption& option : key.m_aOptions)
        {
            // An option whose value is not a whole number gets no box either.
            const std::optional<long long> nBit = WholeNumber(option.m_strValue);
            // A flag of value 0 names the absence of the others: no box can set it.
            if (!nBit || *nBit == 0)
                continue;
            auto* pCheck = new QCheckBox(Shown(ToQString(option.m_strText)), row.m_pFlagGroup);
            pCheck->setToolTip(ToQString(option.m_strValue) +
                               (option.m_strLongDescription.empty()
                                    ? QString()
                                    : QStringLiteral(": ") + ToQString(option.m_strLongDescription)));
            // Kept apart so that LoadRow can rebuild the tip from it each time instead of adding
            // one remark after another.
            pCheck->setProperty(kFlagTip, pCheck->toolTip());
            connect(pCheck, &QCheckBox::clicked, this, [this, &row] { OnTouched(row); });
            pFlagLayout->addWidget(pCheck);
            row.m_aFlags.emplace_back(pCheck, *nBit);
        }
        pField = row.m_pFlagGroup;
        break;
    }
    case KEY_INTEGER:
    {
        // No range: the game takes any integer, and a number box that clamped would change what it shows.
        auto* pNumber = new CNumberEdit(pParent, true);
        row.m_pEdit = pNumber;
        break;
    }
    case KEY_FLOAT:
        // Each part of the pattern is optional, so that a number can be typed one character at a
        // time: "-", "1." and "1e" have to pass on the way to "-1.5e3". The validator limits
        // typing only; a loaded text that doesn't match is still shown.
        row.m_pEdit = new QLineEdit(pParent);
        row.m_pEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?\\d*\\.?\\d*([eE][-+]?\\d*)?")), row.m_pEdit));
        break;
    default:
        row.m_pEdit = new QLineEdit(pParent);
        CColouredTyping::Attach(row.m_pEdit);
        break;
    }
    if (row.m_pEdit)
    {
        row.m_strPlaceholder = strDefault;
        row.m_pEdit->setPlaceholderText(strDefault);
        connect(row.m_pEdit, &QLineEdit::textEdited, this, [this, &row] { OnTouched(row); });
        pField = row.m_pEdit;
        const bool bColour = key.m_nType == KEY_COLOR255 || key.m_nType == KEY_COLOR1;
        const bool bTarget = key.m_nType == KEY_TARGET_DESTINATION || key.m_nType == KEY_TARGET_SOURCE;
        if (bColour || bTarget)
        {
            auto* pBox = new QWidget(pParent);
            auto* pBoxLayout = new QHBoxLayout(pBox);
            pBoxLayout->setContentsMargins(0, 0, 0, 0);
            // Build looks for a row's buttons in the parent of its edit, so the edit has to be in
            // the same box as they are.
            row.m_pEdit->setParent(pBox);
            pBoxLayout->addWidget(row.m_pEdit, 1);
            if (bColour)
            {
                row.m_pSwatch = new QToolButton(pBox);
                row.m_pSwatch->setText(QStringLiteral("Colour..."));
                row.m_pSwatch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                row.m_pSwatch->setAccessibleName(strName + QStringLiteral(" colour"));
                connect(row.m_pSwatch, &QToolButton::clicked, this, [this, &row] { OnPickColour(row); });
                // Typed or loaded, the swatch shows what the text says.
                connect(row.m_pEdit, &QLineEdit::textChanged, this, [this, &row] { ShowSwatch(row); });
                // textChanged doesn't come for a box that simply stays empty, so the first swatch,
                // showing the default, is drawn here.
                ShowSwatch(row);
                pBoxLayout->addWidget(row.m_pSwatch);
            }
            else
            {
                // Completion from the map's names, gathered when the box is first typed into.
                auto* pModel = new QStringListModel(row.m_pEdit);
                auto* pCompleter = new QCompleter(pModel, row.m_pEdit);
                pCompleter->setCaseSensitivity(Qt::CaseSensitive);
                row.m_pEdit->setCompleter(pCompleter);
                connect(row.m_pEdit, &QLineEdit::textEdited, this, [this, &row, pModel] {
                    // A filled list is kept until Build makes the row anew; an empty one is
                    // gathered again at the next keystroke.
                    if (pModel->rowCount() > 0 || !GetEntityList())
                        return;
                    // A destination key names another entity, so it completes from "targetname". A
                    // source key is the name others aim at, so it completes from their "target"
                    // and "killtarget".
                    const bool bNames = row.m_key.m_nType == KEY_TARGET_DESTINATION;
                    // The set drops names used by several entities and leaves the rest sorted.
                    std::set<QString> setNames;
                    const CEntityList& list = *GetEntityList();
                    for (std::size_t i = 0; i < list.GetCount(); ++i)
                    {
                        const CEntity& entity = list.GetAt(i);
                        // Deleted entities keep their place in the list and are only marked, so
                        // they have to be passed over.
                        if (entity.m_bDeleted)
                            continue;
                        for (const char* pszKey : bNames ? std::vector<const char*>{"targetname"}
                                                         : std::vector<const char*>{"target", "killtarget"})
                        {
                            // A name longer than a box shows is none to complete to.
                            if (const CField* pName = entity.LookupField(pszKey);
                                pName && !pName->m_strValue.empty() &&
                                !CLongValue::IsLong(static_cast<qsizetype>(pName->m_strValue.size())))
                                setNames.insert(ToQString(pName->m_strValue));
                        }
                    }
                    pModel->setStringList(QStringList(setNames.begin(), setNames.end()));
                });
                auto* pGo = new QPushButton(QStringLiteral("Go to"), pBox);
                pGo->setToolTip(row.m_key.m_nType == KEY_TARGET_DESTINATION
                                    ? QStringLiteral("Select the entity this names")
                                    : QStringLiteral("Select an entity that targets this name"));
                // Handler and text are read at the click, so a handler set after the row was built
                // counts too. With no handler or an empty box the click does nothing.
                connect(pGo, &QPushButton::clicked, this, [&row] {
                    if (GoToHandler() && !row.m_pEdit->text().isEmpty())
                        GoToHandler()(row.m_key.m_nType == KEY_TARGET_DESTINATION ? "targetname" : "target",
                                      ToStdString(CQuakeText::FromBox(row.m_pEdit->text())));
                });
                pBoxLayout->addWidget(pGo);
            }
            pField = pBox;
        }
    }
    // The control carries the name and tips, while pField, for some rows the box around it, is
    // what goes into the form.
    QWidget* pControl = row.m_pEdit    ? static_cast<QWidget*>(row.m_pEdit)
                        : row.m_pCombo ? static_cast<QWidget*>(row.m_pCombo)
                                       : row.m_pFlagGroup;
    pControl->setAccessibleName(strName);
    pControl->setToolTip(row.m_strToolTip);
    pControl->setWhatsThis(row.m_strToolTip);
    row.m_pLabel = new QLabel(strLabel, pParent);
    row.m_pLabel->setToolTip(row.m_strToolTip);
    row.m_pLabel->setWhatsThis(row.m_strToolTip);
    row.m_pLabel->setBuddy(pControl);
    pForm->addRow(row.m_pLabel, pField);
    m_aRows.push_back(std::move(pRow));
}

// Shows the entity's value in the row's control and resets the row's state. A key the entity lacks
// leaves an edit or combo empty with the default greyed in it. ReadEntity calls this with
// m_bLoading set.
void CPropertiesPage::LoadRow(CRow& row, const std::vector<const CEntity*>& aOthers)
{
    const CField* pField = FindField(row.m_key.m_strName);
    row.m_bTouched = false;
    // Keeps a missing key (nullopt) apart from one that is present with an empty value.
    row.m_strLoaded = pField ? std::optional<std::string>(pField->m_strValue) : std::nullopt;
    const std::string strValue = pField ? pField->m_strValue : std::string();
    // Only a box's worth of a long value is made a text.
    const QString strShown = CLongValue::Shown(strValue);
    // Entities edited together that differ in the key: present in some, or
    // with other values; for flags, the bits in which any differs.
    long long nMixedBits = 0;
    row.m_bMixed = false;
    for (const CEntity* pOther : aOthers)
    {
        const CField* pOtherField = pOther->LookupField(row.m_key.m_strName);
        // The XOR leaves the bits in which two values differ, and the OR gathers them over all
        // entities: 5 against 4 and 7 gives 1 | 2 = 3. Other controls compare the texts, so "1"
        // and "1.0" count as different.
        if (row.m_pFlagGroup)
            nMixedBits |= FlagBits(pOtherField ? pOtherField->m_strValue : std::string()) ^ FlagBits(strValue);
        else if ((pOtherField != nullptr) != (pField != nullptr) || (pField && pOtherField->m_strValue != strValue))
            row.m_bMixed = true;
    }
    const QString strPlaceholder = row.m_bMixed ? QString::fromLatin1(kSeveralValues) : row.m_strPlaceholder;
    // Said in the tool tip when the control cannot show the value as the key's type means it.
    QString strOdd;
    if (row.m_bMixed)
        strOdd = QStringLiteral("The selected entities hold different values; none is written unless this is "
                                "changed.");
    // A choice not in the list is shown as itself, after the list's own
    // entries: the last entity's is gone first.
    while (row.m_pCombo && row.m_pCombo->count() > static_cast<int>(row.m_key.m_aOptions.size()))
        row.m_pCombo->removeItem(row.m_pCombo->count() - 1);
    // With no entry selected the combo shows its placeholder, here "(several values)"; below, an
    // edit is emptied for the same effect.
    if (row.m_bMixed && row.m_pCombo)
    {
        row.m_pCombo->setPlaceholderText(strPlaceholder);
        row.m_pCombo->setCurrentIndex(-1);
    }
    else if (row.m_bMixed && row.m_pEdit)
    {
        row.m_pEdit->setPlaceholderText(strPlaceholder);
        CLongValue::SetText(row.m_pEdit, QString());
    }
    else if (row.m_pCombo)
    {
        row.m_pCombo->setPlaceholderText(strPlaceholder);
        int nIndex = -1;
        if (pField)
        {
            // Searches the option values, not the texts on show. When the key is missing the
            // search is skipped and the index stays -1, which shows the default.
            nIndex = row.m_pCombo->findData(strShown);
            if (nIndex < 0)
            {
                // Its index is past the last option. NewValue recognises it by that, and the loop
                // above removes it at the next load.
                row.m_pCombo->addItem(strShown, strShown);
                nIndex = row.m_pCombo->count() - 1;
                strOdd =
                    QStringLiteral("\"%1\" is none of the choices; it is kept until another is chosen.").arg(strShown);
            }
        }
        row.m_pCombo->setCurrentIndex(nIndex);
    }
    else if (row.m_pFlagGroup)
    {
        const std::optional<long long> nValue = WholeNumber(strValue);
        const long long nBits = FlagBits(strValue);
        long long nNamed = 0;
        for (const auto& [pCheck, nBit] : row.m_aFlags)
        {
            // A bit the entities differ in is neither on nor off until clicked.
            const bool bMixed = (nMixedBits & nBit) != 0;
            // Only a mixed box has the third state, so the user can click round to it again and
            // leave each entity its own bit. An ordinary box can't reach it.
            pCheck->setTristate(bMixed);
            pCheck->setCheckState(bMixed ? Qt::PartiallyChecked : (nBits & nBit) != 0 ? Qt::Checked : Qt::Unchecked);
            pCheck->setToolTip(pCheck->property(kFlagTip).toString() +
                               (bMixed ? QStringLiteral("\nThe selected entities differ in this flag; each keeps its "
                                                        "own until it is clicked.")
                                       : QString()));
            // Collects the bits that have a box. For the value 9 with boxes for 1 and 2 it ends as
            // 3, and 9 & ~3 = 8 is what the tool tip reports as unnamed.
            nNamed |= nBit;
        }
        // Bits without a box don't make the row mixed: differences of 3 with a single box for 4
        // leave it unmixed.
        row.m_bMixed = (nMixedBits & nNamed) != 0;
        // With several entities, each keeps its own bits outside the named
        // ones: they are none of the page's to show.
        if (aOthers.empty() && pField && !nValue)
            strOdd = QStringLiteral("\"%1\" is not a whole number; it is kept until a flag is changed.").arg(strShown);
        else if (aOthers.empty() && (nBits & ~nNamed) != 0)
            strOdd = QStringLiteral("Also set: bits without a name (%1); they are kept.").arg(nBits & ~nNamed);
    }
    else if (row.m_pEdit)
    {
        row.m_pEdit->setPlaceholderText(strPlaceholder);
        CLongValue::SetText(row.m_pEdit, std::string_view(strValue));
        const bool bNumber = row.m_key.m_nType == KEY_INTEGER || row.m_key.m_nType == KEY_FLOAT;
        // Looked at only for number keys. "1.5" in an integer key earns the remark, and so does a
        // value present but empty; a missing key doesn't.
        const bool bFits = row.m_key.m_nType == KEY_INTEGER ? WholeNumber(strValue).has_value() : IsFloatText(strValue);
        if (pField && bNumber && !bFits)
            strOdd = QStringLiteral("\"%1\" is not a number; it is kept until the box is changed.").arg(strShown);
    }
    // Needed besides the textChanged handler: when the box was empty and stays empty no signal
    // comes, yet m_bMixed, which the swatch also depends on, may have changed.
    if (row.m_pSwatch)
        ShowSwatch(row);
    QWidget* pControl = GetControl(row.m_key.m_strName);
    // Built from the row's plain tip each time, so the remark about the previous entity
    // disappears.
    const QString strTip = strOdd.isEmpty() ? row.m_strToolTip : row.m_strToolTip + QStringLiteral("\n") + strOdd;
    pControl->setToolTip(strTip);
    row.m_pLabel->setToolTip(strTip);
}

void CPropertiesPage::FillOtherKeys()
{
    auto* pForm = static_cast<QFormLayout*>(m_pOtherKeys->layout());
    // removeRow also deletes the row's widgets, so the list starts from nothing for each entity.
    while (pForm->rowCount() > 0)
        pForm->removeRow(0);
    const CEntity* pEntity = GetEntity();
    int nRows = 0;
    if (!pEntity)
    {
        m_pOtherKeys->setVisible(false);
        return;
    }
    for (const auto& [strKey, field] : pEntity->GetFields())
    {
        // Keys that have a row above are left out, so a field appears in one of the two groups but
        // not both.
        if (strKey == "classname" || EditsKey(strKey))
            continue;
        auto* pEdit = new QLineEdit(m_pOtherKeys);
        pEdit->setReadOnly(true);
        CLongValue::SetText(pEdit, std::string_view(field.m_strValue));
        CColouredTyping::Attach(pEdit);
        pEdit->setAccessibleName(ToQString(strKey));
        pForm->addRow(Shown(ToQString(strKey)), pEdit);
        ++nRows;
    }
    m_pOtherKeys->setVisible(nRows > 0);
}

void CPropertiesPage::ReadEntity()
{
    if (!IsBound())
        return;
    const CEntity* pEntity = GetEntity();
    const std::string strClassname = pEntity ? pEntity->GetClassname() : std::string();
    // Entities of the same class under the same definitions reuse the controls, and only the
    // values are loaded anew.
    if (!m_pContent || strClassname != m_strBuiltFor || m_nBuiltGeneration != DefinitionsGeneration())
        Build(strClassname);
    // Makes OnTouched ignore anything the controls report while they are being filled, so loading
    // never marks a row as changed.
    m_bLoading = true;
    std::vector<const CEntity*> aOthers;
    for (const std::size_t nIndex : CompanionIndices())
        aOthers.push_back(&GetEntityList()->GetAt(nIndex));
    // The bound entity is not among aOthers, hence the one added: two companions make "3
    // selected".
    m_pShared->setText(QStringLiteral("%1 selected %2 entities: a change here is made in all of them.")
                           .arg(aOthers.size() + 1)
                           .arg(ToQString(strClassname)));
    m_pShared->setVisible(!aOthers.empty());
    for (const auto& pRow : m_aRows)
        LoadRow(*pRow, aOthers);
    FillOtherKeys();
    m_bLoading = false;
    CPropPage::ReadEntity();
}

void CPropertiesPage::OnTouched(CRow& row)
{
    if (m_bLoading)
        return;
    // Marked before OnFieldChanged is called, so that any store that follows finds the row.
    row.m_bTouched = true;
    OnFieldChanged();
}

// Works out what one entity should hold, from the control and that entity's own value strOwn.
// StoreShared calls it once for each entity, as the results can differ. An empty result means that
// the entity is to lose the key.
std::string CPropertiesPage::NewValue(const CRow& row, const std::optional<std::string>& strOwn)
{
    // The entry after the choices is the entity's own value, shown as far
    // as a box shows it.
    if (row.m_pCombo && row.m_pCombo->currentIndex() >= static_cast<int>(row.m_key.m_aOptions.size()) && strOwn)
        return *strOwn;
    if (row.m_pCombo)
        return row.m_pCombo->currentIndex() < 0 ? std::string() : ToStdString(row.m_pCombo->currentData().toString());
    // While the box still stands for the value it was given, the entity's own text is returned
    // instead of what the box shows.
    if (!row.m_pFlagGroup)
        return CLongValue::Keeps(row.m_pEdit) && strOwn ? *strOwn : ToStdString(CLongValue::Text(row.m_pEdit));
    // Bits no box names stay as they were, and so does a bit whose box is
    // neither on nor off (the entities differ in it).
    long long nBits = FlagBits(strOwn.value_or(std::string()));
    for (const auto& [pCheck, nBit] : row.m_aFlags)
    {
        // With an own value of 9, the box for 1 off and the box for 2 on, the bits go from 9 to 8
        // to 10; the 8, which has no box, is kept.
        if (pCheck->checkState() != Qt::PartiallyChecked)
            nBits = pCheck->isChecked() ? (nBits | nBit) : (nBits & ~nBit);
    }
    // No bits left gives an empty text, so the key is removed rather than written as "0".
    return nBits == 0 ? std::string() : std::to_string(nBits);
}

// Stores one row for the bound entity alone. Afterwards m_strLoaded follows what was stored, with
// nullopt for a key taken away.
void CPropertiesPage::StoreRow(CRow& row)
{
    const std::string strValue = NewValue(row, row.m_strLoaded);
    SetStringField(row.m_key.m_strName, strValue, !strValue.empty());
    row.m_strLoaded = strValue.empty() ? std::nullopt : std::optional<std::string>(strValue);
    row.m_bTouched = false;
}

std::vector<std::size_t> CPropertiesPage::CompanionIndices() const
{
    std::vector<std::size_t> aIndices;
    const CEntity* pEntity = GetEntity();
    // A page that is unbound or stands outside a sheet has no companions, and so stores for its
    // own entity alone.
    if (!pEntity || !GetSheet())
        return aIndices;
    const CEntityList& list = *GetEntityList();
    for (const std::size_t nIndex : GetSheet()->GetCompanions())
    {
        // Only entities still there and still of the class the rows show.
        if (nIndex < list.GetCount() && static_cast<int>(nIndex) != GetEntityIndex() &&
            !list.GetAt(nIndex).m_bDeleted && list.GetAt(nIndex).GetClassname() == pEntity->GetClassname() &&
            std::find(aIndices.begin(), aIndices.end(), nIndex) == aIndices.end())
            aIndices.push_back(nIndex);
    }
    // The bound entity and repeats have been dropped, so that each entity gets one edit: with 4
    // bound, the companions 4, 7, 7 and 9 give 7 and 9.
    return aIndices;
}

// Gathers the touched keys of all the selected entities and hands them to the document in a single
// EditEntities call. Afterwards it brings the touched rows into line with the result without
// reloading the page.
void CPropertiesPage::StoreShared(const std::vector<std::size_t>& aOthers)
{
    std::vector<std::size_t> aAll = {static_cast<std::size_t>(GetEntityIndex())};
    aAll.insert(aAll.end(), aOthers.begin(), aOthers.end());
    std::vector<CEntityEdit> aEdits;
    for (const std::size_t nIndex : aAll)
    {
        const CEntity& entity = GetEntityList()->GetAt(nIndex);
        CEntityEdit edit{nIndex, {}};
        for (const auto& pRow : m_aRows)
        {
            if (!pRow->m_bTouched)
                continue;
            const CField* pField = entity.LookupField(pRow->m_key.m_strName);
            const std::optional<std::string> strOwn =
                pField ? std::optional<std::string>(pField->m_strValue) : std::nullopt;
            // Computed from each entity's own value: switching on the box for 2 turns a 5 into 7
            // and an 8 into 10.
            const std::string strValue = NewValue(*pRow, strOwn);
            // An entity whose bits come out as they were keeps its spelling of them.
            if (pRow->m_pFlagGroup && FlagBits(strValue) == FlagBits(strOwn.value_or(std::string())))
                continue;
            edit.m_aKeys.emplace_back(pRow->m_key.m_strName,
                                      strValue.empty() ? std::nullopt : std::optional<std::string>(strValue));
        }
        aEdits.push_back(std::move(edit));
    }
    GetDocument().EditEntities(aEdits, StoreSource());
    // The control now shows what all of them hold; a flag they still differ in stays so.
    for (const auto& pRow : m_aRows)
    {
        if (!pRow->m_bTouched)
            continue;
        // Cleared only after the edit has been made, since the loop above picks the rows by this
        // mark.
        pRow->m_bTouched = false;
        const CField* pField = FindField(pRow->m_key.m_strName);
        // Read back from the entity rather than from the control, because an entity whose bits
        // didn't change has kept its old text.
        pRow->m_strLoaded = pField ? std::optional<std::string>(pField->m_strValue) : std::nullopt;
        if (pRow->m_pFlagGroup)
        {
            pRow->m_bMixed = false;
            for (const auto& [pCheck, nBit] : pRow->m_aFlags)
            {
                // A box clicked on or off becomes two-state again. One still half-checked keeps
                // the third state and leaves the row mixed.
                pCheck->setTristate(pCheck->checkState() == Qt::PartiallyChecked);
                pRow->m_bMixed = pRow->m_bMixed || pCheck->isTristate();
            }
            continue;
        }
        pRow->m_bMixed = false;
        if (pRow->m_pCombo)
            pRow->m_pCombo->setPlaceholderText(pRow->m_strPlaceholder);
        else
            pRow->m_pEdit->setPlaceholderText(pRow->m_strPlaceholder);
        // Removes the remark about different values, which no longer holds once all entities have
        // been given the same one.
        GetControl(pRow->m_key.m_strName)->setToolTip(pRow->m_strToolTip);
        pRow->m_pLabel->setToolTip(pRow->m_strToolTip);
    }
}

// With companions all touched rows go out as one shared edit; without them they are stored row by
// row. If CanStore says no, the rows stay touched. The base method runs in every case.
void CPropertiesPage::WriteEntity()
{
    if (CanStore())
    {
        if (const std::vector<std::size_t> aOthers = CompanionIndices(); !aOthers.empty())
        {
            StoreShared(aOthers);
        }
        else
        {
            for (const auto& pRow : m_aRows)
            {
                if (pRow->m_bTouched)
                    StoreRow(*pRow);
            }
        }
    }
    CPropPage::WriteEntity();
}

void CPropertiesPage::ShowSwatch(CRow& row)
{
    const bool bOne = row.m_key.m_nType == KEY_COLOR1;
    const QString strText = row.m_pEdit->text();
    // An empty box means the default, which the game then uses.
    const QString strMeant = strText.isEmpty() && !row.m_bMixed ? ToQString(row.m_key.m_strDefault) : strText;
    // For a mixed row the empty box is not read as the default, so there is no colour and the
    // swatch is crossed out.
    const std::optional<CColourText> colour = ParseColour(strMeant, bOne);
    // The icon follows the button's font: as high as a line of text and twice as wide.
    const int nSide = row.m_pSwatch->fontMetrics().height();
    row.m_pSwatch->setIconSize(QSize(nSide * 2, nSide));
    row.m_pSwatch->setIcon(
        SwatchIcon(colour ? std::optional<QColor>(colour->m_colour) : std::nullopt, QSize(nSide * 2, nSide)));
    QString strTip = QStringLiteral("Pick the colour of %1").arg(ToQString(row.m_key.m_strName));
    // An empty text gets no remark. Both places are filled by one arg call, so a "%2" inside the
    // value itself is not replaced.
    if (!strMeant.isEmpty() && !colour)
        strTip += QStringLiteral("\n\"%1\" is no colour the button can show (%2); it is kept until a colour is "
                                 "picked or the text changed.")
                      .arg(strMeant, bOne ? QStringLiteral("three numbers from 0 to 1")
                                          : QStringLiteral("three numbers from 0 to 255"));
    row.m_pSwatch->setToolTip(strTip);
}

void CPropertiesPage::OnPickColour(CRow& row)
{
    const bool bOne = row.m_key.m_nType == KEY_COLOR1;
    // Starts from the text alone, not the default; an empty box or a text that is no colour opens
    // the dialog on white.
    const std::optional<CColourText> current = ParseColour(row.m_pEdit->text(), bOne);
    QColorDialog dlg(current ? current->m_colour : QColor(Qt::white), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(QStringLiteral("Colour of %1").arg(ToQString(row.m_key.m_strName)));
    // Cancelling leaves both the text and the touched mark as they were.
    if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid())
        return;
    // What follows the three numbers (a brightness) stays as it was.
    QStringList aParts = {FormatColour(dlg.selectedColor(), bOne)};
    // Picking pure green for "255 0 0 200" gives "0 255 0 200". A text that was no colour is
    // replaced entirely.
    if (current)
        aParts += current->m_aRest;
    row.m_pEdit->setText(aParts.join(QLatin1Char(' ')));
    // setText emits textChanged, which redraws the swatch, but not textEdited, so the row has to
    // be marked by hand or the new colour would not be stored.
    OnTouched(row);
}
