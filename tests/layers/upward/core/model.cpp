// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model.h"
#include "tests/helper.h"
#include "config.h"
