// SPDX-License-Identifier: GPL-3.0-or-later
#include "left/panel.h"
#include "right/view.h"
#include "right/other.h"
