// SPDX-License-Identifier: GPL-3.0-or-later
// The game's coloured text on real widgets: bytes with the high bit set
// drawn as the character without it in the second colour (in a painter,
// the tree, a page's boxes and the grid's editor), typed with the toggle,
// and kept byte for byte whether a box is changed or only looked at.

#include "FieldGridFixture.h"
#include "PropsTestSupport.h"
#include "TreeFixture.h"

#include "definitions/DefinitionFiles.h"
#include "definitions/DefinitionsInForce.h"
#include "model/Entity.h"
#include "props/PageScript.h"
#include "props/PropPage.h"
#include "props/PropSheet.h"
#include "props/PropertiesPage.h"
#include "props/SheetTable.h"
#include "ui/Clipboard.h"
#include "ui/ColouredTyping.h"
#include "ui/Latin1.h"
#include "ui/LongValue.h"
#include "ui/LongValueDlg.h"
#include "ui/QuakeText.h"
#include "views/EntityTreeModel.h"
#include "views/GoalGraphView.h"
#include "views/ProblemsDock.h"
#include "views/TavikView.h"

#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{
// The high bit set on every byte: the game's coloured form.
std::string Coloured(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    return str;
}

// A pixel of the second colour, whole or blended with a light background:
// clearly more red than green and blue. Plain text is grey or black.
bool IsSecond(const QColor& color)
{
    return color.red() > color.green() + 40 && color.red() > color.blue() + 40;
}

// The leftmost and rightmost columns of a rectangle of the image that hold
// pixels of the second colour; (-1, -1) when none do.
std::pair<int, int> SecondColumns(const QImage& image, const QRect& rc)
{
    int nLeft = -1;
    int nRight = -1;
    const QRect rcIn = rc.intersected(image.rect());
    for (int x = rcIn.left(); x <= rcIn.right(); ++x)
    {
        for (int y = rcIn.top(); y <= rcIn.bottom(); ++y)
        {
            if (IsSecond(image.pixelColor(x, y)))
            {
                if (nLeft < 0)
                    nLeft = x;
                nRight = x;
                break;
            }
        }
    }
    return {nLeft, nRight};
}

std::string ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray a = file.readAll();
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// The sheet of an entity, shown as the entity pane shows it.
struct CSheet
{
    CSheet(CPropsDocument& d, std::size_t nIndex)
        : m_pSheet(CreatePropSheet(GetSheetKind(d.Entity(nIndex).GetClassname()), d.Doc()))
    {
        m_pSheet->SetEntityIndex(static_cast<int>(nIndex));
        m_pSheet->SetEntityList(&d.List());
        m_pSheet->Refresh();
        m_pSheet->resize(900, 600);
        m_pSheet->show();
    }
    QLineEdit* Box(const QString& strTab, const QString& strLabel)
    {
        if (!m_pSheet->SetActivePage(strTab))
            return nullptr;
        QString strError;
        return qobject_cast<QLineEdit*>(CPageScript::Find(*m_pSheet->GetActivePage(), strLabel, strError));
    }
    std::unique_ptr<CPropSheet> m_pSheet;
};

// A goal whose message, the "AP" box of its Messages page, holds the bytes.
struct CGoalMessage
{
    explicit CGoalMessage(const std::string& strMessage)
    {
        if (!m_d.Open("{\n\"classname\" \"info_tfgoal\"\n\"message\" \"" + strMessage + "\"\n}\n"))
            return;
        m_pSheet = std::make_unique<CSheet>(m_d, 0);
        m_pBox = m_pSheet->Box(QStringLiteral("Messages"), QStringLiteral("AP"));
    }
    CPropsDocument m_d;
    std::unique_ptr<CSheet> m_pSheet;
    QLineEdit* m_pBox = nullptr;
};

// 2v2's red capture goal and the bytes of its broadcast after the
// player's name: " captured blue's flag." with every letter coloured.
constexpr std::size_t kCaptureGoal = 154;
const std::string kCaptured = " " + Coloured("captured") + " " + Coloured("blue's") + " " + Coloured("flag.");

// Opens a box's context menu as a right click does and triggers its
// action of those words; false when the menu has no such action enabled.
bool TriggerMenuAction(QWidget* pBox, QWidget* pTarget, const QString& strWords)
{
    bool bTriggered = false;
    QTimer::singleShot(0, pBox, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        QAction* pAction = nullptr;
        for (QAction* p : pMenu->actions())
        {
            if (p->text().section(QLatin1Char('\t'), 0, 0) == strWords)
                pAction = p;
        }
        pMenu->close();
        if (pAction && pAction->isEnabled())
        {
            pAction->trigger();
            bTriggered = true;
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), pTarget->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(pTarget, &event);
    return bTriggered;
}

QString TypedKeys(QLineEdit* pEdit, const QString& strKeys)
{
    QTest::keyClicks(pEdit, strKeys);
    return CQuakeText::FromBox(pEdit->text());
}
} // namespace

