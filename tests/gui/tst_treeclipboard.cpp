// SPDX-License-Identifier: GPL-3.0-or-later
// Cut, Copy and Paste of entities through the system clipboard, between
// two documents, with every byte of the upper half kept.

#include "TreeFixture.h"

#include "ui/Clipboard.h"
#include "ui/Latin1.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace
{
std::string ClipboardBytes()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData ? ToStdString(pData->text()) : std::string();
}

// What the window's Paste command does: the document takes the
// clipboard's text; the tree follows the document.
void Paste(CTreeFixture& t)
{
    if (const std::optional<std::string> strText = ClipboardText())
        t.m_doc.PasteEntities(*strText);
}
} // namespace

class TestTreeClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void copyBetweenTwoDocuments()
    {
        // Quake's coloured letters live in bytes 128..255.
        const std::string strNetname = "\xC1\xE2\xFF\x80 gold";
        CTreeFixture a;
        QVERIFY(a.Open(EntityText("worldspawn") + EntityText("info_null", strNetname) +
                       EntityText("info_null", "plain") + EntityText("light", "lamp")));
        a.View().expandAll();
        a.Click(a.Item(1));
        a.Click(a.Item(3), Qt::ControlModifier);
        QVERIFY(a.View().CopySelection());
        const std::string strClip = ClipboardBytes();
        QVERIFY(strClip.find(strNetname) != std::string::npos);
        QVERIFY(strClip.find("plain") == std::string::npos);
        // No program header on the clipboard.
        QVERIFY(strClip.find("// Edited by Tavik") == std::string::npos);
        // The copy leaves the document as it was.
        QVERIFY(!a.m_doc.IsModified());

        CTreeFixture b;
        QVERIFY(b.Open(EntityText("worldspawn")));
        QVERIFY(ClipboardHasText());
        Paste(b);
        QCOMPARE(b.List().GetCount(), std::size_t(3));
        // Traversal order: info_null's entity, then light's.
        QCOMPARE(b.List().GetAt(1).GetNetname(), strNetname);
        QCOMPARE(b.List().GetAt(2).GetNetname(), std::string("lamp"));
        QVERIFY(b.Item(1) && b.Item(2));
        QCOMPARE(b.Model().data(b.Model().IndexFromNode(b.Item(1))).toString(), ToQString(strNetname));
        // Pasted entities are not selected.
        QVERIFY(!b.Model().IsSelected(b.Item(1)) && !b.Model().IsSelected(b.Item(2)));
        QVERIFY(b.m_doc.IsModified() && b.m_doc.CanUndo());
        b.m_doc.OnEditUndo();
        QVERIFY(!b.Item(1));

        // Copy then Paste in the same document duplicates at the end.
        Paste(a);
        QCOMPARE(a.List().GetCount(), std::size_t(6));
        QCOMPARE(a.List().GetAt(4).GetNetname(), strNetname);
        QCOMPARE(a.Group("info_null")->m_aChildren.size(), std::size_t(3));
    }

    void copyOfAGroupTakesItsEntities()
    {
        CTreeFixture t;
        QVERIFY(t.Open(EntityText("worldspawn") + EntityText("info_null", "b") + EntityText("info_null", "a") +
                       EntityText("light", "lamp")));
        t.View().expandAll();
        t.Click(t.Group("info_null"));
        QVERIFY(t.View().CopySelection());
        const std::string strClip = ClipboardBytes();
        // In the order the children stand: a, then b.
        const std::size_t nA = strClip.find("\"a\"");
        const std::size_t nB = strClip.find("\"b\"");
        QVERIFY(nA != std::string::npos && nB != std::string::npos && nA < nB);
        QVERIFY(strClip.find("lamp") == std::string::npos);
    }

    void pasteNeedsText()
    {
        CTreeFixture t;
        QVERIFY(t.Open(EntityText("worldspawn")));
        auto* pImage = new QMimeData;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        pImage->setImageData(image);
        QGuiApplication::clipboard()->setMimeData(pImage);
        QVERIFY(!ClipboardHasText());
        QVERIFY(!ClipboardText());
        QCOMPARE(t.List().GetCount(), std::size_t(1));
        QVERIFY(!t.m_doc.IsModified());

        // Text without an opening brace: offered, but it changes nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("just words\r\nand more"));
        QVERIFY(ClipboardHasText());
        const int nGroups = t.Model().GetGroupCount();
        Paste(t);
        QCOMPARE(t.List().GetCount(), std::size_t(1));
        QCOMPARE(t.Model().GetGroupCount(), nGroups);
        QVERIFY(!t.m_doc.IsModified() && !t.m_doc.CanUndo());

        // Text typed elsewhere pastes: CR LF lines, characters of the upper half.
        QGuiApplication::clipboard()->setText(QString::fromLatin1("{\r\n\"classname\" \"info_null\"\r\n"
                                                                  "\"netname\" \"caf\xE9\"\r\n}\r\n"));
        Paste(t);
        QCOMPARE(t.List().GetAt(1).GetNetname(), std::string("caf\xE9"));
    }

    void cutInCompiledMapRefusesAfterCopying()
    {
        CTreeFixture t;
        QVERIFY(t.m_doc.OnOpenDocument(TAVIK_FIXTURES "/base1-test.bsp"));
        CEntityTreeModel::CNode* pGroup = t.Group("trigger_once");
        t.View().expand(t.Model().IndexFromNode(pGroup));
        CEntityTreeModel::CNode* pTrigger = pGroup->m_aChildren.front();
        const std::size_t nIndex = static_cast<std::size_t>(pTrigger->GetEntityIndex());
        QGuiApplication::clipboard()->clear();
        t.Click(pTrigger);
        QVERIFY(t.View().CutSelection());
        QVERIFY(ClipboardBytes().find("trigger_once") != std::string::npos);
        QCOMPARE(t.m_host.m_aMessages.size(), std::size_t(1));
        QVERIFY(!t.List().GetAt(nIndex).m_bDeleted);

        // A point entity is cut: copied, then deleted.
        CEntityTreeModel::CNode* pLight = t.Group("light")->m_aChildren.front();
        const std::size_t nLight = static_cast<std::size_t>(pLight->GetEntityIndex());
        t.View().expand(t.Model().IndexFromNode(t.Group("light")));
        t.Click(pLight);
        QVERIFY(t.View().CutSelection());
        QVERIFY(ClipboardBytes().find("\"light\"") != std::string::npos);
        QVERIFY(t.List().GetAt(nLight).m_bDeleted);
    }
};

QTEST_MAIN(TestTreeClipboard)
#include "tst_treeclipboard.moc"
