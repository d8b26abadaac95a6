/*
 * Builds the models an enemy robot wears and hangs them on the frames of its body, then tags the
 * hands for the chosen hands model and weapon. Creation runs all the steps at once, so the part
 * numbers, isBoss and the tag lists must be set before it. Each part goes through show, which
 * turns a list name and an enemy model number into one painted model. The built models are
 * remembered in shown_ so that they can be hidden later.
 */
#include "game/enemies/EnemyDress.h"

#include "engine/core/Engine.h"
#include "game/robot/RobotBody.h"
#include "game/robot/RobotModels.h"

namespace gb::game {

void EnemyDress::onCreated() {
    hideAllModels();
    showHeadModels();
    showBodyModels();
    showHandAndWeaponModels();
    showPelvisModels();
}

// Only deactivates the models; they stay in shown_, and the show methods build new ones instead of
// waking these.
void EnemyDress::hideAllModels() {
    for (GameObject* o : shown_)
        if (o) o->setActive(false);
}

void EnemyDress::show(const char* listName, int enemyModel) {
    if (!body) return;
    const auto list = robotListByName(listName);
    if (!list) return;
    const RobotListInfo& info = robotListInfo(*list);
    if (enemyModel < 0 || enemyModel >= kEnemyModelCount) {
        log().warnf("Enemy model {} is outside {} (0 … {}): nothing shown", enemyModel, listName,
                    kEnemyModelCount - 1);
        return;
    }
    GameObject* frame = body->frame(info.body);
    if (!frame) return;
    RobotPaint paint = isBoss ? bossPaint : RobotPaint::enemy();
    // Multiplying darkens whatever tint the paint has, so a boss keeps its own colour from model
    // 12 on.
    if (enemyModel >= 12) paint.tint *= glm::vec3(0.72f, 0.7f, 0.78f);
    auto& library = RobotModelLibrary::shared(engine());
    // The number wraps around the list: with 12 entries, enemy model 13 shows entry 1.
    const int entry = shopModelFor(enemyModel, info.entries);
    GameObject& model = library.buildModel(scene(), *frame, *list, entry, paint);
    // Only parts built here are enlarged; the weapon is built separately and keeps its scale.
    if (isBoss) model.transform().setLocalScale(glm::vec3(bossScale));
    shown_.push_back(&model);
}

void EnemyDress::showHeadModels() {
    show("_necks", headNum);
    show("_heads", headNum);
}

void EnemyDress::showBodyModels() {
    show("_spine1", bodyNum);
    show("_spine2", bodyNum);
}

void EnemyDress::showHandAndWeaponModels() {
    for (const char* l : {"_rua", "_ra", "_rh", "_lua", "_la", "_lh"}) show(l, handsNum);
    // Tags are stored from position 0, so hands model 1 takes handsTags[0]. Model 0 still shows
    // its parts but leaves the tags unchanged.
    if (handsNum >= 1 && handsNum <= static_cast<int>(handsTags.size())) {
        if (rightHand) rightHand->setTag(handsTags[handsNum - 1]);
        if (leftHand) leftHand->setTag(handsTags[handsNum - 1]);
    }
    const int w = weaponsNum;
    if (w >= 1 && w <= 14) {
        if (body)
            if (GameObject* frame = body->frame("handR")) {
                const auto list = robotListByName("_weapons");
                const RobotPaint paint = isBoss ? bossPaint : RobotPaint::enemy();
                if (list)
                    shown_.push_back(&RobotModelLibrary::shared(engine()).buildModel(scene(), *frame, *list,
                                                                                     w - 1, paint));
            }
        // This must follow the hands tagging above, because it replaces the right hand's tag.
        // Weapon 3 takes clubTags[2] if the list is that long; weapons 8 to 14 take the first tag.
        if (rightHand && !clubTags.empty())
            rightHand->setTag(w <= 7 && w <= static_cast<int>(clubTags.size()) ? clubTags[w - 1]
                                                                               : clubTags.front());
    }
}

void EnemyDress::showPelvisModels() {
    for (const char* l : {"_pelvis", "_rl", "_rf", "_rfd", "_ll", "_lf", "_lfd"}) show(l, pelvisNum);
}

void EnemyDress::remapReferences(const CloneMap& map) {
    map.remap(body);
    map.remap(rightHand);
    map.remap(leftHand);
    // The copied list would name models built for the source robot, and hiding them from the copy
    // would switch off the source's parts.
    shown_.clear();
}

}  // namespace gb::game