class TestColouredText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitPropsTests(); }
    void cleanup() { SetDefinitionsInForce(CEntityDefinitions()); }
    void glyphsOfTheGameFont();
    void boxFormKeepsEveryByte();
    void drawnInTheSecondColour();
    void secondColourReadsOnLightAndDark();
    void treeLabelsDrawnAsTheGameDoes();
    void treeLabelEditorTypesColouredText();
    void pageBoxShowsTheBytesAndStoresNothingUnchanged();
    void pageBoxStoresWhatIsShownPlusTheEdit();
    void toggleWithASelectionColoursIt();
    void contextMenuOffersTheToggle();
    void copiedAndPastedKeepTheBytes();
    void copiedOutAsLatin1WithTheBytesBeside();
    void contextMenuCopiesAndPastesTheBytes();
    void droppedInAsTheBoxShows();
    void selectedAndDraggedOutAsLatin1();
    void longValueWindowShowsAndTypesColouredText();
    void goalGraphDrawsColouredLabels();
    void propertiesPageBoxesShowAndKeepTheBytes();
    void multiLineBoxShowsAndTypesColouredText();
    void problemsDrawnAsTheTreeDraws();
    void gridCellsAndEditorShowAndTypeColouredText();
};

void TestColouredText::glyphsOfTheGameFont()
{
    struct CCase
    {
        unsigned char m_nByte;
        char16_t m_chGlyph;
        bool m_bSecond;
        bool m_bPlain;
    };
    for (const CCase& c :
         {CCase{0x41, u'A', false, true}, CCase{0xC1, u'A', true, false}, CCase{0xE3, u'c', true, false},
          CCase{0xA0, u' ', true, false}, CCase{0xA2, u'"', true, false}, CCase{0x10, u'[', true, false},
          CCase{0x91, u']', true, false}, CCase{0x12, u'0', true, false}, CCase{0x9B, u'9', true, false},
          CCase{0x1C, u'\u2022', false, false}, CCase{0x9C, u'\u2022', true, false},
          CCase{0x05, u'\u2022', false, false}, CCase{0x1D, u'<', false, false}, CCase{0x7F, u'\u2190', false, false},
          CCase{0xFF, u'\u2190', true, false}, CCase{0x09, u'\t', false, true}})
    {
        const QChar ch(static_cast<char16_t>(c.m_nByte));
        QCOMPARE(CQuakeText::IsPlain(ch), c.m_bPlain);
        if (!c.m_bPlain)
        {
            QCOMPARE(CQuakeText::Glyph(c.m_nByte), QChar(c.m_chGlyph));
            QCOMPARE(CQuakeText::IsSecond(c.m_nByte), c.m_bSecond);
        }
    }
    // Runs: plain and coloured stretches, glyphs only.
    const QList<CQuakeText::SRun> aRuns = CQuakeText::Runs(ToQString("You " + Coloured("CAPTURED") + "!"));
    QCOMPARE(aRuns.size(), 3);
    QCOMPARE(aRuns[0].m_strGlyphs, QStringLiteral("You "));
    QVERIFY(!aRuns[0].m_bSecond);
    QCOMPARE(aRuns[1].m_strGlyphs, QStringLiteral("CAPTURED"));
    QVERIFY(aRuns[1].m_bSecond);
    QCOMPARE(aRuns[2].m_strGlyphs, QStringLiteral("!"));
}

void TestColouredText::boxFormKeepsEveryByte()
{
    QString strAll;
    for (int n = 1; n < 256; ++n)
        strAll += QChar(static_cast<char16_t>(n));
    const QString strBox = CQuakeText::ToBox(strAll);
    QCOMPARE(CQuakeText::FromBox(strBox), strAll);
    // What the box draws is the game's characters: marks take no room.
    const QFontMetrics fm(QApplication::font());
    QCOMPARE(fm.horizontalAdvance(strBox), fm.horizontalAdvance(CQuakeText::Glyphs(strAll)));
    // Plain text is its own box form, and text without marks its own bytes.
    QCOMPARE(CQuakeText::ToBox(QStringLiteral("info_tfgoal 12")), QStringLiteral("info_tfgoal 12"));
    QCOMPARE(CQuakeText::FromBox(QString::fromLatin1("caf\xe9")), QString::fromLatin1("caf\xe9"));
    // The coloured ranges of a box are where its high-bit characters are.
    const QString strMixed = CQuakeText::ToBox(ToQString("ab" + Coloured("cd") + "e"));
    const auto aRanges = CQuakeText::SecondRanges(strMixed);
    QCOMPARE(aRanges.size(), 1);
    QCOMPARE(aRanges[0].first, 2);
    QCOMPARE(aRanges[0].second, static_cast<int>(strMixed.size()) - 3);
    // Setting and clearing the high bit: never a double quote by clearing.
    QCOMPARE(CQuakeText::WithHighBit(QStringLiteral("a\"~"), true), QString::fromLatin1("\xe1\xa2\xfe"));
    QCOMPARE(CQuakeText::WithHighBit(QString::fromLatin1("\xe1\xa2\x92"), false), QString::fromLatin1("a\xa2\x92"));
}

