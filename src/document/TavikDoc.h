// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/DeleteResult.h"
#include "document/DocError.h"
#include "document/EditSource.h"
#include "document/EntityEdit.h"
#include "document/FieldStore.h"
#include "document/FileStamp.h"
#include "document/ModelNumbering.h"
#include "document/SaveQuestions.h"
#include "document/UndoStore.h"
#include "model/EntityList.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CArchive;
class CBspFile;
class CDocHost;
class CDocView;
class CEditOrigin;
class CHullFile;
class CFileStream;
class CTextBuffer;
class CTextRead;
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

    // Document life cycle. The file operations take a path and return what
    // went wrong; the On* forms show that to the user and return success.
    bool OnNewDocument();
    CDocResult Open(const std::string& strPath);
    // Bytes that come from no path (standard input) read as the kind
    // given; strName stands for the path in messages.
    CDocResult OpenBuffer(std::shared_ptr<const CTextBuffer> pText, EFileKind nKind, const std::string& strName);
    // A text map or entity file read from a stream to its end, for a
    // document that reads lean; strName stands for the path in messages.
    CDocResult OpenStream(CFileStream& stream, EFileKind nKind, const std::string& strName);
    // For a run that only looks at its documents and saves nothing but
    // compiled maps: text files are read front to back through a window and
    // without their brushes, so that nothing of a file is held but its
    // entities. Saving or exporting a text file is refused from then on.
    void ReadLean() { m_bReadLean = true; }
    bool ReadsLean() const { return m_bReadLean; }
    // The questions a save to strPath raises (a file changed on disk, a
    // compiled map whose model numbers do not match), for the caller to ask
    // before it saves; Save takes the answers and declines a save that
    // raises a question not answered Yes.
    CSaveQuestions GetSaveQuestions(const std::string& strPath) const;
    CDocResult Save(const std::string& strPath, const CSaveQuestions& answers = {});
    // For a run that writes a compiled map's entity text itself, from
    // entities it never holds all at once: the questions a save numbered so
    // raises, and the compiled map saved with that text in place of its
    // entities' (the document's own entities stay as they are).
    CSaveQuestions GetSaveQuestions(const std::string& strPath, const CModelNumbering* pNumbering) const;
    CDocResult SaveCompiledMap(const std::string& strPath, std::string strEntityText, const CSaveQuestions& answers);
    bool OnOpenDocument(const std::string& strPath);
    // A read of a file under way before this document opens it: Open of
    // that path takes what it read instead of reading the file again. Open
    // of any other path drops it.
    void PrepareOpen(std::unique_ptr<CTextRead> pRead);
    bool OnSaveDocument(const std::string& strPath, const CSaveQuestions& answers = {});
    void DeleteContents();
    // The undo snapshot: modified flag, the entity list, then the state of
    // "Use Abbreviations".
    void Serialize(CArchive& ar);

    // Entities of another file appended, or in place of the document's
    // own; a file that cannot be opened leaves the document as it was.
    CDocResult Append(const std::string& strPath);
    CDocResult Replace(const std::string& strPath);
    // The entities written as a text map or entity file; the document
    // keeps its path and kind.
    CDocResult Export(const std::string& strPath);

    // Reads the file the document came from again in place of what it
    // holds: unmodified, without history. False when there is no such file
    // or it cannot be read (said, and a new document remains). It asks
    // nothing: whoever offers Revert asks first.
    bool Revert();
    // The file the document last read or wrote, as it is now, when another
    // program has written it since; nothing while it is as the document
    // left it, or gone.
    std::optional<CFileStamp> GetChangeOnDisk() const;
    // Only a modified document that came from a file can go back to it.
    bool CanRevert() const { return m_bModified && !m_strPathName.empty(); }

    // For the Save As dialog: the path, or the title cut before " #%;/\".
    std::string GetDefaultSaveName() const;

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    bool IsModified() const { return m_bModified; }
    // Tells the views when the flag changes.
    void SetModifiedFlag(bool bModified = true);

    // Read only: every change goes through the edits below.
    const CEntityList& GetEntityList() const { return m_listEntities; }
    // While set (null ends it), reading a file records where each entity's
    // text lies, for diagnostics that name lines and columns.
    void RecordPlaces(std::vector<CEntityPlaces>* pPlaces) { m_listEntities.m_pPlaces = pPlaces; }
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
    // What Undo and Redo would take back or do again ("Delete 3 Entities").
    std::string_view GetUndoName() const { return m_undo.GetUndoName(); }
    std::string_view GetRedoName() const { return m_undo.GetRedoName(); }
    // With the wait cursor; both reset the views' list, also when nothing
    // changed.
    void OnEditUndo();
    void OnEditRedo();
    const CUndoStore& GetUndoStore() const { return m_undo; }

    // Views and what they are told.
    void AddView(CDocView* pView);
    void RemoveView(CDocView* pView);
    const std::vector<CDocView*>& GetViews() const { return m_aViews; }
    // Every view but the source's sender hears that the entity changed,
    // also when no edit changed it (a page whose store found it right).
    void AnnounceEntity(std::size_t nIndex, const CEditSource& source);
    // Every view reads the whole list again.
    void AnnounceListReset();

    // "Use Abbreviations" turned on or off: the user asks for every name to
    // be written that way from the next save on, a change of its own.
    void SetUseAbbreviations(bool bOn);
    // What the next save will rewrite besides the edits, for the status
    // bar; empty when nothing.
    std::string GetSaveNote() const;

    // Gives every entity its game code under the current map type and
    // rebuilds the views; neither marks the document modified.
    void ReclassifyEntities();

    // Entity text of copies of the given entities, in the order given, as
    // an entity file without header lines: what Copy puts on the clipboard.
    std::string CopyEntities(const std::vector<std::size_t>& aIndices);

    // The edits. Views and pages change entities through these only; each
    // edit that changes anything ends in one commit: the modified flag, a
    // checkpoint, and every view but the source's sender told what changed.

    // The text to show when the entity may not be deleted, or nothing.
    std::optional<std::string> CanDelete(std::size_t nIndex) const;
    // The text to show when this document's entities may not be commented
    // out, or nothing.
    std::optional<std::string> CanComment() const;

    // A new point entity at the end of the list, with an origin unless
    // that is empty and then the further fields in their order (a key
    // already given, or a key or value no file can hold, is left out);
    // one undo step. Returns its index.
    std::size_t AddEntity(std::string_view strClassname, std::string_view strNetname, std::string_view strOrigin,
                          const CEditSource& source,
                          const std::vector<std::pair<std::string, std::string>>& aFields = {});
    // Deletes in the order given until the first entity it may not delete
    // or whose question (see DeleteQuestions) was not answered Yes; a
    // missing answer is No.
    CDeleteResult DeleteEntities(const std::vector<std::size_t>& aIndices, const std::vector<bool>& aAnswers,
                                 const CEditSource& source);
    // The questions a delete of these entities puts while the confirmations
    // are on, in order: whether to delete, then one for each entity tied to
    // brushes before the first that may not be deleted. The window asks
    // them, up to the first No, and gives the answers to DeleteEntities.
    std::vector<std::string> DeleteQuestions(const std::vector<std::size_t>& aIndices) const;
    // Comments out each entity given or brings it back; the text to show
    // instead when the document allows no commenting.
    std::optional<std::string> ToggleCommenting(const std::vector<std::size_t>& aIndices, const CEditSource& source);
    // The netname the user typed; a netname field already there keeps its
    // comment.
    // Ending on the text the label showed (the netname, or the classname
    // without one) changes nothing.
    void Rename(std::size_t nIndex, std::string_view strNetname, const CEditSource& source);
    // A page's store into one entity: the changes go through the returned
    // store, and EndStore commits them, if there were any, as one edit.
    CFieldStore BeginStore(std::size_t nIndex);
    void EndStore(const CFieldStore& store, const CEditSource& source);
    // A store refused (a page's validation failed): the entity is put back
    // as it was, nothing is committed and no view is told.
    void AbandonStore(CFieldStore& store);
    // Keys of several entities changed as one edit, one undo step: a key
    // already holding its value, or already absent, is left as it is
    // (spelling and comment too), and so is every key not named; a deleted
    // entity or one outside the list is passed over. Returns the entities
    // it changed.
    std::vector<std::size_t> EditEntities(const std::vector<CEntityEdit>& aEdits, const CEditSource& source);
    // Appends the entities of pasted text (a NUL ends it, CR LF is taken as
    // LF), leaving the writer options as they were. Returns how many
    // entities were appended, the empty ones (marked deleted) included;
    // text without any entity changes nothing and answers 0.
    std::size_t PasteEntities(std::string_view strText, const CEditSource& source = {});

    // Numbers the brush entities that hold no model number yet, against
    // the models of the document's compiled map (none when there is none),
    // and tells the views which entities got one.
    CModelNumbering NumberModels();

    // The box typed into lost the focus: the next keystroke starts a step.
    void EndTyping() { m_pTyping = nullptr; }
    void SetUndoLevels(int nLevels) { m_undo.SetUndoLevels(nLevels); }
    int GetUndoLevels() const { return m_undo.GetUndoLevels(); }

