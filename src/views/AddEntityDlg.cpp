// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AddEntityDlg.h"

#include "ui/Latin1.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "definitions/DefinitionsInForce.h"
#include "document/DocHost.h"
#include "ui/InputFilter.h"
#include "ui/QuakeText.h"
#include "views/TreeIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <set>

namespace
{
// Runs the dialog that asks for a new entity's classname, netname, origin and default keys. The
// constructor builds the widgets and picks which sources start checked, but the boxes are filled
// only at the first show, so a caller can preset the public members in between. From then on
// clicks on the source boxes rebuild the classname list, and edits to the classname refresh the
// description, origin and defaults boxes through ShowClass. The members are the dialog's data:
// ReadControls copies the widgets into them, and the getters for the caller answer from them after
// OK.
const char* const kTooLong = "Please enter no more than 256 characters.";
const char* const kBadOrigin = "The origin is three numbers, x y z, or nothing.";

// One classname the list offers: from the definitions (with what they say
// of it) or from a game's list (the name alone).
struct CEntry
{
    QString m_strDescription;
    // Stays -1 for a name that came from a game's list alone; RebuildList then gives its row no
    // icon and no tooltip.
    int m_nImage = -1;
    QString m_strKind;
};

QString FirstLine(const std::string& str)
{
    // Trimmed before the line feed is looked for, so blank lines at the start do not count as the
    // first line: "\n A lamp \nbright" gives "A lamp".
    const QString s = ToQString(str).trimmed();
    const qsizetype n = s.indexOf(QLatin1Char('\n'));
    return n < 0 ? s : s.left(n).trimmed();
}

// The class of the definitions in force that is a point or solid class by this name, or null.
const CClassDefinition* DefinedClass(const std::string& strName)
{
    const CClassDefinition* pClass = DefinitionsInForce().FindEntityClass(strName);
    // Other kinds count as not found, so a caller that gets a class back need only test for
    // CLASS_SOLID: what is left is a point class.
    return pClass && (pClass->m_nKind == CLASS_POINT || pClass->m_nKind == CLASS_SOLID) ? pClass : nullptr;
}

bool IsOriginText(const QString& str)
{
    // Only spaces separate the numbers, and runs of them count as one: "0 -16  24" gives three
    // parts and passes, while "0 16" gives two and "0,16,24" gives one, so both fail.
    const QStringList a = str.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (a.size() != 3)
        return false;
    return std::all_of(a.begin(), a.end(), [](const QString& s) {
        bool bOk = false;
        s.toDouble(&bOk);
        return bOk;
    });
}

// The keys with a default of a class, in its order, but for those the
// dialog's own boxes give.
std::vector<std::pair<std::string, std::string>> DefaultFieldsOf(const std::string& strClassname,
                                                                 const std::string& strNetname)
{
    std::vector<std::pair<std::string, std::string>> aFields;
    if (!DefinedClass(strClassname))
        return aFields;
    // Names already spoken for. The netname is reserved only when the user typed one; with the box
    // empty, a default netname of the class may still be given.
    std::set<std::string> setTaken = {"classname", "origin"};
    if (!strNetname.empty())
        setTaken.insert("netname");
    for (const CKeyDefinition& key : DefinitionsInForce().GetKeys(strClassname))
    {
        // The insert stands last on purpose: a key skipped for an empty or unstorable default does
        // not use up its name. If a key is listed twice, first without a default and then with
        // "300", the second one is taken; if both have defaults, the first wins.
        if (key.m_strDefault.empty() || !CInputFilter::IsStorable(ToQString(key.m_strName)) ||
            !CInputFilter::IsStorable(ToQString(key.m_strDefault)) || !setTaken.insert(key.m_strName).second)
            continue;
        aFields.emplace_back(key.m_strName, key.m_strDefault);
    }
    return aFields;
}

void AppendNames(std::map<QString, CEntry>& mapNames, const CClassnameList& list)
{
    // A name already in the map keeps its entry, so a description from the definitions is not lost
    // when a game lists the same lower-case name. That is why the definitions go in before the
    // games' lists.
    for (const std::string& strName : list.GetNames())
        mapNames.try_emplace(ToQString(strName).toLower());
}
} // namespace

