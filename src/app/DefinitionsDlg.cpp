// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DefinitionsDlg.h"

#include "app/DefinitionSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Edits copies of the four file lists, read from the settings at construction. The list widget
// shows the copy of one map type, and each add, remove or move writes its rows back through
// KeepList, so switching the map type can simply refill the widget. Accepting the dialog stores
// nothing by itself; the settings change when Save is called.
CDefinitionsDlg::CDefinitionsDlg(EMapType nMapType, QWidget* pParent, FnChooseFile fnChoose)
    : QDialog(pParent), m_pMapType(new QComboBox(this)), m_pFiles(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Entity Definitions"));
    for (std::size_t i = 0; i < m_aFiles.size(); ++i)
        m_aFiles[i] = CDefinitionSettings::GetFiles(static_cast<EMapType>(i));
    // The row number is cast to and from EMapType, so these names must stand in the enum's order.
    m_pMapType->addItems({QStringLiteral("Quake"), QStringLiteral("TeamFortress"), QStringLiteral("Quake II"),
                          QStringLiteral("TeamFortress II")});
    auto* pLayout = new QVBoxLayout(this);
    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("&Map type:"), m_pMapType);
    pLayout->addLayout(pForm);
    auto* pHint = new QLabel(QStringLiteral("Definition files (.fgd, .def), read in this order; a later file "
                                            "replaces the classes of the same name of an earlier one. Without "
                                            "any, the classnames Tavik knows serve."),
                             this);
    pHint->setWordWrap(true);
    pLayout->addWidget(pHint);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pFiles, 1);
    auto* pButtons = new QVBoxLayout;
    auto* pAdd = new QPushButton(QStringLiteral("&Add..."), this);
    auto* pRemove = new QPushButton(QStringLiteral("&Remove"), this);
    auto* pUp = new QPushButton(QStringLiteral("Move &Up"), this);
    auto* pDown = new QPushButton(QStringLiteral("Move &Down"), this);
    for (QPushButton* p : {pAdd, pRemove, pUp, pDown})
        pButtons->addWidget(p);
    pButtons->addStretch(1);
    pRow->addLayout(pButtons);
    pLayout->addLayout(pRow);
    auto* pBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pBox);

    connect(pBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after addItems, which already makes row 0 current, so filling the box does not
    // call ShowMapType.
    connect(m_pMapType, &QComboBox::currentIndexChanged, this, &CDefinitionsDlg::ShowMapType);
    connect(pAdd, &QPushButton::clicked, this, [this, fnChoose] {
        // A given chooser takes the place of the file dialog entirely; when it returns nothing,
        // the list stays as it was.
        if (fnChoose)
        {
            if (const std::optional<QString> strPath = fnChoose())
                AddFile(*strPath);
            return;
        }
        const QStringList aPaths =
            QFileDialog::getOpenFileNames(this, QStringLiteral("Add Definition Files"), QString(),
                                          QStringLiteral("Entity definitions (*.fgd *.def);;All files (*)"));
        for (const QString& str : aPaths)
            AddFile(str);
    });
    connect(pRemove, &QPushButton::clicked, this, [this] {
        // takeItem hands the item over to the caller, hence the delete. With no current row it
        // returns null, and deleting null does nothing.
        delete m_pFiles->takeItem(m_pFiles->currentRow());
        KeepList();
    });
    const auto move = [this](int nBy) {
        const int nRow = m_pFiles->currentRow();
        // Refuses a move without a current row or past either end: with 3 files, row 2 moved by 1
        // gives 3, and row 0 moved by -1 gives -1.
        if (nRow < 0 || nRow + nBy < 0 || nRow + nBy >= m_pFiles->count())
            return;
        QListWidgetItem* pItem = m_pFiles->takeItem(nRow);
        m_pFiles->insertItem(nRow + nBy, pItem);
        // The moved file stays current, so pressing the button again moves the same file further.
        m_pFiles->setCurrentRow(nRow + nBy);
        KeepList();
    };
    connect(pUp, &QPushButton::clicked, this, [move] { move(-1); });
    connect(pDown, &QPushButton::clicked, this, [move] { move(1); });
    m_pMapType->setCurrentIndex(static_cast<int>(nMapType));
    // Needed for map type 0: that row is already current, so setCurrentIndex emits no signal and
    // the list would stay empty.
    ShowMapType(static_cast<int>(nMapType));
    resize(520, 300);
}

void CDefinitionsDlg::ShowMapType(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_aFiles.size()))
        return;
    // Remembers which copy KeepList writes to; it must change together with the rows shown.
    m_nShown = nIndex;
    m_pFiles->clear();
    m_pFiles->addItems(m_aFiles[static_cast<std::size_t>(nIndex)]);
}

void CDefinitionsDlg::KeepList()
{
    if (m_nShown < 0)
        return;
    QStringList a;
    for (int i = 0; i < m_pFiles->count(); ++i)
        a.append(m_pFiles->item(i)->text());
    m_aFiles[static_cast<std::size_t>(m_nShown)] = a;
}

void CDefinitionsDlg::AddFile(const QString& strPath)
{
    // Goes to the map type now shown, at the end of its list, so it is read last. A path already
    // listed is added again.
    m_pFiles->addItem(strPath);
    KeepList();
}

void CDefinitionsDlg::Save() const
{
    for (std::size_t i = 0; i < m_aFiles.size(); ++i)
        CDefinitionSettings::SetFiles(static_cast<EMapType>(i), m_aFiles[i]);
}
