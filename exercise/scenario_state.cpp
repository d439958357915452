// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/scenario_state.h"

// Defines the single shared objects behind the header's extern declarations, alive until exit.
Scenario CurrentScenario;
ExpectedAnswerTable ExpectedAnswers;
