// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TextConvert.h"

#include "cli/CliSupport.h"
#include "document/TavikDoc.h"
#include "model/WriterOptions.h"

void ConvertByDocument(const std::string& strIn, const std::string& strOut, const CConvertSwitches& switches,
                       const CCommandLine& args)
{
    CTavikDoc& doc = RunDocument();
    OpenOperand(doc, strIn, args);
    // Asked for, the spelling is every name's, not only the new ones'.
    if (switches.m_bAbbreviations)
        doc.SetUseAbbreviations(*switches.m_bAbbreviations);
    if (switches.m_bComments)
        doc.GetWriterOptions().m_bUseComments = *switches.m_bComments;
    SaveOperand(doc, strOut, args);
}