void TestColouredText::drawnInTheSecondColour()
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    const QFontMetrics fm(font);
    const QString strPlain = QStringLiteral("You ");
    const QString strBytes = ToQString("You " + Coloured("CAPTURED") + " it");
    QImage image(400, 30, QImage::Format_ARGB32);
    for (const bool bColoured : {true, false})
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        const QString str = bColoured ? strBytes : QStringLiteral("You CAPTURED it");
        const int nWidth =
            CQuakeText::Draw(&painter, image.rect(), str, Qt::black, CQuakeText::SecondColour(Qt::white));
        painter.end();
        // Drawn a run at a time: within a pixel or two of the whole line's width.
        QVERIFY(std::abs(nWidth - fm.horizontalAdvance(QStringLiteral("You CAPTURED it"))) <= 2);
        const auto [nLeft, nRight] = SecondColumns(image, image.rect());
        if (!bColoured)
        {
            QCOMPARE(nLeft, -1);
            continue;
        }
        // Only the eight coloured letters: after "You ", before " it".
        QVERIFY(nLeft >= fm.horizontalAdvance(strPlain) - 1);
        QVERIFY(nRight <= fm.horizontalAdvance(QStringLiteral("You CAPTURED")) + 1);
        QVERIFY(nRight - nLeft > fm.horizontalAdvance(QStringLiteral("CAPTURED")) / 2);
    }
    // Too narrow: cut with an ellipsis, never past the rectangle.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    const QRect rcNarrow(0, 0, fm.horizontalAdvance(QStringLiteral("You CAP")), 30);
    QVERIFY(CQuakeText::Draw(&painter, rcNarrow, strBytes, Qt::black, CQuakeText::SecondColour(Qt::white)) <=
            rcNarrow.width());
    painter.end();
    QCOMPARE(SecondColumns(image, QRect(rcNarrow.right() + 1, 0, 400, 30)).first, -1);
    QVERIFY(SecondColumns(image, rcNarrow).first >= 0);
}

void TestColouredText::secondColourReadsOnLightAndDark()
{
    for (const QColor& background :
         {QColor(Qt::white), QColor(0x1e, 0x1e, 0x1e), QColor(0xef, 0xef, 0xef), QColor(0x2b, 0x2b, 0x2b)})
    {
        const QColor color = CQuakeText::SecondColour(background);
        // Clearly apart in lightness (a contrast of at least 4.5 : 1 for these).
        QVERIFY2(std::abs(color.lightness() - background.lightness()) > 90, qPrintable(background.name()));
        QVERIFY(IsSecond(color));
    }
}

void TestColouredText::treeLabelsDrawnAsTheGameDoes()
{
    CTreeFixture f;
    QVERIFY(f.m_bShown);
    const std::string strName = "You " + Coloured("CAPTURED");
    QVERIFY(f.Open(EntityText("info_tfgoal", strName) + EntityText("info_tfgoal", "You CAPTURED")));
    f.View().expandAll();
    QCoreApplication::processEvents();
    // The model keeps the bytes; only the drawing changes.
    const CEntityTreeModel::CNode* pColoured = f.Item(0);
    const CEntityTreeModel::CNode* pPlain = f.Item(1);
    QVERIFY(pColoured && pPlain);
    QCOMPARE(f.Model().data(f.Model().IndexFromNode(pColoured)).toString(), ToQString(strName));
    const QImage image = f.View().viewport()->grab().toImage();
    const QRect rcColoured = f.View().GetItemRect(pColoured);
    const QRect rcPlain = f.View().GetItemRect(pPlain);
    const auto [nLeft, nRight] = SecondColumns(image, rcColoured);
    QVERIFY(nLeft >= 0);
    QCOMPARE(SecondColumns(image, rcPlain).first, -1);
    // Where "CAPTURED" is: after "You ", as far as the plain row's word.
    const QFontMetrics fm(f.View().font());
    QVERIFY(nRight - nLeft > fm.horizontalAdvance(QStringLiteral("CAPTURED")) / 2);
    // Selected, the coloured letters still stand out from the highlight.
    f.Click(pColoured);
    QCoreApplication::processEvents();
    const QImage imageSelected = f.View().viewport()->grab().toImage();
    const QColor highlight = f.View().palette().color(QPalette::Active, QPalette::Highlight);
    const QColor second = CQuakeText::SecondColour(highlight);
    int nSecond = 0;
    for (int x = rcColoured.left(); x <= rcColoured.right(); ++x)
    {
        for (int y = rcColoured.top(); y <= rcColoured.bottom(); ++y)
            nSecond += imageSelected.pixelColor(x, y) == second ? 1 : 0;
    }
    QVERIFY(nSecond > 0);
}