private:
    // The end of every edit: of one entity, or of the list (none).
    void Commit(std::optional<std::size_t> nIndex, const CEditSource& source, std::string_view strName);
    // The end of an edit of these entities.
    void CommitEntities(const std::vector<std::size_t>& aIndices, const CEditSource& source, std::string_view strName);
    // Both: of the entities given, or of the list (null).
    void CommitChange(const std::vector<std::size_t>* pIndices, const CEditSource& source, std::string_view strName);
    void AnnounceChange(std::optional<std::size_t> nIndex, const CEditSource& source);
    void AnnounceEntities(const std::vector<std::size_t>& aIndices, const CEditSource& source);
    // Tells the views when the flag is no longer what it was.
    void NoteModified(bool bWasModified);
    // Shows a file read: a compiled map (also one just written, from
    // memory), or a text file's bytes; stamp is the file's as it was read.
    // pStream, when given, is read in place of pText.
    CDocResult OpenDocument(const std::string& strPath, EFileKind nKind, std::unique_ptr<CBspFile> pBsp,
                            std::shared_ptr<const CTextBuffer> pText, std::optional<CFileStamp> stamp,
                            CFileStream* pStream = nullptr);
    // The same for any source: fnRead fills the emptied list (options and
    // hull file reset) and says what went wrong.
    CDocResult OpenDocument(const std::string& strPath, EFileKind nKind, std::optional<CFileStamp> stamp,
                            const std::function<CDocResult()>& fnRead);
    CDocResult OpenPrepared(CTextRead& read);
    void ClearViews();
    void TruncateHullFile();
    // A history that starts from the document as it is, and every view
    // told to read the list again.
    void RestartHistory();
    // The compiled map at the path into pBsp, or why it cannot be loaded.
    CDocResult LoadCompiledMap(const std::string& strPath, std::unique_ptr<CBspFile>& pBsp);
    CDocResult WriteCompiledMap(const std::string& strPath, std::string strEntityText);
    // Reads a text file's bytes into the list, which keeps them; what a
    // failed read gave is kept too.
    CDocResult ParseTextFile(std::shared_ptr<const CTextBuffer> pText, const std::string& strPath);
    // The same through the stream's window, without brushes; with
    // pFoldedNote, entities a compiler merges into the world are left out
    // as they are read, and the note says which.
    CDocResult ParseTextStream(CFileStream& stream, const std::string& strPath, std::string* pFoldedNote = nullptr);
    // The file's text for reading as the document reads: a stream when
    // it reads lean, else its bytes; null both and the reason when it
    // cannot be opened.
    void OpenText(const std::string& strPath, std::shared_ptr<const CTextBuffer>& pText,
                  std::unique_ptr<CFileStream>& pStream, std::string& strReason) const;
    CDocResult WriteText(const std::string& strPath);
    // Shows the failure, if any; true on success.
    bool Report(const CDocResult& result);
    CDocResult ImportEntities(const std::string& strPath, bool bReplace);
    // False when the file at the path changed on disk since this document
    // read or wrote it and the user does not want it overwritten.
    bool IsChangedOnDisk(const std::string& strPath) const;
    void RememberStamp(const std::string& strPath, std::optional<CFileStamp> stamp);
    // Undo or Redo with the wait cursor; a list reset follows either way.
    void RestoreFromHistory(bool (CUndoStore::*pfnStep)(), const char* pszFailure);
    void ClassifyUnderMapType();
    std::string DescribeFailure(const std::string& strAction, const std::string& strPath,
                                const std::string& strReason) const;

    CDocHost& m_host;
    CHullFile& m_hull;
    CWriterOptions& m_options;
    CEntityList m_listEntities;
    CUndoStore m_undo;
    std::unique_ptr<CBspFile> m_pBsp;
    std::unique_ptr<CTextRead> m_pPrepared;
    // The file as this document last read or wrote it, to notice another
    // program writing it in between.
    std::string m_strStampPath;
    std::optional<CFileStamp> m_stamp;
    std::vector<CDocView*> m_aViews;
    std::string m_strPathName;
    std::string m_strTitle = "Untitled";
    bool m_bModified = false;
    bool m_bRespellAll = false; // the option was turned since the last save
    bool m_bReadLean = false;
    const CEditOrigin* m_pTyping = nullptr; // the box the last edit was typed into
    std::optional<std::size_t> m_nTypingIndex;
};
