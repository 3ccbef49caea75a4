// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TextRead.h"

#include "catalogue/Catalogue.h"
#include "document/TextCheck.h"
#include "model/EntityReader.h"
#include "model/TextBuffer.h"

#include <utility>

// Loads a text file and parses its entities on a worker thread, into a list, options and hull of
// the object's own. The worker alone fills the public results, so they may be looked at only once
// Wait has joined it. Load and Parse are static and work only on what they are handed, so a caller
// without a thread can take the same two steps.
CTextRead::CTextRead(std::string strPath) : m_strPath(std::move(strPath))
{
    // Filled here once, the lists are only looked at while entities are read.
    BuildClassnameLists();
    // Started in the body, when every member is already initialised, since Run uses them at once.
    m_thread = std::thread([this] { Run(); });
}

CTextRead::~CTextRead()
{
    // Destroying a thread still joinable would end the program. An error nobody waited for is
    // dropped here.
    if (m_thread.joinable())
        m_thread.join();
}

bool CTextRead::Reads(const std::string& strPath)
{
    return IsTextKind(GetFileKind(strPath));
}

void CTextRead::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
    // The exchange empties m_pError, so a second Wait neither joins nor throws again.
    if (m_pError)
        std::rethrow_exception(std::exchange(m_pError, nullptr));
}

void CTextRead::Run()
{
    try
    {
        m_nKind = GetFileKind(m_strPath);
        m_stamp = CFileStamp::Of(m_strPath); // before reading: a write during it shows
        std::shared_ptr<const CTextBuffer> pText;
        m_refused = Load(m_strPath, pText);
        if (m_refused)
            return;
        m_nMapType = GetMapType();
        m_list.m_nFileKind = m_nKind;
        m_result = Parse(std::move(pText), m_strPath, m_list, m_options, m_hull);
        // Changed while the entities were read: some have the old type's codes.
        if (GetMapType() != m_nMapType)
            m_nMapType.reset();
    }
    catch (...)
    {
        // An exception leaving the thread's function would end the program, so it is kept for
        // Wait.
        m_pError = std::current_exception();
    }
}

CDocResult CTextRead::Load(const std::string& strPath, std::shared_ptr<const CTextBuffer>& pText)
{
    std::string strReason;
    pText = CTextBuffer::Load(strPath, strReason);
    // The null test comes first, as the check needs a text.
    if (!pText || !CTextCheck::LooksLikeEntityText(pText->GetText(), strReason))
        return CDocError{EDocError::CannotOpen, "Unable to open " + strPath + ": " + strReason};
    return std::nullopt;
}

CDocResult CTextRead::Parse(std::shared_ptr<const CTextBuffer> pText, const std::string& strPath, CEntityList& list,
                            CWriterOptions& options, CHullFile& hull)
{
    // Both are copied out now because the buffer is moved into the reader below.
    const bool bReadError = pText->HasReadError();
    const std::string strError = pText->GetReadError();
    CEntityReader(std::move(pText), options, hull).ParseEntityList(list);
    if (!bReadError)
        return std::nullopt;
    return CDocError{EDocError::CannotRead, "Unable to read " + strPath + ": " + strError};
}