void TestColouredText::treeLabelEditorTypesColouredText()
{
    CTreeFixture f;
    QVERIFY(f.m_bShown);
    const std::string strName = "The " + Coloured("Enemy");
    QVERIFY(f.Open(EntityText("info_tfgoal", strName)));
    f.View().expandAll();
    f.Click(f.Item(0));
    f.Key(Qt::Key_F2);
    auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(pEdit);
    QCOMPARE(CQuakeText::FromBox(pEdit->text()), ToQString(strName));
    QVERIFY(CColouredTyping::Find(pEdit));
    QTest::keyClick(pEdit, Qt::Key_End);
    QTest::keyClick(pEdit, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(TypedKeys(pEdit, QStringLiteral("!")), ToQString(strName + "\xa1"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QTRY_VERIFY(!f.View().IsEditingLabel());
    QCOMPARE(f.List().GetAt(0).GetFieldValue("netname"), strName + "\xa1");
}

void TestColouredText::pageBoxShowsTheBytesAndStoresNothingUnchanged()
{
    CPropsDocument d;
    QVERIFY(d.Open(ReadBytes(QStringLiteral(TAVIK_FIXTURES "/tf/2v2.ent")), "2v2.ent"));
    const std::string strBefore = d.Entity(kCaptureGoal).GetFieldValue("netname_broadcast");
    QCOMPARE(strBefore, kCaptured + "\\n");
    const std::size_t nUndo = d.UndoCount();
    CSheet s(d, kCaptureGoal);
    QLineEdit* pBox = s.Box(QStringLiteral("Messages"), QStringLiteral("Broadcast [Player's Name]"));
    QVERIFY(pBox);
    QVERIFY(QTest::qWaitForWindowExposed(s.m_pSheet.get()));
    // The box draws " captured blue's flag.\n" with the words coloured.
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(kCaptured + "\\n"));
    QCOMPARE(QString(pBox->text()).remove(QRegularExpression(QStringLiteral("[\uFE00-\uFE0F]"))),
             QStringLiteral(" captured blue's flag.\\n"));
    const QImage image = pBox->grab().toImage();
    const auto [nLeft, nRight] = SecondColumns(image, image.rect());
    QVERIFY(nLeft >= 0);
    QVERIFY(nRight - nLeft > pBox->fontMetrics().horizontalAdvance(QStringLiteral("captured blue's")));
    // Looked at, clicked into, left: nothing is stored.
    pBox->setFocus();
    QTest::keyClick(pBox, Qt::Key_End);
    QTest::keyClick(pBox, Qt::Key_Home);
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Fields")));
    QVERIFY(!d.Doc().IsModified());
    QCOMPARE(d.UndoCount(), nUndo);
    QCOMPARE(d.Entity(kCaptureGoal).GetFieldValue("netname_broadcast"), strBefore);
}

void TestColouredText::pageBoxStoresWhatIsShownPlusTheEdit()
{
    CPropsDocument d;
    QVERIFY(d.Open(ReadBytes(QStringLiteral(TAVIK_FIXTURES "/tf/2v2.ent")), "2v2.ent"));
    CSheet s(d, kCaptureGoal);
    QLineEdit* pBox = s.Box(QStringLiteral("Messages"), QStringLiteral("Broadcast [Player's Name]"));
    QVERIFY(pBox);
    pBox->setFocus();
    // Before the line escape: typed plain, then coloured, then plain again.
    QTest::keyClick(pBox, Qt::Key_End);
    QTest::keyClick(pBox, Qt::Key_Left);
    QTest::keyClick(pBox, Qt::Key_Left);
    QTest::keyClicks(pBox, QStringLiteral(" 1"));
    QTest::keyClick(pBox, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(CColouredTyping::Find(pBox)->IsOn());
    QTest::keyClicks(pBox, QStringLiteral("UP"));
    QTest::keyClick(pBox, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(pBox, QStringLiteral("!"));
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(kCaptured + " 1" + Coloured("UP") + "!\\n"));
    // Backspace takes one coloured character whole.
    QTest::keyClick(pBox, Qt::Key_Left);
    QTest::keyClick(pBox, Qt::Key_Backspace);
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(kCaptured + " 1" + Coloured("U") + "!\\n"));
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Fields")));
    QCOMPARE(d.Entity(kCaptureGoal).GetFieldValue("netname_broadcast"), kCaptured + " 1" + Coloured("U") + "!\\n");
    // Every other message of the goal is as it was read.
    CPropsDocument e;
    QVERIFY(e.Open(ReadBytes(QStringLiteral(TAVIK_FIXTURES "/tf/2v2.ent")), "2v2.ent"));
    for (const auto& [strKey, field] : e.Entity(kCaptureGoal).GetFields())
    {
        if (strKey != "netname_broadcast")
            QCOMPARE(d.Entity(kCaptureGoal).GetFieldValue(strKey), field.m_strValue);
    }
}

void TestColouredText::toggleWithASelectionColoursIt()
{
    CGoalMessage goal("Take it home");
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    pBox->setFocus();
    // "home" selected and coloured; the toggle is now on for typing.
    QTest::keyClick(pBox, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pBox, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pBox, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString("Take it " + Coloured("home")));
    QCOMPARE(CQuakeText::FromBox(pBox->selectedText()), ToQString(Coloured("home")));
    QCOMPARE(goal.m_d.Entity(0).GetFieldValue("message"), "Take it " + Coloured("home") + "\\n");
    // Toggled again with the selection: plain once more, and one undo back.
    QTest::keyClick(pBox, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!CColouredTyping::Find(pBox)->IsOn());
    QCOMPARE(CQuakeText::FromBox(pBox->text()), QStringLiteral("Take it home"));
    pBox->undo();
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString("Take it " + Coloured("home")));
    // A read-only box is drawn coloured but never changed by the toggle.
    pBox->setReadOnly(true);
    pBox->selectAll();
    QTest::keyClick(pBox, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString("Take it " + Coloured("home")));
}

void TestColouredText::contextMenuOffersTheToggle()
{
    CGoalMessage goal("Hi");
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    CColouredTyping* pTyping = CColouredTyping::Find(pBox);
    QVERIFY(pTyping);
    QMenu menu;
    pTyping->AddToMenu(&menu);
    QAction* pAction = menu.findChild<QAction*>(QStringLiteral("tavikColouredTextAction"));
    QVERIFY(pAction);
    QCOMPARE(pAction->text(), QStringLiteral("Coloured Text"));
    QCOMPARE(pAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    QVERIFY(pAction->isCheckable());
    QVERIFY(!pAction->isChecked());
    pAction->trigger();
    QVERIFY(pTyping->IsOn());
    QTest::keyClick(pBox, Qt::Key_End);
    QCOMPARE(TypedKeys(pBox, QStringLiteral("a")), ToQString("Hi\xe1"));
}

void TestColouredText::copiedAndPastedKeepTheBytes()
{
    const std::string strMessage = "Your flag was " + Coloured("Taken!");
    CGoalMessage goal(strMessage);
    QLineEdit* pFrom = goal.m_pBox;
    QLineEdit* pTo =
        goal.m_pSheet ? goal.m_pSheet->Box(QStringLiteral("Messages"), QStringLiteral("Broadcast")) : nullptr;
    QVERIFY(pFrom && pTo);
    pFrom->setFocus();
    pFrom->selectAll();
    QTest::keyClick(pFrom, Qt::Key_C, Qt::ControlModifier);
    // As entity text (the tree's Paste) and into another box: the same bytes.
    QCOMPARE(ClipboardText(), std::optional<std::string>(strMessage));
    pTo->setFocus();
    QTest::keyClick(pTo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(CQuakeText::FromBox(pTo->text()), ToQString(strMessage));
    QCOMPARE(goal.m_d.Entity(0).GetFieldValue("broadcast"), strMessage + "\\n");
    QTest::keyClick(pTo, Qt::Key_End);
    QVERIFY(SecondColumns(pTo->grab().toImage(), pTo->rect()).first >= 0);
    // Latin-1 from another program: its bytes, drawn as the game draws them at once.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(" caf\xe9"));
    QTest::keyClick(pFrom, Qt::Key_End);
    pFrom->setFocus();
    QTest::keyClick(pFrom, Qt::Key_End);
    QTest::keyClick(pFrom, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(CQuakeText::FromBox(pFrom->text()), ToQString(strMessage + " caf\xe9"));
    QVERIFY(!pFrom->text().contains(QChar(0xE9)));
    QCOMPARE(goal.m_d.Entity(0).GetFieldValue("message"), strMessage + " caf\xe9\\n");
}

void TestColouredText::copiedOutAsLatin1WithTheBytesBeside()
{
    const std::string strMessage = "Your flag was " + Coloured("Taken!");
    CGoalMessage goal(strMessage);
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    pBox->setFocus();
    // Another program sees the bytes as Latin-1 text, without a mark.
    pBox->selectAll();
    QTest::keyClick(pBox, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    QVERIFY(pData);
    QCOMPARE(pData->text(), ToQString(strMessage));
    QCOMPARE(pData->data(ClipboardBytesType()), QByteArray::fromStdString(strMessage));
    // Whatever the system makes of the text, this program pastes the bytes.
    auto* pChanged = new QMimeData;
    pChanged->setText(QStringLiteral("Your flag was Taken!"));
    pChanged->setData(ClipboardBytesType(), QByteArray::fromStdString(strMessage));
    QGuiApplication::clipboard()->setMimeData(pChanged);
    QCOMPARE(ClipboardText(), std::optional<std::string>(strMessage));
    // Cut: the coloured word leaves the box and the goal, as Latin-1 text.
    QTest::keyClick(pBox, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(pBox, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pBox, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(Coloured("Taken!")));
    QCOMPARE(CQuakeText::FromBox(pBox->text()), QStringLiteral("Your flag was "));
    QCOMPARE(goal.m_d.Entity(0).GetFieldValue("message"), "Your flag was \\n");
    // Read-only, the box still copies but does not cut.
    pBox->undo();
    pBox->setReadOnly(true);
    pBox->selectAll();
    QTest::keyClick(pBox, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(strMessage));
    QTest::keyClick(pBox, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(strMessage));
    // A multi-line box: its lines as bytes, a line break as a line feed.
    QPlainTextEdit text;
    CColouredTyping::Attach(&text);
    CLongValue::SetText(&text, ToQString(Coloured("Red") + "\n" + Coloured("Blue")));
    text.show();
    text.setFocus();
    text.selectAll();
    QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(Coloured("Red") + "\n" + Coloured("Blue")));
    QTest::keyClick(&text, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(text.toPlainText(), QString());
    QCOMPARE(ClipboardText(), std::optional<std::string>(Coloured("Red") + "\n" + Coloured("Blue")));
}

void TestColouredText::droppedInAsTheBoxShows()
{
    const std::string strBytes = Coloured("Red") + " and " + Coloured("Blue");
    // Latin-1 text dropped into a line edit, from another program or a
    // multi-line box, shows its coloured characters at once.
    CGoalMessage goal("");
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    QMimeData data;
    data.setText(ToQString(strBytes));
    const QPoint at(4, pBox->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pBox, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pBox, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(pBox->text(), CQuakeText::ToBox(ToQString(strBytes)));
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(strBytes));
}

void TestColouredText::selectedAndDraggedOutAsLatin1()
{
    // The primary selection of X11; other platforms have none, and the
    // offscreen one no drags either.
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("no primary selection here (run on X11)");
    const std::string strMessage = "Your flag was " + Coloured("Taken!");
    CGoalMessage goal(strMessage);
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    pBox->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(pBox->window()));
    pBox->setFocus();
    pBox->selectAll();
    QTest::mouseRelease(pBox, Qt::LeftButton);
    QClipboard* pClipboard = QGuiApplication::clipboard();
    QTRY_COMPARE(pClipboard->text(QClipboard::Selection), ToQString(strMessage));
    QCOMPARE(pClipboard->mimeData(QClipboard::Selection)->data(ClipboardBytesType()),
             QByteArray::fromStdString(strMessage));
    // A middle-button paste into a box shows the coloured characters.
    CGoalMessage other("");
    QVERIFY(other.m_pBox);
    other.m_pBox->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.m_pBox->window()));
    QTest::mouseClick(other.m_pBox, Qt::MiddleButton);
    QCOMPARE(other.m_pBox->text(), CQuakeText::ToBox(ToQString(strMessage)));

    // A multi-line box's selection, its line break a line feed.
    QPlainTextEdit text;
    CColouredTyping::Attach(&text);
    CLongValue::SetText(&text, ToQString(Coloured("Red") + "\n" + Coloured("Blue")));
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(pClipboard->text(QClipboard::Selection), ToQString(Coloured("Red") + "\n" + Coloured("Blue")));

    // A drag of that selection gives what Copy gives, and nothing richer
    // that would carry the marks.
    QString strDragged;
    QByteArray aDraggedBytes;
    QStringList aFormats;
    QTimer::singleShot(200, &text, [&] {
        if (auto* pDrag = text.viewport()->findChild<QDrag*>())
        {
            aFormats = pDrag->mimeData()->formats();
            strDragged = pDrag->mimeData()->text();
            aDraggedBytes = pDrag->mimeData()->data(ClipboardBytesType());
        }
        QDrag::cancel();
    });
    // Pressed on the first character, inside the selection, and moved on.
    QWidget* pViewport = text.viewport();
    const QPoint at = text.cursorRect(QTextCursor(text.document())).center() + QPoint(3, 0);
    const QPoint to = at + QPoint(QApplication::startDragDistance() + 20, 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, pViewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pViewport, &press);
    QMouseEvent move(QEvent::MouseMove, to, pViewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pViewport, &move);
    QCOMPARE(strDragged, ToQString(Coloured("Red") + "\n" + Coloured("Blue")));
    QCOMPARE(aDraggedBytes, QByteArray::fromStdString(Coloured("Red") + "\n" + Coloured("Blue")));
    QCOMPARE(aFormats.size(), 2);
}

void TestColouredText::contextMenuCopiesAndPastesTheBytes()
{
    const std::string strMessage = "Go " + Coloured("now");
    CGoalMessage goal(strMessage);
    QLineEdit* pBox = goal.m_pBox;
    QVERIFY(pBox);
    QVERIFY(QTest::qWaitForWindowExposed(goal.m_pSheet->m_pSheet.get()));
    pBox->setFocus();
    pBox->selectAll();
    QGuiApplication::clipboard()->clear();
    QVERIFY(TriggerMenuAction(pBox, pBox, QStringLiteral("&Copy")));
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(strMessage));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(ClipboardBytesType()),
             QByteArray::fromStdString(strMessage));
    // Latin-1 from another program, pasted from the menu: coloured at once.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(" \xe1\xe2"));
    pBox->deselect();
    QTest::keyClick(pBox, Qt::Key_End);
    QVERIFY(TriggerMenuAction(pBox, pBox, QStringLiteral("&Paste")));
    QCOMPARE(CQuakeText::FromBox(pBox->text()), ToQString(strMessage + " \xe1\xe2"));
    QVERIFY(!pBox->text().contains(QChar(0xE1)));
    QVERIFY(SecondColumns(pBox->grab().toImage(), pBox->rect()).first >= 0);
    QCOMPARE(goal.m_d.Entity(0).GetFieldValue("message"), strMessage + " \xe1\xe2\\n");
    // Cut from the menu of a multi-line box.
    QPlainTextEdit text;
    CColouredTyping::Attach(&text);
    CLongValue::SetText(&text, ToQString(Coloured("Red")));
    text.show();
    text.selectAll();
    QVERIFY(TriggerMenuAction(&text, text.viewport(), QStringLiteral("Cu&t")));
    QCOMPARE(QGuiApplication::clipboard()->text(), ToQString(Coloured("Red")));
    QCOMPARE(text.toPlainText(), QString());
}

void TestColouredText::longValueWindowShowsAndTypesColouredText()
{
    // Longer than a box shows: a coloured word first, then plain text.
    const std::string strValue = Coloured("Alert") + " " + std::string(4100, 'x');
    CLongValueDlg dlg(QStringLiteral("message"), ToQString(strValue), false);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QPlainTextEdit* pEdit = dlg.GetEditor();
    QVERIFY(CColouredTyping::Find(pEdit));
    QVERIFY(!pEdit->toPlainText().contains(QChar(0xC1)));
    QVERIFY(pEdit->toPlainText().startsWith(QStringLiteral("A")));
    QCOMPARE(dlg.GetValue(), ToQString(strValue));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("longValueLength"))->text(),
             QStringLiteral("%1 characters").arg(strValue.size()));
    const QImage image = pEdit->viewport()->grab().toImage();
    const QRect rcFirst = pEdit->cursorRect(QTextCursor(pEdit->document()));
    QVERIFY(SecondColumns(image, QRect(0, rcFirst.top(), image.width(), rcFirst.height())).first >= 0);
    // Typed with the toggle at the end: one character more, coloured.
    pEdit->setFocus();
    pEdit->moveCursor(QTextCursor::End);
    QTest::keyClick(pEdit, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(pEdit, QStringLiteral("!"));
    QCoreApplication::processEvents();
    QCOMPARE(dlg.GetValue(), ToQString(strValue + "\xa1"));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("longValueLength"))->text(),
             QStringLiteral("%1 characters").arg(strValue.size() + 1));
    // Too long to edit: its beginning is shown coloured all the same.
    const std::string strHuge = Coloured("Alert") + std::string(CLongValue::kMaxEditable, 'x');
    CLongValueDlg dlgHuge(QStringLiteral("message"), ToQString(strHuge), false);
    QVERIFY(!dlgHuge.IsEditable());
    QVERIFY(dlgHuge.GetEditor()->toPlainText().startsWith(QStringLiteral("A")));
    QVERIFY(!dlgHuge.GetEditor()->toPlainText().contains(QChar(0xC1)));
}

