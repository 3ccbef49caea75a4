// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An entity tree on a real document, shown in a top-level window, for
// tests that click and type on it. Documents are opened from files written
// into a temporary directory, as the program opens them.

#include "DocEdits.h"
#include "ScriptedDocHost.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "document/Confirmations.h"
#include "document/TavikDoc.h"
#include "views/RightPane.h"
#include "views/TavikView.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

class CTreeFixture
{
public:
    using CNode = CEntityTreeModel::CNode;

    CTreeFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        BuildClassnameLists();
        SetMapType(MAPTYPE_QUAKE);
        Confirmations() = CConfirmations();
        m_doc.OnNewDocument();
        m_pView = std::make_unique<CTavikView>(m_doc);
        m_pView->resize(320, 640);
        m_pView->show();
        m_pView->activateWindow();
        m_bShown = QTest::qWaitForWindowExposed(m_pView.get());
    }

    ~CTreeFixture()
    {
        m_pView.reset();
        m_pPane.reset();
    }

    // Writes the text under the name and opens it as the document.
    bool Open(const std::string& strText, const QString& strName = QStringLiteral("test.ent"))
    {
        const QString strPath = m_dir.filePath(strName);
        QFile file(strPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(strText.data(), static_cast<qint64>(strText.size()));
        file.close();
        return m_doc.OnOpenDocument(strPath.toStdString());
    }

    CRightPane& AddPane()
    {
        m_pPane = std::make_unique<CRightPane>(m_doc);
        QObject::connect(m_pView.get(), &CTavikView::entityActivated, m_pPane.get(), &CRightPane::ShowEntity);
        return *m_pPane;
    }

    CTavikView& View() { return *m_pView; }
    CEntityTreeModel& Model() { return *m_pView->GetModel(); }
    const CEntityList& List() const { return m_doc.GetEntityList(); }

    CNode* Group(const std::string& strClassname) { return Model().FindGroup(strClassname); }
    CNode* Item(int nIndex) { return Model().FindAnyEntityItem(nIndex); }

    // Points on the viewport: the middle of an item's text, and its icon.
    QPoint Centre(const CNode* pNode)
    {
        m_pView->scrollTo(Model().IndexFromNode(pNode));
        return m_pView->GetItemRect(pNode).center();
    }

    void Click(const CNode* pNode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, modifiers, Centre(pNode));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_pView.get(), key, modifiers);
    }

    // Every selected item in traversal order.
    std::vector<CNode*> Selected()
    {
        std::vector<CNode*> a;
        for (CNode* p = m_pView->GetFirstSelectedItem(); p; p = m_pView->GetNextSelectedItem(p))
            a.push_back(p);
        return a;
    }

    // Labels (entity items) or classnames (groups) of nodes.
    QStringList Texts(const std::vector<CNode*>& aNodes)
    {
        QStringList a;
        for (const CNode* p : aNodes)
            a.append(Model().data(Model().IndexFromNode(p)).toString());
        return a;
    }

    // Entity indexes of the selected entity items, in traversal order.
    std::vector<int> SelectedIndexes()
    {
        std::vector<int> a;
        for (const CNode* p : Selected())
        {
            if (!p->IsGroup())
                a.push_back(p->GetEntityIndex());
        }
        return a;
    }

    CScriptedDocHost m_host;
    CTavikDoc m_doc{m_host};
    std::unique_ptr<CRightPane> m_pPane;
    std::unique_ptr<CTavikView> m_pView;
    QTemporaryDir m_dir;
    bool m_bShown = false;
};

// One point entity of an entity file.
inline std::string EntityText(const std::string& strClassname, const std::string& strNetname = std::string())
{
    std::string str = "{\n\"classname\" \"" + strClassname + "\"\n";
    if (!strNetname.empty())
        str += "\"netname\" \"" + strNetname + "\"\n";
    str += "\"origin\" \"0 0 0\"\n}\n";
    return str;
}

// An entity with one brush, as a text map holds it.
inline std::string BrushEntityText(const std::string& strClassname, const std::string& strNetname = std::string())
{
    std::string str = "{\n\"classname\" \"" + strClassname + "\"\n";
    if (!strNetname.empty())
        str += "\"netname\" \"" + strNetname + "\"\n";
    str += "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) base 0 0 0 1 1\n( 0 0 64 ) ( 64 0 64 ) ( 0 64 64 ) base 0 0 0 1 1\n"
           "( 0 0 0 ) ( 0 0 64 ) ( 0 64 0 ) base 0 0 0 1 1\n( 64 0 0 ) ( 64 64 0 ) ( 64 0 64 ) base 0 0 0 1 1\n"
           "( 0 0 0 ) ( 64 0 0 ) ( 0 0 64 ) base 0 0 0 1 1\n( 0 64 0 ) ( 0 64 64 ) ( 64 64 0 ) base 0 0 0 1 1\n}\n}\n";
    return str;
}
