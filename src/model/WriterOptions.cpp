/*
 * Keeps the one options object in a function-local static, built on first use.
 */
#include "model/WriterOptions.h"

CWriterOptions& WriterOptions()
{
    static CWriterOptions s_options;
    return s_options;
}
