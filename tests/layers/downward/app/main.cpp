// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main.h"
#include "main.h"
#include "left/panel.h"
#include "core/model.h"
#include "kit/inner/draw.h"
#include <vector>
#include "main.moc"
