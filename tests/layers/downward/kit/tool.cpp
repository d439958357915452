// SPDX-License-Identifier: GPL-3.0-or-later
// Outside every folder of the table: not checked.
#include "app/main.h"
