// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the property-sheet tests: a document opened from entity text
// through the scripted host, and a view that records the document's
// update notifications.

#include "DocEdits.h"
#include "RecordingDocView.h"
#include "ScriptedDocHost.h"

#include "catalogue/Catalogue.h"
#include "document/DocView.h"
#include "document/TavikDoc.h"
#include "model/EntityList.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Every notification a view received.
class CRecordingView : public CRecordingDocView
{
public:
    explicit CRecordingView(CTavikDoc& doc) : m_doc(doc) { m_doc.AddView(this); }
    ~CRecordingView() override { m_doc.RemoveView(this); }
    CRecordingView(const CRecordingView&) = delete;
    CRecordingView& operator=(const CRecordingView&) = delete;

private:
    CTavikDoc& m_doc;
};

// A document of its own (own hull file and writer options) over a file
// written from the given entity text.
class CPropsDocument
{
public:
    CPropsDocument() : m_doc(m_host, m_hull, m_options) {}

    // Opens the text as an entity file; the history starts with it.
    bool Open(const std::string& strText, const std::string& strName = "test.ent")
    {
        const std::string strPath = m_dir.filePath(QString::fromStdString(strName)).toStdString();
        {
            std::ofstream out(strPath, std::ios::binary);
            out << strText;
        }
        return m_doc.OnOpenDocument(strPath);
    }

    CTavikDoc& Doc() { return m_doc; }
    const CEntityList& List() const { return m_doc.GetEntityList(); }
    const CEntity& Entity(std::size_t n) const { return m_doc.GetEntityList().GetAt(n); }
    std::size_t UndoCount() const { return m_doc.GetUndoStore().GetUndoCount(); }
    CScriptedDocHost& Host() { return m_host; }

private:
    QTemporaryDir m_dir;
    CScriptedDocHost m_host;
    CHullFile m_hull;
    CWriterOptions m_options;
    CTavikDoc m_doc;
};

inline void InitPropsTests()
{
    QStandardPaths::setTestModeEnabled(true);
    BuildClassnameLists();
}
