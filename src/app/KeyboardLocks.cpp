// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyboardLocks.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace
{
// Qt has no call for the lock state. On X11 the keyboard extension of
// the X library that Qt's platform plugin already loaded knows it; it is
// looked up at run time so that the program neither links nor needs it.
using XAtom = unsigned long;
using FnInternAtom = XAtom (*)(Display*, const char*, int);
using FnGetNamedIndicator = int (*)(Display*, XAtom, int*, int*, void*, int*);

struct CXkb
{
    FnInternAtom m_fnInternAtom = nullptr;
    FnGetNamedIndicator m_fnGetNamedIndicator = nullptr;
    bool IsUsable() const { return m_fnInternAtom && m_fnGetNamedIndicator; }
};

const CXkb& Xkb()
{
    static const CXkb s_xkb = [] {
        CXkb xkb;
        void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!pLib)
            return xkb;
        xkb.m_fnInternAtom = reinterpret_cast<FnInternAtom>(dlsym(pLib, "XInternAtom"));
        xkb.m_fnGetNamedIndicator = reinterpret_cast<FnGetNamedIndicator>(dlsym(pLib, "XkbGetNamedIndicator"));
        return xkb;
    }();
    return s_xkb;
}

bool IndicatorOn(Display* pDisplay, const char* pszName, bool& bKnown)
{
    const CXkb& xkb = Xkb();
    const XAtom atom = xkb.m_fnInternAtom(pDisplay, pszName, 1 /* only if it exists */);
    if (atom == 0)
        return false;
    int nIndex = 0;
    int bState = 0;
    int bReal = 0;
    if (!xkb.m_fnGetNamedIndicator(pDisplay, atom, &nIndex, &bState, nullptr, &bReal))
        return false;
    bKnown = true;
    return bState != 0;
}
} // namespace

std::optional<CKeyboardLocks> CKeyboardLocks::Query()
{
    auto* pX11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!pX11 || !pX11->display() || !Xkb().IsUsable())
        return std::nullopt;
    Display* pDisplay = pX11->display();
    bool bKnown = false;
    CKeyboardLocks locks;
    locks.m_bCaps = IndicatorOn(pDisplay, "Caps Lock", bKnown);
    locks.m_bNum = IndicatorOn(pDisplay, "Num Lock", bKnown);
    locks.m_bScroll = IndicatorOn(pDisplay, "Scroll Lock", bKnown);
    if (!bKnown)
        return std::nullopt;
    return locks;
}