CAddEntityDlg::CAddEntityDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Add Entity"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Laid out by the font: labels are never cut, and the boxes widen
    // with the dialog.
    auto* pClassLabel = new QLabel(QStringLiteral("&Classname:"), this);
    m_pClassname = new QComboBox(this);
    // Has to come before lineEdit() is used below, since a combo box that is not editable has
    // none.
    m_pClassname->setEditable(true);
    // Text confirmed with Enter is not added as a row; the rows come from RebuildList alone.
    m_pClassname->setInsertPolicy(QComboBox::NoInsert);
    m_pClassname->setMaxVisibleItems(12);
    m_pClassname->setMinimumContentsLength(24);
    // The width follows the 24 characters set above and not the longest name, so a rebuilt list
    // does not change the size the box asks for.
    m_pClassname->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list shows each class with what the definitions say of it.
    m_pClasses = new QStandardItemModel(0, 2, m_pClassname);
    m_pClassname->setModel(m_pClasses);
    auto* pView = new QTreeView(m_pClassname);
    pView->setHeaderHidden(true);
    pView->setRootIsDecorated(false);
    pView->setUniformRowHeights(true);
    pView->setAllColumnsShowFocus(true);
    pView->header()->setStretchLastSection(true);
    m_pClassname->setView(pView);
    // The edit box takes its text from the class column, while the tree view in the popup still
    // shows both columns.
    m_pClassname->setModelColumn(COLUMN_CLASS);
    CInputFilter::Install(m_pClassname->lineEdit(), CInputFilter::AnyText, kMaxTextLength)->SetLowerCase(true);
    pClassLabel->setBuddy(m_pClassname);

    m_pDescription = new QLabel(this);
    m_pDescription->setWordWrap(true);
    m_pDescription->setForegroundRole(QPalette::PlaceholderText);

    auto* pNetLabel = new QLabel(QStringLiteral("&Netname:"), this);
    m_pNetname = new QLineEdit(this);
    CInputFilter::Install(m_pNetname, CInputFilter::AnyText, kMaxTextLength);
    pNetLabel->setBuddy(m_pNetname);

    auto* pOriginLabel = new QLabel(QStringLiteral("O&rigin:"), this);
    m_pOrigin = new QLineEdit(this);
    CInputFilter::Install(m_pOrigin, CInputFilter::AnyText, kMaxTextLength);
    m_pOrigin->setPlaceholderText(QStringLiteral("x y z"));
    m_pOrigin->setToolTip(QStringLiteral("Where the new entity stands: three numbers, x y z. It starts at the "
                                         "selected entity's origin; move it so that the two do not overlap."));
    pOriginLabel->setBuddy(m_pOrigin);

    m_pSetDefaults = new QCheckBox(QStringLiteral("Set &default properties"), this);

    m_pOk = new QPushButton(QStringLiteral("&OK"), this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* pGroup = new QGroupBox(QStringLiteral("Show Entities From:"), this);
    m_pDefinitions = new QCheckBox(QStringLiteral("Definitions"), pGroup);
    m_pQuake = new QCheckBox(QStringLiteral("Quake"), pGroup);
    m_pTeamFortress = new QCheckBox(QStringLiteral("TeamFortress"), pGroup);
    m_pQuakeII = new QCheckBox(QStringLiteral("Quake II"), pGroup);
    m_pTeamFortressII = new QCheckBox(QStringLiteral("TeamFortress II"), pGroup);
    // The user cannot toggle this one; it shows as checked when the map type turns it on below.
    m_pTeamFortressII->setEnabled(false);
    auto* pGames = new QVBoxLayout(pGroup);
    for (QCheckBox* pBox : {m_pDefinitions, m_pQuake, m_pTeamFortress, m_pQuakeII, m_pTeamFortressII})
        pGames->addWidget(pBox, 0, Qt::AlignLeft);
    pGames->addStretch(1);

    // The definition files in force offer their classes; without any, the
    // built-in names of the map type are what the games' boxes give.
    const CEntityDefinitions& defs = DefinitionsInForce();
    QStringList aFiles;
    for (const std::string& strSource : defs.GetSources())
        aFiles.append(QFileInfo(QString::fromLocal8Bit(strSource)).fileName());
    m_pDefinitions->setEnabled(!aFiles.isEmpty());
    m_pDefinitions->setToolTip(aFiles.isEmpty()
                                   ? QStringLiteral("No definition file is in force.")
                                   : QStringLiteral("The classes of ") + aFiles.join(QStringLiteral(", ")));

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(m_pCancel);
    pButtons->addStretch(1);

    auto* pNames = new QVBoxLayout;
    pNames->addWidget(pClassLabel);
    pNames->addWidget(m_pClassname);
    pNames->addWidget(m_pDescription);
    pNames->addWidget(pNetLabel);
    pNames->addWidget(m_pNetname);
    pNames->addWidget(pOriginLabel);
    pNames->addWidget(m_pOrigin);
    pNames->addWidget(m_pSetDefaults);
    pNames->addStretch(1);
    pNames->addLayout(pButtons);

    auto* pLayout = new QHBoxLayout(this);
    pLayout->addLayout(pNames, 1);
    pLayout->addWidget(pGroup, 0);
    // Wider at will, never shorter than its contents.
    pLayout->setSizeConstraint(QLayout::SetMinimumSize);

    // Each call places the second widget right after the first, so the chain is built from front
    // to back. The disabled last box is left out.
    setTabOrder(m_pClassname, m_pNetname);
    setTabOrder(m_pNetname, m_pOrigin);
    setTabOrder(m_pOrigin, m_pSetDefaults);
    setTabOrder(m_pSetDefaults, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    setTabOrder(m_pCancel, m_pDefinitions);
    setTabOrder(m_pDefinitions, m_pQuake);
    setTabOrder(m_pQuake, m_pTeamFortress);
    setTabOrder(m_pTeamFortress, m_pQuakeII);

    // Definition files win over the map type: with any in force, the games' boxes start unchecked.
    // Only the members are set here; LoadControls passes them to the boxes.
    if (!aFiles.isEmpty())
    {
        m_bDefinitions = true;
    }
    else
    {
        switch (GetMapType())
        {
        case MAPTYPE_TEAMFORTRESS:
            // This map type offers the Quake names as well as its own.
            m_bQuake = m_bTeamFortress = true;
            break;
        case MAPTYPE_QUAKE2:
            m_bQuakeII = true;
            break;
        case MAPTYPE_TEAMFORTRESS2:
            m_bQuakeII = m_bTeamFortressII = true;
            break;
        default:
            m_bQuake = true;
            break;
        }
    }

    // The clicked signal comes from the user's clicks and not from setChecked, so LoadControls can
    // set the boxes without starting a rebuild for each.
    for (QCheckBox* pBox : {m_pDefinitions, m_pQuake, m_pTeamFortress, m_pQuakeII, m_pTeamFortressII})
        connect(pBox, &QCheckBox::clicked, this, &CAddEntityDlg::OnGameClicked);
    connect(m_pClassname, &QComboBox::editTextChanged, this, &CAddEntityDlg::OnClassnameChanged);
    // Choosing the row whose text already stands in the box changes no text, so editTextChanged
    // stays silent; activated is sent all the same.
    connect(m_pClassname, qOverload<int>(&QComboBox::activated), this, [this](int) {
        m_pOk->setEnabled(true);
        ShowClass(m_pClassname->currentText());
    });
    connect(m_pOk, &QPushButton::clicked, this, &CAddEntityDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CAddEntityDlg::reject);
}

void CAddEntityDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The presets are loaded once. Hiding and showing the dialog again must not put them back over
    // what the user has typed.
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    // Must run before RebuildList, which starts by reading the controls back: the other way round,
    // the empty boxes would overwrite the presets.
    LoadControls();
    RebuildList();
    // Done by hand because RebuildList blocks the box's signals, and an empty preset changes no
    // text and so sends none.
    m_pOk->setEnabled(!m_pClassname->currentText().isEmpty());
    ShowClass(m_pClassname->currentText());
}