void TestColouredText::goalGraphDrawsColouredLabels()
{
    // Goal 1, coloured, activates goal 2, plain.
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"1\"\n\"netname\" \"" + Coloured("REDFLAG") +
                   "\"\n\"activate_goal_no\" \"2\"\n}\n{\n\"classname\" \"info_tfgoal\"\n\"goal_no\" \"2\"\n"
                   "\"netname\" \"REDFLAG\"\n}\n"));
    CGoalGraphView view;
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetGraph(CGoalGraph::Build(d.List()));
    view.WaitForLayout();
    QVERIFY(view.NodeItem(0) && view.NodeItem(1));
    view.Fit();
    QCoreApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const auto fnRect = [&view](std::size_t nEntity) {
        return view.mapFromScene(view.NodeItem(nEntity)->sceneBoundingRect()).boundingRect();
    };
    // The coloured node's name in the second colour, wide as its letters; the plain one's not.
    const auto [nLeft, nRight] = SecondColumns(image, fnRect(0));
    QVERIFY(nLeft >= 0);
    QCOMPARE(SecondColumns(image, fnRect(1)).first, -1);
    QGraphicsSimpleTextItem* pLabel = nullptr;
    for (QGraphicsItem* pChild : view.NodeItem(0)->childItems())
        pLabel = pLabel ? pLabel : dynamic_cast<QGraphicsSimpleTextItem*>(pChild);
    QVERIFY(pLabel);
    QVERIFY(pLabel->text().contains(QStringLiteral("REDFLAG")));
    const double dWord = QFontMetricsF(pLabel->font()).horizontalAdvance(QStringLiteral("REDFLAG")) * view.GetZoom();
    QVERIFY(nRight - nLeft > dWord / 2);
}

