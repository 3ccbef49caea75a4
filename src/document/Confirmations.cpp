// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Confirmations.h"

// Holds one set of switches, created on the first call.
CConfirmations& Confirmations()
{
    static CConfirmations s_confirmations;
    return s_confirmations;
}