void CAddEntityDlg::LoadControls()
{
    m_pDefinitions->setChecked(m_bDefinitions);
    m_pQuake->setChecked(m_bQuake);
    m_pTeamFortress->setChecked(m_bTeamFortress);
    m_pQuakeII->setChecked(m_bQuakeII);
    m_pTeamFortressII->setChecked(m_bTeamFortressII);
    // A preset longer than the limit is shown whole; OK refuses it. A class
    // the definitions spell with capitals keeps them.
    const QString strClassname = ToQString(m_strClassname);
    m_pClassname->setEditText(DefinedClass(m_strClassname) ? strClassname : strClassname.toLower());
    m_pNetname->setText(CQuakeText::ToBox(ToQString(m_strNetname)));
    CInputFilter::SetText(m_pOrigin, ToQString(m_strOrigin));
    m_pSetDefaults->setChecked(m_bSetDefaults);
}

void CAddEntityDlg::ReadControls()
{
    // Runs at every rebuild of the list as well as on OK, so the members can change before the
    // dialog is accepted.
    m_bDefinitions = m_pDefinitions->isChecked();
    m_bQuake = m_pQuake->isChecked();
    m_bTeamFortress = m_pTeamFortress->isChecked();
    m_bQuakeII = m_pQuakeII->isChecked();
    m_bTeamFortressII = m_pTeamFortressII->isChecked();
    // What the boxes hold is the bytes they draw.
    m_strClassname = ToStdString(CQuakeText::FromBox(m_pClassname->currentText()));
    m_strNetname = ToStdString(CQuakeText::FromBox(m_pNetname->text()));
    m_strOrigin = ToStdString(CQuakeText::FromBox(m_pOrigin->text()));
    m_bSetDefaults = m_pSetDefaults->isChecked();
}

