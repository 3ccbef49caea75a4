/*
 * Keeps one set of switches, built on the first call.
 */
#include "document/Confirmations.h"

CConfirmations& Confirmations()
{
    static CConfirmations s_confirmations;
    return s_confirmations;
}
