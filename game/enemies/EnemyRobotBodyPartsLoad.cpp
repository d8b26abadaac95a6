/*
 * Puts together an enemy robot's look from part numbers: one painted model for each part list, a
 * weapon in the right hand, and matching tags on the hands. Creation does this in a single pass,
 * so the numbers and tag lists have to be filled in beforehand. The part methods share show, which
 * skips a part when the body, list or frame is not found. What was built is kept in shown_, which
 * DisableAllModels uses to hide it.
 */
#include "game/enemies/EnemyRobotBodyPartsLoad.h"

#include "engine/core/Engine.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotModels.h"

namespace gb::game {

void EnemyRobotBodyPartsLoad::onCreated() {
    DisableAllModels();
    SetHadModels();
    SetBodyModels();
    SetHandsAndWeaponsModels();
    SetPelvisModels();
}

// Hidden models remain in shown_, so calling a Set method again adds another model instead of
// reusing one.
void EnemyRobotBodyPartsLoad::DisableAllModels() {
    for (GameObject* o : shown_)
        if (o) o->setActive(false);
}

void EnemyRobotBodyPartsLoad::show(const char* listName, int enemyModel) {
    if (!body) return;
    const auto list = robotListByName(listName);
    if (!list) return;
    const RobotListInfo& info = robotListInfo(*list);
    // A number outside the range is logged and skips just this part; the other parts are still
    // built.
    if (enemyModel < 0 || enemyModel >= kEnemyModelCount) {
        log().warnf("Enemy model {} is outside {} (0 … {}): nothing shown", enemyModel, listName,
                    kEnemyModelCount - 1);
        return;
    }
    GameObject* frame = body->frame(info.body);
    if (!frame) return;
    RobotPaint paint = isBoss ? RobotPaint::boss() : RobotPaint::enemy();
    // The tint is replaced, not multiplied, so from model 12 on a boss and a common enemy get the
    // same tint.
    if (enemyModel >= 12) paint.tint = glm::vec3(0.72f, 0.7f, 0.78f);
    auto& library = RobotModelLibrary::shared(engine());
    const int entry = shopModelFor(enemyModel, info.entries);
    shown_.push_back(&library.buildModel(scene(), *frame, *list, entry, paint));
}

void EnemyRobotBodyPartsLoad::SetHadModels() {
    show("_necks", _headNum);
    show("_heads", _headNum);
}

void EnemyRobotBodyPartsLoad::SetBodyModels() {
    show("_spine1", _bodyNum);
    show("_spine2", _bodyNum);
}

void EnemyRobotBodyPartsLoad::SetHandsAndWeaponsModels() {
    for (const char* l : {"_rua", "_ra", "_rh", "_lua", "_la", "_lh"}) show(l, _handsNum);
    // The guard keeps the index inside _handsTags: _handsNum 1 reads position 0, while 0 or a
    // number past the list leaves both tags as they were.
    if (_handsNum >= 1 && _handsNum <= static_cast<int>(_handsTags.size())) {
        if (_rightHand) _rightHand->setTag(_handsTags[_handsNum - 1]);
        if (_leftHand) _leftHand->setTag(_handsTags[_handsNum - 1]);
    }
    const int w = _weaponsNum;
    // Weapon numbers start at 1 and list entries at 0, so weapon 8 builds entry 7; 0 means no
    // weapon is built.
    if (w >= 1 && w <= 14) {
        if (body)
            if (GameObject* frame = body->frame("handR")) {
                const auto list = robotListByName("_weapons");
                RobotPaint paint = isBoss ? RobotPaint::boss() : RobotPaint::enemy();
                if (list)
                    shown_.push_back(&RobotModelLibrary::shared(engine()).buildModel(scene(), *frame, *list,
                                                                                     w - 1, paint));
            }
        // Runs after the hands tags so that the weapon's tag wins on the right hand. Numbers above
        // 7, or past the end of _dubinaTags, fall back to the first tag.
        if (_rightHand && !_dubinaTags.empty())
            _rightHand->setTag(w <= 7 && w <= static_cast<int>(_dubinaTags.size()) ? _dubinaTags[w - 1]
                                                                                   : _dubinaTags.front());
    }
}

void EnemyRobotBodyPartsLoad::SetPelvisModels() {
    for (const char* l : {"_pelvis", "_rl", "_rf", "_rfd", "_ll", "_lf", "_lfd"}) show(l, _pelvisNum);
}

void EnemyRobotBodyPartsLoad::remapReferences(const CloneMap& map) {
    map.remap(body);
    map.remap(_rightHand);
    map.remap(_leftHand);
    // These pointers belong to the robot that was copied; the copy starts empty and fills the list
    // with its own models.
    shown_.clear();
}

}  // namespace gb::game