void CAddEntityDlg::RebuildList()
{
    // Brings the source flags tested below up to date with the boxes just clicked.
    ReadControls();
    // Kept aside because emptying the model and resetting the index below disturb the edit box; it
    // is put back at the end.
    const QString strText = m_pClassname->currentText();
    std::map<QString, CEntry> mapNames;
    if (m_bDefinitions)
    {
        for (const CClassDefinition* pClass : DefinitionsInForce().GetEntityClasses())
        {
            const bool bSolid = pClass->m_nKind == CLASS_SOLID;
            if (!bSolid && pClass->m_nKind != CLASS_POINT)
                continue;
            // Keyed by the exact spelling, so "Light" and "light" are two entries. A second class
            // of the same spelling overwrites the first.
            CEntry& entry = mapNames[ToQString(pClass->m_strName)];
            entry.m_strDescription = FirstLine(pClass->m_strDescription);
            entry.m_nImage = bSolid ? CTreeIcons::IMAGE_BRUSH : CTreeIcons::IMAGE_POINT;
            entry.m_strKind = bSolid ? QStringLiteral("Solid class") : QStringLiteral("Point class");
        }
    }
    if (m_bQuake)
        AppendNames(mapNames, QuakeClassnames);
    if (m_bTeamFortress)
        AppendNames(mapNames, TeamFortressClassnames);
    if (m_bQuakeII)
        AppendNames(mapNames, QuakeIIClassnames);
    if (m_bTeamFortressII)
        AppendNames(mapNames, TeamFortressIIClassnames);
    // Holds pointers into mapNames, which stay valid because the map is not changed from here on.
    std::vector<std::pair<QString, const CEntry*>> aSorted;
    aSorted.reserve(mapNames.size());
    for (const auto& [strName, entry] : mapNames)
        aSorted.emplace_back(strName, &entry);
    // The map orders capitals before small letters, "Zombie" before "ammo"; the list should read
    // as "ammo", "Zombie". Names that differ only in case keep the map's order, "Light" before
    // "light".
    std::stable_sort(aSorted.begin(), aSorted.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });

    // Without this, each passing change of text during the refill would run OnClassnameChanged.
    // Nothing is missed, since the text ends as it began.
    const QSignalBlocker blocker(m_pClassname);
    m_pClasses->setRowCount(0);
    for (const auto& [strName, pEntry] : aSorted)
    {
        auto* pName = new QStandardItem(strName);
        auto* pDescription = new QStandardItem(pEntry->m_strDescription);
        if (pEntry->m_nImage >= 0)
        {
            pName->setIcon(CTreeIcons::GetIcon(pEntry->m_nImage));
            const QString strTip =
                pEntry->m_strKind +
                (pEntry->m_strDescription.isEmpty() ? QString() : QStringLiteral(": ") + pEntry->m_strDescription);
            pName->setToolTip(strTip);
            pDescription->setToolTip(strTip);
        }
        for (QStandardItem* pItem : {pName, pDescription})
            pItem->setEditable(false);
        m_pClasses->appendRow({pName, pDescription});
    }
    if (auto* pView = qobject_cast<QTreeView*>(m_pClassname->view()))
        pView->resizeColumnToContents(COLUMN_CLASS);
    // The combo box may have taken a new row as its current one; no row is chosen, and the user's
    // text goes back in.
    m_pClassname->setCurrentIndex(-1);
    m_pClassname->setEditText(strText);
}

