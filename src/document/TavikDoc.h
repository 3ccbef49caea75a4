#pragma once

#include "document/ModelNumbering.h"
#include "document/UndoStore.h"
#include "model/EntityList.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CBspFile;
class CDocHost;
class CDocView;
class CHullFile;
class CTextBuffer;
struct CWriterOptions;

// The program's one document: the entity list being edited, the file it
// came from, its undo history and, for a compiled map, that map's own lumps.
class CTavikDoc
{
public:
    // Uses the program's hull file and writer options.
    explicit CTavikDoc(CDocHost& host);
    CTavikDoc(CDocHost& host, CHullFile& hull, CWriterOptions& options);
    ~CTavikDoc();
    CTavikDoc(const CTavikDoc&) = delete;
    CTavikDoc& operator=(const CTavikDoc&) = delete;

    // Document life cycle; each returns success.
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& strPath);
    bool OnSaveDocument(const std::string& strPath);
    void DeleteContents();
    // The undo snapshot: modified flag, then the entity list.
    void Serialize(CArchive& ar);

    // Commands of the File menu handled by the document.
    void OnFileRevert();
    void OnFileAppend();
    void OnFileReplace();
    void OnFileExport();
    // Only a modified document that came from a file can go back to it.
    bool CanRevert() const { return m_bModified && !m_strPathName.empty(); }

    // For the Save As dialog: the path, or the title cut before " #%;/\".
    std::string GetDefaultSaveName() const;

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    CEntityList& GetEntityList() { return m_listEntities; }
    const CEntityList& GetEntityList() const { return m_listEntities; }
    CHullFile& GetHullFile() { return m_hull; }
    CWriterOptions& GetWriterOptions() { return m_options; }
    CDocHost& GetHost() { return m_host; }
    // The lumps of the compiled map the entities came from, when there is one.
    const CBspFile* GetBspFile() const { return m_pBsp.get(); }

    // Undo history.
    void CheckPoint() { m_undo.CheckPoint(); }
    void DisableCheckPoint() { m_undo.DisableCheckPoint(); }
    void EnableCheckPoint() { m_undo.EnableCheckPoint(); }
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    // With the wait cursor; both send hint 0, also when nothing changed.
    void OnEditUndo();
    void OnEditRedo();
    const CUndoStore& GetUndoStore() const { return m_undo; }

    // Views and their update notification.
    void AddView(CDocView* pView);
    void RemoveView(CDocView* pView);
    const std::vector<CDocView*>& GetViews() const { return m_aViews; }
    void UpdateAllViews(CDocView* pSender, int nHint = 0, const void* pHint = nullptr);

    // Gives every entity its game code under the current map type and
    // rebuilds the views; neither marks the document modified.
    void ReclassifyEntities();

    // Entity text of copies of the given entities, in the order given, as
    // an entity file without header lines: what Copy puts on the clipboard.
    std::string CopyEntities(const std::vector<std::size_t>& aIndices);
    // Appends the entities of pasted text (a NUL ends it, CR LF is taken as
    // LF), marks the document modified, takes a checkpoint and rebuilds the
    // views. Returns how many entities were appended, the empty ones
    // (marked deleted) included.
    std::size_t PasteEntities(std::string_view strText);

    // Numbers the brush entities that hold no model number yet, against
    // the models of the document's compiled map (none when there is none).
    CModelNumbering NumberModels();

private:
    enum class ERead
    {
        Ok,
        Unsupported,
        Failed,
    };

    void ClearViews();
    void TruncateHullFile();
    void RestartHistory();
    // Reads a file of any supported kind into the list under that kind.
    // A compiled map's lumps go to *ppBsp when asked for. Failures are
    // reported to the user here.
    ERead ReadFile(const std::string& strPath, EFileKind nKind, std::unique_ptr<CBspFile>* ppBsp);
    // The compiled map at the path, or null once the reason was shown.
    std::unique_ptr<CBspFile> LoadCompiledMap(const std::string& strPath);
    // Reads a text file's bytes into the list, which keeps them; a read
    // error is reported.
    bool ParseTextFile(std::shared_ptr<const CTextBuffer> pText, const std::string& strPath);
    bool WriteText(const std::string& strPath);
    void ImportEntities(bool bReplace);
    // Undo or Redo with the wait cursor; hint 0 follows either way.
    void RestoreFromHistory(bool (CUndoStore::*pfnStep)(), const char* pszFailure);
    std::string DescribeFailure(const std::string& strAction, const std::string& strPath,
                                const std::string& strReason) const;

    CDocHost& m_host;
    CHullFile& m_hull;
    CWriterOptions& m_options;
    CEntityList m_listEntities;
    CUndoStore m_undo;
    std::unique_ptr<CBspFile> m_pBsp;
    std::vector<CDocView*> m_aViews;
    std::string m_strPathName;
    std::string m_strTitle = "Untitled";
    bool m_bModified = false;
};
