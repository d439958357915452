// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's one scenario and its reference table, overwritten in place by every DataGen.

#include "sim/scenario.h"

extern Scenario CurrentScenario;
extern ExpectedAnswerTable ExpectedAnswers;