void CAddEntityDlg::ShowClass(const QString& strText)
{
    const std::string strName = ToStdString(strText);
    const CClassDefinition* pClass = DefinedClass(strName);
    const bool bSolid = pClass && pClass->m_nKind == CLASS_SOLID;
    QString strDescription;
    if (pClass)
        strDescription =
            (bSolid ? QStringLiteral("Solid class") : QStringLiteral("Point class")) +
            (pClass->m_strDescription.empty() ? QString() : QStringLiteral(": ") + FirstLine(pClass->m_strDescription));
    else if (!strText.isEmpty() && !DefinitionsInForce().GetSources().empty())
        strDescription = QStringLiteral("Not a class of the definitions in force.");
    m_pDescription->setText(strDescription);
    // The label has room for the first line only, so the whole description goes into the tooltip.
    m_pDescription->setToolTip(pClass ? ToQString(pClass->m_strDescription) : QString());
    m_pDescription->setVisible(!strDescription.isEmpty());

    // A solid class is made of brushes, which this dialog cannot give: it
    // stands where its brushes are, not at an origin.
    m_pOrigin->setEnabled(!bSolid);

    QStringList aDefaults;
    // Built by the same function that GetDefaultFields answers from, so the rules for leaving keys
    // out are the same in both.
    for (const auto& [strKey, strValue] :
         DefaultFieldsOf(strName, ToStdString(CQuakeText::FromBox(m_pNetname->text()))))
        aDefaults.append(ToQString(strKey) + QStringLiteral(" = ") + ToQString(strValue));
    // Disabling the box leaves its check mark alone. That does no harm, as a class without
    // defaults yields an empty list either way.
    m_pSetDefaults->setEnabled(!aDefaults.isEmpty());
    m_pSetDefaults->setToolTip(aDefaults.isEmpty() ? QStringLiteral("The class has no key with a default.")
                                                   : QStringLiteral("The new entity gets the keys with a default:\n") +
                                                         aDefaults.join(QLatin1Char('\n')));
}

std::string CAddEntityDlg::GetOrigin() const
{
    const CClassDefinition* pClass = DefinedClass(m_strClassname);
    // An origin of nothing but spaces counts as none. For a solid class the typed text stays in
    // m_strOrigin but is not handed out.
    if ((pClass && pClass->m_nKind == CLASS_SOLID) || m_strOrigin.find_first_not_of(' ') == std::string::npos)
        return std::string();
    return m_strOrigin;
}

std::vector<std::pair<std::string, std::string>> CAddEntityDlg::GetDefaultFields() const
{
    return m_bSetDefaults ? DefaultFieldsOf(m_strClassname, m_strNetname)
                          : std::vector<std::pair<std::string, std::string>>();
}

void CAddEntityDlg::OnGameClicked()
{
    RebuildList();
}

void CAddEntityDlg::OnClassnameChanged(const QString& strText)
{
    m_pOk->setEnabled(!strText.isEmpty());
    ShowClass(strText);
}

bool CAddEntityDlg::Refuse(QWidget* pControl, const char* pszMessage)
{
    if (m_pHost)
        m_pHost->ShowMessage(pszMessage);
    else
        QMessageBox::warning(this, QStringLiteral("Tavik"), QString::fromLatin1(pszMessage));
    // Comes after the message, so the user returns to the box that has to be corrected.
    pControl->setFocus();
    return false;
}

void CAddEntityDlg::accept()
{
    const QString strClassname = CQuakeText::FromBox(m_pClassname->currentText());
    const QString strOrigin = CQuakeText::FromBox(m_pOrigin->text());
    // The texts are checked in the form ReadControls will store, after FromBox, and not as the
    // boxes show them.
    const std::pair<QWidget*, QString> aTexts[] = {
        {m_pClassname, strClassname}, {m_pNetname, CQuakeText::FromBox(m_pNetname->text())}, {m_pOrigin, strOrigin}};
    for (const auto& [pControl, strText] : aTexts)
    {
        // 256 characters pass and 257 are refused. All three lengths are tested before anything
        // else, and the first box that is too long gets the focus.
        if (strText.size() > kMaxTextLength)
            return static_cast<void>(Refuse(pControl, kTooLong));
    }
    for (const auto& [pControl, strText] : aTexts)
    {
        if (!CInputFilter::IsStorable(strText))
            return;
    }
    // A solid class has its origin box disabled, and GetOrigin drops the text, so bad text left
    // there must not stop the user. A blank origin is allowed.
    if (m_pOrigin->isEnabled() && !strOrigin.trimmed().isEmpty() && !IsOriginText(strOrigin))
        return static_cast<void>(Refuse(m_pOrigin, kBadOrigin));
    // The members must be filled before the dialog reports that it was accepted, since callers
    // then ask the getters.
    ReadControls();
    QDialog::accept();
}