void TestColouredText::propertiesPageBoxesShowAndKeepTheBytes()
{
    CEntityDefinitions defs = LoadDefinitionFiles({std::string(TAVIK_FIXTURES) + "/definitions/Quake.fgd"});
    QVERIFY(defs.GetErrors().empty());
    SetDefinitionsInForce(std::move(defs));
    const std::string strMessage = "The " + Coloured("gold") + " key opens it";
    const std::string strNote = Coloured("note");
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"trigger_once\"\n\"message\" \"" + strMessage + "\"\n\"_note\" \"" + strNote +
                   "\"\n}\n"));
    const std::size_t nUndo = d.UndoCount();
    {
        CSheet s(d, 0);
        auto* pPage = qobject_cast<CPropertiesPage*>(s.m_pSheet->GetActivePage());
        QVERIFY(pPage);
        auto* pMessage = qobject_cast<QLineEdit*>(pPage->GetControl("message"));
        QString strError;
        auto* pNote = qobject_cast<QLineEdit*>(CPageScript::Find(*pPage, QStringLiteral("Other keys/_note"), strError));
        QVERIFY(pMessage && pNote);
        QCOMPARE(CQuakeText::FromBox(pMessage->text()), ToQString(strMessage));
        QCOMPARE(CQuakeText::FromBox(pNote->text()), ToQString(strNote));
        QVERIFY(QTest::qWaitForWindowExposed(s.m_pSheet.get()));
        for (QLineEdit* pBox : {pMessage, pNote})
        {
            pBox->setCursorPosition(0);
            QVERIFY(SecondColumns(pBox->grab().toImage(), pBox->rect()).first >= 0);
        }
        // Looked at: nothing stored.
        s.m_pSheet->CommitActivePage();
        QCOMPARE(d.UndoCount(), nUndo);
        // Changed: what it shows plus what was typed.
        pMessage->setFocus();
        QTest::keyClick(pMessage, Qt::Key_End);
        QTest::keyClick(pMessage, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClicks(pMessage, QStringLiteral("!"));
        s.m_pSheet->CommitActivePage();
    }
    QCOMPARE(d.Entity(0).GetFieldValue("message"), strMessage + "\xa1");
    QCOMPARE(d.Entity(0).GetFieldValue("_note"), strNote);
}

