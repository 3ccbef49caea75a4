// SPDX-License-Identifier: GPL-3.0-or-later
// What every benchmark that makes widgets does before its QApplication.
#pragma once

// Qt's notes that say nothing about what is measured (its debug and info
// lines, the offscreen platform's word on every raise()) go unprinted, and
// a fatal message still ends the run; the offscreen platform is used
// unless QT_QPA_PLATFORM names one; settings and files go where tests keep
// theirs, never into the user's.
void PrepareWidgetBench();
