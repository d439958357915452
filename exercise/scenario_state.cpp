#include "exercise/scenario_state.h"

Scenario CurrentScenario;
ExpectedAnswerTable ExpectedAnswers;