void TestColouredText::multiLineBoxShowsAndTypesColouredText()
{
    // The team menu of a detection entity: a coloured title line.
    const std::string strMenu = Coloured("Choose") + " a team\\n1. Red";
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"info_tfdetect\"\n\"team_broadcast\" \"" + strMenu + "\"\n}\n"));
    const std::size_t nUndo = d.UndoCount();
    CSheet s(d, 0);
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Basic")));
    auto* pMenu = s.m_pSheet->GetActivePage()->findChild<QPlainTextEdit*>();
    QVERIFY(pMenu);
    QVERIFY(CColouredTyping::Find(pMenu));
    QCOMPARE(CLongValue::Text(pMenu), ToQString(Coloured("Choose") + " a team\n1. Red"));
    QVERIFY(QTest::qWaitForWindowExposed(s.m_pSheet.get()));
    const QImage image = pMenu->viewport()->grab().toImage();
    const QRect rcFirst = pMenu->cursorRect(QTextCursor(pMenu->document()->begin()));
    QVERIFY(SecondColumns(image, QRect(0, rcFirst.top(), image.width(), rcFirst.height())).first >= 0);
    // Only the first line is coloured.
    QTextCursor second(pMenu->document()->begin().next());
    const QRect rcSecond = pMenu->cursorRect(second);
    QCOMPARE(SecondColumns(image, QRect(0, rcSecond.top(), image.width(), rcSecond.height())).first, -1);
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Fields")));
    QCOMPARE(d.UndoCount(), nUndo);
    QCOMPARE(d.Entity(0).GetFieldValue("team_broadcast"), strMenu);
    // Typed at the end with the toggle: coloured capitals, as the menu shows letters.
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Basic")));
    pMenu->setFocus();
    pMenu->moveCursor(QTextCursor::End);
    QTest::keyClick(pMenu, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(pMenu, QStringLiteral("ab"));
    QTest::keyClick(pMenu, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(pMenu, QStringLiteral("c"));
    QCoreApplication::processEvents();
    QCOMPARE(CLongValue::Text(pMenu), ToQString(Coloured("Choose") + " a team\n1. Red" + Coloured("AB") + "C"));
    // Drawn as the game's characters: no Latin-1 letter is left in the box.
    QVERIFY(!pMenu->toPlainText().contains(QChar(0xC1)));
    QTest::keyClick(pMenu, Qt::Key_Left);
    QTest::keyClick(pMenu, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(CLongValue::Text(pMenu), ToQString(Coloured("Choose") + " a team\n1. Red" + Coloured("A") + "C"));
    QVERIFY(s.m_pSheet->SetActivePage(QStringLiteral("Fields")));
    // The page ends the menu with its line escape, as it always does.
    QCOMPARE(d.Entity(0).GetFieldValue("team_broadcast"), strMenu + Coloured("A") + "C\\n");
}

void TestColouredText::problemsDrawnAsTheTreeDraws()
{
    CPropsDocument d;
    QVERIFY(d.Open("{\n\"classname\" \"trigger_once\"\n\"target\" \"" + Coloured("door") + "\"\n}\n"));
    CProblemsDock dock;
    dock.resize(1800, 200); // room for every column
    dock.SetFindings(
        {CFinding{SEVERITY_ERROR, 0, "target", "no entity has the targetname \"" + Coloured("door") + "\""},
         CFinding{SEVERITY_ERROR, 0, "killtarget", "no entity has the targetname \"door\""}},
        d.List());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QTreeWidget* pList = dock.GetList();
    QCOMPARE(pList->topLevelItemCount(), 2);
    const QImage image = pList->viewport()->grab().toImage();
    for (int i = 0; i < 2; ++i)
    {
        const bool bColoured = pList->topLevelItem(i)->text(CProblemsDock::COLUMN_KEY) == QStringLiteral("target");
        const QRect rc = pList->visualItemRect(pList->topLevelItem(i));
        QCOMPARE(SecondColumns(image, rc).first >= 0, bColoured);
    }
}

void TestColouredText::gridCellsAndEditorShowAndTypeColouredText()
{
    const QString strValue = ToQString("Your flag was " + Coloured("Taken!"));
    CFieldGridFixture grid({{"classname", "item_tfgoal", ""}, {"b_o", strValue, ""}, {"b_t", "Taken!", ""}});
    QVERIFY(grid.IsActive());
    CFieldGrid* pList = grid.List();
    // The cells: the coloured one drawn in the second colour, the plain one not.
    const QImage image = grid.Viewport()->grab().toImage();
    const auto [nLeft, nRight] = SecondColumns(image, grid.CellRect(1, 1));
    QVERIFY(nLeft >= grid.CellRect(1, 1).left());
    QVERIFY(nRight - nLeft > QFontMetrics(pList->font()).horizontalAdvance(QStringLiteral("Taken")) / 2);
    QCOMPARE(SecondColumns(image, grid.CellRect(2, 1)).first, -1);
    // The editor shows the same and types with the toggle.
    CFieldEditor* pEdit = grid.ClickToEdit(1, 1);
    QVERIFY(pEdit);
    QCOMPARE(CQuakeText::FromBox(pEdit->text()), strValue);
    // Opened with its text selected; drawn coloured once the caret moves.
    QTest::keyClick(pEdit, Qt::Key_End);
    QVERIFY(SecondColumns(pEdit->grab().toImage(), pEdit->rect()).first >= 0);
    QTest::keyClick(pEdit, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClicks(pEdit, QStringLiteral("ab"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(pList->GetItemText(1, 1), strValue + QString::fromLatin1("\xe1\xe2"));
    // Opened and ended unchanged, the cell keeps its bytes.
    pEdit = grid.ClickToEdit(1, 1);
    QVERIFY(pEdit);
    QTest::keyClick(pEdit, Qt::Key_Return);
    QCOMPARE(pList->GetItemText(1, 1), strValue + QString::fromLatin1("\xe1\xe2"));
}

QTEST_MAIN(TestColouredText)
#include "tst_colouredtext.moc"
