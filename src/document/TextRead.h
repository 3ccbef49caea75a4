// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/MapType.h"
#include "document/DocError.h"
#include "document/FileStamp.h"
#include "model/EntityList.h"
#include "model/FileKind.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class CTextBuffer;

// A text map or entity file read into entities of its own on a thread of
// its own, apart from any document: started before the window is made, so
// that the reading and the window's making go on side by side, and taken
// by the document that opens the same path. What it gives is what the
// document would have read itself, messages included.
class CTextRead
{
public:
    // Starts reading the file at strPath at once.
    explicit CTextRead(std::string strPath);
    // Waits for the reading to end.
    ~CTextRead();
    CTextRead(const CTextRead&) = delete;
    CTextRead& operator=(const CTextRead&) = delete;

    // Whether a file at the path is read this way: text maps and entity files.
    static bool Reads(const std::string& strPath);
    const std::string& GetPath() const { return m_strPath; }
    // Waits for the reading to end; what it threw is thrown here.
    void Wait();

    // How the document reads a text file, here and in its own reads: the
    // bytes, or why the file cannot be opened...
    static CDocResult Load(const std::string& strPath, std::shared_ptr<const CTextBuffer>& pText);
    // ...and the entities of the bytes appended to the list; what a failed
    // read gave is read all the same, as at the end of the input.
    static CDocResult Parse(std::shared_ptr<const CTextBuffer> pText, const std::string& strPath, CEntityList& list,
                            CWriterOptions& options, CHullFile& hull);

    // After Wait: the file as it was before it was read (a write during
    // the reading shows as a change), why it could not be opened (nothing
    // else is then read), or what was read and why the read failed part way.
    EFileKind m_nKind = KIND_NONE;
    std::optional<CFileStamp> m_stamp;
    CDocResult m_refused;
    CDocResult m_result;
    CEntityList m_list;
    CWriterOptions m_options;
    CHullFile m_hull;
    // The map type the entities were given their game codes under; none
    // when it changed while they were read.
    std::optional<EMapType> m_nMapType;

private:
    void Run();

    std::string m_strPath;
    std::exception_ptr m_pError;
    std::thread m_thread;
};
