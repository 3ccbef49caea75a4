// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QItemSelection>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CEntity;
class CEntityList;

// The items of the entity tree: one group per classname at the top level,
// the entities under it, found by key (classname for groups, entity index
// for entities), so that rebuilding after Undo costs about as much as
// building once. The multiple selection is the view's selection model; the
// model answers it in tree order and keeps it across rebuilds, and holds
// the anchor of Shift ranges and the caret mirror.
class CEntityTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // What an entity row shows in grey after its label: the targetname or
    // origin of an entity without a netname.
    static constexpr int kDetailRole = Qt::UserRole + 1;

    struct CNode
    {
        CNode* m_pParent = nullptr; // none for a group
        std::vector<CNode*> m_aChildren; // entities of a group
        std::string m_strText; // the classname of a group; entities hold no text
        int m_nData = 0; // 0 for a group, entity index + 1 for an entity
        int m_nImage = 0;
        mutable int m_nRow = 0;
        bool m_bExpanded = false; // kept across rebuilds by the view
        mutable std::size_t m_nDirtyFrom = 0; // children from here on need renumbering
        CNode* m_pNextSameIndex = nullptr; // another item of the same entity
        bool m_bHidden = false; // filtered out: not shown, never selected by a range
        bool m_bLongLabel = false; // too long to edit here; kept so flags() reads no entity
        bool m_bOutsideFilter = false; // filtered out, but shown while it is selected
        int m_nShown = -1; // a group's entities shown under a filter; -1 without one

        bool IsGroup() const { return m_nData == 0; }
        int GetEntityIndex() const { return m_nData - 1; }
    };

    explicit CEntityTreeModel(QObject* pParent = nullptr);
    ~CEntityTreeModel() override;

    void SetEntityList(const CEntityList* pList) { m_pList = pList; }
    const CEntityList* GetEntityList() const { return m_pList; }

    // QAbstractItemModel
    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int nRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    CNode* NodeFromIndex(const QModelIndex& index) const;
    QModelIndex IndexFromNode(const CNode* pNode) const;

    // The label of an entity item: netname, or classname when that is empty.
    std::string_view GetLabel(const CNode* pNode) const;

    // Structure.
    bool IsEmpty() const { return m_aGroups.empty(); }
    int GetGroupCount() const { return static_cast<int>(m_aGroups.size()); }
    CNode* GetGroup(int nRow) const { return m_aGroups[static_cast<std::size_t>(nRow)]; }
    CNode* FindGroup(std::string_view strClassname) const;
    CNode* InsertGroup(const std::string& strClassname, int nImage);
    // The item of entity nIndex under that group, if there is one.
    CNode* FindEntityItem(const CNode* pGroup, int nIndex) const;
    // Any item of entity nIndex.
    CNode* FindAnyEntityItem(int nIndex) const;
    CNode* InsertEntityItem(CNode* pGroup, int nIndex, int nImage);
    // Removes an item (a group with all its children).
    void RemoveNode(CNode* pNode);
    // Removes every item.
    void Clear();
    void SetImage(CNode* pNode, int nImage);
    // Tells the views that an entity's label may have changed; false when
    // its classname no longer matches its group, or a live entity has no
    // item yet, so that the caller rebuilds the tree to place it.
    bool EntityChanged(int nIndex);

    // The whole-list update: stale items go, missing ones come (among
    // entities of the same label in file order); items already there keep
    // their place and group, and every item's picture follows its entity.
    void Rebuild(const CEntityList& list);

    // Traversal order: group, its entities, next group, ...
    CNode* First() const { return m_aGroups.empty() ? nullptr : m_aGroups.front(); }
    CNode* Next(const CNode* pNode) const;
    CNode* NextSibling(const CNode* pNode) const;
    CNode* PrevSibling(const CNode* pNode) const;

    // Multiple selection, held by the view's selection model.
    void SetSelectionModel(QItemSelectionModel* pSelection) { m_pSelection = pSelection; }
    void SetSelected(CNode* pNode, bool bSelected);
    bool IsSelected(const CNode* pNode) const;
    // The selected items in tree order.
    CNode* FirstSelected() const;
    CNode* NextSelected(const CNode* pNode) const;
    CNode* LastSelected() const;
    // Every selected item in tree order, read from the selection rather
    // than by walking every item.
    std::vector<CNode*> SelectedInOrder() const;
    // False for a group with selected entities: they are acted on instead.
    bool IsItemToProcess(const CNode* pNode) const;
    void ClearSelectionExcept(const CNode* pKeep);
    // Inverts every item between the anchor and the target (to the end of
    // the tree without a target), the anchor itself excepted. False when
    // the walk meets neither.
    bool SelectRange(const CNode* pAnchor, const CNode* pTarget);
    int GetSelectedCount() const;

    // The anchor of Shift ranges and the caret, as the view tells them.
    // Both follow removals: the anchor goes, the caret moves on to the next
    // sibling, else the group, else the previous sibling.
    CNode* GetAnchor() const { return m_pAnchor; }
    void SetAnchor(CNode* pNode) { m_pAnchor = pNode; }
    CNode* GetCaret() const { return m_pCaret; }
    void SetCaret(CNode* pNode) { m_pCaret = pNode; }

    // True while Rebuild runs: the views are told by one reset.
    bool IsRebuilding() const { return m_bBatch; }
    // Whether the last Rebuild moved the caret.
    bool CaretMovedInRebuild() const { return m_bCaretMoved; }

