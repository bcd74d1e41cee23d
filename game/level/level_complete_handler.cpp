/*
 * Drives a number shown in a text towards a target, a little each frame. SetNumber and AddNumber
 * only move the target; Update does the counting and writes the text until both values meet.
 */
#include "game/level/level_complete_handler.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/level/level_rules.h"

namespace game {

void LevelCompleteHandler::reflect(eng::Reflect<LevelCompleteHandler>& r) {
    r.field("target_Text", &LevelCompleteHandler::target_Text)
        .field("animationTime", &LevelCompleteHandler::animationTime)
        .field("freeToUse", &LevelCompleteHandler::freeToUse)
        .method("SetNumber", &LevelCompleteHandler::SetNumber)
        .method("AddNumber", &LevelCompleteHandler::AddNumber);
}

void LevelCompleteHandler::SetNumber(float value) {
    // The start is kept because the pace depends on the whole distance: from 0 to 30 at speed 1.5,
    // a 0.02 s frame adds 0.9.
    initialNumber = currentNumber;
    desiredNumber = value;
}

void LevelCompleteHandler::AddNumber(float value) {
    initialNumber = currentNumber;
    desiredNumber += value;
}

void LevelCompleteHandler::Start() { target_Text = gameObject().getComponent<eng::Text>(); }

void LevelCompleteHandler::Update() {
    // Exact comparison works because countStep clamps to the target.
    if (currentNumber == desiredNumber) return;
    currentNumber = countStep(currentNumber, initialNumber, desiredNumber, animationTime, engine().time().deltaTime);
    if (target_Text) target_Text->setText(wholeNumber(currentNumber));
}

}  // namespace game
