// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/WriterOptions.h"

// Hands out one shared set of switches, created on first call.
CWriterOptions& WriterOptions()
{
    static CWriterOptions s_options;
    return s_options;
}