signals:
    // Emitted around the reset of a rebuild so the view can keep its state.
    void rebuildStarting();
    void rebuildFinished();
    // Before a removal moves the caret outside a rebuild; the view makes
    // the new item current.
    void caretMoving(CNode* pNew);
    // A finished label edit of an entity item.
    void labelEdited(int nIndex, const QString& strText);

private:
    CNode* m_pAnchor = nullptr;
    CNode* m_pCaret = nullptr;

    int RowOf(const CNode* pNode) const;
    const CEntity* EntityOf(const CNode* pNode) const;
    void Renumber(const std::vector<CNode*>& aNodes, std::size_t& nDirtyFrom) const;
    // A new item and its label, looked up once.
    struct CLabelled
    {
        std::string_view m_strLabel;
        CNode* m_pNode;
    };
    // Items made in file order, in the order of Less.
    static std::vector<CNode*> SortNewItems(std::vector<CLabelled>& aLabelled);
    std::size_t SortedPosition(const std::vector<CNode*>& aNodes, const CNode* pNew) const;
    bool Less(const CNode* pA, const CNode* pB) const;
    std::string_view SortText(const CNode* pNode) const;
    void LinkIndex(CNode* pNode);
    void UnlinkIndex(CNode* pNode);
    void Forget(CNode* pNode);
    CNode* CaretReplacement(const CNode* pNode) const;
    bool HasSelectedChildren(const CNode* pGroup) const;
    void SortInTreeOrder(std::vector<const CNode*>& aNodes) const;
    void NoteLabel(CNode* pNode, std::string_view strLabel) const;
    // The items as ranges of neighbouring rows.
    QItemSelection SelectionOf(const std::vector<const CNode*>& aNodes) const;
    void MoveCaretOff(CNode* pNode);
    void DeleteTree();

    const CEntityList* m_pList = nullptr;
    std::vector<CNode*> m_aGroups;
    mutable std::size_t m_nGroupsDirtyFrom = 0;
    struct CHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view str) const { return std::hash<std::string_view>{}(str); }
    };
    std::unordered_map<std::string, CNode*, CHash, std::equal_to<>> m_mapGroups;
    std::vector<CNode*> m_aItemsByIndex;
    QItemSelectionModel* m_pSelection = nullptr;
    // The selected items a rebuild gives back, less those it deletes.
    std::unordered_set<const CNode*> m_setKeptSelection;
    bool m_bBatch = false;
    bool m_bCaretMoved = false;
};
