// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// #include "app/main.h" is no include
/* nor is "left/panel.h" named here */
#include <string>
